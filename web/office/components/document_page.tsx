import { lazy, Suspense, useCallback, useEffect, useRef, useState, type ComponentType } from 'react';
import { ArrowLeft, LayoutTemplate, Loader2, Pencil, Sparkles, Star } from 'lucide-react';
import { Badge, Button, toast, toastError } from '@zentrova-one/ui';
import { isApiError } from '../../app/api';
import { LocalCache } from '../../app/local';
import { setActiveView, useAppStore } from '../../app/navigation';
import { usePermissions } from '../../app/permissions';
import { useActiveOrganisationKey } from '../../app/query';
import * as api from '../api';
import { canComment, canEdit, canManage, formatDateTime, normalizePageSettings, roleLabel, withPageSettings } from '../lib';
import { OfficeAiPanel, usePublishedAiEditor } from '../ai_assist/editors';
import { useOfficeAiAssist } from '../ai_assist/use_office_ai';
import { pageSettingsSaver, type PageSettingsSaver } from '../page_settings_saver';
import { SaveAsTemplateDialog } from './dialogs';
import type { OfficeActivity, OfficeComment, OfficeDocument, OfficePageSettings, OfficePermission, OfficeRole, OfficeVersion } from '../types';

/** What every editor gets; the document editor also gets its page settings and comments. */
export interface OfficeEditorProps {
  documentId: string;
  canWrite: boolean;
  title: string;
  pageSettings?: OfficePageSettings;
  onPageSettingsChange?(settings: OfficePageSettings): void;
  comments?: OfficeComment[];
  commentsReady?: boolean;
  onCommentsChanged?(): void;
}

const EDITORS: Record<string, ComponentType<OfficeEditorProps>> = {
  doc: lazy(() => import('./editor_host').then((m) => ({ default: m.OfficeDocEditor }))),
  sheet: lazy(() => import('./editor_host').then((m) => ({ default: m.OfficeSheetEditor }))),
  slides: lazy(() => import('./editor_host').then((m) => ({ default: m.OfficeSlidesEditor }))),
};

type Tab = 'comments' | 'versions' | 'share' | 'activity';
const withCount = (label: string, n: number) => (n > 0 ? `${label} (${n})` : label);
const back = () => setActiveView('office');
/** The last record seen of a document, so that it opens from its local copy without the server. */
const recordKey = (id: string) => `office-document:${id}`;

/** The record from the server, kept for offline use; when the server cannot be reached, the kept one (marked offline). */
export async function loadDocumentRecord(id: string, organisationId: string): Promise<{ record: OfficeDocument; offline: boolean }> {
  try {
    const record = await api.getOfficeDocument(id);
    void LocalCache.put(recordKey(id), organisationId, record).catch(() => undefined);
    return { record, offline: false };
  } catch (error) {
    if (!isApiError(error) || error.status !== 0) throw error;
    const kept = await LocalCache.get<OfficeDocument>(recordKey(id), organisationId).catch(() => null);
    if (!kept || typeof kept !== 'object' || kept.id !== id) throw error;
    return { record: kept, offline: true };
  }
}

/** The page of one office document (view `office-document`): header, editor, comments, versions, sharing and activity. */
export function OfficeDocumentPage() {
  const id = useAppStore((s) => s.activeOfficeDocumentId);
  const organisationId = useActiveOrganisationKey();
  const [offline, setOffline] = useState(false);
  const [doc, setDoc] = useState<OfficeDocument | null>(null);
  const [failure, setFailure] = useState<string | null>(null);
  const [comments, setComments] = useState<OfficeComment[]>([]);
  const [versions, setVersions] = useState<OfficeVersion[]>([]);
  const [permissions, setPermissions] = useState<OfficePermission[]>([]);
  const [activity, setActivity] = useState<OfficeActivity[]>([]);
  const [ready, setReady] = useState(false);
  const [tab, setTab] = useState<Tab>('comments');
  const [renaming, setRenaming] = useState<string | null>(null);
  const [generation, setGeneration] = useState(0);
  const [templateOpen, setTemplateOpen] = useState(false);
  const [aiOpen, setAiOpen] = useState(false);
  const aiAllowed = useOfficeAiAssist().allowed;
  const meId = usePermissions().user?.id;
  const aiEditor = usePublishedAiEditor(id ?? '');

  // Page settings go out through one saver per open document (see page_settings_saver.ts).
  const saver = useRef<PageSettingsSaver | null>(null);
  useEffect(() => {
    if (!id) return;
    const current = pageSettingsSaver({
      send: (page) => api.updateOfficeDocument(id, { meta: { page } }),
      onSaved: (record) => setDoc((old) => (old && old.id === record.id ? { ...record, role: old.role ?? record.role, starred: old.starred ?? record.starred } : old)),
      // A failed save reloads the page, which brings the stored settings back.
      onError: (error) => {
        toastError(error);
        setGeneration((g) => g + 1);
      },
    });
    saver.current = current;
    return () => {
      current.flush();
      if (saver.current === current) saver.current = null;
    };
  }, [id]);

  const loadComments = useCallback(() => (id ? api.getOfficeDocumentComments(id).then(setComments, () => setComments([])) : Promise.resolve()), [id]);
  const loadVersions = useCallback(() => (id ? api.getOfficeDocumentVersions(id).then(setVersions, () => setVersions([])) : Promise.resolve()), [id]);
  const loadPermissions = useCallback(() => (id ? api.getOfficeDocumentPermissions(id).then(setPermissions, () => setPermissions([])) : Promise.resolve()), [id]);

  useEffect(() => {
    let live = true;
    setDoc(null);
    setFailure(null);
    setReady(false);
    if (!id) {
      setFailure('Document not found');
      return;
    }
    loadDocumentRecord(id, organisationId).then(async ({ record, offline: fromCopy }) => {
      if (!live) return;
      setDoc(record);
      setOffline(fromCopy);
      await Promise.all([
        loadComments(), loadVersions(), loadPermissions(),
        api.getOfficeDocumentActivity(id).then(setActivity, () => setActivity([])),
      ]);
      if (live) setReady(true);
    }, (error) => {
      if (!live) return;
      setFailure(error instanceof Error && error.message ? error.message : 'Failed to load document');
      toastError(error);
    });
    return () => {
      live = false;
    };
  }, [id, organisationId, generation, loadComments, loadVersions, loadPermissions]);

  if (failure) {
    return (
      <div className="grid h-full place-items-center text-center">
        <div className="grid gap-3"><p>{failure}</p><Button variant="secondary" onClick={back}><ArrowLeft /> Back to Office</Button></div>
      </div>
    );
  }
  if (!doc || !id) return <div className="flex items-center gap-2 p-6 text-sm"><Loader2 className="size-4 animate-spin" /> Loading document…</div>;

  const role = doc.role ?? null;
  const edit = canEdit(role);
  const keepRoleAndStar = (next: OfficeDocument) => setDoc((old) => ({ ...next, role: old?.role ?? next.role, starred: old?.starred ?? next.starred }));
  const Editor = EDITORS[doc.kind];

  const saveTitle = async () => {
    const title = (renaming ?? '').trim();
    if (!title) return;
    try {
      keepRoleAndStar(await api.renameOfficeDocument(doc.id, title));
      setRenaming(null);
    } catch (error) {
      toastError(error);
    }
  };
  const toggleStar = async () => {
    try {
      await (doc.starred ? api.unstarOfficeDocument(doc.id) : api.starOfficeDocument(doc.id));
      setDoc({ ...doc, starred: !doc.starred });
    } catch (error) {
      toastError(error);
    }
  };
  // The page settings change at once; the saver sends them after a pause, one save at a time.
  const changePageSettings = (settings: OfficePageSettings) => {
    setDoc((old) => (old ? { ...old, meta: withPageSettings(old.meta, settings) } : old));
    saver.current?.change(settings);
  };

  const unresolved = comments.filter((c) => !c.resolvedAt).length;

  return (
    <div className="flex h-full min-h-0 flex-col">
      <header className="flex flex-wrap items-center gap-2 border-b border-border p-3">
        <Button size="sm" variant="ghost" onClick={back}><ArrowLeft /> Back</Button>
        {renaming !== null ? (
          <span className="flex items-center gap-2">
            <input autoFocus aria-label="Document title" maxLength={300} value={renaming} onChange={(e) => setRenaming(e.target.value)}
              onKeyDown={(e) => { if (e.key === 'Escape') setRenaming(null); if (e.key === 'Enter') void saveTitle(); }}
              className="rounded border border-border bg-surface px-2 py-1 text-sm" />
            <Button size="sm" disabled={!renaming.trim()} onClick={() => void saveTitle()}>Save title</Button>
            <Button size="sm" variant="ghost" onClick={() => setRenaming(null)}>Cancel</Button>
          </span>
        ) : (
          <>
            <h1 className="text-lg font-semibold">{doc.title}</h1>
            {edit && <Button size="icon" variant="ghost" aria-label="Rename document" title="Rename document" onClick={() => setRenaming(doc.title)}><Pencil /></Button>}
          </>
        )}
        <Badge>{doc.kind}</Badge>
        <Badge>{roleLabel(role)}</Badge>
        {offline && <Badge variant="warning" title="The server cannot be reached; edits are kept on this device and sent when it can">Offline copy</Badge>}
        <span className="flex-1" />
        {aiAllowed && <Button size="sm" variant="ghost" aria-pressed={aiOpen} onClick={() => setAiOpen(!aiOpen)}><Sparkles /> AI assist</Button>}
        {edit && <Button size="sm" variant="ghost" onClick={() => setTemplateOpen(true)}><LayoutTemplate /> Save as template</Button>}
        <Button size="sm" variant="ghost" aria-label={doc.starred ? 'Unstar' : 'Star'} onClick={() => void toggleStar()}>
          <Star className={doc.starred ? 'fill-amber-400 text-amber-400' : ''} /> {doc.starred ? 'Unstar' : 'Star'}
        </Button>
      </header>
      <SaveAsTemplateDialog document={doc} open={templateOpen} onOpenChange={setTemplateOpen} />

      <div className="flex min-h-0 flex-1">
        <div className="relative min-w-0 flex-1 overflow-auto p-3">
          {aiOpen && aiAllowed && <div className="absolute right-3 top-3 z-30"><OfficeAiPanel editor={aiEditor} canWrite={edit} onClose={() => setAiOpen(false)} /></div>}
          {Editor ? (
            <Suspense fallback={<div className="flex items-center gap-2 text-sm"><Loader2 className="size-4 animate-spin" /> Loading editor…</div>}>
              <Editor documentId={doc.id} canWrite={edit} title={doc.title}
                {...(doc.kind === 'doc' ? {
                  pageSettings: normalizePageSettings(doc.meta), onPageSettingsChange: changePageSettings, comments, commentsReady: ready,
                  onCommentsChanged: () => void loadComments(),
                } : {})} />
            </Suspense>
          ) : (
            <div className="rounded border border-border p-6">
              <div className="font-medium">{doc.title}</div>
              <div className="text-sm text-text-muted">Last edited {formatDateTime(doc.lastEditedAt ?? doc.updatedAt)}</div>
            </div>
          )}
          {canComment(role) && <CommentField onSend={async (body) => { await api.createOfficeDocumentComment(doc.id, { body }); await loadComments(); }} />}
        </div>

        <aside className="flex w-80 shrink-0 flex-col border-l border-border">
          <div role="tablist" className="flex gap-1 border-b border-border p-2 text-sm">
            {([['comments', withCount('Comments', unresolved)], ['versions', withCount('Versions', versions.length)], ['share', 'Share'], ['activity', withCount('Activity', activity.length)]] as [Tab, string][]).map(([t, label]) => (
              <button key={t} role="tab" type="button" aria-selected={tab === t} className={`rounded px-2 py-1 ${tab === t ? 'bg-primary/10 text-primary' : ''}`} onClick={() => setTab(t)}>{label}</button>
            ))}
          </div>
          <div className="min-h-0 flex-1 overflow-auto p-3 text-sm">
            {tab === 'comments' && <CommentList docId={doc.id} role={role} comments={comments} reload={loadComments} meId={meId} />}
            {tab === 'versions' && <VersionList docId={doc.id} role={role} versions={versions} reload={loadVersions} />}
            {tab === 'share' && <ShareList docId={doc.id} role={role} permissions={permissions} reload={loadPermissions} />}
            {tab === 'activity' && (activity.length === 0 ? <p className="text-text-muted">No activity yet.</p> : (
              <ul className="grid gap-2">{activity.map((a) => <li key={a.id}>{a.action}<div className="text-xs text-text-muted">{formatDateTime(a.createdAt)}</div></li>)}</ul>
            ))}
          </div>
        </aside>
      </div>
    </div>
  );
}

function CommentField({ onSend, placeholder = 'Add a comment…', action = 'Comment' }: { onSend(body: string): Promise<void>; placeholder?: string; action?: string }) {
  const [text, setText] = useState('');
  const send = async () => {
    try {
      await onSend(text.trim());
      setText('');
    } catch (error) {
      toastError(error);
    }
  };
  return (
    <div className="mt-3 flex gap-2">
      <textarea aria-label={placeholder} placeholder={placeholder} value={text} onChange={(e) => setText(e.target.value)} rows={2}
        className="flex-1 rounded border border-border bg-surface px-2 py-1 text-sm" />
      <Button size="sm" disabled={!text.trim()} onClick={() => void send()}>{action}</Button>
    </div>
  );
}

async function attempt(action: () => Promise<unknown>, after: () => unknown, message?: string) {
  try {
    await action();
    if (message) toast.success(message);
    await after();
  } catch (error) {
    toastError(error);
  }
}

export function CommentList({ docId, role, comments, reload, meId }: { docId: string; role: OfficeRole | string | null; comments: OfficeComment[]; reload(): unknown; meId?: string }) {
  const [replyTo, setReplyTo] = useState<string | null>(null);
  const top = comments.filter((c) => !c.parentId);
  if (!top.length) return <p className="text-text-muted">No comments yet.</p>;
  return (
    <ul className="grid gap-3">
      {top.map((c) => {
        const quote = typeof c.anchor?.quote === 'string' && c.anchor.quote ? c.anchor.quote.slice(0, 200) : null;
        return (
          <li key={c.id} className={c.resolvedAt ? 'opacity-60' : ''}>
            <div className="text-xs text-text-muted">{c.authorId.slice(0, 8)}… · {formatDateTime(c.createdAt)}</div>
            {quote && <div className="border-l-2 border-border pl-2 text-xs italic">“{quote}”</div>}
            <div className="whitespace-pre-line">{c.body}</div>
            <div className="flex gap-1">
              {canComment(role) && !c.resolvedAt && <Button size="sm" variant="ghost" onClick={() => setReplyTo(replyTo === c.id ? null : c.id)}>Reply</Button>}
              <Button size="sm" variant="ghost" onClick={() => void attempt(() => api.resolveOfficeDocumentComment(docId, c.id, !c.resolvedAt), reload)}>{c.resolvedAt ? 'Reopen' : 'Resolve'}</Button>
              {((meId !== undefined && c.authorId === meId) || canManage(role)) && <Button size="sm" variant="ghost" onClick={() => void attempt(() => api.deleteOfficeDocumentComment(docId, c.id), reload)}>Delete</Button>}
            </div>
            {replyTo === c.id && (
              <CommentField placeholder="Write a reply…" action="Send" onSend={async (body) => { await api.createOfficeDocumentComment(docId, { body, parentId: c.id }); setReplyTo(null); await reload(); }} />
            )}
            <ul className="ml-4 grid gap-1">
              {comments.filter((r) => r.parentId === c.id).map((r) => (
                <li key={r.id}><div className="text-xs text-text-muted">{r.authorId.slice(0, 8)}… · {formatDateTime(r.createdAt)}</div><div className="whitespace-pre-line">{r.body}</div></li>
              ))}
            </ul>
          </li>
        );
      })}
    </ul>
  );
}

export function VersionList({ docId, role, versions, reload }: { docId: string; role: string | null; versions: OfficeVersion[]; reload(): unknown }) {
  const [name, setName] = useState('');
  return (
    <div className="grid gap-3">
      {canEdit(role) && (
        <div className="flex gap-2">
          <input aria-label="Version name (optional)" placeholder="Version name (optional)" value={name} onChange={(e) => setName(e.target.value)} className="flex-1 rounded border border-border bg-surface px-2 py-1" />
          <Button size="sm" onClick={() => void attempt(() => api.createOfficeDocumentVersion(docId, name.trim() || undefined), () => { setName(''); return reload(); }, 'Version saved')}>Save</Button>
        </div>
      )}
      {versions.length === 0 ? <p className="text-text-muted">No saved versions yet.</p> : (
        <ul className="grid gap-2">
          {versions.map((v) => (
            <li key={v.id}>
              <div className="font-medium">{v.name || 'Snapshot'}</div>
              <div className="text-xs text-text-muted">{v.trigger} · {formatDateTime(v.createdAt)}</div>
              {v.note && <div className="text-xs">{v.note}</div>}
              {canManage(role) && <Button size="sm" variant="ghost" onClick={() => void attempt(() => api.restoreOfficeDocumentVersion(docId, v.id), reload, 'Version restored — reload to see changes')}>Restore this version</Button>}
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}

const GRANT_ROLES: [OfficeRole, string][] = [['viewer', 'Viewer'], ['commenter', 'Commenter'], ['editor', 'Editor'], ['manager', 'Manager']];

export function ShareList({ docId, role, permissions, reload }: { docId: string; role: string | null; permissions: OfficePermission[]; reload(): unknown }) {
  const [who, setWho] = useState('');
  const [grantRole, setGrantRole] = useState<OfficeRole>('editor');
  const manage = canManage(role);
  return (
    <div className="grid gap-3">
      {manage && (
        <div className="grid gap-2">
          <input aria-label="User ID to share with" placeholder="User ID to share with" value={who} onChange={(e) => setWho(e.target.value)} className="rounded border border-border bg-surface px-2 py-1" />
          <div className="flex gap-2">
            <select aria-label="Role" value={grantRole} onChange={(e) => setGrantRole(e.target.value as OfficeRole)} className="flex-1 rounded border border-border bg-surface px-2 py-1">
              {GRANT_ROLES.map(([value, label]) => <option key={value} value={value}>{label}</option>)}
            </select>
            <Button size="sm" disabled={!who.trim()} onClick={() => void attempt(() => api.grantOfficeDocumentPermission(docId, { principalType: 'user', principalId: who.trim(), role: grantRole }), () => { setWho(''); return reload(); }, 'Access granted')}>Grant</Button>
          </div>
        </div>
      )}
      {permissions.length === 0 ? <p className="text-text-muted">No explicit grants.</p> : (
        <ul className="grid gap-2">
          {permissions.map((p) => (
            <li key={p.id} className="flex items-center gap-2">
              <span className="flex-1 truncate">{p.principalType}:{p.principalId.slice(0, 12)}… <span className="text-text-muted">{roleLabel(p.role)}{p.revokedAt ? ' · revoked' : ''}</span></span>
              {manage && !p.revokedAt && p.role !== 'owner' && <Button size="sm" variant="ghost" onClick={() => void attempt(() => api.revokeOfficeDocumentPermission(docId, p.id), reload)}>Revoke</Button>}
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
