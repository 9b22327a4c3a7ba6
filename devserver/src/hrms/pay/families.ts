import type { Family } from '../families.ts';

/**
 * The pay records that have routes of their own (no generic create, change or delete): one access
 * rule per family, in the shape of the shared family table. Payslips and payroll claims are read
 * whole by payroll viewers and by their employee; adjustments by payroll viewers; the audit and the
 * tax documents of others only by payroll managers.
 */
const f = (name: string, path: string, view: string[], manage: string, own?: string[]): Family => ({ name, path, view, manage, own, filters: [], required: [] });

export const PAY_FAMILIES = {
  payslips: f('payslips', '/hrms/payroll/payslips', ['hrms.payroll.view'], 'hrms.payroll.manage', ['hrms.access', 'hrms.payroll.view']),
  adjustments: f('payroll-adjustments', '/hrms/payroll/adjustments', ['hrms.payroll.view'], 'hrms.payroll.manage'),
  audit: f('payroll-audit', '/hrms/payroll/audit', ['hrms.payroll.manage'], 'hrms.payroll.manage'),
  reimbursements: f('reimbursements', '/hrms/payroll/reimbursements', ['hrms.payroll.manage'], 'hrms.payroll.manage', ['hrms.access', 'hrms.payroll.view']),
  taxDocuments: f('tax-documents', '/hrms/payroll/tax-documents', ['hrms.payroll.manage'], 'hrms.payroll.manage', ['hrms.access', 'hrms.payroll.view']),
  policy: f('payroll-policy', '/hrms/payroll/policy', ['hrms.payroll.view'], 'hrms.payroll.manage'),
  loans: f('loans', '/hrms/loans', ['hrms.loan.view', 'hrms.loan.manage'], 'hrms.loan.manage', ['hrms.access', 'hrms.loan.view']),
  expenseCategories: f('expense-categories', '/hrms/expenses/categories', ['hrms.expense.view', 'hrms.expense.approve', 'hrms.expense.submit', 'hrms.access'], 'hrms.expense.manage'),
  expensePolicies: f('expense-policies', '/hrms/expenses/policies', ['hrms.expense.view', 'hrms.expense.approve', 'hrms.expense.submit', 'hrms.access'], 'hrms.expense.manage'),
} as const satisfies Record<string, Family>;

/** Rights of the period actions beyond the family's manage right. */
export const PAYROLL_RIGHTS = {
  /** Processing: either right. */
  process: ['hrms.payroll.process', 'hrms.payroll.manage'],
  /** The CSV files: either right. */
  export: ['hrms.payroll.export', 'hrms.payroll.manage'],
  /** Eligibility of a month: whoever may process. */
  eligibility: ['hrms.payroll.process', 'hrms.payroll.manage'],
} as const;
