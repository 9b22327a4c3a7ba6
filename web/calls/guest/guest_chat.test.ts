import type { MeetingMessage } from '../api';
import { acceptableAttachment, guestModeration, mergePoll, messageParts, unreadText } from './guest_chat';

const item = (id: string, userId: string, content = id, createdAt = `2026-01-01T00:00:0${id.slice(-1)}Z`): MeetingMessage => ({
  id,
  userId,
  senderName: userId,
  content,
  attachments: [],
  reactions: [],
  createdAt,
});

it('a message deleted on the server disappears at the next poll even when its delete event was missed', () => {
  const first = mergePoll([], [item('m1', 'ann'), item('m2', 'bob')], new Set(), 'me');
  const second = mergePoll(first.list, [item('m2', 'bob')], first.pollIds, 'me');
  expect(second.list.map((m) => m.id)).toEqual(['m2']);
});

it('a message of the guest merged before it appears in a poll is kept, and added once', () => {
  const own = mergePoll([], [item('m3', 'me')], new Set(), 'me');
  const polled = mergePoll(own.list, [item('m1', 'ann'), item('m3', 'me', 'edited on server')], new Set(), 'me');
  expect(polled.list.map((m) => [m.id, m.content])).toEqual([['m1', 'm1'], ['m3', 'edited on server']]);
  expect(polled.addedFromOthers).toBe(1);
});

it('counts only the added messages of others as unread; 100 reads 99+', () => {
  const merged = mergePoll([], [item('m1', 'me'), item('m2', 'ann')], new Set(), 'me');
  expect(merged.addedFromOthers).toBe(1);
  expect([unreadText(99), unreadText(100)]).toEqual(['99', '99+']);
});

it.each([
  ['the host is unknown to the guest', { userId: 'host' }, null],
  ['the sender is not the host', { userId: 'mallory' }, 'host'],
])('moderation is ignored when %s', (_name, sender, hostUserId) => {
  const data = { kind: 'moderate_media', targetUserId: 'guest.1', media: 'audio', enabled: false };
  expect(guestModeration(data, sender, { userId: 'guest.1', participantId: 'p1', hostUserId })).toBeNull();
});

it("the host's moderation addressed to the guest by participant id is obeyed", () => {
  const data = { kind: 'moderate_media', participantId: 'p1', media: 'video', enabled: false };
  expect(guestModeration(data, { userId: 'host' }, { userId: 'guest.1', participantId: 'p1', hostUserId: 'host' })).toEqual({ media: 'video', enabled: false });
});

it.each([
  [26_214_400, true],
  [26_214_401, false],
  [0, false],
])('a file of %i bytes is acceptable: %s', (size, want) => expect(acceptableAttachment(size)).toBe(want));

it('finds links, and www. links gain https://', () => {
  expect(messageParts('see www.x.test/a, or (https://y.test)')).toEqual([
    { text: 'see ' },
    { text: 'www.x.test/a,', href: 'https://www.x.test/a,' },
    { text: ' or (' },
    { text: 'https://y.test', href: 'https://y.test' },
    { text: ')' },
  ]);
});
