import { canAny, hasPermissionPrefix, type PermissionUser } from '@zentrova-one/authorization';

/**
 * Every view id and the permissions of which any one opens it. An empty list
 * means the view is open to every member. `home` is open to every member: it
 * is where the access-denied page sends people back to, and its page itself
 * chooses what each role sees (guests get their widget grid).
 */
export const ViewCatalogue = {
  home: [],
  inbox: [],
  channel: ['collaboration.access'],
  dm: ['collaboration.access'],
  project: ['collaboration.project.view'],
  'my-projects': ['collaboration.project.view'],
  'my-tasks': ['collaboration.project.view'],
  'project-timeline': ['collaboration.project.view'],
  'project-sprints': ['collaboration.project.view'],
  qa: ['collaboration.access'],
  meeting: ['collaboration.meeting.view'],
  voice: ['collaboration.meeting.view'],
  files: ['collaboration.file.view'],
  ai: [],
  members: ['collaboration.access'],
  saved: [],
  drafts: [],
  hrms: ['hrms.access'],
  payroll: ['hrms.payroll.view'],
  interview: ['interview.access'],
  'ai-interview': ['interview.interview.conduct'],
  jobs: ['interview.job.view'],
  'talent-pool': ['interview.candidate.view'],
  interviews: ['interview.interview.view'],
  admin: [
    'admin.user.manage', 'admin.role.manage', 'admin.organization.settings', 'admin.audit.view',
    'admin.permission.manage', 'hrms.employee.create', 'hrms.attendance.manage', 'interview.job.create',
    'interview.interview.evaluate',
  ],
  assets: ['admin.asset.view', 'admin.user.manage', 'admin.role.manage', 'admin.organization.settings'],
  tickets: ['collaboration.ticket.view'],
  canvas: ['collaboration.canvas.view', 'collaboration.access'],
  'canvas-board': ['collaboration.canvas.view', 'collaboration.access'],
  code: ['collaboration.code.view', 'collaboration.access'],
  office: ['office.access'],
  'office-document': ['office.access'],
  'code-workspace': ['collaboration.code.view', 'collaboration.access'],
  social: ['social.access'],
  email: [],
  growth: ['growth.access'],
  'hr-dashboard': ['hrms.access'],
  employees: ['hrms.employee.view'],
  'employee-detail': ['hrms.employee.view'],
  departments: ['hrms.department.view'],
  designations: ['hrms.designation.view'],
  leaves: ['hrms.leave.view'],
  attendance: ['hrms.attendance.view'],
  'performance-reviews': ['hrms.performance.view'],
  timesheets: ['hrms.attendance.view'],
  offboarding: ['hrms.offboarding.view'],
  onboarding: ['hrms.onboarding.view'],
  compensation: ['hrms.compensation.view'],
  benefits: ['hrms.benefit.view'],
  expenses: ['hrms.expense.view'],
  loans: ['hrms.loan.view'],
  preboarding: ['hrms.preboarding.view'],
  probation: ['hrms.probation.view'],
  alumni: ['hrms.alumni.view'],
  development: ['hrms.feedback.view'],
  learning: ['hrms.learning.view'],
  career: ['hrms.career.view'],
  engagement: ['hrms.engagement.view'],
  documents: ['hrms.document.view'],
  policies: ['hrms.policy.view'],
  'company-policy': ['hrms.policy.view'],
  travel: ['hrms.travel.view'],
  relations: ['hrms.relations.file', 'hrms.relations.view', 'hrms.relations.manage'],
  approvals: ['hrms.approval.view'],
  automation: ['hrms.automation.view'],
  'hr-copilot': ['hrms.ai.use'],
  integrations: ['hrms.integration.view'],
  analytics: ['hrms.analytics.view'],
  structure: ['hrms.structure.view'],
  'org-chart': ['hrms.org-chart.view'],
  workforce: ['hrms.workforce.view'],
  requisitions: ['hrms.requisition.view'],
  shifts: ['hrms.shift.view'],
  calendar: [],
  'my-attendance': ['hrms.attendance.view', 'hrms.attendance.checkin', 'hrms.access'],
  'my-timesheet': ['collaboration.access'],
  'my-leaves': ['hrms.leave.view', 'hrms.leave.apply', 'hrms.access'],
  'my-payroll': ['hrms.payroll.view', 'hrms.access'],
  'my-performance': ['hrms.performance.view', 'hrms.access'],
  'my-benefits': ['hrms.benefit.view', 'hrms.access'],
  'my-expenses': ['hrms.expense.view', 'hrms.access'],
  'my-learning': ['hrms.learning.view', 'hrms.access'],
  'my-career': ['hrms.career.view', 'hrms.access'],
  'my-engagement': ['hrms.engagement.view'],
  platform: ['admin.system.settings'],
  settings: [],
  help: [],
} as const satisfies Record<string, readonly string[]>;

export type ViewId = keyof typeof ViewCatalogue;

export const VIEW_IDS = Object.keys(ViewCatalogue) as ViewId[];

/** The view every navigation can fall back to; open to every member. */
export const HOME_VIEW: ViewId = 'home';

export function isViewId(view: string): view is ViewId {
  return Object.hasOwn(ViewCatalogue, view);
}

/**
 * Whether the member may open the view: open views (and unknown ids, which
 * show the home page) always; otherwise any one listed permission, and for
 * `hrms` and `interview` any permission of that module.
 */
export function canAccessView(user: PermissionUser | null | undefined, view: string): boolean {
  const needed: readonly string[] = isViewId(view) ? ViewCatalogue[view] : [];
  if (needed.length === 0) return true;
  if (!user) return false;
  if (canAny(user, needed)) return true;
  if (view === 'hrms') return hasPermissionPrefix(user, 'hrms.');
  if (view === 'interview') return hasPermissionPrefix(user, 'interview.');
  return false;
}
