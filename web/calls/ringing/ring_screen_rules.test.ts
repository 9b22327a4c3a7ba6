import type { Meeting } from '../api';
import { calleeHeading, dueMeetings, incomingNotification, previewFilter } from './ring_screen_rules';

const NOW = Date.parse('2026-03-10T12:00:00Z');
const m = (over: Partial<Meeting>): Meeting => ({ id: 'm', title: 'Sync', type: 'meeting', status: 'scheduled', ...over });
const due = (meetings: Meeting[], dismissed: string[] = []) => dueMeetings(meetings, NOW, { dismissed: new Set(dismissed), activeMeetingId: 'active', selfId: 'me' }).map((x) => x.id);

it.each([
  [['Ann'], 'T', 'Ann'],
  [['Ann', 'Bob'], 'T', 'Ann and 1 other'],
  [['Ann', 'Bob', 'Cid'], 'T', 'Ann and 2 others'],
  [[], 'Design', 'Design'],
  [[], '', 'participants'],
])('callees %j with title %s read %s', (names, title, want) => expect(calleeHeading(names, title)).toBe(want));

it.each([
  ['none', 'none', 'none'],
  ['blur', 'none', 'blur(16px)'],
  ['blur', 'warm', 'blur(16px) sepia(0.35) saturate(1.2)'],
  ['none', 'mono', 'grayscale(1)'],
] as const)('background %s with filter %s gives %s', (bg, filter, want) => expect(previewFilter(bg, filter)).toBe(want));

it('the incoming notification names the kind, the caller and the title', () => {
  expect(incomingNotification({ meetingId: 'm', callerId: 'a', kind: 'audio' })).toEqual({ title: 'Incoming audio call', body: 'Someone is calling' });
});

it.each([
  ['scheduled 31 minutes ago, not started', m({ id: 'x', scheduledAt: new Date(NOW - 31 * 60_000).toISOString() }), []],
  ['scheduled a minute from now', m({ id: 'x', scheduledAt: new Date(NOW + 60_000).toISOString() }), []],
  ['scheduled a minute ago', m({ id: 'x', scheduledAt: new Date(NOW - 60_000).toISOString() }), ['x']],
  ['started, the member left it', m({ id: 'x', status: 'started', scheduledAt: new Date(NOW - 60_000).toISOString(), participants: [{ userId: 'me', leftAt: 'x' }] }), ['x']],
  ['started, the member is in it', m({ id: 'x', status: 'started', scheduledAt: new Date(NOW - 60_000).toISOString(), participants: [{ userId: 'me' }] }), []],
  ['the active call', m({ id: 'active', scheduledAt: new Date(NOW - 60_000).toISOString() }), []],
  ['a voice room', m({ id: 'x', type: 'voice_room', scheduledAt: new Date(NOW - 60_000).toISOString() }), []],
])('%s: due %j', (_name, meeting, want) => expect(due([meeting])).toEqual(want));

it('a dismissed meeting is not due', () => {
  expect(due([m({ id: 'x', scheduledAt: new Date(NOW - 60_000).toISOString() })], ['x'])).toEqual([]);
});
