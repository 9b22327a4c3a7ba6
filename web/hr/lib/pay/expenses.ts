/**
 * Expense claims: display ids, the approval progress, the figures with their quarter change, the
 * keyword search, the money form and the export.
 */
import { buildCsv, expenseClaimId, formatCalendarDate, formatMoney, fullName, periodChange, type CsvValue, type PeriodChange } from '@zentrova-one/kit';
import type { ExpenseClaim } from '../../types';

export const claimId = (c: Pick<ExpenseClaim, 'id' | 'createdAt'>): string => expenseClaimId(c);

/** Money on the expenses screen: en-IN, no fraction digits, INR without a currency; a rejected code after the amount. */
export const claimMoney = (amount: unknown, currency?: string | null): string => formatMoney(amount, currency, { fractionDigits: 0, rejected: 'code-last' });

export const METHOD_LABEL: Readonly<Record<string, string>> = { manual: 'Manual payment', payroll: 'Payroll (Next Payroll)' };
export const PENDING = new Set(['submitted', 'manager_approved']);

export type StepState = 'done' | 'failed' | 'pending';
/** Manager, finance and reimbursement steps, and how many are done. */
export function approvalProgress(c: Pick<ExpenseClaim, 'approvals' | 'status' | 'paidAt'>) {
  const entry = (step: 'manager' | 'finance') => (c.approvals ?? []).filter((a) => a.step === step).at(-1);
  const stateOf = (step: 'manager' | 'finance'): { state: StepState; at: string | null } => {
    const e = entry(step);
    return { state: e?.action === 'approved' ? 'done' : e?.action === 'rejected' ? 'failed' : 'pending', at: e?.createdAt ?? null };
  };
  const reimbursed: { state: StepState; at: string | null } = {
    state: c.status === 'paid' ? 'done' : c.status === 'cancelled' || c.status === 'rejected' ? 'failed' : 'pending',
    at: c.paidAt ?? null,
  };
  const steps = [
    { label: 'Manager Approval', ...stateOf('manager') },
    { label: 'Finance Approval', ...stateOf('finance') },
    { label: 'Reimbursement', ...reimbursed },
  ];
  return { steps, done: steps.filter((s) => s.state === 'done').length };
}

/** The step a claim waits for, when the member may take it. */
export function reviewStep(status: string, canApprove: boolean, canManage: boolean): 'manager' | 'finance' | null {
  if (status === 'submitted' && canApprove) return 'manager';
  if (status === 'manager_approved' && canManage) return 'finance';
  return null;
}

const employeeName = (c: ExpenseClaim) => fullName(c.employee) || c.employeeId;

/** The search: display id, title, description, employee name and category name. */
export function claimMatches(c: ExpenseClaim, query: string): boolean {
  const q = query.trim().toLowerCase();
  if (!q) return true;
  return [claimId(c), c.title, c.description, employeeName(c), c.category?.name].some((v) => String(v ?? '').toLowerCase().includes(q));
}

/** Quarter index (year × 4 + quarter) of an instant or a date. */
const quarterOf = (value: string | null | undefined): number | null => {
  const t = value ? Date.parse(value.length === 10 ? `${value}T12:00:00Z` : value) : NaN;
  if (Number.isNaN(t)) return null;
  const d = new Date(t);
  return d.getUTCFullYear() * 4 + Math.floor(d.getUTCMonth() / 3);
};

/** The five figures and each one's change against the quarter of three months ago. */
export function claimFigures(claims: readonly ExpenseClaim[], now = new Date()) {
  const current = quarterOf(now.toISOString());
  const previous = quarterOf(new Date(Date.UTC(now.getUTCFullYear(), now.getUTCMonth() - 3, Math.min(now.getUTCDate(), 28))).toISOString());
  const figure = (label: string, test: (c: ExpenseClaim) => boolean, dateOf: (c: ExpenseClaim) => string | null | undefined = (c) => c.createdAt) => {
    const rows = claims.filter(test);
    const a = rows.filter((c) => quarterOf(dateOf(c)) === current).length;
    const b = rows.filter((c) => quarterOf(dateOf(c)) === previous).length;
    const change: PeriodChange | null = b > 0 ? periodChange(a, b) : null;
    return { label, value: rows.length, change };
  };
  return [
    figure('Total Claims', () => true),
    figure('Pending Approval', (c) => PENDING.has(c.status)),
    figure('Approved', (c) => c.status === 'approved'),
    figure('Reimbursed (Paid)', (c) => c.status === 'paid', (c) => c.paidAt || c.createdAt),
    figure('Rejected', (c) => c.status === 'rejected'),
  ];
}

export const EXPORT_HEADER = ['ID', 'Employee', 'Category', 'Title', 'Amount', 'Currency', 'Date', 'Reimbursement', 'Status'];
/** The export: every field quoted, lines ending in a line feed, formulas made inert. */
export function claimsCsv(claims: readonly ExpenseClaim[]): string {
  // Claims share few dates: each is formatted once.
  const dates = new Map<string, string>();
  const dateText = (d: string) => dates.get(d) ?? (dates.set(d, formatCalendarDate(d)), dates.get(d)!);
  const rows = claims.map((c): CsvValue[] => [
    claimId(c), employeeName(c), c.category?.name ?? '', c.title, c.amount, c.currency ?? 'INR', dateText(c.expenseDate),
    c.reimbursementMethod === 'payroll' ? 'Payroll' : 'Manual', c.status.replaceAll('_', ' '),
  ]);
  return `${buildCsv(EXPORT_HEADER, rows, { guardFormulas: true })}\n`;
}
