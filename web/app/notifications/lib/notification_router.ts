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

/**
 * What the features add to routing: the views a link /organisations/<id>/<view>
 * may open directly, and the view of each resource type whose link says
 * nothing more. Registered once at start-up from the feature list.
 */
export interface NotificationRouteTable {
  linkableViews: readonly string[];
  resourceTypeViews: Readonly<Record<string, string>>;
}

let registered = { linkableViews: new Set<string>(), resourceTypeViews: {} as Readonly<Record<string, string>> };

export function registerNotificationRoutes(table: NotificationRouteTable): void {
  registered = {
    linkableViews: new Set([...registered.linkableViews, ...table.linkableViews]),
    resourceTypeViews: { ...registered.resourceTypeViews, ...table.resourceTypeViews },
  };
}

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
    if (!view || !registered.linkableViews.has(view)) return null;
    if (view === 'settings' && m[3]) return { view, params: { settingsSection: m[3] } };
    return { view };
  },
  (_p, type) => {
    const view = Object.hasOwn(registered.resourceTypeViews, type) ? registered.resourceTypeViews[type] : undefined;
    return view ? { view } : null;
  },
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
