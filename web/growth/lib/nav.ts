/** The growth engine's own navigation, its tab rule, internal links and the one-shot filter hand-off. */

export interface GrowthNavEntry {
  id: string;
  label: string;
  permission: string;
  group: 'Settings' | null;
}

const entry = (id: string, label: string, permission: string, group: 'Settings' | null = null): GrowthNavEntry => ({ id, label, permission, group });

export const GROWTH_NAV: readonly GrowthNavEntry[] = [
  entry('dashboard', 'Dashboard', 'growth.dashboard.view'),
  entry('discover', 'Discover', 'growth.discovery.view'),
  entry('companies', 'Companies', 'growth.company.view'),
  entry('people', 'People', 'growth.contact.view'),
  entry('campaigns', 'Campaigns', 'growth.campaign.view'),
  entry('outreach', 'Outreach', 'growth.outreach.view'),
  entry('pipeline', 'Pipeline', 'growth.pipeline.view'),
  entry('review', 'Manual Review', 'growth.review.view'),
  entry('research', 'AI Research', 'growth.research.view'),
  entry('analytics', 'Analytics', 'growth.analytics.view'),
  entry('settings-icp', 'ICP Profiles', 'growth.icp.view', 'Settings'),
  entry('settings-integrations', 'Integrations', 'growth.integration.view', 'Settings'),
  entry('settings-users', 'Team members', 'growth.team.view', 'Settings'),
  entry('settings-audit-logs', 'Audit logs', 'growth.audit.view', 'Settings'),
  entry('settings-ai', 'AI settings', 'growth.settings.manage', 'Settings'),
  entry('settings-email', 'Email', 'growth.settings.manage', 'Settings'),
  entry('settings-data-sources', 'Data sources', 'growth.settings.manage', 'Settings'),
];

/** The entries the member may see (by the app's grant rule), split into the main list and Settings. */
export function visibleNav(holds: (permission: string) => boolean): { main: GrowthNavEntry[]; settings: GrowthNavEntry[] } {
  const visible = GROWTH_NAV.filter((e) => holds(e.permission));
  return { main: visible.filter((e) => e.group === null), settings: visible.filter((e) => e.group === 'Settings') };
}

export type GrowthScreen = { kind: 'company'; id: string } | { kind: 'campaign'; id: string } | { kind: 'entry'; id: string } | { kind: 'none' };

/**
 * What the main area shows for a tab: a company or campaign page by its prefix, else the tab's
 * entry (up to its "?") when visible, else the first visible main entry, else nothing.
 */
export function growthScreen(tab: string | null | undefined, nav: { main: GrowthNavEntry[]; settings: GrowthNavEntry[] }): GrowthScreen {
  const text = tab ?? '';
  if (text.startsWith('company:')) return { kind: 'company', id: text.slice('company:'.length).split('?')[0]! };
  if (text.startsWith('campaign:')) return { kind: 'campaign', id: text.slice('campaign:'.length).split('?')[0]! };
  const id = activeEntryId(text, nav);
  return id ? { kind: 'entry', id } : { kind: 'none' };
}

/** The highlighted entry: the tab's id when visible, else the first visible main entry. */
export function activeEntryId(tab: string | null | undefined, nav: { main: GrowthNavEntry[]; settings: GrowthNavEntry[] }): string | null {
  const id = (tab ?? '').split('?')[0]!;
  if ([...nav.main, ...nav.settings].some((e) => e.id === id)) return id;
  return nav.main[0]?.id ?? null;
}

/** An internal path as a tab: "/companies/x" → "company:x", "/settings/icp" → "settings-icp", "/" → "dashboard". */
export function growthRoute(to: string): string {
  const [pathPart = '', query] = splitOnce(to, '?');
  let m = /^\/companies\/([^/?]+)$/.exec(pathPart);
  if (m) return `company:${m[1]}`;
  m = /^\/campaigns\/([^/?]+)$/.exec(pathPart);
  if (m) return `campaign:${m[1]}`;
  m = /^\/settings\/([A-Za-z0-9_-]+)$/.exec(pathPart);
  if (m) return `settings-${m[1]}`;
  const bare = pathPart.replace(/^\//, '') || 'dashboard';
  return query !== undefined ? `${bare}?${query}` : bare;
}

function splitOnce(text: string, separator: string): [string, string | undefined] {
  const at = text.indexOf(separator);
  return at === -1 ? [text, undefined] : [text.slice(0, at), text.slice(at + 1)];
}

/** Whether a link target leaves the engine (a web address, or a link meant for a new window). */
export function isExternalTarget(to: string, target?: string): boolean {
  return /^https?:\/\//i.test(to) || target === '_blank';
}

/** Only web addresses may sit on an anchor or reach the opener; anything else (javascript:, file:) is dropped. */
export function safeWebUrl(url: string): string | null {
  try {
    const parsed = new URL(url);
    return parsed.protocol === 'http:' || parsed.protocol === 'https:' ? parsed.toString() : null;
  } catch {
    return null;
  }
}

let handoff: Record<string, string> = {};

/** Stores the query of an internal link for the next screen. */
export function setGrowthFilterHandoff(query: string): void {
  handoff = Object.fromEntries(new URLSearchParams(query));
}

/** Takes the hand-off once: the caller receives it and an empty one is left behind. */
export function takeGrowthFilterHandoff(): Record<string, string> {
  const taken = handoff;
  handoff = {};
  return taken;
}
