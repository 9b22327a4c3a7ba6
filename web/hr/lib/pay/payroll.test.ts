import { describe, expect, it } from 'vitest';
import type { Payslip, PayrollSummaryRow } from '../../types';
import {
  costTrend, costTrendBars, deductionLines, deductionTotal, departmentRing, earningLines, eligibilityText, inWords, payrollCsvName, payslipPdfName,
  periodCounts, periodLabel, periodOfMonth, ratePercent, runMonth, skippedToast, slabBadge, slabBound, slipMoney, trackerSteps, withheld,
} from './payroll';
import { datedSlips, financialYear, nextPayout, ownPayslips, shortReference, slipLabel, slipYears, yearBars } from './my_payroll';

const slip = (over: Partial<Payslip> = {}): Payslip => ({ id: 's1', employeeId: 'e1', payrollPeriodId: 'p1', status: 'processed', ...over });

describe('payslip lines', () => {
  it('lists earnings in the known order, sums object values, leaves out the three non-lines and names unknown keys', () => {
    const lines = earningLines(slip({
      earnings: {
        joining_bonus: 500, specialAllowance: 10, base: 100, payableDays: 30, scheduledDays: 31, employerContributions: { pf: 5 },
        hra: { city: 20, metro: 5, note: 'x' }, arrearAmount: 'n/a', '': 3,
      },
    }));
    expect(lines).toEqual([
      { key: 'base', label: 'Basic Salary', amount: 100 },
      { key: 'hra', label: 'House Rent Allowance (HRA)', amount: 25 },
      { key: 'specialAllowance', label: 'Special Allowance', amount: 10 },
      { key: 'joining_bonus', label: 'Joining Bonus', amount: 500 },
      { key: 'arrearAmount', label: 'Arrear Amount', amount: 0 },
      { key: '', label: 'Amount', amount: 3 },
    ]);
  });

  it('orders deductions and sums them, objects included, non-numbers as 0', () => {
    const s = slip({ deductions: { lop: 7, loanRepayment: 50, tds: 100, employeePf: { a: 1, b: 2 }, bad: 'x' } });
    expect(deductionLines(s).map((l) => l.key)).toEqual(['tds', 'employeePf', 'loanRepayment', 'lop', 'bad']);
    expect(deductionTotal(s)).toBe(160);
  });

  it.each([
    ['gross and net', { gross: 1000, net: 800 }, 200],
    ['grossPay and netPay', { grossPay: 500, netPay: 450 }, 50],
    ['no net', { grossPay: 500 }, null],
  ])('gross − net from %s', (_name, over, expected) => {
    expect(withheld(slip(over))).toBe(expected);
  });

  it.each([
    ['no currency: INR', {}, '₹1,25,000.00'],
    ['its own currency', { currency: 'USD' }, '$1,25,000.00'],
    ['a code the formatter rejects', { currency: 'ZZ' }, 'ZZ 1,25,000.00'],
  ])('money of a payslip with %s', (_name, over, text) => {
    expect(slipMoney(125000, slip(over))).toBe(text);
  });
});

describe('figures and tracker', () => {
  it.each([
    ['draft', 0, 3],
    ['processing', 0, 3],
    ['processed', 2, 3],
    ['hr_review', 2, 3],
    ['finance_review', 2, 3],
    ['approved', 2, 3],
    ['paid', 2, 3],
    ['locked', 2, 3],
  ])('Processed and Pending of a %s period with 2 payslips and 5 active employees', (status, processed, pending) => {
    expect(periodCounts(status, 2, 5)).toMatchObject({ processed, pending });
  });

  it('pending never falls below 0; no active employees says so', () => {
    expect(periodCounts('paid', 4, 0)).toEqual({ processed: 4, processedNote: 'No active employees', pending: 0, pendingNote: 'All caught up' });
  });

  it.each([
    ['draft', ['active', 'pending', 'pending', 'pending']],
    ['processed', ['done', 'done', 'active', 'pending']],
    ['hr_review', ['done', 'done', 'active', 'pending']],
    ['finance_review', ['done', 'done', 'active', 'pending']],
    ['approved', ['done', 'done', 'done', 'active']],
    ['paid', ['done', 'done', 'done', 'done']],
    ['locked', ['done', 'done', 'done', 'done']],
    ['unheard_of', ['pending', 'pending', 'pending', 'pending']],
  ])('tracker of a %s period', (status, states) => {
    expect(trackerSteps(status).map((s) => s.state)).toEqual(states);
  });

  const summary: PayrollSummaryRow[] = [
    { periodId: 'c', name: 'December 2026', status: 'draft', headcount: 0, grossTotal: 0, netTotal: 0 },
    { periodId: 'b', name: 'November 2026', status: 'paid', headcount: 2, grossTotal: 1100, netTotal: 900 },
    { periodId: 'a', name: null, status: 'paid', headcount: 2, grossTotal: 1000, netTotal: 450 },
  ];
  it.each([
    ['against the previous period', 'b', 10],
    ['without a previous period', 'a', null],
    ['with a gross of 0', 'c', null],
    ['of a period without a summary row', 'zz', null],
  ])('cost trend %s', (_name, id, trend) => {
    expect(costTrend(summary, id)).toBe(trend);
  });

  it('cost trend bars: drafts without net left out, oldest first, the newest highlighted, at least 4%', () => {
    const bars = costTrendBars(summary, 'INR');
    expect(bars.map((b) => [b.label, Math.round(b.percent), b.highlight])).toEqual([['#1', 50, false], ['Novemb', 100, true]]);
  });

  it('the department ring adds only the page currency', () => {
    const slips = [slip({ employeeId: 'a', netPay: 100 }), slip({ employeeId: 'b', netPay: 300, currency: 'INR' }), slip({ employeeId: 'c', netPay: 999, currency: 'USD' })];
    const ring = departmentRing(slips, (id) => ({ a: 'Sales', b: 'Ops' })[id], 'INR');
    expect(ring.total).toBe(400);
    expect(ring.segments.map((s) => [s.label, s.percent])).toEqual([['Ops', 75], ['Sales', 25]]);
  });
});

describe('policy card', () => {
  it.each([
    [0.12, '12.00%'],
    [0.0075, '0.75%'],
    [0, '0.00%'],
  ])('rate %s', (rate, text) => {
    expect(ratePercent(rate)).toBe(text);
  });

  it('a bounded slab and the open one', () => {
    expect(slabBadge({ upTo: 400000, rate: 0.05 })).toBe('≤ ₹4,00,000.00: 5%');
    expect(slabBadge({ upTo: null, rate: 0.3 })).toBe('Above: 30%');
  });

  it.each([['', null], ['  ', null], ['800000', 800000]])('an "up to" of %j is %s', (text, bound) => {
    expect(slabBound(text)).toBe(bound);
  });
});

describe('run dialog and files', () => {
  it('names a month as the server and the periods do', () => {
    expect(runMonth(2026, 2)).toEqual({ name: 'February 2026', startDate: '2026-02-01', endDate: '2026-02-28' });
    expect(periodOfMonth([{ id: 'x', startDate: '2026-01-31' }, { id: 'y', startDate: '2026-02-01' }], 2026, 2)?.id).toBe('y');
  });

  it('eligibility reasons in words, the month before named', () => {
    expect(eligibilityText(['no_salary', 'missing_prior_records', 'other'], '2026-01-01')).toBe('No salary configured · No December attendance/timesheet · Not eligible');
  });

  it.each([
    [[], null],
    [['Asha'], { title: '1 employee skipped', body: 'Asha — check joining month and prior-month attendance/timesheet.' }],
    [['A', 'B', 'C', 'D', 'E'], { title: '5 employees skipped', body: 'A, B, C and 2 more — check joining month and prior-month attendance/timesheet.' }],
  ])('skipped toast for %j', (names, toast) => {
    expect(skippedToast(names)).toEqual(toast);
  });

  it.each([
    [payrollCsvName('October 2026'), 'payroll-October_2026.csv'],
    [payrollCsvName('../x: y'), 'payroll-_x_y.csv'],
    [payslipPdfName('October 2026'), 'payslip-october-2026.pdf'],
  ])('file name %s', (name, expected) => {
    expect(name).toBe(expected);
  });

  it('a period without a name is labelled by its dates', () => {
    expect(periodLabel({ name: null, startDate: '2026-10-01', endDate: '2026-10-31' })).toBe('01 Oct 2026 – 31 Oct 2026');
  });

  it.each([['investment_proof', 'Investment Proof'], ['form16', 'Form16'], ['specialAllowance', 'Special Allowance']])('%s in words', (key, words) => {
    expect(inWords(key)).toBe(words);
  });
});

describe('my payroll', () => {
  const periods = [
    { id: 'p25', name: null, status: 'paid', startDate: '2025-12-01', endDate: '2025-12-31' },
    { id: 'p26', name: 'January 2026', status: 'paid', startDate: '2026-01-01', endDate: '2026-01-31' },
  ];
  const slips = [slip({ id: 'a', payrollPeriodId: 'p25', grossPay: 100, netPay: 90 }), slip({ id: 'b', payrollPeriodId: 'p26', grossPay: 200, netPay: 150 }), slip({ id: 'c', employeeId: 'e2', payrollPeriodId: 'p26' })];

  it.each([
    ['the own record known', 'e1', false, ['a', 'b']],
    ['payroll staff without a record', null, true, []],
    ['others without a record', null, false, ['a', 'b', 'c']],
  ])('payslips with %s', (_name, employeeId, staff, ids) => {
    expect(ownPayslips(slips, employeeId, staff).map((s) => s.id)).toEqual(ids);
  });

  it('years newest first, labels from the period or its month', () => {
    const dated = datedSlips(ownPayslips(slips, 'e1', false), periods);
    expect(slipYears(dated)).toEqual([2026, 2025]);
    expect(dated.map(slipLabel)).toEqual(['January 2026', 'December 2025']);
    expect(slipYears([], new Date(2031, 5, 1))).toEqual([2031]);
  });

  it('the year chart scales to the largest gross', () => {
    const bars = yearBars(datedSlips([slips[1]!], periods));
    expect(bars.months[0]).toMatchObject({ gross: 200, net: 150, grossPercent: 100, netPercent: 75 });
    expect(bars.empty).toBe(false);
    expect(bars.axis).toEqual(['200', '150', '100', '50', '0']);
  });

  it.each([
    ['a period ending today', [{ id: 'x', status: 'draft', endDate: '2026-03-20' }], { date: '2026-03-20', days: 0 }],
    ['every period over', [{ id: 'x', status: 'paid', endDate: '2026-02-28' }], { date: '2026-04-01', days: 12 }],
  ])('next payout with %s', (_name, list, payout) => {
    expect(nextPayout(list, new Date(2026, 2, 20, 0, 0, 0))).toEqual(payout);
  });

  it('next payout at midnight before the end day counts whole days', () => {
    expect(nextPayout([{ id: 'x', status: 'draft', endDate: '2026-03-21' }], new Date(2026, 2, 20, 0, 0, 0))).toEqual({ date: '2026-03-21', days: 1 });
  });

  it.each([['short-id', 'short-id'], ['slip-pay-0a1c-nov-emp-1', 'slip-p…mp-1']])('reference of %s', (id, ref) => {
    expect(shortReference(id)).toBe(ref);
  });

  it.each([[2026, '2026-27'], [2099, '2099-00']])('financial year of %s', (year, text) => {
    expect(financialYear(year)).toBe(text);
  });
});
