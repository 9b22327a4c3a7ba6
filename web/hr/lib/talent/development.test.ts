import type { Feedback, OneOnOne } from '../../types';
import {
  canSchedule, developmentFigures, editBody, emptyFeedbackForm, emptyScheduleForm, feedbackAge, feedbackBody, feedbackFor, httpLink, linkLabel, meetingWhen, meetingsFor,
  scheduleBody, timeRange, type FeedbackForm,
} from './development';

const local = (y: number, m: number, d: number, h = 10, min = 0) => new Date(y, m - 1, d, h, min).toISOString();
const NOW = new Date(2027, 0, 5, 9, 0);
const meeting = (over: Partial<OneOnOne>): OneOnOne => ({
  id: 'm', managerEmployeeId: 'e-mona', manager: { firstName: 'Mona', lastName: 'Manager' }, employeeId: 'e-mike', employee: { firstName: 'Mike', lastName: 'Member' },
  scheduledAt: local(2027, 1, 6), durationMinutes: 30, status: 'scheduled', ...over,
});

describe('meeting times', () => {
  it.each([
    [local(2027, 1, 5, 10), 'Today, 10:00'],
    [local(2027, 1, 6, 8, 5), 'Tomorrow, 08:05'],
    [local(2027, 1, 4, 10), 'Yesterday, 10:00'],
    [local(2027, 1, 4, 23, 59), 'Yesterday, 23:59'],
    [local(2027, 1, 3, 10), '03 Jan 2027, 10:00'],
    [local(2027, 2, 14, 16, 30), '14 Feb 2027, 16:30'],
    ['not a time', '—'],
  ])('%s reads %s', (at, text) => expect(meetingWhen(at, NOW)).toBe(text));

  it('a range ends after its minutes, 30 when none are stored', () => {
    expect(timeRange({ scheduledAt: local(2027, 1, 5, 23, 45), durationMinutes: 45 })).toBe('23:45 - 00:30 (45 min)');
    expect(timeRange({ scheduledAt: local(2027, 1, 5, 9), durationMinutes: null })).toBe('09:00 - 09:30 (30 min)');
  });

  it.each([
    ['https://meet.example.test/abc', 'https://meet.example.test/abc'],
    [' http://x.test ', 'http://x.test/'],
    ['javascript:alert(1)', null],
    ['mailto:a@b.test', null],
    ['meet.example.test', null],
    [null, null],
  ])('the link %s opens as %s', (link, opened) => expect(httpLink(link)).toBe(opened));

  it('an outside link loses its scheme and stops at 48 characters', () => {
    expect(linkLabel('https://meet.example.test/abc')).toBe('meet.example.test/abc');
    expect(linkLabel(`http://x.test/${'a'.repeat(60)}`)).toHaveLength(48);
  });
});

describe('one-on-one tabs', () => {
  const list = [
    meeting({ id: 'yesterday', scheduledAt: local(2027, 1, 4) }),
    meeting({ id: 'next-week', scheduledAt: local(2027, 1, 12) }),
    meeting({ id: 'done-old', status: 'completed', scheduledAt: local(2026, 12, 1) }),
    meeting({ id: 'done-new', status: 'completed', scheduledAt: local(2026, 12, 20) }),
    meeting({ id: 'cancelled', status: 'cancelled', scheduledAt: local(2026, 12, 10) }),
    meeting({ id: 'theirs', managerEmployeeId: 'e-ann', manager: { firstName: 'Ann', lastName: 'Lee' }, employeeId: 'e-bo', employee: { firstName: 'Bo', lastName: 'Ng' }, scheduledAt: local(2027, 1, 8) }),
    meeting({ id: 'mine-as-report', managerEmployeeId: 'e-ann', manager: { firstName: 'Ann', lastName: 'Lee' }, employeeId: 'e-mona', scheduledAt: local(2027, 1, 9) }),
  ];
  const ids = (...a: Parameters<typeof meetingsFor>) => meetingsFor(...a).map((o) => o.id);

  it.each([
    ['upcoming', 'e-mona', '', 'all', ['yesterday', 'theirs', 'mine-as-report', 'next-week']],
    ['past', 'e-mona', '', 'all', ['done-new', 'cancelled', 'done-old']],
    ['mine', 'e-mona', '', 'all', ['done-old', 'cancelled', 'done-new', 'yesterday', 'mine-as-report', 'next-week']],
    ['team', 'e-mona', '', 'all', ['done-old', 'cancelled', 'done-new', 'yesterday', 'next-week']],
    ['mine', null, '', 'all', []],
    ['upcoming', 'e-mona', '  bo ', 'all', ['theirs']],
    ['past', 'e-mona', '', 'cancelled', ['cancelled']],
  ] as const)('%s for %s, searching "%s", status %s', (tab, me, search, status, expected) => {
    expect(ids(list, tab, me, search, status)).toEqual(expected);
  });

  it('a one-on-one of yesterday still scheduled is upcoming and reads "Yesterday, 10:00"', () => {
    const [first] = meetingsFor(list, 'upcoming', 'e-mona');
    expect(meetingWhen(first?.scheduledAt, NOW)).toBe('Yesterday, 10:00');
  });
});

describe('figures', () => {
  it('counts upcoming, completed in the last 30 days, open action items and feedback the member gave', () => {
    const meetings = [
      meeting({ actionItems: [{ id: 'a', text: 'x', status: 'open' }, { id: 'b', text: 'y', status: 'done' }] }),
      meeting({ status: 'completed', scheduledAt: local(2026, 12, 10), actionItems: [{ id: 'c', text: 'z', status: 'open' }] }),
      meeting({ status: 'completed', scheduledAt: local(2026, 11, 1) }),
      meeting({ status: 'cancelled', scheduledAt: local(2026, 12, 30) }),
    ];
    const fb = (over: Partial<Feedback>): Feedback => ({ id: 'f', employeeId: 'e-x', kind: 'praise', visibility: 'public', message: 'm', createdAt: local(2027, 1, 1), ...over });
    const feedback = [fb({ authorEmployeeId: 'e-mona' }), fb({ author: { id: 'e-mona' } }), fb({ authorEmployeeId: 'e-ann' }), fb({ isAnonymous: true })];
    expect(developmentFigures(meetings, feedback, 'e-mona', NOW)).toEqual({ upcoming: 1, completedRecently: 1, openActions: 2, feedbackGiven: 2 });
    expect(developmentFigures(meetings, feedback, null, NOW).feedbackGiven).toBe(0);
  });
});

describe('feedback', () => {
  const form = (over: Partial<FeedbackForm>): FeedbackForm => ({ ...emptyFeedbackForm(), employeeId: 'e-mike', message: ' Well done ', ...over });
  it.each([
    ['a ticked recognition (ticked under Constructive, then switched back)', form({ kind: 'praise', anonymous: true }), false],
    ['a ticked constructive', form({ kind: 'constructive', anonymous: true }), true],
    ['a ticked request', form({ kind: 'request', anonymous: true }), true],
    ['an unticked constructive', form({ kind: 'constructive' }), false],
  ])('%s is sent anonymous: %s', (_label, f, anonymous) => {
    expect(feedbackBody(f)).toEqual({ employeeId: 'e-mike', kind: f.kind, visibility: 'public', isAnonymous: anonymous, message: 'Well done' });
  });

  it.each([
    [0, 'just now'], [59_000, 'just now'], [5 * 60_000, '5m ago'], [3 * 3_600_000, '3h ago'], [4 * 86_400_000, '4d ago'], [14 * 86_400_000, '2w ago'],
    [40 * 86_400_000, '26 Nov 2026'],
  ])('%s ms ago reads %s', (ago, text) => {
    expect(feedbackAge({ createdAt: new Date(NOW.getTime() - ago).toISOString() }, NOW)).toBe(text);
  });

  it('filters by tab, visibility and a search over recipient, author and message', () => {
    const list: Feedback[] = [
      { id: '1', employeeId: 'a', employee: { firstName: 'Mike', lastName: 'M' }, author: { id: 'x', firstName: 'Ann', lastName: 'Lee' }, kind: 'praise', visibility: 'public', message: 'Great demo', createdAt: '' },
      { id: '2', employeeId: 'a', employee: { firstName: 'Bo', lastName: 'Ng' }, kind: 'constructive', visibility: 'manager', isAnonymous: true, message: 'Shorter calls', createdAt: '' },
    ];
    const ids = (...a: Parameters<typeof feedbackFor>) => feedbackFor(...a).map((f) => f.id);
    expect(ids(list, 'all', 'all', 'ann')).toEqual(['1']);
    expect(ids(list, 'all', 'all', 'CALLS')).toEqual(['2']);
    expect(ids(list, 'constructive', 'all')).toEqual(['2']);
    expect(ids(list, 'all', 'public')).toEqual(['1']);
    expect(ids(list, 'request', 'all')).toEqual([]);
  });
});

describe('schedule and edit bodies', () => {
  const when = '2027-01-05T09:30';
  it.each([
    ['', 30], ['0', 30], ['45', 45],
  ])('minutes "%s" send %s', (minutes, sent) => {
    expect(scheduleBody({ ...emptyScheduleForm(), employeeId: 'e-mike', when, minutes }, true)).toEqual({
      employeeId: 'e-mike', scheduledAt: new Date(2027, 0, 5, 9, 30).toISOString(), durationMinutes: sent, recurrence: 'none',
    });
  });

  it('a member without an employee record must name the manager, and sends it', () => {
    const f = { ...emptyScheduleForm(), employeeId: 'e-mike', when };
    expect(canSchedule(f, false)).toBe(false);
    expect(canSchedule({ ...f, managerEmployeeId: 'e-mona' }, false)).toBe(true);
    expect(scheduleBody({ ...f, managerEmployeeId: 'e-mona' }, false)).toMatchObject({ managerEmployeeId: 'e-mona' });
    expect(canSchedule({ ...f, when: '' }, true)).toBe(false);
  });

  it('an empty duration keeps the old one; a linked meeting sends no link', () => {
    expect(editBody(meeting({ durationMinutes: 45, meetingId: 'meet-1' }), when, '', 'https://x.test')).toEqual({ scheduledAt: new Date(2027, 0, 5, 9, 30).toISOString(), durationMinutes: 45 });
    expect(editBody(meeting({ meetingId: null }), when, '60', ' https://x.test ')).toMatchObject({ durationMinutes: 60, meetingLink: 'https://x.test' });
  });
});
