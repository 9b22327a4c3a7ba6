import { apiGetBlob, apiRequest, path, withQuery } from '../../app/api';
import { buildQuery } from '../data/build_query';
import type * as T from '../types';

/** Payroll names the period filter `periodId` on the wire. */
const PERIOD = { payrollPeriodId: 'periodId' };

export const getPayrollPeriods = () =>
  apiRequest<T.PayrollPeriod[]>('/hrms/payroll/periods');

export const createPayrollPeriod = (body: { name: string; startDate: string; endDate: string }) =>
  apiRequest<T.PayrollPeriod>('/hrms/payroll/periods', { method: 'POST', body });

export const processPayrollPeriod = (id: string, body: { employeeIds?: string[] } = {}) =>
  apiRequest<T.PayrollProcessAnswer>(path`/hrms/payroll/periods/${id}/process`, { method: 'POST', body });

export const hrReviewPayrollPeriod = (id: string) =>
  apiRequest<unknown>(path`/hrms/payroll/periods/${id}/hr-review`, { method: 'POST' });

export const financeReviewPayrollPeriod = (id: string) =>
  apiRequest<unknown>(path`/hrms/payroll/periods/${id}/finance-review`, { method: 'POST' });

export const approvePayrollPeriod = (id: string) =>
  apiRequest<unknown>(path`/hrms/payroll/periods/${id}/approve`, { method: 'POST' });

export const markPayrollPeriodPaid = (id: string) =>
  apiRequest<unknown>(path`/hrms/payroll/periods/${id}/mark-paid`, { method: 'POST' });

export const lockPayrollPeriod = (id: string) =>
  apiRequest<unknown>(path`/hrms/payroll/periods/${id}/lock`, { method: 'POST' });

export const notifyPayrollPeriod = (id: string) =>
  apiRequest<{ notified: number }>(path`/hrms/payroll/periods/${id}/notify`, { method: 'POST' });

export const exportPayrollPeriodCsv = (id: string) =>
  apiGetBlob(path`/hrms/payroll/periods/${id}/export`, 'Export', { Accept: 'text/csv' });

export const exportPayrollBankAdvice = (id: string) =>
  apiGetBlob(path`/hrms/payroll/periods/${id}/bank-advice`, 'Bank advice', { Accept: 'text/csv' });

export const getPayrollSummary = () =>
  apiRequest<T.PayrollSummaryRow[]>('/hrms/payroll/summary');

export const getPayslips = (filter: { employeeId?: string; payrollPeriodId?: string } = {}) =>
  apiRequest<T.Payslip[]>(buildQuery('/hrms/payroll/payslips', filter, PERIOD));

export const downloadPayslipPdf = (id: string) =>
  apiGetBlob(path`/hrms/payroll/payslips/${id}/pdf`, 'Download');

export const getPayrollAudit = (filter: { payrollPeriodId?: string } = {}) =>
  apiRequest<T.PayrollAuditEntry[]>(buildQuery('/hrms/payroll/audit', filter, PERIOD));

export const getPayrollAdjustments = (filter: { employeeId?: string; payrollPeriodId?: string; status?: string } = {}) =>
  apiRequest<T.PayrollAdjustment[]>(buildQuery('/hrms/payroll/adjustments', filter, PERIOD));

export const createPayrollAdjustment = (body: { employeeId: string; payrollPeriodId?: string; kind: 'earning' | 'deduction'; component: string; amount: number; note?: string }) =>
  apiRequest<T.PayrollAdjustment>('/hrms/payroll/adjustments', { method: 'POST', body });

export const cancelPayrollAdjustment = (id: string) =>
  apiRequest<unknown>(path`/hrms/payroll/adjustments/${id}/cancel`, { method: 'POST' });

export const getPayrollPolicy = () =>
  apiRequest<T.PayrollPolicy>('/hrms/payroll/policy');

export const updatePayrollPolicy = (body: T.PayrollPolicy) =>
  apiRequest<T.PayrollPolicy>('/hrms/payroll/policy', { method: 'PATCH', body });

export const getPayrollEligibility = (filter: { startDate?: string; endDate?: string } = {}) =>
  apiRequest<T.PayrollEligibility[]>(buildQuery('/hrms/payroll/eligibility', filter));

export const getPayrollTaxDocuments = () =>
  apiRequest<T.TaxDocument[]>('/hrms/payroll/tax-documents');

export const createPayrollTaxDocument = (body: { financialYear: string; category: string; fileId: string; name: string; declaredAmount?: number }) =>
  apiRequest<T.TaxDocument>('/hrms/payroll/tax-documents', { method: 'POST', body });

export const getReimbursements = (filter: { employeeId?: string } = {}) =>
  apiRequest<T.Reimbursement[]>(buildQuery('/hrms/payroll/reimbursements', filter));

export const createReimbursement = (body: { category: string; description: string; amount: number; currency: 'INR'; expenseDate: string; receiptFileId?: string }) =>
  apiRequest<T.Reimbursement>('/hrms/payroll/reimbursements', { method: 'POST', body });

export const reviewReimbursement = (id: string, body: { status: 'approved' | 'rejected' | 'paid' }) =>
  apiRequest<T.Reimbursement>(path`/hrms/payroll/reimbursements/${id}`, { method: 'PATCH', body });

export const getExpenseCategories = (filter: { includeInactive?: boolean } = {}) =>
  apiRequest<T.ExpenseCategory[]>(buildQuery('/hrms/expenses/categories', filter));

export const createExpenseCategory = (body: object = {}) =>
  apiRequest<unknown>('/hrms/expenses/categories', { method: 'POST', body });

export const updateExpenseCategory = (id: string, body: object) =>
  apiRequest<unknown>(path`/hrms/expenses/categories/${id}`, { method: 'PATCH', body });

export const getExpensePolicies = () =>
  apiRequest<T.HrRecord[]>('/hrms/expenses/policies');

export const upsertExpensePolicy = (body: object = {}) =>
  apiRequest<unknown>('/hrms/expenses/policies', { method: 'POST', body });

export const getExpenseClaims = (filter: { status?: string; employeeId?: string; mine?: boolean; pendingMyApproval?: boolean } = {}) =>
  apiRequest<T.ExpenseClaim[]>(buildQuery('/hrms/expenses/claims', filter));

export const getExpenseClaim = (id: string) =>
  apiRequest<T.ExpenseClaim>(path`/hrms/expenses/claims/${id}`);

export const submitExpenseClaim = (body: { categoryId?: string; title: string; description?: string; amount: number; expenseDate: string; receiptFileId?: string; reimbursementMethod: 'manual' | 'payroll' }) =>
  apiRequest<T.ExpenseClaim>('/hrms/expenses/claims', { method: 'POST', body });

/** The manager's review of a submitted claim, or finance's of a manager-approved one. */
export const reviewExpenseClaim = (id: string, step: 'manager' | 'finance', body: { action: 'approved' | 'rejected'; note?: string }) =>
  apiRequest<T.ExpenseClaim>(step === 'manager' ? path`/hrms/expenses/claims/${id}/manager-review` : path`/hrms/expenses/claims/${id}/finance-review`, { method: 'POST', body });

export const payExpenseClaim = (id: string, body: { reference?: string } = {}) =>
  apiRequest<T.ExpenseClaim>(path`/hrms/expenses/claims/${id}/pay`, { method: 'POST', body });

export const cancelExpenseClaim = (id: string) =>
  apiRequest<T.ExpenseClaim>(path`/hrms/expenses/claims/${id}/cancel`, { method: 'POST' });

export const getLoans = (filter: { status?: string; employeeId?: string; kind?: string } = {}) =>
  apiRequest<T.HrRecord[]>(buildQuery('/hrms/loans', filter));

export const getLoan = (id: string, filter: { installments?: string; payments?: string } = {}) =>
  apiRequest<T.HrRecord>(buildQuery(path`/hrms/loans/${id}`, filter));

export const requestLoan = (body: object = {}) =>
  apiRequest<unknown>('/hrms/loans', { method: 'POST', body });

export const approveLoan = (id: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/loans/${id}/approve`, { method: 'POST', body });

export const rejectLoan = (id: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/loans/${id}/reject`, { method: 'POST', body });

export const disburseLoan = (id: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/loans/${id}/disburse`, { method: 'POST', body });

export const recordLoanPayment = (id: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/loans/${id}/payments`, { method: 'POST', body });

export const settleLoan = (id: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/loans/${id}/settle`, { method: 'POST', body });

export const cancelLoan = (id: string) =>
  apiRequest<unknown>(path`/hrms/loans/${id}/cancel`, { method: 'POST' });

export const getUpcomingLoanInstallments = (days = 90) =>
  apiRequest<T.HrRecord[]>(withQuery('/hrms/loans/installments/upcoming', { days }));

export const getTravelRequests = (filter: { status?: string; employeeId?: string } = {}) =>
  apiRequest<T.HrRecord[]>(buildQuery('/hrms/travel/requests', filter));

export const createTravelRequest = (body: object = {}) =>
  apiRequest<unknown>('/hrms/travel/requests', { method: 'POST', body });

export const reviewTravelRequest = (id: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/travel/requests/${id}/review`, { method: 'POST', body });

export const bookTravelRequest = (id: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/travel/requests/${id}/book`, { method: 'POST', body });

export const transitionTravelRequest = (id: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/travel/requests/${id}/transition`, { method: 'POST', body });

export const settleTravelRequest = (id: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/travel/requests/${id}/settle`, { method: 'POST', body });

export const getSalaryComponents = () =>
  apiRequest<T.HrRecord[]>('/hrms/compensation/components');

export const createSalaryComponent = (body: object = {}) =>
  apiRequest<unknown>('/hrms/compensation/components', { method: 'POST', body });

export const updateSalaryComponent = (id: string, body: object) =>
  apiRequest<unknown>(path`/hrms/compensation/components/${id}`, { method: 'PATCH', body });

export const getSalaryStructures = () =>
  apiRequest<T.HrRecord[]>('/hrms/compensation/structures');

export const createSalaryStructure = (body: object = {}) =>
  apiRequest<unknown>('/hrms/compensation/structures', { method: 'POST', body });

export const updateSalaryStructure = (id: string, body: object) =>
  apiRequest<unknown>(path`/hrms/compensation/structures/${id}`, { method: 'PATCH', body });

export const getSalaryAssignments = (filter: { employeeId?: string } = {}) =>
  apiRequest<T.HrRecord[]>(buildQuery('/hrms/compensation/assignments', filter));

export const createSalaryAssignment = (body: object = {}) =>
  apiRequest<unknown>('/hrms/compensation/assignments', { method: 'POST', body });

export const closeSalaryAssignment = (id: string) =>
  apiRequest<unknown>(path`/hrms/compensation/assignments/${id}/close`, { method: 'POST' });

export const getCompensationCycles = () =>
  apiRequest<T.HrRecord[]>('/hrms/compensation/cycles');

export const createCompensationCycle = (body: object = {}) =>
  apiRequest<unknown>('/hrms/compensation/cycles', { method: 'POST', body });

export const updateCompensationCycle = (id: string, body: object) =>
  apiRequest<unknown>(path`/hrms/compensation/cycles/${id}`, { method: 'PATCH', body });

export const getCompensationRevisions = (filter: { status?: string; employeeId?: string; cycleId?: string; type?: string } = {}) =>
  apiRequest<T.HrRecord[]>(buildQuery('/hrms/compensation/revisions', filter));

export const getCompensationRevision = (id: string) =>
  apiRequest<T.HrRecord>(path`/hrms/compensation/revisions/${id}`);

export const createCompensationRevision = (body: object = {}) =>
  apiRequest<unknown>('/hrms/compensation/revisions', { method: 'POST', body });

export const compensationRevisionAction = (id: string, action: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/compensation/revisions/${id}/${action}`, { method: 'POST', body });

export const getBenefitPlans = (filter: { includeInactive?: boolean } = {}) =>
  apiRequest<T.HrRecord[]>(buildQuery('/hrms/benefits/plans', filter));

export const createBenefitPlan = (body: object = {}) =>
  apiRequest<unknown>('/hrms/benefits/plans', { method: 'POST', body });

export const updateBenefitPlan = (id: string, body: object) =>
  apiRequest<unknown>(path`/hrms/benefits/plans/${id}`, { method: 'PATCH', body });

export const getBenefitEnrollments = (filter: { employeeId?: string; planId?: string; status?: string } = {}) =>
  apiRequest<T.HrRecord[]>(buildQuery('/hrms/benefits/enrollments', filter));

export const enrollBenefit = (body: object = {}) =>
  apiRequest<unknown>('/hrms/benefits/enrollments', { method: 'POST', body });

export const cancelBenefitEnrollment = (id: string) =>
  apiRequest<unknown>(path`/hrms/benefits/enrollments/${id}/cancel`, { method: 'POST' });

export const addBenefitDependent = (id: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/benefits/enrollments/${id}/dependents`, { method: 'POST', body });

export const removeBenefitDependent = (id: string) =>
  apiRequest<unknown>(path`/hrms/benefits/dependents/${id}`, { method: 'DELETE' });

export const getBenefitClaims = (filter: { status?: string; employeeId?: string } = {}) =>
  apiRequest<T.HrRecord[]>(buildQuery('/hrms/benefits/claims', filter));

export const submitBenefitClaim = (body: object = {}) =>
  apiRequest<unknown>('/hrms/benefits/claims', { method: 'POST', body });

export const reviewBenefitClaim = (id: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/benefits/claims/${id}/review`, { method: 'POST', body });
