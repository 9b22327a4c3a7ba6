import { DAY_MS, EMPTY, fullName, percentOf, readInstant, titleCase, type InstantInput } from '@zentrova-one/kit';
import type { Employee, OffboardingCase, OffboardingTask } from '../../types';

/** How the offboarding screens read cases: display state, stepper, distance to the last day, the export and the initiate dialog's choices. */

export const EXIT_TYPE_LABEL: Readonly<Record<string, string>> = {
  resignation: 'Resignation',
  termination: 'Termination',
  retirement: 'Retirement',
  contract_end: 'Contract end',
  mutual_separation: 'Mutual separation',
};

export const isOpenCase = (c: Pick<OffboardingCase, 'status'>): boolean => c.status !== 'completed' && c.status !== 'cancelled';
const done = (t: OffboardingTask) => t.status === 'completed';

/** A type or category as the page shows it: underscores to blanks, each word capitalised; "—" when missing. */
export const typeLabel = (value: string | null | undefined): string => (value && value.trim() ? titleCase(value.replace(/_/g, ' ')) : EMPTY);

export type DisplayState = 'Cancelled' | 'Completed' | 'In Progress' | 'Scheduled';

export function displayState(c: OffboardingCase): DisplayState {
  if (c.status === 'cancelled') return 'Cancelled';
  if (c.status === 'completed') return 'Completed';
  if (c.status === 'in_progress' || (c.tasks ?? []).some(done)) return 'In Progress';
  return 'Scheduled';
}

export function taskFigures(c: OffboardingCase): { done: number; total: number; pct: number } {
  const tasks = c.tasks ?? [];
  const n = tasks.filter(done).length;
  return { done: n, total: tasks.length, pct: percentOf(n, tasks.length) };
}

/** Done when every task of the categories is completed; with no such task, when all tasks are. */
function categoryDone(tasks: readonly OffboardingTask[], categories: readonly string[]): boolean {
  const of = tasks.filter((t) => categories.includes((t.category ?? '').toLowerCase()));
  const all = tasks.length > 0 && tasks.every(done);
  return of.length ? of.every(done) : all;
}

export interface Step {
  label: string;
  done: boolean;
}

/** The six steps of a case; the current one is the first not done (none when cancelled). */
export function offboardingSteps(c: OffboardingCase): { steps: Step[]; current: number | null } {
  const tasks = c.tasks ?? [];
  const steps: Step[] = [
    { label: 'Initiated', done: true },
    { label: 'Approvals', done: tasks.some(done) || c.status !== 'initiated' },
    { label: 'Task Completion', done: tasks.length > 0 && tasks.every(done) },
    { label: 'Asset Return', done: categoryDone(tasks, ['assets', 'equipment']) },
    { label: 'Access Revocation', done: categoryDone(tasks, ['access', 'accounts']) },
    { label: c.status === 'cancelled' ? 'Cancelled' : 'Completed', done: c.status === 'completed' },
  ];
  const first = steps.findIndex((s) => !s.done);
  return { steps, current: c.status === 'cancelled' || first === -1 ? null : first };
}

/** The last working day as a time: a calendar date at its UTC midnight, an instant as it is. */
function lastDayMs(value: string | null | undefined): number | null {
  if (!value) return null;
  const t = Date.parse(value);
  return Number.isNaN(t) ? null : t;
}

/** The date part of a date's UTC ISO text; empty when there is none. */
const utcDay = (value: string | null | undefined): string => {
  const t = lastDayMs(value);
  return t === null ? '' : new Date(t).toISOString().slice(0, 10);
};

/**
 * The distance to the last working day of an open case: d = ceil((last day − now) ÷ 1 day), the
 * last day read as its UTC midnight; "<n> day(s) overdue", "Today" or "<n> day(s) left". Null without a date.
 */
export function lastDayDistance(lastWorkingDate: string | null | undefined, now: InstantInput = Date.now()): { text: string; overdue: boolean } | null {
  const last = lastDayMs(lastWorkingDate);
  const at = readInstant(now);
  if (last === null || !at) return null;
  const raw = Math.ceil((last - at.getTime()) / DAY_MS);
  const d = raw === 0 ? 0 : raw;
  const days = (n: number) => `${n} ${n === 1 ? 'day' : 'days'}`;
  if (d < 0) return { text: `${days(-d)} overdue`, overdue: true };
  return { text: d === 0 ? 'Today' : `${days(d)} left`, overdue: false };
}

/** Open cases whose last working day lies before now. */
export const overdueCount = (cases: readonly OffboardingCase[], now: InstantInput = Date.now()): number =>
  cases.filter((c) => {
    const last = lastDayMs(c.lastWorkingDate);
    const at = readInstant(now);
    return isOpenCase(c) && last !== null && at !== null && last < at.getTime();
  }).length;

/**
 * The initiate and resignation dialogs' default last day: now advanced by N calendar days, written
 * as the date part of its UTC ISO text; a notice that is not a number counts as 0.
 */
export function noticeEndDate(noticeDays: string, now: InstantInput = Date.now()): string {
  const n = Number(noticeDays);
  const days = noticeDays.trim() !== '' && Number.isFinite(n) ? Math.trunc(n) : 0;
  const at = readInstant(now) ?? new Date();
  const moved = new Date(at.getTime());
  moved.setUTCDate(moved.getUTCDate() + days);
  return moved.toISOString().slice(0, 10);
}

/** The terms both exit dialogs send; every empty field is left out, and a notice that is not a number too. */
export function exitTermsBody(reason: string, noticeDays: string, lastWorkingDate: string): { reason?: string; noticePeriodDays?: number; lastWorkingDate?: string } {
  const n = Number(noticeDays);
  return {
    ...(reason.trim() ? { reason: reason.trim() } : {}),
    ...(lastWorkingDate ? { lastWorkingDate } : {}),
    ...(noticeDays.trim() !== '' && Number.isFinite(n) ? { noticePeriodDays: n } : {}),
  };
}

export const REASON_CATEGORY_LABEL: Readonly<Record<string, string>> = {
  compensation: 'Compensation',
  career_growth: 'Career growth',
  work_life_balance: 'Work-life balance',
  management: 'Management',
  relocation: 'Relocation',
  personal: 'Personal',
  other: 'Other',
};

const numberOrNothing = (text: string): number | undefined => {
  const n = Number(text);
  return text.trim() !== '' && Number.isFinite(n) ? n : undefined;
};

/** The notice terms HR saves; empty inputs are left out. */
export function noticeBody(form: { days: string; lastWorkingDate: string; waived: boolean; buyout: string }): Record<string, unknown> {
  const days = numberOrNothing(form.days);
  const buyout = numberOrNothing(form.buyout);
  return {
    ...(days !== undefined ? { noticePeriodDays: days } : {}),
    noticeWaived: form.waived,
    ...(buyout !== undefined ? { noticeBuyout: buyout } : {}),
    ...(form.lastWorkingDate ? { lastWorkingDate: form.lastWorkingDate } : {}),
  };
}

/** The exit interview HR records; empty inputs are left out. */
export function exitInterviewBody(form: { rating: string; reasonCategory: string; rehireEligible: boolean; feedback: string }): Record<string, unknown> {
  const rating = numberOrNothing(form.rating);
  return {
    ...(rating !== undefined ? { rating } : {}),
    ...(form.reasonCategory ? { reasonCategory: form.reasonCategory } : {}),
    rehireEligible: form.rehireEligible,
    ...(form.feedback.trim() ? { feedback: form.feedback.trim() } : {}),
  };
}

/** Whether the tab offers "Submit resignation": never to HR, nor while any listed case is open. */
export const mayResign = (cases: readonly OffboardingCase[], canManage: boolean): boolean => !canManage && !cases.some(isOpenCase);

/** Employees HR may start a case for: not terminated and without an open case; a preselected one always. */
export function initiateChoices(employees: readonly Employee[], cases: readonly OffboardingCase[], preselected?: string | null): Employee[] {
  const leaving = new Set(cases.filter(isOpenCase).map((c) => c.employee?.id).filter(Boolean));
  return employees.filter((e) => e.id === preselected || (e.status !== 'terminated' && !leaving.has(e.id)));
}

/** Every case as "offboarding-cases.csv": every value quoted, inner quotes doubled, rows joined by a line feed. */
export function offboardingCsv(cases: readonly OffboardingCase[]): string {
  const quote = (v: string | number) => `"${String(v).replace(/"/g, '""')}"`;
  const rows = [
    ['Employee', 'Type', 'Status', 'Last working day', 'Tasks done', 'Total tasks'],
    ...cases.map((c) => {
      const f = taskFigures(c);
      return [fullName(c.employee), EXIT_TYPE_LABEL[c.type ?? ''] ?? typeLabel(c.type), displayState(c), utcDay(c.lastWorkingDate), f.done, f.total];
    }),
  ];
  return rows.map((r) => r.map(quote).join(',')).join('\n');
}

