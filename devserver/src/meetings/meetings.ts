import type { App } from '../core/app.ts';
import { authenticate, organisationAccess, requirePermission, type OrgAccess } from '../auth/guard.ts';
import { badRequest, forbidden, type Ctx } from '../core/http.ts';
import type { Router } from '../core/router.ts';
import { Fields } from '../core/validate.ts';
import {
  CALL_TYPES, JOIN_CODE_PATTERN, announce, canEndMeeting, canReadMeeting, conducts, displayName, invitedIds, isOneToOneCall, meetingEnded,
  meetingFor, meetingNotFound, meetingRecord, newJoinCode, requireConduct,
} from './meeting_access.ts';
import { SHARE_LINK_TTL_S, signJoinToken, signRelayTicket, type LinkClock } from './join_tokens.ts';
import { meetingHasEnded } from './meeting_hooks.ts';
import type { Meeting, MeetingType } from './records.ts';

/**
 * Meetings for members: creating (meetings, calls, voice rooms), listing, reading by id or join
 * code, the calendar and availability, starting, joining, leaving and ending, the relay ticket,
 * share links, invitations and screen-share state. Every change is announced to "meeting:" + id.
 */
const MAX_INVITEES = 200;
const MAX_GUEST_INVITES = 50;
const RECURRENCES = new Set(['', 'daily', 'weekly', 'monthly']);
const DEFAULT_LENGTH_MIN = 30;

const isTime = (text: string) => !Number.isNaN(Date.parse(text)) && /^\d{4}-\d{2}-\d{2}T/.test(text);

/** Ends a meeting: everyone still present leaves, and the room and the invitees hear "meeting.ended". */
export function endMeeting(app: App, meeting: Meeting, reason: string): Meeting {
  const now = new Date().toISOString();
  const ended = app.store.meetings.update(meeting.id, {
    status: 'ended', endedAt: now, isRecording: false, screenSharing: [], raisedHands: [],
    participants: meeting.participants.map((p) => (p.leftAt ? p : { ...p, leftAt: now })),
  })!;
  app.store.callRings.delete(meeting.id);
  announce(app, ended, 'meeting.ended', { id: meeting.id, meetingId: meeting.id, reason }, invitedIds(meeting));
  meetingHasEnded(app, meeting.id);
  return ended;
}

/** Adds (or brings back) a participant; the first to join starts a scheduled meeting. */
export function joinParticipant(app: App, meeting: Meeting, userId: string, guestName?: string): Meeting {
  if (meeting.status === 'ended') throw meetingEnded();
  const now = new Date().toISOString();
  const others = meeting.participants.filter((p) => p.userId !== userId);
  const participant = guestName === undefined ? { userId, leftAt: null } : { userId, guestName, leftAt: null };
  const starting = meeting.status === 'scheduled';
  const joined = app.store.meetings.update(meeting.id, {
    participants: [...others, participant],
    ...(starting ? { status: 'started' as const, startedAt: now } : {}),
  })!;
  // A callee who joins is no longer rung.
  app.store.callRings.get(meeting.id)?.ringing.delete(userId);
  if (starting) announce(app, joined, 'meeting.started', { id: meeting.id, meetingId: meeting.id }, invitedIds(meeting));
  announce(app, joined, 'meeting.participant.joined', { meetingId: meeting.id, userId }, invitedIds(meeting));
  return joined;
}

/** A participant leaves; a one-to-one call ends when either of its two sides leaves (not when a conductor who looked in does). */
export function leaveParticipant(app: App, meeting: Meeting, userId: string): void {
  const present = meeting.participants.find((p) => p.userId === userId && !p.leftAt);
  if (!present || meeting.status === 'ended') return;
  const now = new Date().toISOString();
  const left = app.store.meetings.update(meeting.id, {
    participants: meeting.participants.map((p) => (p === present ? { ...p, leftAt: now } : p)),
    screenSharing: meeting.screenSharing.filter((id) => id !== userId),
    raisedHands: meeting.raisedHands.filter((id) => id !== userId),
  })!;
  announce(app, left, 'meeting.participant.left', { meetingId: meeting.id, userId }, invitedIds(meeting));
  if (isOneToOneCall(meeting) && invitedIds(meeting).includes(userId)) endMeeting(app, left, 'participant_left');
}

export function registerMeetingRoutes(router: Router, app: App, linkClock: LinkClock): void {
  const { store, config } = app;

  const viewer = async (ctx: Ctx): Promise<OrgAccess> => {
    const access = organisationAccess(app, ctx, await authenticate(app, ctx));
    requirePermission(access, 'collaboration.meeting.view');
    return access;
  };
  const open = async (ctx: Ctx) => {
    const access = await viewer(ctx);
    return { access, meeting: meetingFor(app, access, ctx.params.id) };
  };

  const create = (voice: boolean) => async (ctx: Ctx) => {
    const access = organisationAccess(app, ctx, await authenticate(app, ctx));
    requirePermission(access, 'collaboration.meeting.create');
    const body = await ctx.json();
    const f = new Fields(body);
    const title = f.text('title', { max: 200 });
    const description = f.text('description', { max: 5000, optional: true });
    const workspaceId = f.text('workspaceId', { max: 64, optional: true });
    const scheduledAt = voice ? '' : f.text('scheduledAt', { max: 40, optional: true });
    const durationMinutes = voice ? 0 : f.integer('durationMinutes', { min: 1, max: 24 * 60, optional: true });
    const recurrence = voice ? '' : f.text('recurrence', { max: 20, optional: true });
    const invitees = body.inviteeIds === undefined || body.inviteeIds === null ? [] : f.array('inviteeIds', { max: MAX_INVITEES });
    const call = f.boolean('call') === true;
    if (!invitees.every((id) => typeof id === 'string' && store.memberships.of(access.organisation.id, id))) {
      f.problem('inviteeIds must name members of the organisation');
    }
    if (scheduledAt && !isTime(scheduledAt)) f.problem('scheduledAt must be a valid ISO 8601 date string');
    if (!RECURRENCES.has(recurrence)) f.problem('recurrence must be one of daily, weekly, monthly');
    f.check();
    const type: MeetingType = voice ? (call ? 'voice_call' : 'voice_room') : call ? 'call' : 'meeting';
    const inviteeIds = [...new Set(invitees as string[])].filter((id) => id !== access.user.id);
    const meeting = store.meetings.insert({
      organisationId: access.organisation.id, title, type, status: 'scheduled', createdBy: access.user.id,
      joinCode: newJoinCode(app), inviteeIds, participants: [], isRecording: false, createdAt: new Date().toISOString(),
      screenSharing: [], raisedHands: [],
      ...(description ? { description } : {}), ...(workspaceId ? { workspaceId } : {}),
      ...(scheduledAt ? { scheduledAt: new Date(scheduledAt).toISOString() } : {}),
      ...(body.durationMinutes !== undefined && body.durationMinutes !== null ? { durationMinutes } : {}),
      ...(recurrence ? { recurrence } : {}),
    });
    announce(app, meeting, voice ? 'voice.room.created' : 'meeting.created', { id: meeting.id, meetingId: meeting.id }, invitedIds(meeting));
    ctx.res.statusCode = 201;
    return meetingRecord(meeting);
  };

  router.post('/meetings', create(false));
  router.post('/meetings/voice-rooms', create(true));

  router.get('/meetings', async (ctx) => {
    const access = await viewer(ctx);
    return store.meetings
      .list((m) => m.organisationId === access.organisation.id && canReadMeeting(app, m, access.user.id))
      .sort((a, b) => b.createdAt.localeCompare(a.createdAt))
      .map(meetingRecord);
  });

  // Meetings the caller created that have ended (all of the organisation's for a conductor), optionally of one workspace.
  router.delete('/meetings/ended', async (ctx) => {
    const access = await viewer(ctx);
    const workspaceId = ctx.query.get('workspaceId');
    const gone = store.meetings.list((m) =>
      m.organisationId === access.organisation.id && m.status === 'ended' && conducts(access, m) && (!workspaceId || m.workspaceId === workspaceId));
    for (const m of gone) {
      store.meetings.remove(m.id);
      for (const message of store.meetingMessages.list((x) => x.meetingId === m.id)) store.meetingMessages.remove(message.id);
      for (const line of store.transcriptLines.list((x) => x.meetingId === m.id)) store.transcriptLines.remove(line.id);
      for (const file of store.files.list((x) => x.resourceType === 'meeting' && x.resourceId === m.id && x.organisationId === m.organisationId)) {
        store.files.remove(file.id);
        store.blobs.delete(file.id);
      }
    }
    return undefined;
  });

  router.get('/meetings/calendar/events', async (ctx) => {
    const access = await viewer(ctx);
    const [from, to] = range(ctx);
    return store.meetings
      .list((m) => m.organisationId === access.organisation.id && m.scheduledAt !== undefined && m.status !== 'ended' && canReadMeeting(app, m, access.user.id))
      .filter((m) => within(m.scheduledAt!, from, to))
      .sort((a, b) => a.scheduledAt!.localeCompare(b.scheduledAt!))
      .map((m) => ({ id: m.id, sourceId: m.id, title: m.title, startsAt: m.scheduledAt }));
  });

  // Busy intervals of the asked members: one per meeting of theirs that overlaps the window.
  router.get('/meetings/calendar/availability', async (ctx) => {
    const access = await viewer(ctx);
    const userIds = [...new Set(ctx.query.getAll('userIds'))];
    if (userIds.length === 0 || userIds.length > MAX_INVITEES) throw badRequest('userIds must name 1 to 200 members', 'VALIDATION_FAILED');
    if (!userIds.every((id) => store.memberships.of(access.organisation.id, id))) throw badRequest('userIds must name members of the organisation', 'VALIDATION_FAILED');
    const [from, to] = range(ctx);
    const intervals = store.meetings
      .list((m) => m.organisationId === access.organisation.id && m.scheduledAt !== undefined && m.status !== 'ended')
      .filter((m) => {
        const start = Date.parse(m.scheduledAt!);
        const end = start + (m.durationMinutes ?? DEFAULT_LENGTH_MIN) * 60_000;
        return (from === null || end > from) && (to === null || start < to);
      })
      .sort((a, b) => a.scheduledAt!.localeCompare(b.scheduledAt!))
      .map((m) => ({ userIds: userIds.filter((id) => invitedIds(m).includes(id)) }))
      .filter((interval) => interval.userIds.length > 0);
    return { intervals };
  });

  router.get('/meetings/code/:code', async (ctx) => {
    const access = await viewer(ctx);
    const code = ctx.params.code;
    if (!JOIN_CODE_PATTERN.test(code)) throw badRequest('A join code is 6 to 10 characters from A-Z and 2-9', 'INVALID_JOIN_CODE');
    const meeting = store.meetings.find((m) => m.joinCode === code && m.organisationId === access.organisation.id);
    if (!meeting || !canReadMeeting(app, meeting, access.user.id)) throw meetingNotFound();
    return meetingRecord(meeting);
  });

  router.get('/meetings/:id', async (ctx) => meetingRecord((await open(ctx)).meeting));

  router.post('/meetings/:id/start', async (ctx) => {
    const { meeting } = await open(ctx);
    if (meeting.status === 'ended') throw meetingEnded();
    if (meeting.status === 'started') return meetingRecord(meeting);
    const started = store.meetings.update(meeting.id, { status: 'started', startedAt: new Date().toISOString() })!;
    announce(app, started, 'meeting.started', { id: meeting.id, meetingId: meeting.id }, invitedIds(meeting));
    return meetingRecord(started);
  });

  router.post('/meetings/:id/end', async (ctx) => {
    const { access, meeting } = await open(ctx);
    if (!canEndMeeting(access, meeting)) throw forbidden('Only the host can end this meeting', 'NOT_MEETING_HOST');
    if (meeting.status !== 'ended') endMeeting(app, meeting, 'ended');
    return undefined;
  });

  router.post('/meetings/:id/join', async (ctx) => {
    const { access, meeting } = await open(ctx);
    joinParticipant(app, meeting, access.user.id);
    return undefined;
  });

  router.post('/meetings/:id/leave', async (ctx) => {
    const { access, meeting } = await open(ctx);
    leaveParticipant(app, meeting, access.user.id);
    return undefined;
  });

  router.post('/meetings/:id/sfu-token', async (ctx) => {
    const { access, meeting } = await open(ctx);
    if (meeting.status === 'ended') throw meetingEnded();
    const token = await signRelayTicket(config.callSecret, { meetingId: meeting.id, userId: access.user.id, name: displayName(app, access.user.id), guest: false }, linkClock.now());
    return { token };
  });

  // Guest links of meetings, voice rooms and interviews; calls started from a conversation have none.
  router.post('/meetings/:id/share-link', async (ctx) => {
    const { meeting } = await open(ctx);
    if (meeting.status === 'ended') throw meetingEnded();
    if (CALL_TYPES.has(meeting.type)) throw badRequest('Calls cannot be joined by link', 'NOT_LINKABLE');
    const expiresAt = Math.floor(linkClock.now() / 1000) + SHARE_LINK_TTL_S;
    const token = signJoinToken(config.callSecret, meeting.id, expiresAt);
    return { url: `${config.publicUrl}/join/${token}`, expiresAt: new Date(expiresAt * 1000).toISOString() };
  });

  router.post('/meetings/:id/invitees', async (ctx) => {
    const { access, meeting } = await open(ctx);
    requireConduct(access, meeting);
    if (meeting.status === 'ended') throw meetingEnded();
    const body = await ctx.json();
    const f = new Fields(body);
    const ids = f.array('userIds', { max: MAX_INVITEES });
    if (!ids.every((id) => typeof id === 'string' && store.memberships.of(meeting.organisationId, id))) f.problem('userIds must name members of the organisation');
    f.check();
    const added = [...new Set(ids as string[])].filter((id) => !invitedIds(meeting).includes(id));
    const invited = store.meetings.update(meeting.id, { inviteeIds: [...meeting.inviteeIds, ...added] })!;
    announce(app, invited, 'meeting.participants.invited', { id: meeting.id, meetingId: meeting.id }, invitedIds(invited));
    return undefined;
  });

  // The development server sends no mail: it answers how many invitations would go out.
  router.post('/meetings/:id/guest-invites', async (ctx) => {
    const { access, meeting } = await open(ctx);
    requireConduct(access, meeting);
    if (meeting.status === 'ended') throw meetingEnded();
    if (CALL_TYPES.has(meeting.type)) throw badRequest('Calls cannot be joined by link', 'NOT_LINKABLE');
    const body = await ctx.json();
    const f = new Fields(body);
    const emails = f.array('emails', { max: MAX_GUEST_INVITES });
    if (emails.length === 0) f.problem('emails should not be empty');
    if (!emails.every((e) => typeof e === 'string' && e.length <= 254 && /^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(e))) f.problem('each value in emails must be an email');
    f.check();
    return { sent: new Set((emails as string[]).map((e) => e.toLowerCase())).size };
  });

  router.post('/meetings/:id/screen-share', async (ctx) => {
    const { access, meeting } = await open(ctx);
    const f = new Fields(await ctx.json());
    const sharing = f.boolean('isScreenSharing');
    if (sharing === undefined) f.problem('isScreenSharing must be a boolean value');
    f.check();
    if (!meeting.participants.some((p) => p.userId === access.user.id && !p.leftAt)) throw badRequest('Join the meeting first', 'NOT_IN_MEETING');
    const others = meeting.screenSharing.filter((id) => id !== access.user.id);
    store.meetings.update(meeting.id, { screenSharing: sharing ? [...others, access.user.id] : others });
    announce(app, meeting, 'meeting.screen.shared', { meetingId: meeting.id, userId: access.user.id, isScreenSharing: sharing });
    return undefined;
  });
}

function range(ctx: Ctx): [number | null, number | null] {
  const parse = (name: string) => {
    const text = ctx.query.get(name);
    if (text === null || text === '') return null;
    const at = Date.parse(text);
    if (Number.isNaN(at)) throw badRequest(`${name} must be a valid ISO 8601 date string`, 'VALIDATION_FAILED');
    return at;
  };
  return [parse('from'), parse('to')];
}

const within = (time: string, from: number | null, to: number | null) => {
  const at = Date.parse(time);
  return (from === null || at >= from) && (to === null || at <= to);
};
