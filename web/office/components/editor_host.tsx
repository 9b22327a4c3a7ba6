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

const DocEditor = lazy(() => import('../doc/editor'));
const SlidesEditor = lazy(() => import('../slides/editor'));
const loadingEditor = <div className="flex items-center gap-2 p-4 text-sm"><Loader2 className="size-4 animate-spin" /> Loading editor…</div>;

/** The document editor, loaded on first use. */
export function OfficeDocEditor(p: OfficeEditorProps) {
  const me = useMe().data;
  const user = useMemo(() => collabUser(me), [me?.id, me?.firstName, me?.lastName, me?.email]); // eslint-disable-line react-hooks/exhaustive-deps
  return (
    <OfficeEditorHost documentId={p.documentId}>
      {(session) => <Suspense fallback={loadingEditor}><DocEditor session={session} user={user} {...p} canWrite={p.canWrite && session.canWrite} /></Suspense>}
    </OfficeEditorHost>
  );
}

/** The presentation editor, loaded on first use. */
export function OfficeSlidesEditor(p: OfficeEditorProps) {
  return (
    <OfficeEditorHost documentId={p.documentId}>
      {(session) => <Suspense fallback={loadingEditor}><SlidesEditor session={session} canWrite={p.canWrite && session.canWrite} title={p.title} documentId={p.documentId} /></Suspense>}
    </OfficeEditorHost>
  );
}

/** The spreadsheet editor, loaded on first use. */
const SheetEditor = lazy(() => import('../sheet/editor').then((m) => ({ default: m.SheetEditor })));
export function OfficeSheetEditor(p: OfficeEditorProps) {
  return (
    <OfficeEditorHost documentId={p.documentId}>
      {(session) => <Suspense fallback={loadingEditor}><SheetEditor session={session} canWrite={p.canWrite} title={p.title} documentId={p.documentId} /></Suspense>}
    </OfficeEditorHost>
  );
}
