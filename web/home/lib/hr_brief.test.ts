import { hrFallbackPoints, hrRecommendation, memberFallbackPoints, memberRecommendation, type HrFacts, type MemberFacts } from './hr_brief';

const quiet: HrFacts = { pendingApprovals: 0, onLeaveToday: 0, cycle: null, payroll: null, attendanceRate: null };
const busy: HrFacts = {
  pendingApprovals: 3,
  onLeaveToday: 1,
  cycle: { name: 'H2 2026', openReviews: 1 },
  payroll: { name: null, status: 'processing' },
  attendanceRate: 86,
};

describe('the HR brief fallback', () => {
  it.each<[string, HrFacts, string[], string]>([
    ['nothing applies', quiet, [], 'Nothing urgent right now — keep an eye on attendance trends and the next review cycle.'],
    [
      'everything applies',
      busy,
      [
        '3 requests need your approval.',
        '1 employee is on leave today.',
        'Review cycle "H2 2026" is in progress (1 review open).',
        'Payroll "current period" is processing.',
        'Team attendance is 86% today.',
      ],
      'Prioritize the 3 pending approvals, review the 1 outstanding review in "H2 2026", and complete the current period payroll review.',
    ],
    [
      'one approval and a paid payroll',
      { ...quiet, pendingApprovals: 1, payroll: { name: 'Nov 2026', status: 'paid' } },
      ['1 request needs your approval.', 'Payroll "Nov 2026" is paid.'],
      'Prioritize the 1 pending approval.',
    ],
  ])('%s', (_name, facts, points, recommendation) => {
    expect(hrFallbackPoints(facts)).toEqual(points);
    expect(hrRecommendation(facts)).toBe(recommendation);
  });
});

describe('the member brief fallback', () => {
  it.each<[string, MemberFacts, string[], string]>([
    ['nothing applies', { dueToday: 0, nextMeeting: null, unread: 0, activeProjects: 0 }, ["You're all caught up — nothing needs your attention."], 'Nothing urgent — focus on your projects or check in with your team.'],
    [
      'everything applies',
      { dueToday: 1, nextMeeting: { title: 'Standup', time: '10:00' }, unread: 2, activeProjects: 1 },
      ['1 task due today', 'Next meeting: Standup at 10:00', 'You have 2 unread notifications', '1 active project'],
      'Start by complete your 1 task due today, then prepare for Standup.',
    ],
  ])('%s', (_name, facts, points, recommendation) => {
    expect(memberFallbackPoints(facts)).toEqual(points);
    expect(memberRecommendation(facts)).toBe(recommendation);
  });
});
