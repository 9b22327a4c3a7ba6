/**
 * Payroll arithmetic: the statutory policy, the eligibility of an employee for a
 * period and the payslip of one employee. Pure functions over plain records, so
 * a run and its tests see the same numbers.
 */

export interface TaxSlab {
  /** Upper bound of the slab (annual taxable income); null for the last, open slab. */
  upTo: number | null;
  rate: number;
}

export interface PayrollPolicy {
  employeePfRate: number;
  employerPfRate: number;
  pfMonthlyWageCeiling: number;
  employeeEsiRate: number;
  employerEsiRate: number;
  esiMonthlyGrossCeiling: number;
  standardDeductionAnnual: number;
  rebateTaxableIncomeLimit: number;
  rebateMaximum: number;
  cessRate: number;
  taxSlabs: TaxSlab[];
}

export const DEFAULT_POLICY: PayrollPolicy = {
  employeePfRate: 0.12,
  employerPfRate: 0.12,
  pfMonthlyWageCeiling: 15000,
  employeeEsiRate: 0.0075,
  employerEsiRate: 0.0325,
  esiMonthlyGrossCeiling: 21000,
  standardDeductionAnnual: 75000,
  rebateTaxableIncomeLimit: 1200000,
  rebateMaximum: 60000,
  cessRate: 0.04,
  taxSlabs: [
    { upTo: 400000, rate: 0 },
    { upTo: 800000, rate: 0.05 },
    { upTo: 1200000, rate: 0.1 },
    { upTo: 1600000, rate: 0.15 },
    { upTo: 2000000, rate: 0.2 },
    { upTo: 2400000, rate: 0.25 },
    { upTo: null, rate: 0.3 },
  ],
};

const RATE_FIELDS = ['employeePfRate', 'employerPfRate', 'employeeEsiRate', 'employerEsiRate', 'cessRate'] as const;
const AMOUNT_FIELDS = ['pfMonthlyWageCeiling', 'esiMonthlyGrossCeiling', 'standardDeductionAnnual', 'rebateTaxableIncomeLimit', 'rebateMaximum'] as const;

/**
 * A whole edited policy, checked: every rate a fraction 0–1, every amount a finite number of at
 * least 0, slabs with rising bounds and only the last one open. Answers the problem, else the policy.
 */
export function readPolicy(body: unknown): { policy: PayrollPolicy } | { problem: string } {
  if (!body || typeof body !== 'object' || Array.isArray(body)) return { problem: 'The policy must be a JSON object' };
  const b = body as Record<string, unknown>;
  const out: Record<string, unknown> = {};
  for (const key of RATE_FIELDS) {
    const v = b[key];
    if (typeof v !== 'number' || !Number.isFinite(v) || v < 0 || v > 1) return { problem: `${key} must be a fraction between 0 and 1` };
    out[key] = v;
  }
  for (const key of AMOUNT_FIELDS) {
    const v = b[key];
    if (typeof v !== 'number' || !Number.isFinite(v) || v < 0) return { problem: `${key} must be an amount of at least 0` };
    out[key] = v;
  }
  const slabs = b.taxSlabs;
  if (!Array.isArray(slabs) || slabs.length === 0 || slabs.length > 20) return { problem: 'taxSlabs must list 1 to 20 slabs' };
  const read: TaxSlab[] = [];
  let previous = -1;
  for (const [i, s] of slabs.entries()) {
    const slab = s as Record<string, unknown>;
    const upTo = slab?.upTo ?? null;
    const rate = slab?.rate;
    if (typeof rate !== 'number' || !Number.isFinite(rate) || rate < 0 || rate > 1) return { problem: 'Each slab rate must be a fraction between 0 and 1' };
    if (upTo === null) {
      if (i !== slabs.length - 1) return { problem: 'Only the last slab may be without an upper bound' };
    } else if (typeof upTo !== 'number' || !Number.isFinite(upTo) || upTo <= previous) {
      return { problem: 'Slab bounds must be rising amounts' };
    } else previous = upTo;
    read.push({ upTo: upTo as number | null, rate });
  }
  out.taxSlabs = read;
  return { policy: out as unknown as PayrollPolicy };
}

/** Income tax of a year's taxable income over the slabs, with the rebate and the cess. */
export function annualTax(taxable: number, policy: PayrollPolicy): number {
  if (taxable <= 0) return 0;
  let tax = 0;
  let lower = 0;
  for (const slab of policy.taxSlabs) {
    const upper = slab.upTo ?? Infinity;
    if (taxable > lower) tax += (Math.min(taxable, upper) - lower) * slab.rate;
    lower = upper;
    if (taxable <= upper) break;
  }
  if (taxable <= policy.rebateTaxableIncomeLimit) tax = Math.max(0, tax - policy.rebateMaximum);
  return tax * (1 + policy.cessRate);
}

export interface Salary {
  base: number;
  hra?: number;
  specialAllowance?: number;
  otherAllowances?: number;
  professionalTax?: number;
  annualTaxableDeductions?: number;
  pfEnabled?: boolean;
  esiEnabled?: boolean;
  currency?: string;
}

const num = (v: unknown): number => (typeof v === 'number' && Number.isFinite(v) && v >= 0 ? v : 0);
const round2 = (v: number) => Math.round(v * 100) / 100;

/** The salary of an employee record when it has a usable base (a finite number above 0). */
export function salaryOf(employee: Record<string, unknown>): Salary | null {
  const s = employee.salary as Record<string, unknown> | null | undefined;
  if (!s || typeof s !== 'object' || typeof s.base !== 'number' || !Number.isFinite(s.base) || s.base <= 0) return null;
  return s as unknown as Salary;
}

export type SkipReason = 'no_salary' | 'joined_in_period_month' | 'exited_before_period' | 'missing_prior_records';

export interface EligibilityFacts {
  employee: Record<string, unknown>;
  startDate: string;
  endDate: string;
  /** Whether the organisation keeps attendance or timesheets in the month before the period. */
  orgTracksPriorMonth: boolean;
  /** Whether this employee has attendance or a timesheet in that month. */
  hasPriorRecords: boolean;
}

/** The first day of the month before a date ("2026-12-05" → "2026-11-01"). */
export function priorMonthStart(date: string): string {
  const [y, m] = date.split('-').map(Number) as [number, number];
  const d = new Date(Date.UTC(y, m - 2, 1));
  return d.toISOString().slice(0, 10);
}

/** Why an employee is left out of a period's run; empty when payable. */
export function skipReasons(f: EligibilityFacts): SkipReason[] {
  const reasons: SkipReason[] = [];
  const e = f.employee;
  if (!salaryOf(e)) reasons.push('no_salary');
  const joined = typeof e.joiningDate === 'string' ? e.joiningDate : null;
  if (joined && joined >= f.startDate && joined <= f.endDate) reasons.push('joined_in_period_month');
  const exited = [e.exitDate, e.lastWorkingDay].find((v): v is string => typeof v === 'string' && v !== '');
  if (exited && exited < f.startDate) reasons.push('exited_before_period');
  const joinedBeforePrior = !joined || joined < priorMonthStart(f.startDate);
  if (f.orgTracksPriorMonth && joinedBeforePrior && !f.hasPriorRecords && !reasons.includes('exited_before_period')) reasons.push('missing_prior_records');
  return reasons;
}

export interface PayslipInput {
  salary: Salary;
  policy: PayrollPolicy;
  startDate: string;
  endDate: string;
  /** One-off lines of this run. */
  adjustments: ReadonlyArray<{ kind: string; component: string; amount: number }>;
  /** Approved claims paid with this run. */
  reimbursement: number;
  /** Loan instalments due within the period. */
  loanRepayment: number;
}

export interface ComputedPayslip {
  currency: string;
  earnings: Record<string, number | Record<string, number>>;
  deductions: Record<string, number>;
  grossPay: number;
  netPay: number;
}

const dayCount = (start: string, end: string) => Math.round((Date.parse(`${end}T00:00:00Z`) - Date.parse(`${start}T00:00:00Z`)) / 86_400_000) + 1;

/** A camel-cased key of a free-text component ("Joining bonus" → "joiningBonus"). */
export function componentKey(component: string): string {
  const words = component.trim().toLowerCase().split(/[^a-z0-9]+/).filter(Boolean);
  return words.map((w, i) => (i === 0 ? w : w[0]!.toUpperCase() + w.slice(1))).join('') || 'adjustment';
}

/**
 * One employee's payslip for a period: the monthly salary, the period's earning adjustments and
 * reimbursements; provident fund on the base within the ceiling, state insurance while the gross is
 * within its ceiling, professional tax, a twelfth of the year's income tax, loan instalments and the
 * period's deduction adjustments. Net pay never falls below 0.
 */
export function computePayslip(input: PayslipInput): ComputedPayslip {
  const { salary, policy } = input;
  const scheduled = dayCount(input.startDate, input.endDate);
  const earnings: Record<string, number | Record<string, number>> = {
    base: round2(salary.base),
    hra: round2(num(salary.hra)),
    otherAllowances: round2(num(salary.otherAllowances)),
    specialAllowance: round2(num(salary.specialAllowance)),
  };
  for (const a of input.adjustments.filter((x) => x.kind === 'earning')) {
    const key = componentKey(a.component);
    earnings[key] = round2(num(earnings[key]) + a.amount);
  }
  if (input.reimbursement > 0) earnings.expenseReimbursement = round2(input.reimbursement);
  const gross = round2(Object.values(earnings).reduce<number>((s, v) => s + (typeof v === 'number' ? v : 0), 0));
  const taxableMonthly = gross - num(earnings.expenseReimbursement);

  const pfWage = Math.min(salary.base, policy.pfMonthlyWageCeiling);
  const pfOn = salary.pfEnabled !== false;
  const esiOn = salary.esiEnabled !== false && taxableMonthly <= policy.esiMonthlyGrossCeiling;
  const employeePf = pfOn ? round2(pfWage * policy.employeePfRate) : 0;
  const employeeEsi = esiOn ? round2(taxableMonthly * policy.employeeEsiRate) : 0;
  const annualTaxable = taxableMonthly * 12 - policy.standardDeductionAnnual - num(salary.annualTaxableDeductions);
  const deductions: Record<string, number> = {
    tds: round2(annualTax(annualTaxable, policy) / 12),
    employeePf,
    employeeEsi,
    professionalTax: round2(num(salary.professionalTax)),
  };
  if (input.loanRepayment > 0) deductions.loanRepayment = round2(input.loanRepayment);
  for (const a of input.adjustments.filter((x) => x.kind === 'deduction')) {
    const key = componentKey(a.component);
    deductions[key] = round2(num(deductions[key]) + a.amount);
  }
  earnings.payableDays = scheduled;
  earnings.scheduledDays = scheduled;
  earnings.employerContributions = {
    pf: pfOn ? round2(pfWage * policy.employerPfRate) : 0,
    esi: esiOn ? round2(taxableMonthly * policy.employerEsiRate) : 0,
  };
  const totalDeductions = Object.values(deductions).reduce((s, v) => s + v, 0);
  return { currency: salary.currency || 'INR', earnings, deductions, grossPay: gross, netPay: round2(Math.max(0, gross - totalDeductions)) };
}

/** A CSV cell: quoted when needed, and a leading =, +, -, @, tab or return made inert for spreadsheets. */
export function csvCell(value: unknown): string {
  let text = value === null || value === undefined ? '' : String(value);
  if (/^[=+\-@\t\r]/.test(text) && !/^-?\d+(\.\d+)?$/.test(text)) text = `'${text}`;
  return /[",\r\n]/.test(text) ? `"${text.replaceAll('"', '""')}"` : text;
}

export const csvOf = (rows: ReadonlyArray<ReadonlyArray<unknown>>): string => rows.map((r) => r.map(csvCell).join(',')).join('\r\n') + '\r\n';
