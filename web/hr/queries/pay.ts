import type { QueryKey } from '@tanstack/react-query';
import * as api from '../api/pay';
import { useHrMutation, useHrQuery, useHrSetMutation } from '../data/hooks';

export function usePayrollPeriods(enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'payroll-periods', org] as QueryKey, fn: () => api.getPayrollPeriods(), enabled });
}

export const useCreatePayrollPeriod = () => useHrSetMutation('payroll', (body: Parameters<typeof api.createPayrollPeriod>[0]) => api.createPayrollPeriod(body));

export const useProcessPayrollPeriod = () => useHrSetMutation('payroll', (v: { id: string; body?: Parameters<typeof api.processPayrollPeriod>[1] }) => api.processPayrollPeriod(v.id, v.body ?? {}));

export const useHrReviewPayrollPeriod = () => useHrSetMutation('payroll', (id: string) => api.hrReviewPayrollPeriod(id));

export const useFinanceReviewPayrollPeriod = () => useHrSetMutation('payroll', (id: string) => api.financeReviewPayrollPeriod(id));

export const useApprovePayrollPeriod = () => useHrSetMutation('payroll', (id: string) => api.approvePayrollPeriod(id));

export const useMarkPayrollPeriodPaid = () => useHrSetMutation('payroll', (id: string) => api.markPayrollPeriodPaid(id));

export const useLockPayrollPeriod = () => useHrSetMutation('payroll', (id: string) => api.lockPayrollPeriod(id));

export const useNotifyPayrollPeriod = () => useHrMutation((id: string) => api.notifyPayrollPeriod(id), () => []);

export function usePayrollSummary(enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'payroll-summary', org] as QueryKey, fn: () => api.getPayrollSummary(), enabled });
}

export function usePayslips(filter: Parameters<typeof api.getPayslips>[0] = {}, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'payslips', org, filter] as QueryKey, fn: () => api.getPayslips(filter), enabled });
}

export function usePayrollAudit(filter: Parameters<typeof api.getPayrollAudit>[0] = {}, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'payroll-audit', org, filter] as QueryKey, fn: () => api.getPayrollAudit(filter), enabled });
}

export function usePayrollAdjustments(filter: Parameters<typeof api.getPayrollAdjustments>[0] = {}, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'payroll-adjustments', org, filter] as QueryKey, fn: () => api.getPayrollAdjustments(filter), enabled });
}

export const useCreatePayrollAdjustment = () => useHrMutation((body: Parameters<typeof api.createPayrollAdjustment>[0]) => api.createPayrollAdjustment(body), () => [['hrms', 'payroll-adjustments']]);

export const useCancelPayrollAdjustment = () => useHrMutation((id: string) => api.cancelPayrollAdjustment(id), () => [['hrms', 'payroll-adjustments']]);

export function usePayrollPolicy(enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'payroll-policy', org] as QueryKey, fn: () => api.getPayrollPolicy(), enabled });
}

export const useUpdatePayrollPolicy = () => useHrMutation((body: Parameters<typeof api.updatePayrollPolicy>[0]) => api.updatePayrollPolicy(body), () => [['hrms', 'payroll-policy']]);

export function usePayrollEligibility(filter: Parameters<typeof api.getPayrollEligibility>[0] = {}, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'payroll-eligibility', org, filter] as QueryKey, fn: () => api.getPayrollEligibility(filter), enabled });
}

export function usePayrollTaxDocuments(enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'payroll-tax-documents', org] as QueryKey, fn: () => api.getPayrollTaxDocuments(), enabled });
}

export const useCreatePayrollTaxDocument = () => useHrMutation((body: Parameters<typeof api.createPayrollTaxDocument>[0]) => api.createPayrollTaxDocument(body), () => [['hrms', 'payroll-tax-documents']]);

export function useReimbursements(filter: Parameters<typeof api.getReimbursements>[0] = {}, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'reimbursements', org, filter] as QueryKey, fn: () => api.getReimbursements(filter), enabled });
}

export const useCreateReimbursement = () => useHrMutation((body: Parameters<typeof api.createReimbursement>[0]) => api.createReimbursement(body), () => [['hrms', 'reimbursements']]);

export const useReviewReimbursement = () => useHrMutation((v: { id: string; body: Parameters<typeof api.reviewReimbursement>[1] }) => api.reviewReimbursement(v.id, v.body), () => [['hrms', 'reimbursements']]);

export function useExpenseCategories(filter: Parameters<typeof api.getExpenseCategories>[0] = {}, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'expense-categories', org, filter] as QueryKey, fn: () => api.getExpenseCategories(filter), enabled });
}

export const useCreateExpenseCategory = () => useHrMutation((body: object) => api.createExpenseCategory(body), () => [['hrms', 'expense-categories']]);

export const useUpdateExpenseCategory = () => useHrMutation((v: { id: string; body?: object }) => api.updateExpenseCategory(v.id, v.body ?? {}), () => [['hrms', 'expense-categories']]);

export function useExpensePolicies(enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'expense-policies', org] as QueryKey, fn: () => api.getExpensePolicies(), enabled });
}

export const useUpsertExpensePolicy = () => useHrMutation((body: object) => api.upsertExpensePolicy(body), () => [['hrms', 'expense-policies']]);

export function useExpenseClaims(filter: Parameters<typeof api.getExpenseClaims>[0] = {}, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'expense-claims', org, filter] as QueryKey, fn: () => api.getExpenseClaims(filter), enabled });
}

export function useExpenseClaim(id: string, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'expense-claim', org, id] as QueryKey, fn: () => api.getExpenseClaim(id), needs: [id], enabled });
}

export const useSubmitExpenseClaim = () => useHrSetMutation('expenseClaims', (body: Parameters<typeof api.submitExpenseClaim>[0]) => api.submitExpenseClaim(body));

export const useReviewExpenseClaim = () => useHrSetMutation('expenseClaims', (v: { id: string; step: 'manager' | 'finance'; body: Parameters<typeof api.reviewExpenseClaim>[2] }) => api.reviewExpenseClaim(v.id, v.step, v.body));

export const usePayExpenseClaim = () => useHrSetMutation('expenseClaims', (v: { id: string; body?: Parameters<typeof api.payExpenseClaim>[1] }) => api.payExpenseClaim(v.id, v.body ?? {}));

export const useCancelExpenseClaim = () => useHrSetMutation('expenseClaims', (id: string) => api.cancelExpenseClaim(id));

export function useLoans(filter: Parameters<typeof api.getLoans>[0] = {}, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'loans', org, filter] as QueryKey, fn: () => api.getLoans(filter), enabled });
}

export function useLoan(id: string, filter: Parameters<typeof api.getLoan>[1] = {}, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'loan', org, id] as QueryKey, fn: () => api.getLoan(id, filter), needs: [id], enabled });
}

export const useRequestLoan = () => useHrSetMutation('loans', (body: object) => api.requestLoan(body));

export const useApproveLoan = () => useHrSetMutation('loans', (v: { id: string; body?: object }) => api.approveLoan(v.id, v.body ?? {}));

export const useRejectLoan = () => useHrSetMutation('loans', (v: { id: string; body?: object }) => api.rejectLoan(v.id, v.body ?? {}));

export const useDisburseLoan = () => useHrSetMutation('loans', (v: { id: string; body?: object }) => api.disburseLoan(v.id, v.body ?? {}));

export const useRecordLoanPayment = () => useHrSetMutation('loans', (v: { id: string; body?: object }) => api.recordLoanPayment(v.id, v.body ?? {}));

export const useSettleLoan = () => useHrSetMutation('loans', (v: { id: string; body?: object }) => api.settleLoan(v.id, v.body ?? {}));

export const useCancelLoan = () => useHrSetMutation('loans', (id: string) => api.cancelLoan(id));

export function useUpcomingLoanInstallments(days = 90, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'loan-installments', 'upcoming', org, days] as QueryKey, fn: () => api.getUpcomingLoanInstallments(days), enabled });
}

export function useTravelRequests(filter: Parameters<typeof api.getTravelRequests>[0] = {}, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'travel-requests', org, filter] as QueryKey, fn: () => api.getTravelRequests(filter), enabled });
}

export const useCreateTravelRequest = () => useHrMutation((body: object) => api.createTravelRequest(body), () => [['hrms', 'travel-requests']]);

export const useReviewTravelRequest = () => useHrMutation((v: { id: string; body?: object }) => api.reviewTravelRequest(v.id, v.body ?? {}), () => [['hrms', 'travel-requests']]);

export const useBookTravelRequest = () => useHrMutation((v: { id: string; body?: object }) => api.bookTravelRequest(v.id, v.body ?? {}), () => [['hrms', 'travel-requests']]);

export const useTransitionTravelRequest = () => useHrMutation((v: { id: string; body?: object }) => api.transitionTravelRequest(v.id, v.body ?? {}), () => [['hrms', 'travel-requests']]);

export const useSettleTravelRequest = () => useHrMutation((v: { id: string; body?: object }) => api.settleTravelRequest(v.id, v.body ?? {}), () => [['hrms', 'travel-requests']]);

export function useSalaryComponents(enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'salary-components', org] as QueryKey, fn: () => api.getSalaryComponents(), enabled });
}

export const useCreateSalaryComponent = () => useHrMutation((body: object) => api.createSalaryComponent(body), () => [['hrms', 'salary-components']]);

export const useUpdateSalaryComponent = () => useHrMutation((v: { id: string; body?: object }) => api.updateSalaryComponent(v.id, v.body ?? {}), () => [['hrms', 'salary-components']]);

export function useSalaryStructures(enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'salary-structures', org] as QueryKey, fn: () => api.getSalaryStructures(), enabled });
}

export const useCreateSalaryStructure = () => useHrMutation((body: object) => api.createSalaryStructure(body), () => [['hrms', 'salary-structures']]);

export const useUpdateSalaryStructure = () => useHrMutation((v: { id: string; body?: object }) => api.updateSalaryStructure(v.id, v.body ?? {}), () => [['hrms', 'salary-structures']]);

export function useSalaryAssignments(filter: Parameters<typeof api.getSalaryAssignments>[0] = {}, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'salary-assignments', org, filter] as QueryKey, fn: () => api.getSalaryAssignments(filter), enabled });
}

export const useCreateSalaryAssignment = () => useHrMutation((body: object) => api.createSalaryAssignment(body), () => [['hrms', 'salary-assignments']]);

export const useCloseSalaryAssignment = () => useHrMutation((id: string) => api.closeSalaryAssignment(id), () => [['hrms', 'salary-assignments']]);

export function useCompensationCycles(enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'compensation-cycles', org] as QueryKey, fn: () => api.getCompensationCycles(), enabled });
}

export const useCreateCompensationCycle = () => useHrMutation((body: object) => api.createCompensationCycle(body), () => [['hrms', 'compensation-cycles']]);

export const useUpdateCompensationCycle = () => useHrMutation((v: { id: string; body?: object }) => api.updateCompensationCycle(v.id, v.body ?? {}), () => [['hrms', 'compensation-cycles']]);

export function useCompensationRevisions(filter: Parameters<typeof api.getCompensationRevisions>[0] = {}, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'compensation-revisions', org, filter] as QueryKey, fn: () => api.getCompensationRevisions(filter), enabled });
}

export function useCompensationRevision(id: string, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'compensation-revision', org, id] as QueryKey, fn: () => api.getCompensationRevision(id), needs: [id], enabled });
}

export const useCreateCompensationRevision = () => useHrSetMutation('compensation', (body: object) => api.createCompensationRevision(body));

export const useCompensationRevisionAction = () => useHrSetMutation('compensation', (v: { id: string; action: string; body?: object }) => api.compensationRevisionAction(v.id, v.action, v.body ?? {}));

export function useBenefitPlans(filter: Parameters<typeof api.getBenefitPlans>[0] = {}, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'benefit-plans', org, filter] as QueryKey, fn: () => api.getBenefitPlans(filter), enabled });
}

export const useCreateBenefitPlan = () => useHrMutation((body: object) => api.createBenefitPlan(body), () => [['hrms', 'benefit-plans']]);

export const useUpdateBenefitPlan = () => useHrMutation((v: { id: string; body?: object }) => api.updateBenefitPlan(v.id, v.body ?? {}), () => [['hrms', 'benefit-plans']]);

export function useBenefitEnrollments(filter: Parameters<typeof api.getBenefitEnrollments>[0] = {}, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'benefit-enrollments', org, filter] as QueryKey, fn: () => api.getBenefitEnrollments(filter), enabled });
}

export const useEnrollBenefit = () => useHrMutation((body: object) => api.enrollBenefit(body), () => [['hrms', 'benefit-enrollments']]);

export const useCancelBenefitEnrollment = () => useHrMutation((id: string) => api.cancelBenefitEnrollment(id), () => [['hrms', 'benefit-enrollments']]);

export const useAddBenefitDependent = () => useHrMutation((v: { id: string; body?: object }) => api.addBenefitDependent(v.id, v.body ?? {}), () => [['hrms', 'benefit-enrollments']]);

export const useRemoveBenefitDependent = () => useHrMutation((id: string) => api.removeBenefitDependent(id), () => [['hrms', 'benefit-enrollments']]);

export function useBenefitClaims(filter: Parameters<typeof api.getBenefitClaims>[0] = {}, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'benefit-claims', org, filter] as QueryKey, fn: () => api.getBenefitClaims(filter), enabled });
}

export const useSubmitBenefitClaim = () => useHrMutation((body: object) => api.submitBenefitClaim(body), () => [['hrms', 'benefit-claims']]);

export const useReviewBenefitClaim = () => useHrMutation((v: { id: string; body?: object }) => api.reviewBenefitClaim(v.id, v.body ?? {}), () => [['hrms', 'benefit-claims']]);
