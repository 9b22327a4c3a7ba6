import { QueryClient } from '@tanstack/react-query';
import type { RealtimeHandlerContext } from '../app/realtime';
import { bothHandlers, meetingEvents } from './realtime';

const pages = (...pageItems: Array<Array<Record<string, unknown>>>) => ({
  pages: pageItems.map((items) => ({ items })),
  pageParams: pageItems.map(() => undefined),
});

function context() {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const ctx: RealtimeHandlerContext = { client, organisationId: 'o1', now: () => 0 };
  return { client, ctx };
}

const run = (ctx: RealtimeHandlerContext, event: string, payload: Record<string, unknown>) => meetingEvents[event]!(payload, ctx);

describe("meetings' live events", () => {
  it.each([
    ['meeting.created', { id: 'x' }, [['meetings'], ['calendar-events']]],
    ['meeting.started', {}, [['meetings'], ['calendar-events']]],
    ['voice.room.created', { meetingId: 'x' }, [['meetings'], ['calendar-events']]],
    ['meeting.ended', { meetingId: 'x', reason: 'host' }, [['meetings'], ['calendar-events']]],
    ['call.ended', { meetingId: 'x' }, [['meetings'], ['calendar-events']]],
    ['meeting.participants.invited', { id: 'x' }, [['meeting', 'x'], ['meetings'], ['calendar-events']]],
    ['meeting.participant.joined', { meetingId: 'x', userId: 'u' }, [['meeting', 'x'], ['meetings']]],
    ['meeting.participant.left', { meetingId: 'x', userId: 'u' }, [['meeting', 'x'], ['meetings']]],
    ['meeting.raise_hand.changed', { meetingId: 'x', userId: 'u', raised: true }, [['meeting-raise-hands', 'x']]],
    ['meeting.recording.changed', { isRecording: true }, [['meetings']]],
  ])('%s %j refreshes %j', (event, payload, keys) => {
    const { client, ctx } = context();
    const spy = vi.spyOn(client, 'invalidateQueries');
    run(ctx, event, payload);
    expect(spy.mock.calls.map(([filters]) => filters?.queryKey)).toEqual(keys);
  });

  it.each([
    ['chat joins the end of its meeting', 'meeting.chat.created', { id: 'k2', meetingId: 'x' }, ['meeting-messages', 'x'], pages([{ id: 'k1' }]), pages([{ id: 'k1' }, { id: 'k2', meetingId: 'x' }])],
    ['chat delivered twice is kept once', 'meeting.chat.created', { id: 'k1', meetingId: 'x' }, ['meeting-messages', 'x'], pages([{ id: 'k1' }]), pages([{ id: 'k1' }])],
    ['a reaction goes first', 'meeting.reaction.created', { id: 'e2', meetingId: 'x' }, ['meeting-reactions', 'x'], [{ id: 'e1' }], [{ id: 'e2', meetingId: 'x' }, { id: 'e1' }]],
  ])('%s', (_name, event, payload, key, before, after) => {
    const { client, ctx } = context();
    client.setQueryData(key, before);
    run(ctx, event, payload);
    expect(client.getQueryData(key)).toEqual(after);
  });

  it('leaves a meeting chat that is not cached alone, and ignores events without a meeting id', () => {
    const { client, ctx } = context();
    const spy = vi.spyOn(client, 'invalidateQueries');
    run(ctx, 'meeting.chat.created', { id: 'k1', meetingId: 'x' });
    run(ctx, 'meeting.raise_hand.changed', { userId: 'u' });
    expect([client.getQueryData(['meeting-messages', 'x']), spy.mock.calls.length]).toEqual([undefined, 0]);
  });
});

it('runs both tables where they share an event, the first first', () => {
  const order: string[] = [];
  const merged = bothHandlers({ a: () => order.push('first a'), b: () => order.push('first b') }, { a: () => order.push('second a'), c: () => order.push('second c') });
  const { ctx } = context();
  for (const event of ['a', 'b', 'c']) merged[event]!({}, ctx);
  expect(order).toEqual(['first a', 'second a', 'first b', 'second c']);
});
