import { lazy, Suspense, useEffect, useMemo, useState, type ReactNode } from 'react';
import { Loader2 } from 'lucide-react';
import { toastError } from '@zentrova-one/ui';
import { useMe } from '../../app/query';
import { collabUser, openForHost, type OfficeSessionHandle } from '../session';
import type { OfficeEditorProps } from './document_page';

/**
 * The common outer layer of the editors: opens the document's collaboration session for the
 * signed-in member, shows it connecting or failing, and ends it when the document or member
 * changes or the host goes away.
 */
export function OfficeEditorHost({ documentId, children }: { documentId: string; children: (session: OfficeSessionHandle) => ReactNode }) {
  const me = useMe().data;
  const user = useMemo(() => collabUser(me), [me?.id, me?.firstName, me?.lastName, me?.email]); // eslint-disable-line react-hooks/exhaustive-deps
  const [session, setSession] = useState<OfficeSessionHandle | null>(null);
  const [failure, setFailure] = useState<string | null>(null);

  useEffect(() => {
    setSession(null);
    setFailure(null);
    return openForHost({ documentId, user }, setSession, (error) => {
      setFailure(error instanceof Error && error.message ? error.message : 'Failed to connect');
      toastError(error);
    });
  }, [documentId, user]);

  if (failure) return <div role="alert" className="p-4 text-sm text-error">Could not connect to the collaborative session: {failure}</div>;
  if (!session) return <div className="flex items-center gap-2 p-4 text-sm"><Loader2 className="size-4 animate-spin" /> Connecting…</div>;
  return <>{children(session)}</>;
}

function useConnected(session: OfficeSessionHandle) {
  const [connected, setConnected] = useState(session.isConnected());
  useEffect(() => session.onStatus(setConnected), [session]);
  return connected;
}

/** Stands in for an editor until it is built: names the kind, whether writing is on and the connection. */
function EditorPlaceholder({ label, session, canWrite, title }: { label: string; session: OfficeSessionHandle; canWrite: boolean; title: string }) {
  const connected = useConnected(session);
  return (
    <div data-testid="office-editor" className="grid min-h-64 place-items-center rounded border border-dashed border-border p-6 text-center text-sm text-text-muted">
      <div>
        <div className="font-medium text-text">{label} editor</div>
        <div>{title} · {canWrite ? 'editing' : 'read only'} · {connected ? 'Connected' : 'Offline'}</div>
      </div>
    </div>
  );
}

const placeholder = (label: string) => function Editor(p: OfficeEditorProps) {
  return (
    <OfficeEditorHost documentId={p.documentId}>
      {(session) => <EditorPlaceholder label={label} session={session} canWrite={p.canWrite} title={p.title} />}
    </OfficeEditorHost>
  );
};

export const OfficeDocEditor = placeholder('Document');
const SheetEditor = lazy(() => import('../sheet/editor').then((m) => ({ default: m.SheetEditor })));
export function OfficeSheetEditor(p: OfficeEditorProps) {
  return (
    <OfficeEditorHost documentId={p.documentId}>
      {(session) => <Suspense fallback={<div className="p-4 text-sm"><Loader2 className="inline size-4 animate-spin" /> Loading…</div>}><SheetEditor session={session} canWrite={p.canWrite} title={p.title} documentId={p.documentId} /></Suspense>}
    </OfficeEditorHost>
  );
}
export const OfficeSlidesEditor = placeholder('Presentation');
