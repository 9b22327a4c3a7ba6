import { describe, expect, it } from 'vitest';
import { UTC } from '@zentrova-one/kit';
import type { OnboardingInstance, OnboardingTask } from '../../types';
import { accessTasks, daysToStartText, onboardingCounters, onboardingName, onboardingProgress, onboardingSteps, taskStatusLabel, welcomeRecipient } from './onboarding';

const task = (category: string | null, status = 'pending', extra: Partial<OnboardingTask> = {}): OnboardingTask => ({ id: Math.random().toString(36), title: 'Task', category, status, ...extra });
const instance = (extra: Partial<OnboardingInstance>): OnboardingInstance => ({ id: 'i', status: 'in_progress', ...extra });
const NOW = '2026-12-18T10:00:00Z';

describe('onboarding progress and steps', () => {
  it.each<[string, Partial<OnboardingInstance>, { done: number; total: number; pct: number }, string[], string]>([
    ['tasks, none completed: 0% and the first category current', { tasks: [task('IT'), task('Team')] }, { done: 0, total: 2, pct: 0 }, ['IT', 'Team', 'Completion'], 'IT'],
    ['a completed instance with open tasks shows 100%', { status: 'completed', tasks: [task('IT', 'completed'), task('IT'), task('IT')] }, { done: 1, total: 3, pct: 100 }, ['IT', 'Completion'], 'IT'],
    ['no categories: Checklist, then Completion', { tasks: [task(null), task('  ')] }, { done: 0, total: 2, pct: 0 }, ['Checklist', 'Completion'], 'Completion'],
    ['no tasks at all', { tasks: [] }, { done: 0, total: 0, pct: 0 }, ['Checklist', 'Completion'], 'Completion'],
    ['two of three: rounded, the open category current', { tasks: [task('IT', 'completed'), task(' Team ', 'completed'), task('Team')] }, { done: 2, total: 3, pct: 67 }, ['IT', 'Team', 'Completion'], 'Team'],
    ['everything ticked: Completion', { tasks: [task('IT', 'completed')] }, { done: 1, total: 1, pct: 100 }, ['IT', 'Completion'], 'Completion'],
  ])('%s', (_name, extra, progress, steps, current) => {
    const i = instance(extra);
    expect(onboardingProgress(i)).toEqual(progress);
    const s = onboardingSteps(i);
    expect(s.steps).toEqual(steps);
    expect(s.steps[s.current]).toBe(current);
  });
});

it.each<[string, OnboardingTask, string]>([
  ['completed', task('IT', 'completed', { dueDate: '2026-12-30' }), 'Completed'],
  ['due yesterday and not done', task('IT', 'pending', { dueDate: '2026-12-17' }), 'In Progress'],
  ['due today', task('IT', 'pending', { dueDate: '2026-12-18' }), 'In Progress'],
  ['due tomorrow', task('IT', 'pending', { dueDate: '2026-12-19' }), 'Pending'],
  ['without a due date', task('IT'), 'Pending'],
])('a task %s reads %s', (_name, t, label) => {
  expect(taskStatusLabel(t, NOW, UTC)).toBe(label);
});

it.each([
  ['2026-12-21', '3 days left'],
  ['2026-12-19', '1 day left'],
  ['2026-12-18', 'Starts today'],
  ['2026-12-17', 'Start date passed'],
  [undefined, '—'],
])('a start date of %s reads "%s"', (start, words) => {
  expect(daysToStartText(start, NOW, UTC)).toBe(words);
});

it('the counters leave cancelled instances out and count only this month’s completions', () => {
  const all = [
    instance({ status: 'in_progress', startDate: '2026-12-10' }),
    instance({ status: 'pending', startDate: '2026-12-25' }),
    instance({ status: 'pending', startDate: '2026-12-17' }),
    instance({ status: 'completed', startDate: '2026-11-01', completedAt: '2026-12-01T00:00:00Z' }),
    instance({ status: 'completed', startDate: '2026-10-01', completedAt: '2026-11-30T23:59:59Z' }),
    instance({ status: 'cancelled', startDate: '2026-12-01' }),
  ];
  expect(onboardingCounters(all, NOW, UTC)).toEqual({ inProgress: 1, completedThisMonth: 1, scheduled: 2, overdue: 2 });
});

it.each<[string, Partial<OnboardingInstance>, string]>([
  ['the employee', { employee: { firstName: 'Asha', lastName: 'Rao' }, candidateName: 'Cand' }, 'Asha Rao'],
  ['the candidate', { employee: { firstName: ' ', lastName: '' }, candidateName: 'Ravi Iyer' }, 'Ravi Iyer'],
  ['the candidate’s e-mail', { candidateEmail: 'ravi@example.test' }, 'ravi@example.test'],
  ['nobody', {}, '—'],
])('the name is %s', (_name, extra, name) => {
  expect(onboardingName(instance(extra))).toBe(name);
});

it.each<[string, Partial<OnboardingInstance>, string | null]>([
  ['a rehire at home', { sourceType: 'rehire', employee: { workEmail: 'w@x.test', personalEmail: 'p@x.test' } }, 'p@x.test'],
  ['a rehire without a home address at work', { sourceType: 'rehire', employee: { workEmail: 'w@x.test' } }, 'w@x.test'],
  ['a joiner at work', { sourceType: 'manual', employee: { workEmail: 'w@x.test', personalEmail: 'p@x.test' } }, 'w@x.test'],
  ['a candidate at theirs', { sourceType: 'interview', candidateEmail: 'c@x.test' }, 'c@x.test'],
  ['nobody known', { sourceType: 'interview' }, null],
])('the welcome e-mail reaches %s', (_name, extra, to) => {
  expect(welcomeRecipient(instance(extra))).toBe(to);
});

it('access tasks are found by a keyword in the title or the category, any case', () => {
  const tasks = [task('IT', 'pending', { title: 'Set up Laptop' }), task('Team', 'pending', { title: 'Meet the team' }), task('Accounts', 'pending', { title: 'Payroll' }), task(null, 'pending', { title: 'Lunch' })];
  expect(accessTasks(tasks).map((t) => t.title)).toEqual(['Set up Laptop', 'Payroll']);
});
