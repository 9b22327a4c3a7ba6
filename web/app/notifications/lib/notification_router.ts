import type { ViewParams } from '../../navigation/view_params';

/**
 * Where a notification leads: from its link (a path of the web application)
 * and its resource type to a view and its parameters. The first rule that
 * applies wins. Ids taken from a link must look like ids; anything else in
 * a link is never handed on.
 */

export interface NotificationTarget {
  view: string;
  params?: ViewParams;
  /** The organisation to switch to first, when the link names another one. */
  organisationId?: string;
}

export interface RoutingFacts {
  activeOrganisationId: string | null;
  /** True when the cached channel of that id is a direct conversation. */
  isDirectChannel(channelId: string): boolean;
}

const ID = '([A-Za-z0-9_-]{1,128})';
const segment = (name: string) => new RegExp(`/${name}/${ID}(?=[/?#]|$)`);

const ORGANISATION = segment('organisations');
const ORGANISATION_HOME = new RegExp(`/organisations/${ID}/home/?$`);
const COMPANY_POLICY = segment('company-policy');
const CHANNEL = segment('channels');
const CANVAS = segment('canvases');
const MEETING = segment('meetings');
const TASK = new RegExp(`/projects/${ID}/tasks/${ID}(?=[/?#]|$)`);
const QA_BUG = new RegExp(`/projects/${ID}/qa/${ID}(?=[/?#]|$)`);
const PROJECT = segment('projects');
const HRMS_TAB = new RegExp(`/organisations/${ID}/hrms/${ID}(?=[/?#]|$)`);
const ORGANISATION_VIEW = new RegExp(`/organisations/${ID}/([a-z-]+)(?:/${ID})?(?=[/?#]|$)`);

/** Views a link /organisations/<id>/<view> may open directly. */
export const LINKABLE_VIEWS: ReadonlySet<string> = new Set([
  'home', 'inbox', 'files', 'interview', 'settings', 'members', 'assets', 'saved', 'drafts', 'ai',
  'my-attendance', 'my-timesheet', 'my-leaves', 'my-payroll', 'my-performance', 'my-benefits', 'my-expenses',
  'my-learning', 'my-career', 'my-engagement', 'company-policy', 'hr-dashboard', 'employees', 'departments',
  'designations', 'leaves', 'attendance', 'timesheets', 'payroll', 'compensation', 'benefits', 'expenses', 'loans',
  'documents', 'preboarding', 'onboarding', 'probation', 'offboarding', 'alumni', 'performance-reviews',
  'development', 'learning', 'career', 'engagement', 'policies', 'travel', 'relations', 'approvals', 'automation',
  'hr-copilot', 'analytics', 'structure', 'org-chart', 'workforce', 'requisitions', 'shifts', 'calendar',
]);

/** Resource type → view, for notifications whose link says nothing more. */
export const RESOURCE_TYPE_VIEWS: Readonly<Record<string, string>> = {
  'leave-request': 'my-leaves',
  'leave-encashment': 'my-leaves',
  'attendance-correction': 'my-attendance',
  'employee-shift': 'my-attendance',
  timesheet: 'my-timesheet',
  'expense-claim': 'my-expenses',
  'employee-loan': 'loans',
  'compensation-revision': 'my-payroll',
  'final-settlement': 'my-payroll',
  payslip: 'my-payroll',
  'benefit-enrollment': 'my-benefits',
  'benefit-claim': 'my-benefits',
  'peer-review-request': 'my-performance',
  pip: 'my-performance',
  'employee-feedback': 'development',
  'one-on-one': 'development',
  'employee-reward': 'development',
  'training-assignment': 'my-learning',
  certification: 'my-learning',
  survey: 'my-engagement',
  poll: 'my-engagement',
  announcement: 'my-engagement',
  policy: 'company-policy',
  'policy-assignment': 'company-policy',
  'employee-document': 'documents',
  'travel-request': 'travel',
  'offboarding-case': 'offboarding',
  'exit-document': 'offboarding',
  'approval-instance': 'approvals',
  'onboarding-instance': 'onboarding',
  'preboarding-instance': 'preboarding',
  'probation-review': 'probation',
  'probation-record': 'probation',
  'job-requisition': 'requisitions',
  asset: 'members',
  'hr-case': 'relations',
  'hr-warning': 'relations',
  'interview-session': 'interview',
  'candidate-application': 'interview',
  'interview-evaluation': 'interview',
};

/** The path of a link: an absolute address is reduced to its path, anything else is read as a path. */
function pathOf(link: string | null | undefined): string {
  if (!link) return '';
  if (/^[a-z][a-z0-9+.-]*:/i.test(link)) {
    try {
      return new URL(link).pathname;
    } catch {
      return '';
    }
  }
  return link.split(/[?#]/)[0] ?? '';
}

type Rule = (path: string, type: string, facts: RoutingFacts) => NotificationTarget | null;

const RULES: Rule[] = [
  (p, type) => (type === 'employee' || ORGANISATION_HOME.test(p) ? { view: 'home' } : null),
  (p) => {
    const id = COMPANY_POLICY.exec(p)?.[1];
    return id ? { view: 'company-policy', params: { policyAssignmentId: id } } : null;
  },
  (p, type, facts) => {
    const id = CHANNEL.exec(p)?.[1];
    if (!id) return null;
    const direct = type === 'direct-message' || facts.isDirectChannel(id);
    return { view: direct ? 'dm' : 'channel', params: { channelId: id } };
  },
  (p) => {
    const id = CANVAS.exec(p)?.[1];
    return id ? { view: 'canvas-board', params: { canvasId: id } } : null;
  },
  (p, type) => {
    const id = MEETING.exec(p)?.[1];
    if (!id && type !== 'meeting') return null;
    return { view: 'meeting', params: id ? { meetingId: id } : {} };
  },
  (p, type) => {
    const m = TASK.exec(p);
    if (!m && type !== 'task') return null;
    return { view: 'my-tasks', params: m ? { projectId: m[1]!, taskId: m[2]! } : {} };
  },
  (p, type) => {
    const m = QA_BUG.exec(p);
    if (!m && type !== 'qa-bug') return null;
    return { view: 'qa', params: m ? { projectId: m[1]!, qaBugId: m[2]! } : {} };
  },
  (p, type) => {
    const id = PROJECT.exec(p)?.[1];
    if (!id && type !== 'project' && type !== 'approval') return null;
    return { view: 'project', params: id ? { projectId: id } : {} };
  },
  (p, type) => (type === 'file' || p.includes('/files/') ? { view: 'files' } : null),
  (p, type) => (type === 'ticket' || p.includes('/tickets/') ? { view: 'help', params: { helpTab: 'tickets' } } : null),
  (p) => {
    const tab = HRMS_TAB.exec(p)?.[2];
    return tab ? { view: 'hrms', params: { hrmsTab: tab } } : null;
  },
  (p) => {
    const m = ORGANISATION_VIEW.exec(p);
    const view = m?.[2];
    if (!view || !LINKABLE_VIEWS.has(view)) return null;
    if (view === 'settings' && m[3]) return { view, params: { settingsSection: m[3] } };
    return { view };
  },
  (_p, type) => (RESOURCE_TYPE_VIEWS[type] ? { view: RESOURCE_TYPE_VIEWS[type]! } : null),
  (p, type) =>
    type === 'hrms' || p.includes('/hrms') || p.split('/').includes('hrms') ? { view: 'hrms', params: { hrmsTab: 'overview' } } : null,
  (_p, type) => (type === 'ai-summary' ? { view: 'ai' } : null),
];

/** The view a notification opens, or null when nothing fits. */
export function routeNotification(
  link: string | null | undefined,
  resourceType: string | null | undefined,
  facts: RoutingFacts,
): NotificationTarget | null {
  const path = pathOf(link);
  const type = resourceType ?? '';
  const organisation = ORGANISATION.exec(path)?.[1];
  const switchTo = organisation && organisation !== facts.activeOrganisationId ? organisation : undefined;
  for (const rule of RULES) {
    const target = rule(path, type, facts);
    if (target) return switchTo ? { ...target, organisationId: switchTo } : target;
  }
  return null;
}
