// HR: the HR workspace, its records and the self-service pages (pages to come).
import { BookOpen, Building2, Calendar, Clock, GraduationCap, Users, Wallet } from 'lucide-react';
import { defineFeature, LINK_ID, linkPath, linkSegment, type NoParams } from '../app/manifest';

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

const COMPANY_POLICY = linkSegment('company-policy');
/** Each view's page, loaded on first use. */
const pageOf = (view: string) => () => import('./components/view_pages').then((m) => ({ default: m.VIEW_PAGES[view]! }));
const HRMS_TAB = linkPath(`/organisations/${LINK_ID}/hrms/${LINK_ID}`);

export const hrFeature = defineFeature({
  id: 'hr',
  views: [
    { id: 'hrms', phoneTitle: 'HRMS', icon: Building2, access: ['hrms.access'], accessPrefix: 'hrms.', helpModule: 'hrms', page: pageOf('hrms') },
    { id: 'payroll', icon: Wallet, access: ['hrms.payroll.view'], helpModule: 'hrms', linkable: true, page: pageOf('payroll') },
    { id: 'employees', icon: Users, access: ['hrms.employee.view'], helpModule: 'hrms', linkable: true, page: pageOf('employees') },
    { id: 'employee-detail', access: ['hrms.employee.view'], helpModule: 'hrms', page: pageOf('employee-detail') },
    { id: 'departments', icon: Building2, access: ['hrms.department.view'], helpModule: 'hrms', linkable: true, page: pageOf('departments') },
    { id: 'designations', access: ['hrms.designation.view'], helpModule: 'hrms', linkable: true, page: pageOf('designations') },
    { id: 'leaves', icon: Calendar, access: ['hrms.leave.view'], helpModule: 'hrms', linkable: true, page: pageOf('leaves') },
    { id: 'attendance', icon: Clock, access: ['hrms.attendance.view'], helpModule: 'hrms', linkable: true, page: pageOf('attendance') },
    { id: 'performance-reviews', access: ['hrms.performance.view'], helpModule: 'hrms', linkable: true, page: pageOf('performance-reviews') },
    { id: 'timesheets', access: ['hrms.attendance.view'], helpModule: 'hrms', linkable: true, page: pageOf('timesheets') },
    { id: 'offboarding', access: ['hrms.offboarding.view'], helpModule: 'hrms', linkable: true, page: pageOf('offboarding') },
    { id: 'onboarding', access: ['hrms.onboarding.view'], helpModule: 'hrms', linkable: true, page: pageOf('onboarding') },
    { id: 'compensation', access: ['hrms.compensation.view'], linkable: true, page: pageOf('compensation') },
    { id: 'benefits', access: ['hrms.benefit.view'], linkable: true, page: pageOf('benefits') },
    { id: 'expenses', access: ['hrms.expense.view'], linkable: true, page: pageOf('expenses') },
    { id: 'loans', access: ['hrms.loan.view'], linkable: true, page: pageOf('loans') },
    { id: 'preboarding', access: ['hrms.preboarding.view'], linkable: true, page: pageOf('preboarding') },
    { id: 'probation', access: ['hrms.probation.view'], linkable: true, page: pageOf('probation') },
    { id: 'alumni', access: ['hrms.alumni.view'], linkable: true, page: pageOf('alumni') },
    { id: 'development', access: ['hrms.feedback.view'], linkable: true, page: pageOf('development') },
    { id: 'learning', icon: GraduationCap, access: ['hrms.learning.view'], linkable: true, page: pageOf('learning') },
    { id: 'career', access: ['hrms.career.view'], linkable: true, page: pageOf('career') },
    { id: 'engagement', access: ['hrms.engagement.view'], linkable: true, page: pageOf('engagement') },
    { id: 'documents', access: ['hrms.document.view'], linkable: true, page: pageOf('documents') },
    { id: 'policies', icon: BookOpen, access: ['hrms.policy.view'], linkable: true, page: pageOf('policies') },
    { id: 'company-policy', icon: BookOpen, access: ['hrms.policy.view'], linkable: true, page: pageOf('company-policy') },
    { id: 'travel', access: ['hrms.travel.view'], linkable: true, page: pageOf('travel') },
    { id: 'relations', access: ['hrms.relations.file', 'hrms.relations.view', 'hrms.relations.manage'], linkable: true, page: pageOf('relations') },
    { id: 'approvals', access: ['hrms.approval.view'], linkable: true, page: pageOf('approvals') },
    { id: 'automation', access: ['hrms.automation.view'], linkable: true, page: pageOf('automation') },
    { id: 'hr-copilot', access: ['hrms.ai.use'], linkable: true, page: pageOf('hr-copilot') },
    { id: 'integrations', access: ['hrms.integration.view'], page: pageOf('integrations') },
    { id: 'analytics', access: ['hrms.analytics.view'], linkable: true, page: pageOf('analytics') },
    { id: 'structure', access: ['hrms.structure.view'], linkable: true, page: pageOf('structure') },
    { id: 'org-chart', access: ['hrms.org-chart.view'], linkable: true, page: pageOf('org-chart') },
    { id: 'workforce', access: ['hrms.workforce.view'], linkable: true, page: pageOf('workforce') },
    { id: 'requisitions', access: ['hrms.requisition.view'], linkable: true, page: pageOf('requisitions') },
    { id: 'shifts', access: ['hrms.shift.view'], linkable: true, page: pageOf('shifts') },
    { id: 'calendar', icon: Calendar, access: [], linkable: true, page: pageOf('calendar') },
    { id: 'my-attendance', access: ['hrms.attendance.view', 'hrms.attendance.checkin', 'hrms.access'], helpModule: 'hrms', linkable: true, page: pageOf('my-attendance') },
    { id: 'my-timesheet', access: ['collaboration.access'], helpModule: 'hrms', linkable: true, page: pageOf('my-timesheet') },
    { id: 'my-leaves', access: ['hrms.leave.view', 'hrms.leave.apply', 'hrms.access'], helpModule: 'hrms', linkable: true, page: pageOf('my-leaves') },
    { id: 'my-payroll', access: ['hrms.payroll.view', 'hrms.access'], helpModule: 'hrms', linkable: true, page: pageOf('my-payroll') },
    { id: 'my-performance', access: ['hrms.performance.view', 'hrms.access'], helpModule: 'hrms', linkable: true, page: pageOf('my-performance') },
    { id: 'my-benefits', access: ['hrms.benefit.view', 'hrms.access'], helpModule: 'hrms', linkable: true, page: pageOf('my-benefits') },
    { id: 'my-expenses', access: ['hrms.expense.view', 'hrms.access'], helpModule: 'hrms', linkable: true, page: pageOf('my-expenses') },
    { id: 'my-learning', access: ['hrms.learning.view', 'hrms.access'], helpModule: 'hrms', linkable: true, page: pageOf('my-learning') },
    { id: 'my-career', access: ['hrms.career.view', 'hrms.access'], helpModule: 'hrms', linkable: true, page: pageOf('my-career') },
    { id: 'my-engagement', access: ['hrms.engagement.view'], linkable: true, page: pageOf('my-engagement') },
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
  notificationRules: [
    {
      order: 20,
      route: (p) => {
        const id = COMPANY_POLICY.exec(p)?.[1];
        return id ? { view: 'company-policy', params: { policyAssignmentId: id } } : null;
      },
    },
    {
      order: 110,
      route: (p) => {
        const tab = HRMS_TAB.exec(p)?.[2];
        return tab ? { view: 'hrms', params: { hrmsTab: tab } } : null;
      },
    },
    // Anything else of the HR suite opens its overview, after the links other features know.
    {
      order: 140,
      route: (p, type) =>
        type === 'hrms' || p.includes('/hrms') || p.split('/').includes('hrms') ? { view: 'hrms', params: { hrmsTab: 'overview' } } : null,
    },
  ],
  runtime: () => import('./runtime').then((m) => m.hrRuntime),
});
