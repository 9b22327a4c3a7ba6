import { EMPTY, LOCAL, daysUntilDate, fullName, instantAt, isCalendarDate, percentOf, readInstant, startOfMonth, today, type InstantInput, type Zone } from '@zentrova-one/kit';
import type { Employee, OnboardingInstance, OnboardingTask } from '../../types';

/** How the onboarding page reads instances: names, progress, steps, task states, counters and the side cards. */

export const ONBOARDING_STATUS_LABEL: Readonly<Record<string, string>> = {
  pending: 'Scheduled',
  in_progress: 'In Progress',
  completed: 'Completed',
  cancelled: 'Cancelled',
};

export const COMPLETION_STEP = 'Completion';
export const CHECKLIST_STEP = 'Checklist';

const text = (v: string | null | undefined) => (typeof v === 'string' && v.trim() ? v.trim() : null);

/** The employee's name, else the candidate's, else the candidate's e-mail, else "—". */
export function onboardingName(i: OnboardingInstance): string {
  return text(fullName(i.employee)) ?? text(i.candidateName) ?? text(i.candidateEmail) ?? EMPTY;
}

export const isTaskDone = (t: OnboardingTask): boolean => t.status === 'completed';

/** Done and total tasks, and the percentage: 100 for a completed instance whatever its tasks say. */
export function onboardingProgress(i: OnboardingInstance): { done: number; total: number; pct: number } {
  const tasks = i.tasks ?? [];
  const done = tasks.filter(isTaskDone).length;
  return { done, total: tasks.length, pct: i.status === 'completed' ? 100 : percentOf(done, tasks.length) };
}

/** The task categories in order of first appearance (trimmed, non-empty). */
export function taskCategories(tasks: readonly OnboardingTask[]): string[] {
  const seen: string[] = [];
  for (const t of tasks) {
    const c = text(t.category);
    if (c && !seen.includes(c)) seen.push(c);
  }
  return seen;
}

/**
 * The stepper: the categories, else "Checklist", then "Completion". The current step is the first
 * category with an incomplete task, else "Completion"; the steps before it are done.
 */
export function onboardingSteps(i: OnboardingInstance): { steps: string[]; current: number } {
  const tasks = i.tasks ?? [];
  const categories = taskCategories(tasks);
  const steps = [...(categories.length ? categories : [CHECKLIST_STEP]), COMPLETION_STEP];
  const open = categories.findIndex((c) => tasks.some((t) => text(t.category) === c && !isTaskDone(t)));
  return { steps, current: open === -1 ? steps.length - 1 : open };
}

/** The tasks of a detail tab: every task, or the tasks of exactly one category. */
export const tasksOfTab = (tasks: readonly OnboardingTask[], tab: string): OnboardingTask[] => (tab === 'Tasks' ? [...tasks] : tasks.filter((t) => t.category === tab));

/** "Completed"; "In Progress" once its due day has begun; else "Pending". */
export function taskStatusLabel(t: OnboardingTask, now: InstantInput = Date.now(), zone: Zone = LOCAL): string {
  if (isTaskDone(t)) return 'Completed';
  const due = t.dueDate && isCalendarDate(t.dueDate.slice(0, 10)) ? instantAt(t.dueDate.slice(0, 10), '00:00:00', zone) : null;
  const at = readInstant(now);
  return due && at && due.getTime() <= at.getTime() ? 'In Progress' : 'Pending';
}

/** The date of a task's row: the completion date of a completed task, else its due date. */
export const taskDate = (t: OnboardingTask): string | null => (isTaskDone(t) ? (t.completedAt ?? null) : (t.dueDate ?? null));

/** Days from today to the start date, between local midnights, as the detail words it. */
export function daysToStartText(startDate: string | null | undefined, now: InstantInput = Date.now(), zone: Zone = LOCAL): string {
  const d = daysUntilDate(startDate, zone, now);
  if (d === null) return EMPTY;
  if (d > 0) return `${d} ${d === 1 ? 'day' : 'days'} left`;
  return d === 0 ? 'Starts today' : 'Start date passed';
}

export type OnboardingTab = 'in_progress' | 'pending' | 'completed';
export const ONBOARDING_TABS: ReadonlyArray<{ id: OnboardingTab; label: string }> = [
  { id: 'in_progress', label: 'In Progress' },
  { id: 'pending', label: 'Scheduled' },
  { id: 'completed', label: 'Completed' },
];

/** The page's counters; cancelled instances are left out of the whole page. */
export function onboardingCounters(all: readonly OnboardingInstance[], now: InstantInput = Date.now(), zone: Zone = LOCAL) {
  const shown = all.filter((i) => i.status !== 'cancelled');
  const day = today(zone, now);
  const monthStart = instantAt(startOfMonth(day), '00:00:00', zone).getTime();
  const midnight = instantAt(day, '00:00:00', zone).getTime();
  const completedThisMonth = shown.filter((i) => i.status === 'completed' && (readInstant(i.completedAt)?.getTime() ?? -Infinity) >= monthStart).length;
  const overdue = shown.filter((i) => {
    if (i.status === 'completed' || !i.startDate || !isCalendarDate(i.startDate.slice(0, 10))) return false;
    return instantAt(i.startDate.slice(0, 10), '00:00:00', zone).getTime() < midnight;
  }).length;
  return {
    inProgress: shown.filter((i) => i.status === 'in_progress').length,
    completedThisMonth,
    scheduled: shown.filter((i) => i.status === 'pending').length,
    overdue,
  };
}

/** The employee of an instance from the employee list, when it has one. */
export const employeeOfInstance = (i: OnboardingInstance, employees: readonly Employee[]): Employee | undefined =>
  i.employeeId ? employees.find((e) => e.id === i.employeeId) : undefined;

export const designationOf = (e: Employee | undefined): string | null => text(e?.designation?.title ?? e?.designation?.name ?? e?.designationName ?? null);
export const departmentOf = (e: Employee | undefined): string | null => text(e?.department?.name ?? e?.departmentName ?? null);

/** The search over the name, designation and department, case-insensitively. */
export function onboardingMatches(i: OnboardingInstance, employee: Employee | undefined, search: string): boolean {
  const q = search.trim().toLowerCase();
  if (!q) return true;
  return [onboardingName(i), designationOf(employee), departmentOf(employee)].some((v) => (v ?? '').toLowerCase().includes(q));
}

const ACCESS_WORDS = ['access', 'account', 'email', 'laptop', 'device', 'vpn', 'github', 'jira', 'slack', 'teams', 'tool', 'software', 'provision', 'password', 'credential'];

/** The access-provisioning tasks: a keyword in the title or the category, any case. */
export function accessTasks(tasks: readonly OnboardingTask[]): OnboardingTask[] {
  return tasks.filter((t) => {
    const hay = `${t.title} ${t.category ?? ''}`.toLowerCase();
    return ACCESS_WORDS.some((w) => hay.includes(w));
  });
}

export type AccessIcon = 'mail' | 'device' | 'security' | 'account';
/** The icon of an access task, by its title. */
export function accessIcon(title: string): AccessIcon {
  const t = title.toLowerCase();
  if (/e-?mail|mail/.test(t)) return 'mail';
  if (/laptop|device|hardware/.test(t)) return 'device';
  if (/vpn|password|credential|security/.test(t)) return 'security';
  return 'account';
}

/**
 * Where the welcome e-mail goes: a rehire at their personal address, else their work address; anyone
 * else at the work address, else the personal one, else the candidate's. Null when none is known.
 */
export function welcomeRecipient(i: OnboardingInstance, employee?: Pick<Employee, 'workEmail' | 'personalEmail'> | null): string | null {
  const work = text(employee?.workEmail ?? i.employee?.workEmail ?? null);
  const personal = text(employee?.personalEmail ?? i.employee?.personalEmail ?? null);
  if (i.sourceType === 'rehire') return personal ?? work;
  return work ?? personal ?? text(i.candidateEmail);
}
