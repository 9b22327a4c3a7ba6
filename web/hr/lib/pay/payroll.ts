/**
 * Payroll screens' logic over the server's records: payslip lines and totals, the period figures,
 * the status tracker, charts, the policy's display, the run dialog's texts and file names. The
 * server computes pay; these only read and show it.
 */
import {
  CHART_PALETTE, currencyOf, formatCalendarDate, formatCompact, formatMoney, monthLabel, readAmount, safeFileName, topWithOther,
  type CalendarDate,
} from '@zentrova-one/kit';
import type { Employee, Payslip, PayrollPeriod, PayrollPolicy, PayrollSummaryRow, PayrollTaxSlab } from '../../types';

const EARNING_ORDER = ['base', 'hra', 'otherAllowances', 'specialAllowance', 'expenseReimbursement'];
const DEDUCTION_ORDER = ['tds', 'employeePf', 'employeeEsi', 'professionalTax', 'loanRepayment'];
/** Earnings keys that are not lines of pay. */
export const NOT_EARNING_LINES: ReadonlySet<string> = new Set(['payableDays', 'scheduledDays', 'employerContributions']);

export const LINE_LABELS: Readonly<Record<string, string>> = {
  base: 'Basic Salary',
  hra: 'House Rent Allowance (HRA)',
  specialAllowance: 'Special Allowance',
  otherAllowances: 'Other Allowances',
  expenseReimbursement: 'Expense Reimbursement',
  tds: 'TDS (Tax Deducted at Source)',
  employeePf: 'Employee Provident Fund (EPF)',
  employeeEsi: 'Employee State Insurance (ESI)',
  professionalTax: 'Professional Tax',
  loanRepayment: 'Loan Repayment',
};

/** A key or category in words: split before inner capitals, `_` and `-` as blanks, every word capitalised. */
export function inWords(key: string | null | undefined): string {
  const words = String(key ?? '').replace(/([a-z0-9])([A-Z])/g, '$1 $2').replace(/[_-]+/g, ' ').trim().split(/\s+/).filter(Boolean);
  return words.map((w) => w.charAt(0).toUpperCase() + w.slice(1)).join(' ');
}

export const lineLabel = (key: string): string => LINE_LABELS[key] ?? (inWords(key) || 'Amount');

/** An amount of a line: a number as it is, an object's numbers summed, anything else 0. */
export function lineAmount(value: unknown): number {
  if (value && typeof value === 'object' && !Array.isArray(value)) {
    return Object.values(value as Record<string, unknown>).reduce<number>((sum, v) => sum + (typeof v === 'number' && Number.isFinite(v) ? v : 0), 0);
  }
  return typeof value === 'number' && Number.isFinite(value) ? value : 0;
}

export interface PayLine {
  key: string;
  label: string;
  amount: number;
}

function ordered(values: Record<string, unknown> | null | undefined, order: readonly string[], skip: ReadonlySet<string> = new Set()): PayLine[] {
  const entries = Object.entries(values ?? {}).filter(([k]) => !skip.has(k));
  const rank = (k: string) => (order.includes(k) ? order.indexOf(k) : order.length);
  return entries
    .map(([key, value], i) => ({ key, label: lineLabel(key), amount: lineAmount(value), i }))
    .sort((a, b) => rank(a.key) - rank(b.key) || a.i - b.i)
    .map(({ key, label, amount }) => ({ key, label, amount }));
}

export const earningLines = (slip: Pick<Payslip, 'earnings'>): PayLine[] => ordered(slip.earnings, EARNING_ORDER, NOT_EARNING_LINES);
export const deductionLines = (slip: Pick<Payslip, 'deductions'>): PayLine[] => ordered(slip.deductions, DEDUCTION_ORDER);

/** The sum of a payslip's deduction values (objects summed, non-numbers 0). */
export const deductionTotal = (slip: Pick<Payslip, 'deductions'>): number => Object.values(slip.deductions ?? {}).reduce<number>((s, v) => s + lineAmount(v), 0);

export const grossOf = (slip: Payslip): number | null => readAmount(slip.gross ?? slip.grossPay);
export const netOf = (slip: Payslip): number | null => readAmount(slip.net ?? slip.netPay);
/** Gross − net, when both are known. */
export function withheld(slip: Payslip): number | null {
  const g = grossOf(slip);
  const n = netOf(slip);
  return g === null || n === null ? null : g - n;
}

/** Scheduled and payable days, when the earnings hold them as numbers. */
export function payDays(slip: Pick<Payslip, 'earnings'>): { scheduled: number | null; payable: number | null } {
  const n = (v: unknown) => (typeof v === 'number' && Number.isFinite(v) ? v : null);
  return { scheduled: n(slip.earnings?.scheduledDays), payable: n(slip.earnings?.payableDays) };
}

/** A payslip's money: its own currency, INR when it has none. */
export const slipMoney = (amount: unknown, slip: Pick<Payslip, 'currency'>): string => formatMoney(amount, slip.currency);

/** A period's label: its name, else "<start> – <end>". */
export function periodLabel(period: Pick<PayrollPeriod, 'name' | 'startDate' | 'endDate'> | null | undefined, empty = 'No period'): string {
  if (!period) return empty;
  if (period.name) return period.name;
  return `${formatCalendarDate(period.startDate)} – ${formatCalendarDate(period.endDate)}`;
}

export const isActiveEmployee = (e: Pick<Employee, 'status'>): boolean => String(e.status ?? '').toLowerCase() === 'active';

const PROCESSED_STATUSES = new Set(['processed', 'hr_review', 'finance_review', 'approved', 'paid', 'locked']);

/**
 * "Processed": the period's payslips once it has been processed (reviews and a locked period
 * included); "Pending": active employees without a payslip, whatever the status.
 */
export function periodCounts(status: string | null | undefined, payslips: number, activeEmployees: number) {
  const processed = PROCESSED_STATUSES.has(String(status ?? '').toLowerCase()) ? payslips : 0;
  const pending = Math.max(0, activeEmployees - payslips);
  return {
    processed,
    processedNote: activeEmployees > 0 ? `${Math.round((processed / Math.max(activeEmployees, 1)) * 100)}% of total` : 'No active employees',
    pending,
    pendingNote: pending > 0 ? 'Requires attention' : 'All caught up',
  };
}

export const TRACKER_STEPS = ['Data Collection', 'Processing', 'Review & Approvals', 'Disbursement'] as const;
const TRACKER_POSITION: Record<string, number> = {
  draft: 0, processing: 1, processed: 2, hr_review: 2, finance_review: 2, approved: 3, paid: 4, locked: 4,
};

export type StepState = 'done' | 'active' | 'pending';
/** The tracker's steps for a status: before the current one done, the current active, the rest pending. */
export function trackerSteps(status: string | null | undefined): Array<{ label: string; state: StepState }> {
  const at = TRACKER_POSITION[String(status ?? '').toLowerCase()] ?? -1;
  return TRACKER_STEPS.map((label, i) => ({ label, state: at < 0 ? 'pending' : i < at ? 'done' : i === at ? 'active' : 'pending' }));
}

/** The change of gross against the previous period (the next summary row), in whole percent; null when either is missing or 0. */
export function costTrend(summary: readonly PayrollSummaryRow[], periodId: string | null | undefined): number | null {
  const i = summary.findIndex((r) => r.periodId === periodId);
  if (i < 0) return null;
  const now = readAmount(summary[i]!.grossTotal);
  const before = readAmount(summary[i + 1]?.grossTotal);
  if (!now || !before) return null;
  return Math.round(((now - before) / before) * 100);
}

export const trendText = (trend: number): string => (trend > 0 ? `+${trend}%` : `${trend}%`);

/** The cost-trend bars: rows with net above 0 or not draft, the newest six, oldest first. */
export function costTrendBars(summary: readonly PayrollSummaryRow[], currency: string | null | undefined) {
  const rows = summary.filter((r) => (readAmount(r.netTotal) ?? 0) > 0 || r.status !== 'draft').slice(0, 6).reverse();
  const largest = Math.max(1, ...rows.map((r) => readAmount(r.netTotal) ?? 0));
  return rows.map((r, i) => {
    const net = readAmount(r.netTotal) ?? 0;
    return {
      label: r.name ? r.name.slice(0, 6) : `#${i + 1}`,
      value: net,
      percent: Math.max((net / largest) * 100, 4),
      highlight: i === rows.length - 1,
      tooltip: formatMoney(net, r.currency ?? currency),
    };
  });
}

/** The page currency: the first payslip of the period that has one; INR without any. */
export const pageCurrency = (slips: readonly Payslip[]): string => currencyOf(slips.find((s) => s.currency)?.currency);

/**
 * Net pay per department of the page currency's payslips only (never two currencies in one ring):
 * the six largest, the rest as "Others", coloured from the palette in order.
 */
export function departmentRing(slips: readonly Payslip[], departmentOf: (employeeId: string) => string | null | undefined, currency: string) {
  const sums = new Map<string, number>();
  for (const s of slips) {
    if (currencyOf(s.currency) !== currency) continue;
    const name = departmentOf(s.employeeId) || '—';
    sums.set(name, (sums.get(name) ?? 0) + (netOf(s) ?? 0));
  }
  const entries = topWithOther([...sums].map(([label, value]) => ({ label, value })), 6, 'Others');
  const total = entries.reduce((t, e) => t + e.value, 0);
  return {
    total,
    segments: entries.map((e, i) => ({ ...e, color: CHART_PALETTE[i % CHART_PALETTE.length]!, percent: total > 0 ? Math.round((e.value / total) * 100) : 0 })),
    centre: formatCompact(total, currency),
  };
}

/** The folded text a payslip is searched in: its and its employee's name and the employee number, apart. */
export function payslipSearchText(slip: Payslip, employee: Employee | undefined): string {
  const name = `${employee?.firstName ?? ''} ${employee?.lastName ?? ''}`;
  return [slip.employeeName, name, employee?.employeeNumber].map((v) => String(v ?? '').toLowerCase()).join('\u0000');
}

/** Whether a payslip matches the search: its or its employee's name, or the employee number. */
export function payslipMatches(slip: Payslip, employee: Employee | undefined, query: string, text = payslipSearchText(slip, employee)): boolean {
  const q = query.trim().toLowerCase();
  return !q || text.includes(q);
}

/** A payslip's status word: `draft` reads pending, empty unknown. */
export const payslipStatusWord = (status: string | null | undefined): string => (!status ? 'unknown' : status === 'draft' ? 'pending' : status);

// Policy card.
export const ratePercent = (rate: number | null | undefined): string => `${((readAmount(rate) ?? 0) * 100).toFixed(2)}%`;
/** A slab badge: "≤ ₹4,00,000.00: 5%", or "Above: 30%" for the open slab. */
export function slabBadge(slab: PayrollTaxSlab): string {
  const rate = Math.round((readAmount(slab.rate) ?? 0) * 100);
  return slab.upTo === null || slab.upTo === undefined ? `Above: ${rate}%` : `≤ ${formatMoney(slab.upTo, 'INR')}: ${rate}%`;
}
/** A slab's "up to" field: blank means no upper bound. */
export const slabBound = (text: string): number | null => (text.trim() === '' || !Number.isFinite(Number(text)) ? null : Number(text));

export const POLICY_FIELDS: ReadonlyArray<{ key: Exclude<keyof PayrollPolicy, 'taxSlabs'>; label: string; rate: boolean }> = [
  { key: 'employeePfRate', label: 'Employee PF rate', rate: true },
  { key: 'employerPfRate', label: 'Employer PF rate', rate: true },
  { key: 'pfMonthlyWageCeiling', label: 'PF wage ceiling / mo', rate: false },
  { key: 'employeeEsiRate', label: 'Employee ESI rate', rate: true },
  { key: 'employerEsiRate', label: 'Employer ESI rate', rate: true },
  { key: 'esiMonthlyGrossCeiling', label: 'ESI gross ceiling / mo', rate: false },
  { key: 'standardDeductionAnnual', label: 'Standard deduction / yr', rate: false },
  { key: 'rebateTaxableIncomeLimit', label: 'Rebate income limit', rate: false },
  { key: 'rebateMaximum', label: 'Rebate maximum', rate: false },
  { key: 'cessRate', label: 'Cess rate', rate: true },
];

// Run dialog.
export const ELIGIBILITY_TEXT: Readonly<Record<string, string>> = {
  no_salary: 'No salary configured',
  joined_in_period_month: 'Joined this month — payable next month',
  exited_before_period: 'Exited before this period',
};

/** The reasons under an employee, joined by " · "; `monthStart` names the month before for missing records. */
export function eligibilityText(reasons: readonly string[], monthStart: CalendarDate): string {
  const [y, m] = monthStart.split('-').map(Number) as [number, number];
  const prior = new Date(Date.UTC(y, m - 2, 1)).toLocaleString('en-US', { month: 'long', timeZone: 'UTC' });
  return reasons
    .map((r) => (r === 'missing_prior_records' ? `No ${prior} attendance/timesheet` : (ELIGIBILITY_TEXT[r] ?? 'Not eligible')))
    .join(' · ');
}

/** The month of the run: "<Month YYYY>", its first and last day (UTC). */
export function runMonth(year: number, month: number) {
  const start = new Date(Date.UTC(year, month - 1, 1)).toISOString().slice(0, 10) as CalendarDate;
  const end = new Date(Date.UTC(year, month, 0)).toISOString().slice(0, 10) as CalendarDate;
  return { name: monthLabel(start), startDate: start, endDate: end };
}

/** The month's period: the first whose start date begins with its year and month. */
export const periodOfMonth = <P extends Pick<PayrollPeriod, 'startDate'>>(periods: readonly P[], year: number, month: number): P | undefined =>
  periods.find((p) => String(p.startDate ?? '').startsWith(`${year}-${String(month).padStart(2, '0')}`));

/** The toast of the employees a run skipped: its title and body, or null for none. */
export function skippedToast(names: readonly string[]): { title: string; body: string } | null {
  if (names.length === 0) return null;
  const n = names.length;
  const shown = names.slice(0, 3).join(', ');
  return {
    title: `${n} ${n === 1 ? 'employee' : 'employees'} skipped`,
    body: `${shown}${n > 3 ? ` and ${n - 3} more` : ''} — check joining month and prior-month attendance/timesheet.`,
  };
}

export const notifiedText = (n: number): string => `${n} ${n === 1 ? 'employee' : 'employees'} will be emailed a link to their payslip.`;

// File names.
/** "payroll-<label>.csv", every run of other characters as one underscore. */
export const payrollCsvName = (label: string): string => `payroll-${safeFileName(label, 'csv', { replacement: '_', fallback: 'period' })}`;
/** "payslip-<label>.pdf", runs of other characters as "-", lower-cased. */
export const payslipPdfName = (label: string): string => `payslip-${safeFileName(label, 'pdf', { replacement: '-', lowerCase: true, fallback: 'payslip' })}`;
export const periodCsvName = (periodId: string): string => `payroll-${periodId}.csv`;
export const bankAdviceName = (periodId: string): string => `bank-advice-${periodId}.csv`;

/** The statuses a payroll tab row offers each action in. */
export const TAB_ACTIONS: ReadonlyArray<{ action: 'process' | 'hr-review' | 'finance-review' | 'approve' | 'mark-paid' | 'lock'; label: string; when: (s: string) => boolean }> = [
  { action: 'process', label: 'Process', when: (s) => !['paid', 'locked', 'processing'].includes(s) },
  { action: 'hr-review', label: 'HR review', when: (s) => s === 'processed' },
  { action: 'finance-review', label: 'Finance review', when: (s) => s === 'hr_review' },
  { action: 'approve', label: 'Approve', when: (s) => ['processed', 'hr_review', 'finance_review'].includes(s) },
  { action: 'mark-paid', label: 'Mark paid', when: (s) => s === 'approved' },
  { action: 'lock', label: 'Lock', when: (s) => s === 'paid' },
];

/** Periods awaiting action on the administration view. */
export const AWAITING = new Set(['draft', 'processing', 'processed', 'approved']);
