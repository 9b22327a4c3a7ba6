import { Plus } from 'lucide-react';
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from '@zentrova-one/ui';
import { useAppStore } from '../../navigation';
import { usePermissionContext } from '../../permissions';
import { openCreateDialog, type CreateActionDefinition } from '../../manifest';
import { quickActionsFor } from './quick_actions';

export const QUICK_ACTION_TEXT = { menu: 'Quick action' };

/** The sidebar's "Quick action" menu of what the features register; shown only when the member may take one. */
export function QuickActionMenu({ actions: registered, onNavigate }: { actions: readonly CreateActionDefinition[]; onNavigate(): void }) {
  const { user } = usePermissionContext();
  const actions = quickActionsFor(user, registered);
  if (actions.length === 0) return null;
  const choose = (a: CreateActionDefinition) => {
    // The drawer closes either way, so the dialog or the view is not left behind it.
    onNavigate();
    if (a.view) useAppStore.getState().setActiveView(a.view);
    else openCreateDialog(a.kind);
  };
  return (
    <DropdownMenu>
      <DropdownMenuTrigger aria-label={QUICK_ACTION_TEXT.menu} className="ml-auto rounded-md p-1.5 text-text-secondary hover:bg-border/50">
        <Plus aria-hidden className="size-4" />
      </DropdownMenuTrigger>
      <DropdownMenuContent align="end" className="min-w-48">
        {actions.map((a) => (
          <DropdownMenuItem key={a.kind} onSelect={() => choose(a)}>
            <a.icon aria-hidden className="size-4" />
            {a.label}
          </DropdownMenuItem>
        ))}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}
