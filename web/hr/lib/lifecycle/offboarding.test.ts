import { describe, expect, it } from 'vitest';
import type { Employee, OffboardingCase, OffboardingTask } from '../../types';
import { displayState, exitInterviewBody, exitTermsBody, initiateChoices, mayResign, noticeBody, lastDayDistance, noticeEndDate, offboardingCsv, offboardingSteps, overdueCount, taskFigures, typeLabel } from './offboarding';

const t = (category: string | null, status = 'pending'): OffboardingTask => ({ id: Math.random().toString(36), title: 'x', category, status });
const kase = (extra: Partial<OffboardingCase>): OffboardingCase => ({ id: 'c', status: 'initiated', ...extra });
const NOW = '2026-12-18T10:00:00Z';

describe('display state and stepper', () => {
  it.each<[string, Partial<OffboardingCase>, string, boolean[], string | null]>([
    ['no tasks: 0/0, nothing after Approvals done', { tasks: [] }, 'Scheduled', [true, false, false, false, false, false], 'Approvals'],
    ['initiated with one completed task: In Progress, Approvals done', { tasks: [t('assets', 'completed'), t('access')] }, 'In Progress', [true, true, false, true, false, false], 'Task Completion'],
    ['in progress without asset tasks: Asset Return waits for all tasks', { status: 'in_progress', tasks: [t('access', 'completed'), t('settlement')] }, 'In Progress', [true, true, false, false, true, false], 'Task Completion'],
    ['categories compare without case', { status: 'in_progress', tasks: [t('Equipment', 'completed'), t('ACCOUNTS', 'completed'), t('approvals')] }, 'In Progress', [true, true, false, true, true, false], 'Task Completion'],
    ['completed', { status: 'completed', tasks: [t('assets', 'completed')] }, 'Completed', [true, true, true, true, true, true], null],
    ['cancelled: no current step, the last one reads Cancelled', { status: 'cancelled', tasks: [t('assets')] }, 'Cancelled', [true, true, false, false, false, false], null],
  ])('%s', (_name, extra, state, doneSteps, current) => {
    const c = kase(extra);
    expect(displayState(c)).toBe(state);
    const { steps, current: at } = offboardingSteps(c);
    expect(steps.map((s) => s.done)).toEqual(doneSteps);
    expect(at === null ? null : steps[at]!.label).toBe(current);
    if (c.status === 'cancelled') expect(steps.at(-1)!.label).toBe('Cancelled');
  });

  it('a case without tasks is 0%', () => {
    expect(taskFigures(kase({ tasks: [] }))).toEqual({ done: 0, total: 0, pct: 0 });
  });
});

it.each<[string | null, string | null, boolean]>([
  ['2026-12-17', '1 day overdue', true],
  ['2026-12-10', '8 days overdue', true],
  ['2026-12-18', 'Today', false],
  ['2026-12-19', '1 day left', false],
  ['2026-12-25', '7 days left', false],
  [null, null, false],
])('a last working day of %s reads %s', (last, text, overdue) => {
  const d = lastDayDistance(last, NOW);
  expect(d?.text ?? null).toBe(text);
  if (d) expect(d.overdue).toBe(overdue);
});

it('the Overdue counter counts open cases whose last day was yesterday, and no closed ones', () => {
  const cases = [kase({ lastWorkingDate: '2026-12-17' }), kase({ status: 'in_progress', lastWorkingDate: '2026-12-19' }), kase({ status: 'completed', lastWorkingDate: '2026-12-01' }), kase({})];
  expect(overdueCount(cases, NOW)).toBe(1);
});

describe('the default last working day is the UTC date of now plus the notice', () => {
  it.each([
    ['30', '2026-12-18T10:00:00Z', '2027-01-17'],
    ['0', '2026-12-18T23:30:00Z', '2026-12-18'],
    // Whatever the device's zone, the UTC date of the moved instant is taken.
    ['1', '2026-12-18T23:30:00Z', '2026-12-19'],
    ['abc', '2026-12-18T10:00:00Z', '2026-12-18'],
    ['', '2026-12-18T10:00:00Z', '2026-12-18'],
    ['1', '2026-12-31T12:00:00-11:00', '2027-01-01'],
  ])('notice %s at %s gives %s', (notice, now, date) => {
    expect(noticeEndDate(notice, now)).toBe(date);
  });
});

it('initiate offers employees without an open case, those whose case closed, and always the preselected one', () => {
  const e = (id: string, status = 'active'): Employee => ({ id, status, firstName: id });
  const employees = [e('open'), e('closed'), e('free'), e('gone', 'terminated')];
  const cases = [kase({ employee: { id: 'open' } }), kase({ status: 'cancelled', employee: { id: 'closed' } })];
  expect(initiateChoices(employees, cases).map((x) => x.id)).toEqual(['closed', 'free']);
  expect(initiateChoices(employees, cases, 'open').map((x) => x.id)).toEqual(['open', 'closed', 'free']);
});

it('the export quotes every value and takes the UTC date part', () => {
  const csv = offboardingCsv([
    kase({ employee: { id: 'e', firstName: 'Ann "Jo"', lastName: 'Lee' }, type: 'contract_end', lastWorkingDate: '2026-12-20', tasks: [t('assets', 'completed'), t('access')] }),
    kase({ employee: { id: 'f', firstName: 'Bo', lastName: '' }, type: 'resignation', status: 'cancelled', lastWorkingDate: null }),
  ]);
  expect(csv).toBe([
    '"Employee","Type","Status","Last working day","Tasks done","Total tasks"',
    '"Ann ""Jo"" Lee","Contract end","In Progress","2026-12-20","1","2"',
    '"Bo","Resignation","Cancelled","","0","0"',
  ].join('\n'));
});

it.each([
  ['contract_end', 'Contract End'],
  ['exit_interview', 'Exit Interview'],
  [null, '—'],
])('the page labels %s as %s', (value, label) => {
  expect(typeLabel(value)).toBe(label);
});

it.each<[string, [string, string, string], Record<string, unknown>]>([
  ['every field, the reason trimmed', [' Moving abroad ', '15', '2027-01-02'], { reason: 'Moving abroad', noticePeriodDays: 15, lastWorkingDate: '2027-01-02' }],
  ['empty fields are left out', ['  ', '', ''], {}],
  ['a notice that is not a number is left out', ['', 'two weeks', '2027-01-02'], { lastWorkingDate: '2027-01-02' }],
  ['a notice of 0 is sent', ['', '0', ''], { noticePeriodDays: 0 }],
])('exit terms: %s', (_name, [reason, notice, day], body) => {
  expect(exitTermsBody(reason, notice, day)).toEqual(body);
});

it.each<[string, OffboardingCase[], boolean, boolean]>([
  ['an employee with only closed cases may resign', [kase({ status: 'completed' }), kase({ status: 'cancelled' })], false, true],
  ['nobody resigns while a listed case is open', [kase({ status: 'completed' }), kase({ status: 'in_progress' })], false, false],
  ['HR never resigns from here', [], true, false],
])('resignation button: %s', (_name, cases, canManage, shown) => {
  expect(mayResign(cases, canManage)).toBe(shown);
});

it.each<[string, Record<string, unknown>]>([
  ['every notice field', { noticePeriodDays: 45, noticeWaived: true, noticeBuyout: 12000.5, lastWorkingDate: '2027-01-31' }],
  ['empty inputs are left out; the waiver is always sent', { noticeWaived: false }],
])('notice body: %s', (name, body) => {
  const form = name.startsWith('every') ? { days: '45', lastWorkingDate: '2027-01-31', waived: true, buyout: '12000.5' } : { days: '', lastWorkingDate: '', waived: false, buyout: '' };
  expect(noticeBody(form)).toEqual(body);
});

it('exit interview body: the rating as a number, empty inputs left out, eligibility always sent', () => {
  expect(exitInterviewBody({ rating: '4', reasonCategory: 'relocation', rehireEligible: false, feedback: ' Moving to Pune ' })).toEqual({ rating: 4, reasonCategory: 'relocation', rehireEligible: false, feedback: 'Moving to Pune' });
  expect(exitInterviewBody({ rating: '', reasonCategory: '', rehireEligible: true, feedback: '  ' })).toEqual({ rehireEligible: true });
});
