import { msg } from '../../testing/message_fixtures';
import { followedList, initialParticipants, suggestedChannelName, threadLink, threadTaskTitle, withIds } from './thread_rules';

it.each([
  ['Release <@u-1> plan: next!', 'release-plan-next'],
  ['\n  \n  Ship it  \nsecond line', 'ship-it'],
  ['<@u-1>\nÜber café 2026', 'ber-caf-2026'],
  ['x'.repeat(60), 'x'.repeat(40)],
  ['', ''],
])('suggests a channel name from %j', (content, name) => expect(suggestedChannelName(content)).toBe(name));

it.each([
  ['', 'Task from thread'],
  ['   \n\n', 'Task from thread'],
  ['\n  Fix the build  \nmore', 'Fix the build'],
  ['y'.repeat(320), 'y'.repeat(300)],
])('titles a task from %j', (content, title) => expect(threadTaskTitle(content)).toBe(title));

it('follows and unfollows without duplicates; the only follower leaving sends an empty list', () => {
  expect(followedList(['a', 'me'], 'me', true)).toEqual(['a', 'me']);
  expect(followedList(['a'], 'me', true)).toEqual(['a', 'me']);
  expect(followedList(['me'], 'me', false)).toEqual([]);
  expect(withIds(['a', 'b'], ['b', 'c'])).toEqual(['a', 'b', 'c']);
});

it('takes the parent\u2019s followers until the list arrives, and links to the thread', () => {
  expect(initialParticipants(msg('p', { threadParticipants: [{ userId: 'u1' }] }))).toEqual(['u1']);
  expect(initialParticipants(msg('p', { threadParticipantIds: ['u2'] }))).toEqual(['u2']);
  expect(initialParticipants(msg('p'))).toEqual([]);
  expect(threadLink('c1', 'm1')).toBe('zentrova-one://channel/c1/message/m1');
});
