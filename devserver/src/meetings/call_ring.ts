import type { App } from '../core/app.ts';
import { ackOf, asId, asObject, type Connection } from '../core/realtime.ts';
import type { CallPresence } from './call_presence.ts';
import { canJoinMeeting, displayName } from './meeting_access.ts';
import type { CallRing } from './records.ts';

/** A ring nobody answers or cancels is forgotten after this long (the client gives up after 30 s). */
const RING_TTL_MS = 60_000;

const KINDS = new Set(['audio', 'video']);
const RESPONSES = new Set(['accepted', 'declined']);

/**
 * The meeting rooms and the ringing of calls: "call.ring" → "call.incoming" to online members of
 * the caller's organisation and "call.unavailable" for the others; "call.response" back to the
 * caller; "call.cancel" → "call.ended" for those still ringing.
 */
export function meetingSockets(app: App, presence: CallPresence) {
  const { store, hub } = app;

  /** The live ring of a meeting; an expired one is dropped. */
  const ringOf = (meetingId: string): CallRing | undefined => {
    const record = store.callRings.get(meetingId);
    if (record && record.expiresAt <= Date.now()) store.callRings.delete(meetingId);
    return store.callRings.get(meetingId);
  };

  return ({ socket, data, join }: Connection) => {
    // A member whose last connection to a meeting drops counts as left after the grace period.
    socket.on('disconnecting', () => {
      for (const room of socket.rooms) if (room.startsWith('meeting:')) presence.dropped(room.slice('meeting:'.length), data.userId);
    });

    socket.on('join-meeting', (...args: unknown[]) => {
      const meeting = asId(args[0]) ? store.meetings.get(args[0] as string) : undefined;
      join(meeting ? `meeting:${meeting.id}` : null, Boolean(meeting && canJoinMeeting(app, meeting, data.userId)), ackOf(args));
    });

    socket.on('call.ring', (raw: unknown, ...rest: unknown[]) => {
      const ack = ackOf(rest);
      const ring = asObject(raw);
      const meetingId = asId(ring?.meetingId);
      const organisationId = data.organisationId;
      if (!ring || !meetingId || !organisationId || !Array.isArray(ring.userIds)) return ack?.({ ok: false, message: 'invalid ring' });
      // Only a meeting of the caller's organisation that the caller may join can ring anyone.
      const meeting = store.meetings.get(meetingId);
      if (!meeting || meeting.organisationId !== organisationId || !canJoinMeeting(app, meeting, data.userId)) {
        return ack?.({ ok: false, message: 'meeting not found' });
      }
      if (meeting.status === 'ended') return ack?.({ ok: false, message: 'meeting ended' });
      if (ring.kind !== undefined && !KINDS.has(ring.kind as string)) return ack?.({ ok: false, message: 'invalid ring' });
      const targets = [...new Set(ring.userIds.filter((id): id is string => typeof id === 'string' && id !== data.userId))]
        .filter((id) => store.memberships.of(organisationId, id));
      // Only those who may join the call are rung; anyone else is unreachable for it.
      const unavailable = targets.filter((id) => !canJoinMeeting(app, meeting, id));
      const record = ringOf(meetingId) ?? { callerId: data.userId, organisationId, ringing: new Set<string>(), expiresAt: 0 };
      if (record.callerId !== data.userId) return ack?.({ ok: false, message: 'another member is ringing this meeting' });
      record.expiresAt = Date.now() + RING_TTL_MS;
      store.callRings.set(meetingId, record);
      // The caller's name is the one on record, not what the ring says.
      const incoming = {
        meetingId, callerId: data.userId, callerName: displayName(app, data.userId), kind: (ring.kind as string | undefined) ?? 'audio',
        title: typeof ring.title === 'string' ? ring.title.slice(0, 200) : '', channelId: asId(ring.channelId),
      };
      for (const id of targets) {
        if (unavailable.includes(id)) continue;
        if (!hub.isOnline(id)) {
          unavailable.push(id);
          continue;
        }
        record.ringing.add(id);
        hub.toUser(id, 'call.incoming', incoming);
      }
      if (unavailable.length) hub.toUser(data.userId, 'call.unavailable', { meetingId, userIds: unavailable });
      if (record.ringing.size === 0) store.callRings.delete(meetingId);
      ack?.({ ok: true });
    });

    socket.on('call.cancel', (raw: unknown) => {
      const cancel = asObject(raw);
      const meetingId = asId(cancel?.meetingId);
      const record = meetingId ? ringOf(meetingId) : undefined;
      if (!record || record.callerId !== data.userId) return;
      const ids = Array.isArray(cancel!.userIds) ? cancel!.userIds.filter((id): id is string => typeof id === 'string') : [...record.ringing];
      for (const id of ids) {
        if (!record.ringing.delete(id)) continue;
        hub.toUser(id, 'call.ended', { meetingId });
      }
      if (record.ringing.size === 0) store.callRings.delete(meetingId!);
    });

    socket.on('call.response', (raw: unknown) => {
      const response = asObject(raw);
      const meetingId = asId(response?.meetingId);
      const record = meetingId ? ringOf(meetingId) : undefined;
      if (!record || !record.ringing.has(data.userId) || !RESPONSES.has(response!.response as string)) return;
      record.ringing.delete(data.userId);
      const answer = { meetingId, userId: data.userId, response: response!.response, userName: displayName(app, data.userId) };
      hub.toUser(record.callerId, 'call.response', answer);
      // The member's other devices stop ringing too.
      socket.to(`user:${data.userId}`).emit('call.response', answer);
      if (record.ringing.size === 0) store.callRings.delete(meetingId!);
    });
  };
}
