import { lazy, Suspense, useEffect, useMemo, useState, type ReactNode } from 'react';
import { Loader2 } from 'lucide-react';
import { toastError } from '@zentrova-one/ui';
import { useMe } from '../../app/query';
import type { LiveAccess } from '../../app/collab';
import { collabUser, openForHost, type OfficeSessionHandle } from '../session';
import type { OfficeEditorProps } from './document_page';

/**
 * The common outer layer of the editors: opens the document's collaboration session for the
 * signed-in member, shows it connecting or failing, and ends it when the document or member
 * changes or the host goes away. When the server takes rights away while the document is open
 * (a revoke, a downgrade, trash or purge), the editor stops writing and says why; what is on the
 * screen stays to read and export.
 */
export const EDITOR_HOST_TEXT = {
  read: 'You can now only view this document.',
  forbidden: 'Your access to this document was removed. What you see stays here to read or export; changes are no longer saved.',
  gone: 'This document was deleted or moved to trash. What you see stays here to read or export; changes are no longer saved.',
} as const;

function useAccess(session: OfficeSessionHandle | null): LiveAccess {
  const [access, setAccess] = useState<LiveAccess>(() => session?.access() ?? 'write');
  useEffect(() => {
    if (!session) return;
    setAccess(session.access());
    return session.onAccess(setAccess);
  }, [session]);
  return access;
}

export function OfficeEditorHost({ documentId, children }: { documentId: string; children: (session: OfficeSessionHandle, writable: boolean) => ReactNode }) {
  const me = useMe().data;
  const user = useMemo(() => collabUser(me), [me?.id, me?.firstName, me?.lastName, me?.email]); // eslint-disable-line react-hooks/exhaustive-deps
  const [session, setSession] = useState<OfficeSessionHandle | null>(null);
  const [failure, setFailure] = useState<string | null>(null);
  const access = useAccess(session);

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
  // A member who could only ever read is not told so again.
  const notice = access === 'write' || (access === 'read' && !session.canWrite) ? null : EDITOR_HOST_TEXT[access];
  return (
    <>
      {notice && <div role="alert" data-testid="office-access-notice" className="border-b border-warning/40 bg-warning/10 px-4 py-2 text-xs">{notice}</div>}
      {children(session, access === 'write')}
    </>
  );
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
      {(session, writable) => <Suspense fallback={loadingEditor}><DocEditor session={session} user={user} {...p} canWrite={p.canWrite && writable} /></Suspense>}
    </OfficeEditorHost>
  );
}

/** The presentation editor, loaded on first use. */
export function OfficeSlidesEditor(p: OfficeEditorProps) {
  return (
    <OfficeEditorHost documentId={p.documentId}>
      {(session, writable) => <Suspense fallback={loadingEditor}><SlidesEditor session={session} canWrite={p.canWrite && writable} title={p.title} documentId={p.documentId} /></Suspense>}
    </OfficeEditorHost>
  );
}

/** The spreadsheet editor, loaded on first use. */
const SheetEditor = lazy(() => import('../sheet/editor').then((m) => ({ default: m.SheetEditor })));
export function OfficeSheetEditor(p: OfficeEditorProps) {
  return (
    <OfficeEditorHost documentId={p.documentId}>
      {(session, writable) => <Suspense fallback={loadingEditor}><SheetEditor session={session} canWrite={p.canWrite && writable} title={p.title} documentId={p.documentId} /></Suspense>}
    </OfficeEditorHost>
  );
}
