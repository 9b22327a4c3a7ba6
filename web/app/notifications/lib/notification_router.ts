import type { ViewParams } from '../../navigation';
import { LINK_ID, linkPath, linkSegment } from '../../manifest';

/**
 * Where a notification leads: from its link (a path of the web application)
 * and its resource type to a view and its parameters. The features register
 * the rules of their links; the first rule that applies wins. Ids taken from a link must look like ids; anything else in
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

const ORGANISATION = linkSegment('organisations');
const ORGANISATION_VIEW = linkPath(`/organisations/${LINK_ID}/([a-z-]+)(?:/${LINK_ID})?`);

/** How one kind of link (or resource type) leads to a view; null when it does not apply. */
export type NotificationRouteFn = (path: string, type: string, facts: RoutingFacts) => NotificationTarget | null;

/** A feature's routing rule; rules are tried by `order` (lower first) and the first that applies wins. */
export interface NotificationRule {
  order: number;
  route: NotificationRouteFn;
}

/** The router's own rules, after the features' rules of particular links and before their fallbacks. */
const GENERIC_RULES: readonly NotificationRule[] = [
  {
    // /organisations/<org>/<view>[/<id>] for a view a feature lets links open.
    order: 120,
    route: (p) => {
      const m = ORGANISATION_VIEW.exec(p);
      const view = m?.[2];
      if (!view || !registered.linkableViews.has(view)) return null;
      if (view === 'settings' && m[3]) return { view, params: { settingsSection: m[3] } };
      return { view };
    },
  },
  {
    // A resource type whose link says nothing more.
    order: 130,
    route: (_p, type) => {
      const view = Object.hasOwn(registered.resourceTypeViews, type) ? registered.resourceTypeViews[type] : undefined;
      return view ? { view } : null;
    },
  },
];

/**
 * What the features add to routing: the views a link /organisations/<id>/<view>
 * may open directly, and the view of each resource type whose link says
 * nothing more. Registered once at start-up from the feature list.
 */
export interface NotificationRouteTable {
  linkableViews: readonly string[];
  resourceTypeViews: Readonly<Record<string, string>>;
  /** The features' rules of their own links (channels, meetings, tasks, ...). */
  rules?: readonly NotificationRule[];
}

let registered = {
  linkableViews: new Set<string>(),
  resourceTypeViews: {} as Readonly<Record<string, string>>,
  rules: GENERIC_RULES,
};

export function registerNotificationRoutes(table: NotificationRouteTable): void {
  const features = [...registered.rules.filter((rule) => !GENERIC_RULES.includes(rule)), ...(table.rules ?? [])];
  registered = {
    linkableViews: new Set([...registered.linkableViews, ...table.linkableViews]),
    resourceTypeViews: { ...registered.resourceTypeViews, ...table.resourceTypeViews },
    // A stable sort: rules of one order keep the order they were registered in.
    rules: [...GENERIC_RULES, ...features].sort((a, b) => a.order - b.order),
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
  for (const rule of registered.rules) {
    const target = rule.route(path, type, facts);
    if (target) return switchTo ? { ...target, organisationId: switchTo } : target;
  }
  return null;
}
