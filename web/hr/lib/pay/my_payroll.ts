/**
 * The member's own payroll page: payslips by year, the latest payslip, the yearly bars, the next
 * payout, references and financial years.
 */
import { addMonths, daysLeftCeil, formatCalendarDate, formatCompact, instantAt, isCalendarDate, LOCAL, monthLabel, readAmount, startOfMonth, today } from '@zentrova-one/kit';
import type { Payslip, PayrollPeriod } from '../../types';
import { grossOf, netOf } from './payroll';

export interface DatedSlip {
  slip: Payslip;
  period: PayrollPeriod | undefined;
  /** The period's start date, else the payslip's creation day ("YYYY-MM-DD"), else null. */
  date: string | null;
}

/** The payslips the page lists: the member's own once their record is known; none for payroll staff without one. */
export function ownPayslips(slips: readonly Payslip[], employeeId: string | null | undefined, isPayrollStaff: boolean): Payslip[] {
  if (employeeId) return slips.filter((s) => s.employeeId === employeeId);
  return isPayrollStaff ? [] : [...slips];
}

/** Payslips with their period and date, newest first. */
export function datedSlips(slips: readonly Payslip[], periods: readonly PayrollPeriod[]): DatedSlip[] {
  const byId = new Map(periods.map((p) => [p.id, p]));
  return slips
    .map((slip) => {
      const period = byId.get(slip.payrollPeriodId);
      const date = (period?.startDate || slip.createdAt || '').slice(0, 10) || null;
      return { slip, period, date };
    })
    .sort((a, b) => (b.date ?? '').localeCompare(a.date ?? ''));
}

/** Distinct years, newest first; the current year when there are none. */
export function slipYears(dated: readonly DatedSlip[], now = new Date()): number[] {
  const years = [...new Set(dated.map((d) => Number(d.date?.slice(0, 4))).filter((y) => Number.isFinite(y) && y > 0))].sort((a, b) => b - a);
  return years.length ? years : [now.getFullYear()];
}

export const slipsOfYear = (dated: readonly DatedSlip[], year: number): DatedSlip[] => dated.filter((d) => d.date?.startsWith(`${year}-`));

/** The period's name, else "<long month> <year>" of the date, else "—". */
export function slipLabel(d: DatedSlip): string {
  if (d.period?.name) return d.period.name;
  const day = d.date?.slice(0, 10);
  return day && isCalendarDate(day) ? monthLabel(day) : '—';
}

/** The next payout: the earliest period end not in the past, else the first of next month; and whole days to it (rounded up, never below 0). */
export function nextPayout(periods: readonly PayrollPeriod[], now: Date): { date: string; days: number } {
  const todayDate = today(LOCAL, now);
  const ends = periods.map((p) => p.endDate ?? '').filter((d) => isCalendarDate(d) && d >= todayDate).sort();
  const date = ends[0] ?? addMonths(startOfMonth(todayDate), 1);
  const days = Math.max(0, daysLeftCeil(instantAt(date, '00:00:00', LOCAL), now) ?? 0);
  return { date, days };
}

/** "18 Dec 2026" for a plain date. */
export const payoutDate = (date: string): string => formatCalendarDate(date);

/** A reference: ids longer than 12 characters as their first 6, "…" and their last 4. */
export const shortReference = (id: string): string => (id.length > 12 ? `${id.slice(0, 6)}…${id.slice(-4)}` : id);

/** "2026-27": the financial year starting in a year. */
export const financialYear = (year: number): string => `${year}-${String((year + 1) % 100).padStart(2, '0')}`;

/** Twelve months of the year: per month the largest gross and net, in percent of the year's largest gross (at least 1). */
export function yearBars(year: readonly DatedSlip[]) {
  const months = Array.from({ length: 12 }, () => ({ gross: 0, net: 0 }));
  for (const d of year) {
    const m = Number(d.date?.slice(5, 7)) - 1;
    if (!(m >= 0 && m < 12)) continue;
    months[m]!.gross = Math.max(months[m]!.gross, grossOf(d.slip) ?? 0);
    months[m]!.net = Math.max(months[m]!.net, netOf(d.slip) ?? 0);
  }
  const top = Math.max(1, ...months.map((x) => x.gross));
  return {
    empty: months.every((x) => x.gross === 0 && x.net === 0),
    axis: [1, 0.75, 0.5, 0.25, 0].map((f) => formatCompact(top * f)),
    months: months.map((x) => ({ ...x, grossPercent: (x.gross / top) * 100, netPercent: (x.net / top) * 100 })),
  };
}

/** Sums over the year: gross, and gross − net. */
export function yearTotals(year: readonly DatedSlip[]) {
  let gross = 0;
  let deductions = 0;
  for (const d of year) {
    const g = grossOf(d.slip) ?? 0;
    gross += g;
    deductions += g - (netOf(d.slip) ?? 0);
  }
  return { gross, deductions };
}

/** Payment history search: the label, the payslip id or the status. */
export function paymentMatches(d: DatedSlip, query: string): boolean {
  const q = query.trim().toLowerCase();
  return !q || [slipLabel(d), d.slip.id, d.slip.status].some((v) => String(v ?? '').toLowerCase().includes(q));
}

/** The page currency: the latest payslip's, else the first one's. */
export const myPageCurrency = (latest: Payslip | undefined, all: readonly DatedSlip[]): string | undefined =>
  (latest?.currency || all.find((d) => d.slip.currency)?.slip.currency) ?? undefined;

export const amountOrNull = readAmount;
