import type { QueryKey } from '@tanstack/react-query';
import { appendRecord, prependToList, type FeatureEventHandler, type RealtimeHandlerContext, type RealtimeHandlers } from '../app/realtime';
import { calendarKeys, meetingKeys } from './keys';
import { ringingFor } from './ringing/ringing';

/**
 * What meetings' live events do to the cached data: lists and the calendar
 * refresh, the meeting's chat and reactions are patched in place. The ring of
 * outgoing calls listens to some of the same events; both run.
 */

const text = (value: unknown): string | null => (typeof value === 'string' && value !== '' ? value : null);
const meetingIdOf = (p: Record<string, unknown>) => text(p.meetingId) ?? text(p.id);

function invalidate(ctx: RealtimeHandlerContext, ...keys: QueryKey[]): void {
  for (const queryKey of keys) void ctx.client.invalidateQueries({ queryKey });
}

type Record_ = { id: string; [field: string]: unknown };

const listsChanged: FeatureEventHandler = (_p, ctx) => invalidate(ctx, meetingKeys.lists(), calendarKeys.all());

export const meetingEvents: Readonly<Record<string, FeatureEventHandler>> = {
  'meeting.created': listsChanged,
  'meeting.started': listsChanged,
  'voice.room.created': listsChanged,
  'meeting.ended': listsChanged,
  'call.ended': listsChanged,
  'meeting.participants.invited': (p, ctx) => {
    const id = meetingIdOf(p);
    if (id) invalidate(ctx, meetingKeys.one(id));
    invalidate(ctx, meetingKeys.lists(), calendarKeys.all());
  },
  'meeting.participant.joined': (p, ctx) => {
    const id = text(p.meetingId);
    if (id) invalidate(ctx, meetingKeys.one(id), meetingKeys.lists());
  },
  'meeting.participant.left': (p, ctx) => {
    const id = text(p.meetingId);
    if (id) invalidate(ctx, meetingKeys.one(id));
    invalidate(ctx, meetingKeys.lists());
  },
  'meeting.chat.created': (p, ctx) => {
    const meetingId = text(p.meetingId);
    if (meetingId && text(p.id)) appendRecord<Record_>(ctx.client, meetingKeys.messages(meetingId), p as Record_);
  },
  'meeting.reaction.created': (p, ctx) => {
    const meetingId = text(p.meetingId);
    if (meetingId && text(p.id)) prependToList<Record_>(ctx.client, meetingKeys.reactions(meetingId), p as Record_);
  },
  'meeting.raise_hand.changed': (p, ctx) => {
    const meetingId = text(p.meetingId);
    if (meetingId) invalidate(ctx, meetingKeys.raiseHands(meetingId));
  },
  'meeting.recording.changed': (_p, ctx) => invalidate(ctx, meetingKeys.lists()),
};

/** Both handler tables, those of `first` running first where they share an event. */
export function bothHandlers(
  first: Readonly<Record<string, FeatureEventHandler>>,
  second: Readonly<Record<string, FeatureEventHandler>> = {},
): Record<string, FeatureEventHandler> {
  const out: Record<string, FeatureEventHandler> = { ...first, ...second };
  for (const event of Object.keys(first)) {
    const a = first[event]!;
    const b = second[event];
    if (b) out[event] = (p, ctx) => {
      a(p, ctx);
      b(p, ctx);
    };
  }
  return out;
}

export const callsRealtimeHandlers: RealtimeHandlers = {
  connect: (host) => {
    const part = ringingFor(host);
    return { ...part, events: bothHandlers(meetingEvents, part.events) };
  },
};
