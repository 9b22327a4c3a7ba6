import { canAny, type PermissionUser } from '@zentrova-one/authorization';
import type { CreateActionDefinition } from '../../manifest';
import { canAccessView } from '../../navigation';

/**
 * The quick actions the member may take, in menu order: those with a dialog or
 * a view, whose permission the member holds, and whose view it may open.
 */
export function quickActionsFor(user: PermissionUser | null | undefined, actions: readonly CreateActionDefinition[]): CreateActionDefinition[] {
  return actions.filter(
    (a) => (a.dialog || a.view) && canAny(user, [a.permission]) && (!a.view || canAccessView(user, a.view)),
  );
}
