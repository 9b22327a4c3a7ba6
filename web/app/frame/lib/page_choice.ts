import type { PermissionUser } from '@zentrova-one/authorization';
import { HOME_VIEW, canAccessView, isViewId, type ViewId } from '../../navigation';

/** What the page host shows for a view id. */
export type PageChoice = { kind: 'denied'; view: ViewId } | { kind: 'page'; view: ViewId };

/**
 * Access first: a catalogued view the member may not open gets the
 * access-denied page; an id outside the catalogue (an old deep link) shows
 * the home page.
 */
export function choosePage(user: PermissionUser | null | undefined, view: string): PageChoice {
  if (!isViewId(view)) return { kind: 'page', view: HOME_VIEW };
  if (!canAccessView(user, view)) return { kind: 'denied', view };
  return { kind: 'page', view };
}
