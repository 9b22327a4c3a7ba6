import { activitySentence, type ActivityEvent } from './activity_sentence';
import { activityAge, conversationAge, peopleAge } from './ages';
import { changeFigure } from './change_figure';

const e = (kind: string, payload: Record<string, unknown> = {}, actorId: string | null = 'u1') => ({ eventType: `zentrova-one.${kind}`, actorId, payload });

describe('activity sentences', () => {
  it.each<[ActivityEvent, string | null, string]>([
    [e('user.created', { firstName: 'Ada', lastName: 'Byron' }), 'Olivia', 'Olivia created a user account for Ada Byron'],
    [e('user.created', { email: 'a@b.test' }), 'Olivia', 'Olivia created a user account for a@b.test'],
    [e('user.created'), 'Olivia', 'Olivia created a user account'],
    [e('organisation.member_invited'), null, 'Someone invited a new member to the organisation'],
    [e('ticket.created', { priority: 'high', subject: 'VPN down' }), 'Mike', 'Mike raised a high priority ticket (VPN down)'],
    [e('ticket.created', { subject: 'VPN down' }), 'Mike', 'Mike raised a priority ticket (VPN down)'],
    [e('ticket.status_changed', { subject: 'VPN', status: 'solved' }), 'Mike', 'Mike marked ticket "VPN" as solved'],
    [e('ticket.status_changed'), 'Mike', 'Mike marked ticket as updated'],
    [e('meeting.created', { title: 'Standup' }), 'Mona', 'Mona scheduled a meeting "Standup"'],
    [e('channel.created', { name: 'general' }), 'Mona', 'Mona created a channel #general'],
    [e('channel.created'), 'Mona', 'Mona created a channel'],
    [e('task.completed', { title: 'Ship' }, null), null, 'System completed a task "Ship"'],
    [e('user.password_reset_requested'), 'x', 'Password reset requested for a user'],
    [e('message.pin_added'), 'Mona', 'Mona · message pin added'],
    [{ eventType: 'custom.thing_done', actorId: 'u1' }, 'Mona', 'Mona · custom thing done'],
  ])('%j', (event, actor, want) => expect(activitySentence(event, actor)).toBe(want));
});

describe('ages', () => {
  const now = Date.parse('2026-12-16T12:00:00Z');
  const ago = (ms: number) => new Date(now - ms).toISOString();
  it.each<[number, string, string, string]>([
    [10_000, 'now', 'now', 'just now'],
    [5 * 60_000, '5 min ago', '5 min ago', '5m ago'],
    [60 * 60_000, '1 hr ago', '1 hr ago', '1h ago'],
    [3 * 3600_000, '3 hrs ago', '3 hrs ago', '3h ago'],
    [3 * 86400_000, '13 Dec', '3 days ago', '3d ago'],
  ])('%i ms ago', (ms, activity, people, conversation) => {
    expect(activityAge(ago(ms), now)).toBe(activity);
    expect(peopleAge(ago(ms), now)).toBe(people);
    expect(conversationAge(ago(ms), now)).toBe(conversation);
  });
});

describe('change figures', () => {
  const now = Date.parse('2026-12-16T12:00:00Z');
  const daysAgo = (d: number) => new Date(now - d * 86400_000).toISOString();
  it.each<[string, string[], ReturnType<typeof changeFigure>]>([
    ['three new and none before is +100%', [daysAgo(1), daysAgo(2), daysAgo(3)], { text: '+100%', rising: true }],
    ['nothing at all shows nothing', [], null],
    ['equal periods show 0%', [daysAgo(1), daysAgo(40)], { text: '0%', rising: false }],
    ['a fall is negative', [daysAgo(1), daysAgo(40), daysAgo(45)], { text: '-50%', rising: false }],
    ['a rise is rounded', [daysAgo(1), daysAgo(2), daysAgo(40), daysAgo(41), daysAgo(42)], { text: '-33%', rising: false }],
    ['older than two periods does not count', [daysAgo(1), daysAgo(90)], { text: '+100%', rising: true }],
  ])('%s', (_name, times, want) => expect(changeFigure(times, 30, now)).toEqual(want));
});
