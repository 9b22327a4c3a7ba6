/**
 * The HR record families the server keeps: where each lives, the rights that
 * read every record of the organisation, the right that changes them, the
 * rights that let a member read and file their own, and the fields a list
 * filters on by equality. This table is the access rule of every family.
 */
export interface Family {
  name: string;
  path: string;
  /** Any one of these reads every record of the organisation (within the member's data scope). */
  view: readonly string[];
  /** Creates, changes and deletes any record. */
  manage: string;
  /** Where creating or deleting needs a right of its own rather than `manage`. */
  create?: string;
  remove?: string;
  /** Any one of these reads and files the member's own records (records of their employee). */
  own?: readonly string[];
  filters: readonly string[];
  /** Text fields a new record must have. */
  required: readonly string[];
  /**
   * The family's routes are its own module's, not the generic ones: people's, and those whose
   * state machine the generic routes would bypass.
   */
  ownRoutes?: boolean;
}

const f = (name: string, path: string, view: string[], manage: string, extra: Partial<Family> = {}): Family => ({
  name, path, view, manage, filters: ['status'], required: [], ...extra,
});

export const FAMILIES: readonly Family[] = [
  f('employees', '/hrms/employees', ['hrms.employee.view'], 'hrms.employee.edit', {
    filters: ['status', 'departmentId'], required: ['firstName', 'lastName'], create: 'hrms.employee.create', remove: 'hrms.employee.delete', ownRoutes: true,
  }),
  f('departments', '/hrms/departments', ['hrms.department.view', 'hrms.employee.view'], 'hrms.department.edit', {
    filters: [], required: ['name'], create: 'hrms.department.create', remove: 'hrms.department.delete', ownRoutes: true,
  }),
  f('designations', '/hrms/designations', ['hrms.designation.view', 'hrms.employee.view'], 'hrms.designation.edit', {
    filters: ['departmentId'], required: ['title'], create: 'hrms.designation.create', remove: 'hrms.designation.delete', ownRoutes: true,
  }),
  f('locations', '/hrms/locations', ['hrms.structure.view'], 'hrms.structure.manage', { filters: [], required: ['name'] }),
  f('job-grades', '/hrms/job-grades', ['hrms.structure.view'], 'hrms.structure.manage', { filters: [], required: ['name'] }),
  f('business-units', '/hrms/business-units', ['hrms.structure.view'], 'hrms.structure.manage', { filters: [], required: ['name'] }),
  f('cost-centres', '/hrms/cost-centres', ['hrms.structure.view'], 'hrms.structure.manage', { filters: [], required: ['code', 'name'] }),
  f('skills', '/hrms/skills', ['hrms.skill.view'], 'hrms.skill.manage', { filters: [], required: ['name'] }),
  f('leave-types', '/hrms/leave/types', ['hrms.leave.view', 'hrms.leave.apply'], 'hrms.leave.manage', { filters: [], required: ['name'] }),
  f('leave-balances', '/hrms/leave/balances', ['hrms.leave.approve', 'hrms.leave.manage'], 'hrms.leave.manage', { own: ['hrms.leave.view', 'hrms.leave.apply'], filters: ['employeeId'] }),
  f('leave-requests', '/hrms/leave/requests', ['hrms.leave.approve', 'hrms.leave.reject', 'hrms.leave.manage'], 'hrms.leave.manage', {
    own: ['hrms.leave.apply', 'hrms.leave.view'], filters: ['status', 'employeeId'], required: ['leaveTypeId', 'startDate', 'endDate'],
  }),
  f('leave-encashments', '/hrms/leave/encashments', ['hrms.leave.manage'], 'hrms.leave.manage', { own: ['hrms.leave.apply'], filters: ['status', 'employeeId'], required: ['leaveTypeId'] }),
  f('holidays', '/hrms/holidays', ['hrms.access', 'hrms.leave.view'], 'hrms.leave.manage', { filters: [], required: ['name', 'date'] }),
  f('attendance-corrections', '/hrms/attendance/corrections', ['hrms.attendance.approve'], 'hrms.attendance.manage', {
    own: ['hrms.attendance.checkin', 'hrms.attendance.view'], required: ['attendanceId', 'reason'],
  }),
  f('shifts', '/hrms/shifts', ['hrms.shift.view'], 'hrms.shift.manage', { filters: [], required: ['name'] }),
  f('timesheets', '/hrms/timesheets', ['hrms.timesheet.view'], 'hrms.timesheet.manage', { own: ['hrms.access', 'collaboration.access'], filters: ['status', 'employeeId'], required: ['weekStart'] }),
  f('timesheet-access-requests', '/hrms/timesheets/access-requests', ['hrms.timesheet.manage'], 'hrms.timesheet.manage', { own: ['hrms.access', 'collaboration.access'] }),
  f('payroll-periods', '/hrms/payroll/periods', ['hrms.payroll.view'], 'hrms.payroll.manage', { required: ['name', 'startDate', 'endDate'] }),
  f('expense-claims', '/hrms/expenses/claims', ['hrms.expense.view', 'hrms.expense.approve'], 'hrms.expense.manage', { own: ['hrms.expense.submit', 'hrms.access'], filters: ['status', 'employeeId'], required: ['title'], ownRoutes: true }),
  f('travel-requests', '/hrms/travel/requests', ['hrms.travel.view'], 'hrms.travel.manage', { own: ['hrms.travel.request', 'hrms.access'], filters: ['status', 'employeeId'], required: ['destination', 'startDate', 'endDate'], ownRoutes: true }),
  // Performance: viewers read everything; an employee reads the reviews, goals and plans that are
  // theirs (a review also answers to its reviewer); managers change them. The moves are talent/moves.ts's.
  f('performance-cycles', '/hrms/performance/cycles', ['hrms.performance.view'], 'hrms.performance.manage', { filters: [], required: ['name'], ownRoutes: true }),
  f('performance-reviews', '/hrms/performance/reviews', ['hrms.performance.view'], 'hrms.performance.manage', { own: ['hrms.access'], filters: ['cycleId', 'employeeId', 'type'], ownRoutes: true }),
  f('goals', '/hrms/goals', ['hrms.performance.view'], 'hrms.performance.manage', { own: ['hrms.access'], filters: ['cycleId', 'employeeId'], required: ['title'], ownRoutes: true }),
  f('pips', '/hrms/performance/pips', ['hrms.performance.view'], 'hrms.performance.manage', { own: ['hrms.access'], filters: ['status', 'employeeId'], ownRoutes: true }),
  f('competencies', '/hrms/competencies', ['hrms.performance.view'], 'hrms.performance.manage', { filters: [], required: ['name'], ownRoutes: true }),
  // Revisions are read here; a review's recommendation files them (the compensation tab owns the rest).
  f('compensation-revisions', '/hrms/compensation/revisions', ['hrms.compensation.view'], 'hrms.compensation.manage', { own: ['hrms.access'], filters: ['status', 'employeeId', 'cycleId', 'type'], ownRoutes: true }),
  // Feedback: a viewer reads what is public, what they gave or received, and (as the recipient's manager)
  // what is for managers; an anonymous author is known to nobody but themselves. Givers need an employee record.
  f('feedback', '/hrms/feedback', ['hrms.feedback.view'], 'hrms.feedback.manage', { filters: ['employeeId', 'kind'], required: ['message'], ownRoutes: true }),
  // One-on-ones answer to their manager and report (private notes to their author only); the scheduling
  // right reads and schedules every one of the organisation.
  f('one-on-ones', '/hrms/one-on-ones', ['hrms.oneonone.view'], 'hrms.oneonone.manage', { filters: ['employeeId', 'status'], ownRoutes: true }),
  f('onboarding', '/hrms/onboarding', ['hrms.onboarding.view'], 'hrms.onboarding.manage', { required: ['startDate'], ownRoutes: true }),
  f('onboarding-templates', '/hrms/onboarding/templates', ['hrms.onboarding.view'], 'hrms.onboarding.manage', { filters: [], required: ['name'], ownRoutes: true }),
  // An employee reads and opens (resigns) their own case; the case's tasks also answer to their assignee.
  f('offboarding', '/hrms/offboarding', ['hrms.offboarding.view'], 'hrms.offboarding.manage', { own: ['hrms.access'], required: ['employeeId', 'type'], ownRoutes: true }),
  // Besides probation viewers, a record's reviewer reads it (and completes their review).
  f('probation', '/hrms/probation', ['hrms.probation.view'], 'hrms.probation.manage', { filters: ['status', 'employeeId'], required: ['employeeId'], ownRoutes: true }),
  f('alumni', '/hrms/alumni', ['hrms.alumni.view'], 'hrms.alumni.manage', { filters: [], ownRoutes: true }),
  // An employee reads their own documents that HR left visible to them, files their own and deletes what they uploaded.
  f('employee-documents', '/hrms/documents', ['hrms.document.view'], 'hrms.document.upload', {
    own: ['hrms.access'], remove: 'hrms.document.delete', filters: ['employeeId', 'category', 'status'], ownRoutes: true,
  }),
  f('integrations', '/hrms/integrations', ['hrms.integration.view'], 'hrms.integration.manage', { filters: [], required: ['provider'] }),
];

/**
 * Reads that summarise many families at once, and the rights (any one) that open each; a right
 * ending in a dot stands for any right under it ("hrms." is any HR right, as opens the HR workspace).
 */
export const SUMMARY_READS = {
  overview: ['hrms.'],
  analytics: ['hrms.analytics.view'],
} as const satisfies Record<string, readonly string[]>;

export const familyByName = (name: string): Family => {
  const family = FAMILIES.find((x) => x.name === name);
  if (!family) throw new Error(`unknown HR family ${name}`);
  return family;
};
