/**
 * The HR workspace's modules: one tab shown at a time, chosen by `hrmsTab`.
 * Pure logic: which tabs a member may open and which one is shown.
 */
export interface HrmsTab {
  id: string;
  label: string;
  permission?: string;
}

export const HRMS_TABS: readonly HrmsTab[] = [
  { id: 'overview', label: 'HR Overview' },
  { id: 'employees', label: 'Employees', permission: 'hrms.employee.view' },
  { id: 'departments', label: 'Departments', permission: 'hrms.department.view' },
  { id: 'structure', label: 'Structure', permission: 'hrms.structure.view' },
  { id: 'org-chart', label: 'Org Chart', permission: 'hrms.org-chart.view' },
  { id: 'workforce', label: 'Workforce', permission: 'hrms.workforce.view' },
  { id: 'requisitions', label: 'Requisitions', permission: 'hrms.requisition.view' },
  { id: 'attendance', label: 'Attendance', permission: 'hrms.attendance.view' },
  { id: 'shifts', label: 'Shifts', permission: 'hrms.shift.view' },
  { id: 'leave', label: 'Leave', permission: 'hrms.leave.view' },
  { id: 'calendar', label: 'Calendar' },
  { id: 'timesheets', label: 'Timesheets', permission: 'hrms.timesheet.view' },
  { id: 'payroll', label: 'Payroll', permission: 'hrms.payroll.view' },
  { id: 'compensation', label: 'Compensation', permission: 'hrms.compensation.view' },
  { id: 'benefits', label: 'Benefits', permission: 'hrms.benefit.view' },
  { id: 'expenses', label: 'Expenses', permission: 'hrms.expense.view' },
  { id: 'loans', label: 'Loans', permission: 'hrms.loan.view' },
  { id: 'documents', label: 'Documents', permission: 'hrms.document.view' },
  { id: 'preboarding', label: 'Preboarding', permission: 'hrms.preboarding.view' },
  { id: 'onboarding', label: 'Onboarding', permission: 'hrms.onboarding.view' },
  { id: 'probation', label: 'Probation', permission: 'hrms.probation.view' },
  { id: 'offboarding', label: 'Offboarding', permission: 'hrms.offboarding.view' },
  { id: 'alumni', label: 'Alumni', permission: 'hrms.alumni.view' },
  { id: 'performance', label: 'Performance', permission: 'hrms.performance.view' },
  { id: 'development', label: 'Development', permission: 'hrms.feedback.view' },
  { id: 'learning', label: 'Learning', permission: 'hrms.learning.view' },
  { id: 'career', label: 'Career', permission: 'hrms.career.view' },
  { id: 'engagement', label: 'Engagement', permission: 'hrms.engagement.view' },
  { id: 'policies', label: 'Policies', permission: 'hrms.policy.view' },
  { id: 'travel', label: 'Travel', permission: 'hrms.travel.view' },
  { id: 'relations', label: 'Relations', permission: 'hrms.relations.file' },
  { id: 'approvals', label: 'Approvals', permission: 'hrms.approval.view' },
  { id: 'automation', label: 'Automation', permission: 'hrms.automation.view' },
  { id: 'ai', label: 'HR Copilot', permission: 'hrms.ai.use' },
  { id: 'integrations', label: 'Integrations', permission: 'hrms.integration.view' },
  { id: 'analytics', label: 'Analytics', permission: 'hrms.analytics.view' },
];

/** Tabs whose page draws its own title row: the workspace adds none and no top spacing. */
export const SELF_TITLED_TABS: ReadonlySet<string> = new Set([
  'career', 'documents', 'relations', 'policies', 'approvals', 'requisitions', 'shifts', 'expenses', 'loans', 'preboarding', 'development',
  'attendance', 'leave',
]);

/** Whether the member may open the workspace at all: any "hrms." right, or `hrms.access`. */
export function mayOpenHrms(hasPrefix: (prefix: string) => boolean, can: (permission: string) => boolean): boolean {
  return hasPrefix('hrms.') || can('hrms.access');
}

/** The catalogue in its order, keeping tabs without a permission and those the member holds. */
export function permittedTabs(can: (permission: string) => boolean): HrmsTab[] {
  return HRMS_TABS.filter((tab) => !tab.permission || can(tab.permission));
}

/** The permitted tab named by `hrmsTab`; else the first permitted one (the overview, open to everyone). */
export function shownTab(permitted: readonly HrmsTab[], hrmsTab: string | null | undefined): HrmsTab {
  return permitted.find((tab) => tab.id === hrmsTab) ?? permitted[0] ?? HRMS_TABS[0]!;
}
