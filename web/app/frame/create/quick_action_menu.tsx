import { CalendarPlus, FolderPlus, Hash, MessageSquarePlus, PenTool, Plus } from 'lucide-react';
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from '@zentrova-one/ui';
import { canAccessView, useAppStore } from '../../navigation';
import { usePermissionContext } from '../../permissions';
import { quickActionsFor, type QuickAction } from './create_form';
import { openCreateDialog } from '../../manifest';

export const QUICK_ACTION_TEXT = { menu: 'Quick action' };

const ICONS: Record<QuickAction['kind'], typeof Plus> = { direct: MessageSquarePlus, channel: Hash, project: FolderPlus, meeting: CalendarPlus, canvas: PenTool };

/** The sidebar's "Quick action" menu; shown only when the member may take one of its actions. */
export function QuickActionMenu({ kinds, onNavigate }: { kinds: ReadonlySet<QuickAction['kind']>; onNavigate(): void }) {
  const { user } = usePermissionContext();
  const actions = quickActionsFor(user, kinds).filter((a) => a.kind !== 'canvas' || canAccessView(user, 'canvas'));
  if (actions.length === 0) return null;
  const choose = (a: QuickAction) => {
    // The drawer closes either way, so the dialog or the view is not left behind it.
    onNavigate();
    if (a.kind === 'canvas') useAppStore.getState().setActiveView('canvas');
    else openCreateDialog(a.kind);
  };
  return (
    <DropdownMenu>
      <DropdownMenuTrigger aria-label={QUICK_ACTION_TEXT.menu} className="ml-auto rounded-md p-1.5 text-text-secondary hover:bg-border/50">
        <Plus aria-hidden className="size-4" />
      </DropdownMenuTrigger>
      <DropdownMenuContent align="end" className="min-w-48">
        {actions.map((a) => {
          const Icon = ICONS[a.kind];
          return (
            <DropdownMenuItem key={a.kind} onSelect={() => choose(a)}>
              <Icon aria-hidden className="size-4" />
              {a.label}
            </DropdownMenuItem>
          );
        })}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}
