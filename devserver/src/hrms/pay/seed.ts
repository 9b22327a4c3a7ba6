import type { Store } from '../../core/store.ts';
import { computePayslip, DEFAULT_POLICY, salaryOf } from './compute.ts';
import { PAY_FAMILIES } from './families.ts';

const BASES = [85000, 62000, 48000, 120000, 39000];

/**
 * Pay records over the HR seed: a salary for each seeded employee, a day of
 * attendance in last month (so this month's run finds prior records), the
 * payslips of last month's paid period, and one pending payroll claim.
 */
export function seedPay(store: Store): void {
  for (const organisation of store.organisations.list()) {
    const org = organisation.id;
    const staff = store.hrmsRecords.list((r) => r.organisationId === org && r.family === 'employees');
    const periods = store.hrmsRecords.list((r) => r.organisationId === org && r.family === 'payroll-periods').sort((a, b) => String(a.startDate).localeCompare(String(b.startDate)));
    const last = periods[0];
    staff.forEach((e, i) => {
      if (!salaryOf(e)) {
        const base = BASES[i % BASES.length]!;
        store.hrmsRecords.update(e.id, { salary: { base, hra: Math.round(base * 0.4), specialAllowance: Math.round(base * 0.15), otherAllowances: 2000, professionalTax: 200, pfEnabled: true, esiEnabled: true, currency: 'INR' } });
      }
      if (last) {
        store.hrmsRecords.insert({
          id: `att-${e.id}-prior`, organisationId: org, family: 'attendance', employeeId: e.id, date: `${String(last.startDate).slice(0, 8)}10`,
          status: 'present', checkInAt: null, checkOutAt: null, presenceStatus: null, createdAt: String(last.startDate), updatedAt: String(last.startDate),
        });
      }
    });
    if (last && last.status === 'paid') {
      for (const e of staff) {
        const employee = store.hrmsRecords.get(e.id)!;
        const slip = computePayslip({ salary: salaryOf(employee)!, policy: DEFAULT_POLICY, startDate: String(last.startDate), endDate: String(last.endDate), adjustments: [], reimbursement: 0, loanRepayment: 0 });
        store.hrmsRecords.insert({
          id: `slip-${last.id}-${e.id}`, organisationId: org, family: PAY_FAMILIES.payslips.name, employeeId: e.id, employeeName: `${String(e.firstName)} ${String(e.lastName)}`.trim(),
          payrollPeriodId: last.id, status: 'paid', currency: slip.currency, earnings: slip.earnings, deductions: slip.deductions, grossPay: slip.grossPay, netPay: slip.netPay,
          createdAt: `${String(last.endDate)}T12:00:00.000Z`, updatedAt: `${String(last.endDate)}T12:00:00.000Z`,
        });
      }
    }
    const claimant = staff[1];
    if (claimant && last) {
      store.hrmsRecords.insert({
        id: `reimb-${org.slice(0, 4)}-1`, organisationId: org, family: PAY_FAMILIES.reimbursements.name, employeeId: claimant.id, category: 'internet',
        description: 'Home broadband', amount: 1200, currency: 'INR', expenseDate: `${String(last.startDate).slice(0, 8)}20`, receiptFileId: null,
        status: 'pending', reviewNote: null, createdAt: String(last.endDate), updatedAt: String(last.endDate),
      });
    }
  }
}
