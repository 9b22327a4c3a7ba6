import { canAny, hasPermissionPrefix, type PermissionUser } from '@zentrova-one/authorization';
import type { ViewId } from './view_ids';

/**
 * Which views exist and who may open them. The frame registers every view of
 * every feature here once, at start-up, from the feature list; the foundation
 * itself names no view.
 */
export interface ViewAccessRule {
  id: ViewId;
  /** Any one of these opens the view; an empty list opens it to every member. */
  access: readonly string[];
  /** Any permission beginning with this also opens it (a module's own area). */
  accessPrefix?: string;
}

const rules = new Map<string, ViewAccessRule>();

/** Registers views; registering an id twice is a programming error. */
export function registerViews(views: Iterable<ViewAccessRule>): void {
  for (const view of views) {
    if (rules.has(view.id)) throw new Error(`View ${view.id} is registered twice`);
    rules.set(view.id, view);
  }
}

/** Every registered view id, in registration order. */
export function viewIds(): ViewId[] {
  return [...rules.keys()] as ViewId[];
}

/** The permissions of which any one opens the view (empty: open to every member). */
export function viewAccess(view: ViewId): readonly string[] {
  return rules.get(view)?.access ?? [];
}

/** The view every navigation can fall back to; open to every member. */
export const HOME_VIEW = 'home' as ViewId;

export function isViewId(view: string): view is ViewId {
  return rules.has(view);
}

/**
 * Whether the member may open the view: open views (and unknown ids, which
 * show the home page) always; otherwise any one listed permission, or any
 * permission of the view's module when it names one.
 */
export function canAccessView(user: PermissionUser | null | undefined, view: string): boolean {
  const rule = rules.get(view);
  if (!rule || rule.access.length === 0) return true;
  if (!user) return false;
  if (canAny(user, rule.access)) return true;
  return rule.accessPrefix !== undefined && hasPermissionPrefix(user, rule.accessPrefix);
}
