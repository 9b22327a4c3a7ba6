import { lazy, Suspense } from 'react';
import { useAppStore } from '../../app/navigation';
import { useActiveOrganisation, useOrganisations } from '../../app/query';

const AiActionConfirmDialog = lazy(() => import('./ai_actions_dialog').then((m) => ({ default: m.AiActionConfirmDialog })));

/** The confirmation of the assistant's pending actions over the workspace, while it is asked for. */
export function AiActionsOverlay() {
  const open = useAppStore((s) => s.aiActionsOpen);
  const organisationId = useActiveOrganisation().id;
  const organisationName = useOrganisations().data?.find((o) => o.id === organisationId)?.name;
  if (!open) return null;
  return (
    <Suspense fallback={null}>
      <AiActionConfirmDialog organisationName={organisationName} />
    </Suspense>
  );
}
