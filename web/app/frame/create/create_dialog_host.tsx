import { lazy, Suspense, useMemo, type ComponentType } from 'react';
import { useCreateDialogStore, type CreateActionDefinition, type CreateDialogProps, type CreateKind } from '../../manifest';

const loaded = new Map<CreateKind, ComponentType<CreateDialogProps>>();

/** The lazily loaded dialog of a kind, made once per kind so reopening keeps its module. */
function dialogOf(action: CreateActionDefinition | undefined): ComponentType<CreateDialogProps> | null {
  if (!action?.dialog) return null;
  let dialog = loaded.get(action.kind);
  if (!dialog) {
    dialog = lazy(action.dialog);
    loaded.set(action.kind, dialog);
  }
  return dialog;
}

/** Shows the create dialog `openCreateDialog` asked for, from the feature that registered its kind. */
export function CreateDialogHost({ actions }: { actions: readonly CreateActionDefinition[] }) {
  const kind = useCreateDialogStore((s) => s.kind);
  const Dialog = useMemo(() => dialogOf(actions.find((a) => a.kind === kind)), [actions, kind]);
  if (!Dialog) return null;
  return (
    <Suspense fallback={null}>
      <Dialog key={kind} onClose={() => useCreateDialogStore.getState().close()} />
    </Suspense>
  );
}
