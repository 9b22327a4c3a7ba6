// HR: the HR workspace, its records and the self-service pages (pages to come).
import { BookOpen, Building2, Calendar, Clock, GraduationCap, Users, Wallet } from 'lucide-react';
import { defineFeature, type NoParams } from '../app/manifest';

declare module '../app/manifest' {
  interface ViewParamsByView {
    'hrms': { hrmsTab?: string; employeeId?: string };
    'payroll': NoParams;
    'employees': NoParams;
    'employee-detail': { employeeId?: string };
    'departments': NoParams;
    'designations': NoParams;
    'leaves': NoParams;
    'attendance': NoParams;
    'performance-reviews': NoParams;
    'timesheets': NoParams;
    'offboarding': NoParams;
    'onboarding': NoParams;
    'compensation': NoParams;
    'benefits': NoParams;
    'expenses': NoParams;
    'loans': NoParams;
    'preboarding': NoParams;
    'probation': NoParams;
    'alumni': NoParams;
    'development': NoParams;
    'learning': NoParams;
    'career': NoParams;
    'engagement': NoParams;
    'documents': NoParams;
    'policies': NoParams;
    'company-policy': { policyAssignmentId?: string };
    'travel': NoParams;
    'relations': NoParams;
    'approvals': NoParams;
    'automation': NoParams;
    'hr-copilot': NoParams;
    'integrations': NoParams;
    'analytics': NoParams;
    'structure': NoParams;
    'org-chart': NoParams;
    'workforce': NoParams;
    'requisitions': NoParams;
    'shifts': NoParams;
    'calendar': NoParams;
    'my-attendance': NoParams;
    'my-timesheet': NoParams;
    'my-leaves': NoParams;
    'my-payroll': NoParams;
    'my-performance': NoParams;
    'my-benefits': NoParams;
    'my-expenses': NoParams;
    'my-learning': NoParams;
    'my-career': NoParams;
    'my-engagement': NoParams;
  }
}

export const hrFeature = defineFeature({
  id: 'hr',
  views: [
    { id: 'hrms', label: 'HRMS', phoneTitle: 'HRMS', icon: Building2, access: ['hrms.access'], accessPrefix: 'hrms.', helpModule: 'hrms', placeholder: true },
    { id: 'payroll', label: 'Payroll', icon: Wallet, access: ['hrms.payroll.view'], helpModule: 'hrms', linkable: true, placeholder: true },
    { id: 'employees', label: 'Employees', icon: Users, access: ['hrms.employee.view'], helpModule: 'hrms', linkable: true, placeholder: true },
    { id: 'employee-detail', label: 'Employee detail', access: ['hrms.employee.view'], helpModule: 'hrms', placeholder: true },
    { id: 'departments', label: 'Departments', icon: Building2, access: ['hrms.department.view'], helpModule: 'hrms', linkable: true, placeholder: true },
    { id: 'designations', label: 'Designations', access: ['hrms.designation.view'], helpModule: 'hrms', linkable: true, placeholder: true },
    { id: 'leaves', label: 'Leaves', icon: Calendar, access: ['hrms.leave.view'], helpModule: 'hrms', linkable: true, placeholder: true },
    { id: 'attendance', label: 'Overall Attendance', icon: Clock, access: ['hrms.attendance.view'], helpModule: 'hrms', linkable: true, placeholder: true },
    { id: 'performance-reviews', label: 'Performance Review', access: ['hrms.performance.view'], helpModule: 'hrms', linkable: true, placeholder: true },
    { id: 'timesheets', label: 'All Timesheets', access: ['hrms.attendance.view'], helpModule: 'hrms', linkable: true, placeholder: true },
    { id: 'offboarding', label: 'Offboarding', access: ['hrms.offboarding.view'], helpModule: 'hrms', linkable: true, placeholder: true },
    { id: 'onboarding', label: 'Onboarding', access: ['hrms.onboarding.view'], helpModule: 'hrms', linkable: true, placeholder: true },
    { id: 'compensation', label: 'Compensation', access: ['hrms.compensation.view'], linkable: true, placeholder: true },
    { id: 'benefits', label: 'Benefits', access: ['hrms.benefit.view'], linkable: true, placeholder: true },
    { id: 'expenses', label: 'Expenses', access: ['hrms.expense.view'], linkable: true, placeholder: true },
    { id: 'loans', label: 'Loans', access: ['hrms.loan.view'], linkable: true, placeholder: true },
    { id: 'preboarding', label: 'Preboarding', access: ['hrms.preboarding.view'], linkable: true, placeholder: true },
    { id: 'probation', label: 'Probation', access: ['hrms.probation.view'], linkable: true, placeholder: true },
    { id: 'alumni', label: 'Alumni', access: ['hrms.alumni.view'], linkable: true, placeholder: true },
    { id: 'development', label: 'Development', access: ['hrms.feedback.view'], linkable: true, placeholder: true },
    { id: 'learning', label: 'Learning', icon: GraduationCap, access: ['hrms.learning.view'], linkable: true, placeholder: true },
    { id: 'career', label: 'Career', access: ['hrms.career.view'], linkable: true, placeholder: true },
    { id: 'engagement', label: 'Engagement', access: ['hrms.engagement.view'], linkable: true, placeholder: true },
    { id: 'documents', label: 'Documents', access: ['hrms.document.view'], linkable: true, placeholder: true },
    { id: 'policies', label: 'Policies', icon: BookOpen, access: ['hrms.policy.view'], linkable: true, placeholder: true },
    { id: 'company-policy', label: 'Company Policy', icon: BookOpen, access: ['hrms.policy.view'], linkable: true, placeholder: true },
    { id: 'travel', label: 'Travel', access: ['hrms.travel.view'], linkable: true, placeholder: true },
    { id: 'relations', label: 'Relations', access: ['hrms.relations.file', 'hrms.relations.view', 'hrms.relations.manage'], linkable: true, placeholder: true },
    { id: 'approvals', label: 'Approvals', access: ['hrms.approval.view'], linkable: true, placeholder: true },
    { id: 'automation', label: 'Automation', access: ['hrms.automation.view'], linkable: true, placeholder: true },
    { id: 'hr-copilot', label: 'Hr copilot', access: ['hrms.ai.use'], linkable: true, placeholder: true },
    { id: 'integrations', label: 'Integrations', access: ['hrms.integration.view'], placeholder: true },
    { id: 'analytics', label: 'Analytics', access: ['hrms.analytics.view'], linkable: true, placeholder: true },
    { id: 'structure', label: 'Structure', access: ['hrms.structure.view'], linkable: true, placeholder: true },
    { id: 'org-chart', label: 'Org chart', access: ['hrms.org-chart.view'], linkable: true, placeholder: true },
    { id: 'workforce', label: 'Workforce', access: ['hrms.workforce.view'], linkable: true, placeholder: true },
    { id: 'requisitions', label: 'Requisitions', access: ['hrms.requisition.view'], linkable: true, placeholder: true },
    { id: 'shifts', label: 'Shifts', access: ['hrms.shift.view'], linkable: true, placeholder: true },
    { id: 'calendar', label: 'Calendar', icon: Calendar, access: [], linkable: true, placeholder: true },
    { id: 'my-attendance', label: 'My Attendance', access: ['hrms.attendance.view', 'hrms.attendance.checkin', 'hrms.access'], helpModule: 'hrms', linkable: true, placeholder: true },
    { id: 'my-timesheet', label: 'My Timesheet', access: ['collaboration.access'], helpModule: 'hrms', linkable: true, placeholder: true },
    { id: 'my-leaves', label: 'My Leaves', access: ['hrms.leave.view', 'hrms.leave.apply', 'hrms.access'], helpModule: 'hrms', linkable: true, placeholder: true },
    { id: 'my-payroll', label: 'My Payroll', access: ['hrms.payroll.view', 'hrms.access'], helpModule: 'hrms', linkable: true, placeholder: true },
    { id: 'my-performance', label: 'My Performance', access: ['hrms.performance.view', 'hrms.access'], helpModule: 'hrms', linkable: true, placeholder: true },
    { id: 'my-benefits', label: 'My Benefits', access: ['hrms.benefit.view', 'hrms.access'], helpModule: 'hrms', linkable: true, placeholder: true },
    { id: 'my-expenses', label: 'My Expenses', access: ['hrms.expense.view', 'hrms.access'], helpModule: 'hrms', linkable: true, placeholder: true },
    { id: 'my-learning', label: 'My Learning', access: ['hrms.learning.view', 'hrms.access'], helpModule: 'hrms', linkable: true, placeholder: true },
    { id: 'my-career', label: 'My Career', access: ['hrms.career.view', 'hrms.access'], helpModule: 'hrms', linkable: true, placeholder: true },
    { id: 'my-engagement', label: 'My Engagement', access: ['hrms.engagement.view'], linkable: true, placeholder: true },
  ],
  navigation: [
    { group: 'hrPay', order: 10, view: 'payroll', label: 'Payroll' },
    { group: 'hrPeople', order: 10, view: 'employees', label: 'Employees' },
    { group: 'hrPeople', order: 20, view: 'departments', label: 'Departments' },
    { group: 'hrPeople', order: 30, view: 'designations', label: 'Designations' },
    { group: 'hrTime', order: 30, view: 'leaves', label: 'Leaves' },
    { group: 'hrTime', order: 10, view: 'attendance', label: 'Overall Attendance' },
    { group: 'hrTalent', order: 10, view: 'performance-reviews', label: 'Performance Review' },
    { group: 'hrTime', order: 50, view: 'timesheets', label: 'All Timesheets' },
    { group: 'hrLifecycle', order: 40, view: 'offboarding', label: 'Offboarding' },
    { group: 'hrLifecycle', order: 20, view: 'onboarding', label: 'Onboarding' },
    { group: 'hrPay', order: 20, view: 'compensation', label: 'Compensation' },
    { group: 'hrPay', order: 30, view: 'benefits', label: 'Benefits' },
    { group: 'hrPay', order: 40, view: 'expenses', label: 'Expenses' },
    { group: 'hrPay', order: 50, view: 'loans', label: 'Loans' },
    { group: 'hrLifecycle', order: 10, view: 'preboarding', label: 'Preboarding' },
    { group: 'hrLifecycle', order: 30, view: 'probation', label: 'Probation' },
    { group: 'hrLifecycle', order: 50, view: 'alumni', label: 'Alumni' },
    { group: 'hrTalent', order: 20, view: 'development', label: 'Development' },
    { group: 'hrTalent', order: 30, view: 'learning', label: 'Learning' },
    { group: 'hrTalent', order: 40, view: 'career', label: 'Career' },
    { group: 'hrTalent', order: 50, view: 'engagement', label: 'Engagement' },
    { group: 'hrOperations', order: 10, view: 'documents', label: 'Documents' },
    { group: 'hrOperations', order: 20, view: 'policies', label: 'Policies' },
    { group: 'selfService', order: 10, view: 'company-policy', label: 'Company Policy', internalOnly: true },
    { group: 'hrOperations', order: 30, view: 'travel', label: 'Travel' },
    { group: 'hrOperations', order: 40, view: 'relations', label: 'Relations' },
    { group: 'hrPeople', order: 40, view: 'requisitions', label: 'Requisitions' },
    { group: 'hrTime', order: 20, view: 'shifts', label: 'Shifts' },
    { group: 'hrTime', order: 40, view: 'calendar', label: 'Calendar' },
    { group: 'selfService', order: 20, view: 'my-attendance', label: 'My Attendance', internalOnly: true },
    { group: 'selfService', order: 30, view: 'my-timesheet', label: 'My Timesheet', internalOnly: true },
    { group: 'selfService', order: 40, view: 'my-leaves', label: 'My Leaves', internalOnly: true },
    { group: 'selfService', order: 50, view: 'my-payroll', label: 'My Payroll', internalOnly: true },
    { group: 'selfService', order: 60, view: 'my-performance', label: 'My Performance', internalOnly: true },
    { group: 'selfService', order: 70, view: 'my-benefits', label: 'My Benefits', internalOnly: true },
    { group: 'selfService', order: 80, view: 'my-expenses', label: 'My Expenses', internalOnly: true },
    { group: 'selfService', order: 90, view: 'my-learning', label: 'My Learning', internalOnly: true },
    { group: 'selfService', order: 100, view: 'my-career', label: 'My Career', internalOnly: true },
    { group: 'selfService', order: 110, view: 'my-engagement', label: 'My Engagement', internalOnly: true },
  ],
  notificationRoutes: {
    'offboarding-case': 'offboarding',
    'exit-document': 'offboarding',
    'onboarding-instance': 'onboarding',
    'employee-loan': 'loans',
    'preboarding-instance': 'preboarding',
    'probation-review': 'probation',
    'probation-record': 'probation',
    'employee-feedback': 'development',
    'one-on-one': 'development',
    'employee-reward': 'development',
    'employee-document': 'documents',
    'policy': 'company-policy',
    'policy-assignment': 'company-policy',
    'travel-request': 'travel',
    'hr-case': 'relations',
    'hr-warning': 'relations',
    'approval-instance': 'approvals',
    'job-requisition': 'requisitions',
    'attendance-correction': 'my-attendance',
    'employee-shift': 'my-attendance',
    'timesheet': 'my-timesheet',
    'leave-request': 'my-leaves',
    'leave-encashment': 'my-leaves',
    'compensation-revision': 'my-payroll',
    'final-settlement': 'my-payroll',
    'payslip': 'my-payroll',
    'peer-review-request': 'my-performance',
    'pip': 'my-performance',
    'benefit-enrollment': 'my-benefits',
    'benefit-claim': 'my-benefits',
    'expense-claim': 'my-expenses',
    'training-assignment': 'my-learning',
    'certification': 'my-learning',
    'survey': 'my-engagement',
    'poll': 'my-engagement',
    'announcement': 'my-engagement',
  },
});
