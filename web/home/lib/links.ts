import type { PermissionUser } from '@zentrova-one/authorization';
import { HELP_TABS } from '../../app/manifest';
import { canAccessView, isViewId, type ViewParams } from '../../app/navigation';

/** Where a dashboard button leads. */
export interface HomeLink {
  view: string;
  params?: ViewParams;
  /** Where to go instead when the member may not open `view`. */
  fallback?: HomeLink;
}

/** A link to a tab the help centre lacks would silently land on the first: the nearest tab that exists for a tab a link asks for (feedback and contact go to support tickets). */
const NEAREST_HELP_TAB: Readonly<Record<string, string>> = { contact: 'tickets', feedback: 'tickets', faq: 'faqs' };

function mendTab(link: HomeLink): HomeLink {
  const tab = link.params?.helpTab;
  if (link.view !== 'help' || tab === undefined || (HELP_TABS as readonly string[]).includes(tab)) return link;
  const nearest = NEAREST_HELP_TAB[tab];
  const params = { ...link.params };
  if (nearest) params.helpTab = nearest;
  else delete params.helpTab;
  return { ...link, params };
}

/**
 * The link as it may be offered to the member: a tab that does not exist is
 * replaced by the nearest one that does; a view the member may not open (or
 * that does not exist) gives way to its fallback, and with none the link is
 * not offered (null).
 */
export function offeredLink(user: PermissionUser | null | undefined, link: HomeLink): HomeLink | null {
  if (isViewId(link.view) && canAccessView(user, link.view)) {
    const { fallback: _fallback, ...rest } = mendTab(link);
    return rest;
  }
  return link.fallback ? offeredLink(user, link.fallback) : null;
}
