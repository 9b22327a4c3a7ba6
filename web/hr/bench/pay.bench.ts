// @vitest-environment node
/**
 * Pay screens at scale (run: npx vitest bench --run --root web hr/bench).
 * - The payroll view with 10,000 payslips in a period: the work of one keystroke in its search
 *   (match every payslip against its employee, the department filter, one page of 8). Goal: under 16 ms.
 * - The expenses export of 20,000 claims (the CSV text and its blob). Goal: under 500 ms.
 */
import { bench, describe } from 'vitest';
import { csvBlob, pageOf } from '@zentrova-one/kit';
import type { Employee, ExpenseClaim, Payslip } from '../types';
import { payslipMatches, payslipSearchText } from '../lib/pay/payroll';
import { claimsCsv } from '../lib/pay/expenses';

const NAMES = ['Asha', 'Ravi', 'Meera', 'Karan', 'Lena', 'Tomas', 'Priya', 'Noah', 'Ines', 'Omar'];
const employees: Employee[] = Array.from({ length: 10_000 }, (_, i) => ({
  id: `emp-${i}`, firstName: NAMES[i % 10], lastName: `${NAMES[(i * 7) % 10]}son`, employeeNumber: `E${String(i).padStart(5, '0')}`,
  status: 'active', departmentName: ['Engineering', 'Sales', 'Operations', 'People'][i % 4],
}));
const byId = new Map(employees.map((e) => [e.id, e]));
const slips: Payslip[] = employees.map((e, i) => ({
  id: `slip-${i}`, employeeId: e.id, employeeName: `${e.firstName} ${e.lastName}`, payrollPeriodId: 'p', status: 'processed', currency: 'INR',
  grossPay: 50_000 + i, netPay: 42_000 + i, earnings: { base: 30_000, hra: 12_000 }, deductions: { tds: 4000, employeePf: 1800 },
}));

// Made once per answer, as the page does.
const indexed = slips.map((s) => ({ s, e: byId.get(s.employeeId), text: payslipSearchText(s, byId.get(s.employeeId)) }));

describe('payroll view, 10,000 payslips', () => {
  for (const query of ['a', 'ravi', 'E0999', 'meera karanson']) {
    bench(`keystroke "${query}"`, () => {
      const rows = indexed.filter(({ s, e, text }) => payslipMatches(s, e, query, text) && e?.departmentName === 'Sales').map(({ s }) => s);
      pageOf(rows, 1, 8, 'five-and-last');
    });
  }
  bench('a new answer (index made again)', () => {
    slips.map((s) => payslipSearchText(s, byId.get(s.employeeId)));
  });
});

const claims: ExpenseClaim[] = Array.from({ length: 20_000 }, (_, i) => ({
  id: `claim-${i}`, employeeId: `emp-${i % 500}`, employee: { firstName: NAMES[i % 10], lastName: 'Rao', userId: `u${i}` }, category: { name: 'Travel' },
  title: i % 50 === 0 ? '=cmd|"/c calc"!A1' : `Cab to client ${i}`, amount: 1000 + i, currency: 'INR', expenseDate: '2026-11-03',
  reimbursementMethod: i % 2 ? 'manual' : 'payroll', status: 'manager_approved', createdAt: '2026-11-03T10:00:00Z',
}));

describe('expenses export', () => {
  bench('20,000 claims to CSV', () => {
    csvBlob(claimsCsv(claims));
  }, { iterations: 5, time: 0 });
});
