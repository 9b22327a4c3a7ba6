import { useCallback, useEffect, useMemo, useRef, useState, useSyncExternalStore, type DragEvent } from 'react';
import {
  ArrowRight, ChevronRight, Clock, FileText, FolderPlus, HardDrive, LayoutGrid, LayoutTemplate, List, MessageSquarePlus, MoreVertical, Share2, Star,
  Trash2, Upload, Users, X,
} from 'lucide-react';
import { Badge, Button, Dialog, DialogContent, DialogHeader, DialogTitle, toast, toastError } from '@zentrova-one/ui';
import { humanizeError } from '../../app/api';
import { copyToClipboard } from '../../app/bridge';
import { uploadFile } from '../../app/files';
import { setActiveView } from '../../app/navigation';
import { usePermissions } from '../../app/permissions';
import { useUsers } from '../../app/query';
import { useMembers } from '../../app/members';
import { driveApi, UploadQueue, type DriveStorageUsage } from '../../drive';
import * as api from '../api';
import { formatDate, formatEdited, formatSize, items, kindInfo, roleLabel } from '../lib';
import {
  bulkFailureText, LatestOnly, mergePage, nextSort, OFFICE_PAGE_SIZE, OFFICE_UPLOAD_MAX_BYTES, runBulk, sortDocuments, uploadRefusal,
  type BulkOutcome, type SortDir, type SortKey,
} from '../list';
import { folderPath } from '../dialogs_lib';
import { KeptEditsBanner } from './kept_edits';
import { useOfficeTemplates } from '../queries';
import type { OfficeDocument, OfficeFolder, OfficeKind, OfficeTemplate, OfficeView } from '../types';
import {
  FolderChips, KindIcon, OfficeShareDialog, OfficeTemplateGallery, OfficeVersionHistory, RequestDocumentDialog, StorageManagementDialog,
} from './dialogs';

export const VIEWS: [OfficeView, string][] = [
  ['recent', 'Recent'], ['mine', 'My Documents'], ['shared', 'Shared with Me'], ['sharedByMe', 'Shared by Me'], ['team', 'Team Documents'],
  ['starred', 'Starred'], ['trash', 'Trash'],
];
const VIEW_ICON = { recent: Clock, mine: FileText, shared: Users, sharedByMe: Share2, team: Users, starred: Star, trash: Trash2 } as const;
const INITIAL_CLASSES = ['bg-blue-500', 'bg-emerald-500', 'bg-orange-500', 'bg-violet-500', 'bg-pink-500'];
const CREATE: { kind: OfficeKind; label: string; hint: string; permission: string }[] = [
  { kind: 'doc', label: 'Document', hint: 'Write and collaborate', permission: 'office.doc.create' },
  { kind: 'sheet', label: 'Spreadsheet', hint: 'Analyze and track', permission: 'office.sheet.create' },
  { kind: 'slides', label: 'Presentation', hint: 'Present your ideas', permission: 'office.slide.create' },
];
const SEARCH_DELAY_MS = 300;

const initialsOf = (name: string) => name.split(/\s+/).filter(Boolean).slice(0, 2).map((w) => w[0]!.toUpperCase()).join('') || '?';
const initialsClass = (name: string) => INITIAL_CLASSES[[...(name || '?')].reduce((sum, c) => sum + c.charCodeAt(0), 0) % 5];
const openDocument = (id: string) => setActiveView('office-document', { officeDocumentId: id });

type DialogState =
  | { kind: 'rename'; doc: OfficeDocument } | { kind: 'move'; doc: OfficeDocument } | { kind: 'folder' } | { kind: 'templates' }
  | { kind: 'share'; doc: OfficeDocument } | { kind: 'versions'; doc: OfficeDocument } | { kind: 'request' } | { kind: 'storage' } | null;

/** The office home (view `office`): documents, spreadsheets and presentations in seven views. */
export function OfficeDocumentsPage() {
  const { can } = usePermissions();
  const [view, setView] = useState<OfficeView>('recent');
  const [docs, setDocs] = useState<OfficeDocument[]>([]);
  const [page, setPage] = useState(0);
  const [more, setMore] = useState(false);
  const [loading, setLoading] = useState(false);
  const [layout, setLayout] = useState<'list' | 'grid'>('list');
  const [sort, setSort] = useState<{ key: SortKey; dir: SortDir }>({ key: 'modified', dir: 'desc' });
  const [selected, setSelected] = useState<Set<string>>(new Set());
  const [typed, setTyped] = useState('');
  const [search, setSearch] = useState('');
  const [kind, setKind] = useState<OfficeKind | ''>('');
  const [ownerId, setOwnerId] = useState('');
  const [editedAfter, setEditedAfter] = useState('');
  const [folderId, setFolderId] = useState<string | null>(null);
  const [folders, setFolders] = useState<OfficeFolder[]>([]);
  const [usage, setUsage] = useState<DriveStorageUsage | null>(null);
  const [dialog, setDialog] = useState<DialogState>(null);
  const [menuFor, setMenuFor] = useState<string | null>(null);
  const [dragging, setDragging] = useState(false);
  const latest = useRef(new LatestOnly());
  const fileInput = useRef<HTMLInputElement>(null);

  const [galleryOpened, setGalleryOpened] = useState(false);
  const templates = useOfficeTemplates(galleryOpened);
  const canCreateAny = CREATE.some((c) => can(c.permission));
  const canUpload = can('collaboration.file.upload');

  const load = useCallback(async (pageNumber: number) => {
    const ticket = latest.current.next();
    setLoading(true);
    try {
      const answer = await api.listOfficeDocuments({
        view, kind: kind || undefined, q: search || undefined, ownerId: ownerId || undefined,
        editedAfter: editedAfter ? new Date(`${editedAfter}T00:00:00.000Z`).toISOString() : undefined,
        folderId: folderId ?? undefined, limit: OFFICE_PAGE_SIZE, offset: pageNumber * OFFICE_PAGE_SIZE,
      });
      if (!latest.current.isLatest(ticket)) return;
      setDocs((list) => mergePage(list, pageNumber, answer));
      setMore(answer.length === OFFICE_PAGE_SIZE);
    } catch (error) {
      if (!latest.current.isLatest(ticket)) return;
      toastError(error);
      if (pageNumber === 0) setDocs([]);
    } finally {
      if (latest.current.isLatest(ticket)) setLoading(false);
    }
  }, [view, kind, search, ownerId, editedAfter, folderId]);

  // A new view or filter starts over at page 0.
  useEffect(() => {
    setSelected(new Set());
    setPage(0);
    setDocs([]);
    setMore(false);
    void load(0);
  }, [load]);

  useEffect(() => {
    const timer = setTimeout(() => setSearch(typed.trim()), SEARCH_DELAY_MS);
    return () => clearTimeout(timer);
  }, [typed]);

  useEffect(() => {
    api.getOfficeFolders().then((list) => setFolders(list), (error) => toastError(error));
    driveApi.getFileUsage().then(setUsage, () => {});
  }, []);

  const reload = () => void load(page);
  const loadMore = () => {
    setPage(page + 1);
    void load(page + 1);
  };

  const shown = useMemo(() => sortDocuments(docs, sort.key, sort.dir), [docs, sort]);
  const ownerIds = useMemo(() => [...new Set(docs.map((d) => d.ownerId))], [docs]);
  const users = useUsers(ownerIds).data;
  const members = useMembers().data;
  const ownerName = (id: string) => {
    const user = users?.find((u) => u.id === id);
    if (!user) return undefined;
    return `${user.firstName ?? ''} ${user.lastName ?? ''}`.trim() || user.email;
  };

  const run = async (action: () => Promise<unknown>, message?: string) => {
    try {
      await action();
      if (message) toast.success(message);
      reload();
    } catch (error) {
      toastError(error);
    }
  };

  const create = async (k: OfficeKind, template?: OfficeTemplate) => {
    try {
      const created = await api.createOfficeDocument(template ? { kind: k, title: template.title, templateId: template.id } : { kind: k });
      setDialog(null);
      openDocument(created.id);
    } catch (error) {
      toastError(error);
    }
  };

  const chosen = docs.filter((d) => selected.has(d.id));
  const bulk = async (action: (d: OfficeDocument) => Promise<unknown>, text: (n: number) => string) => {
    const outcome: BulkOutcome = await runBulk(chosen, action);
    if (outcome.done) toast.success(text(outcome.done));
    const failure = bulkFailureText(outcome);
    if (failure) toastError(new Error(failure));
    setSelected(new Set());
    reload();
  };

  // Uploads go through the one upload path, with no folder, drive or attachment target.
  const queue = useMemo(() => new UploadQueue({
    upload: (file, _place, onProgress, signal) => uploadFile(file, undefined, undefined, onProgress, signal),
    maxFileSize: () => OFFICE_UPLOAD_MAX_BYTES,
    tooLarge: (message) => toastError(new Error(message)),
    errorText: (error) => humanizeError(error),
    refresh: () => {},
  }), []);
  useEffect(() => () => queue.dispose(), [queue]);
  const enqueue = (files: Iterable<File>) => {
    if (!canUpload) return;
    const accepted: File[] = [];
    for (const file of files) {
      const refusal = uploadRefusal(file);
      if (refusal) toastError(new Error(refusal));
      else accepted.push(file);
    }
    queue.enqueue(accepted, { folderId: null, driveId: null });
  };
  const onDrop = (event: DragEvent) => {
    event.preventDefault();
    setDragging(false);
    enqueue(event.dataTransfer.files);
  };

  const anyFilter = Boolean(typed || kind || ownerId || editedAfter);
  const usedPercent = usage?.organisation?.limitBytes ? Math.min(100, (usage.organisation.usedBytes / usage.organisation.limitBytes) * 100) : null;
  const allSelected = docs.length > 0 && docs.every((d) => selected.has(d.id));

  const menu = (d: OfficeDocument) => {
    const trashed = Boolean(d.deletedAt);
    const entries: [string, () => void][] = trashed
      ? [[' Restore', () => void run(() => api.restoreOfficeDocument(d.id), 'Restored')], [' Delete forever', () => void run(() => api.purgeOfficeDocument(d.id), 'Permanently deleted')]]
      : [
        ['Open', () => openDocument(d.id)],
        [' Rename', () => setDialog({ kind: 'rename', doc: d })],
        [' Make a copy', () => void run(() => api.duplicateOfficeDocument(d.id), 'Duplicated')],
        [' Move to folder', () => setDialog({ kind: 'move', doc: d })],
        ...(can('office.file.share') && (d.role === 'owner' || d.role === 'manager') ? [[' Share', () => setDialog({ kind: 'share', doc: d })] as [string, () => void]] : []),
        [' Version history', () => setDialog({ kind: 'versions', doc: d })],
        [' Copy link', () => void copyToClipboard(api.officeWebLink(d.id)).then(() => toast.success('Link copied to clipboard'), (e) => toastError(e))],
        [d.starred ? 'Remove star' : 'Star', () => void run(() => (d.starred ? api.unstarOfficeDocument(d.id) : api.starOfficeDocument(d.id)))],
        [' Move to trash', () => void run(() => api.deleteOfficeDocument(d.id), 'Moved to trash')],
      ];
    return (
      <div className="relative">
        <Button size="icon" variant="ghost" aria-label={`Actions for ${d.title}`} onClick={() => setMenuFor(menuFor === d.id ? null : d.id)}><MoreVertical /></Button>
        {menuFor === d.id && (
          <div role="menu" className="absolute right-0 z-20 mt-1 grid w-48 rounded border border-border bg-surface-elevated p-1 text-sm shadow-lg">
            {entries.map(([label, act]) => (
              <button key={label} role="menuitem" type="button" className="rounded px-2 py-1.5 text-left hover:bg-surface-hover" onClick={() => { setMenuFor(null); act(); }}>{label.trim()}</button>
            ))}
          </div>
        )}
      </div>
    );
  };

  const toggle = (id: string) => setSelected((s) => {
    const next = new Set(s);
    if (next.has(id)) next.delete(id);
    else next.add(id);
    return next;
  });
  const titleButton = (d: OfficeDocument) => (
    <button type="button" className="truncate text-left font-medium hover:underline disabled:no-underline" disabled={Boolean(d.deletedAt)} onClick={() => openDocument(d.id)}>{d.title}</button>
  );
  const starToggle = (d: OfficeDocument) => (
    <button type="button" aria-label={d.starred ? 'Remove from starred' : 'Add to starred'} title={d.starred ? 'Remove from starred' : 'Add to starred'}
      onClick={() => void run(() => (d.starred ? api.unstarOfficeDocument(d.id) : api.starOfficeDocument(d.id)))}>
      <Star aria-hidden className={`size-4 ${d.starred ? 'fill-amber-400 text-amber-400' : 'text-text-muted'}`} />
    </button>
  );
  const owner = (d: OfficeDocument) => {
    const name = ownerName(d.ownerId);
    return (
      <span className="flex min-w-0 items-center gap-2">
        <span className={`grid size-6 shrink-0 place-items-center rounded-full text-[10px] font-semibold text-white ${initialsClass(name ?? '?')}`}>{initialsOf(name ?? '?')}</span>
        <span className="truncate">{name ?? d.ownerId.slice(0, 8)}</span>
      </span>
    );
  };
  const badges = (d: OfficeDocument) => (
    <>
      {(d._count?.comments ?? 0) > 0 && <Badge>{d._count!.comments}</Badge>}
      {d.deletedAt && <Badge variant="error">Trashed</Badge>}
    </>
  );

  return (
    <div className="flex h-full min-h-0" onDragOver={(e) => { if (canUpload) { e.preventDefault(); setDragging(true); } }} onDragLeave={() => setDragging(false)} onDrop={onDrop}>
      <aside className="hidden w-60 shrink-0 flex-col gap-1 border-r border-border p-3 md:flex">
        <div className="mb-2 px-2">
          <div className="text-lg font-semibold">Office</div>
          <div className="text-xs text-text-muted">Documents, sheets &amp; presentations</div>
        </div>
        {VIEWS.map(([id, label]) => {
          const Icon = VIEW_ICON[id];
          return (
            <button key={id} type="button" aria-current={view === id ? 'page' : undefined}
              className={`flex items-center gap-2 rounded px-2 py-1.5 text-sm ${view === id ? 'bg-primary/10 font-medium text-primary' : 'hover:bg-surface-hover'}`}
              onClick={() => setView(id)}><Icon aria-hidden className="size-4" />{label}</button>
          );
        })}
        <div className="mt-auto rounded border border-border p-3 text-xs">
          <div className="mb-1 flex items-center gap-1 font-medium"><HardDrive aria-hidden className="size-3.5" /> Storage</div>
          <div>{formatSize(usage?.organisation?.usedBytes)} of {formatSize(usage?.organisation?.limitBytes)} used</div>
          <div className="my-1 h-1.5 overflow-hidden rounded bg-border"><div className="h-full bg-primary" style={{ width: `${usedPercent ?? 0}%` }} /></div>
          <div className="text-text-muted">{usedPercent === null ? '—' : `${usedPercent.toFixed(1)}%`}</div>
          <button type="button" className="mt-1 flex items-center gap-1 text-primary" onClick={() => setActiveView('files')}>Manage storage <ArrowRight aria-hidden className="size-3" /></button>
        </div>
      </aside>

      <main className="relative min-w-0 flex-1 overflow-auto p-4">
        <h1 className="text-xl font-semibold">Office</h1>
        <p className="text-sm text-text-muted">Create, edit and collaborate on documents, spreadsheets and presentations.</p>
        <KeptEditsBanner />
        <div className="my-4 rounded-lg bg-gradient-to-r from-blue-600 to-violet-600 p-5 text-white">
          <div className="text-lg font-semibold">Create, collaborate and<br />get work done <span className="underline decoration-white/60">together</span></div>
          <div className="text-sm opacity-90">Documents, spreadsheets and presentations<br />for your entire team, in one workspace.</div>
        </div>

        <div className="mb-4 grid gap-2 sm:grid-cols-4">
          {CREATE.map((c) => (
            <button key={c.kind} type="button" disabled={!can(c.permission)} onClick={() => void create(c.kind)}
              className="flex items-center gap-3 rounded border border-border p-3 text-left hover:bg-surface-hover disabled:opacity-50">
              <KindIcon kind={c.kind} /><span><span className="block font-medium">{c.label}</span><span className="text-xs text-text-muted">{c.hint}</span></span>
            </button>
          ))}
          <button type="button" onClick={() => setDialog({ kind: 'folder' })} className="flex items-center gap-3 rounded border border-border p-3 text-left hover:bg-surface-hover">
            <span className="grid size-8 place-items-center rounded bg-amber-500/10 text-amber-600"><FolderPlus aria-hidden className="size-4" /></span>
            <span><span className="block font-medium">New Folder</span><span className="text-xs text-text-muted">Organize your files</span></span>
          </button>
        </div>

        <div className="mb-3 flex flex-wrap items-center gap-2">
          {VIEWS.slice(0, 5).map(([id, label]) => (
            <Button key={id} size="sm" variant={view === id ? 'default' : 'ghost'} onClick={() => setView(id)}>{label}</Button>
          ))}
        </div>

        <div className="mb-3 flex flex-wrap items-center gap-2">
          <input aria-label="Search documents" placeholder="Search documents by name or content…" value={typed} onChange={(e) => setTyped(e.target.value)}
            className="w-72 rounded border border-border bg-surface px-3 py-1.5 text-sm" />
          <select aria-label="Type" value={kind} onChange={(e) => setKind(e.target.value as OfficeKind | '')} className="rounded border border-border bg-surface px-2 py-1.5 text-sm">
            <option value="">All types</option><option value="doc">Documents</option><option value="sheet">Spreadsheets</option><option value="slides">Presentations</option>
          </select>
          <select aria-label="Owner" value={ownerId} onChange={(e) => setOwnerId(e.target.value)} className="rounded border border-border bg-surface px-2 py-1.5 text-sm">
            <option value="">All owners</option>
            {(members ?? []).filter((m) => !m.isGuest).map((m) => <option key={m.userId} value={m.userId}>{ownerName(m.userId) ?? m.userId.slice(0, 8)}</option>)}
          </select>
          <label className="flex items-center gap-1 text-sm" title="Only show documents edited after this date">Edited after
            <input type="date" value={editedAfter} onChange={(e) => setEditedAfter(e.target.value)} className="rounded border border-border bg-surface px-2 py-1 text-sm" />
          </label>
          {anyFilter && <Button size="sm" variant="ghost" onClick={() => { setTyped(''); setKind(''); setOwnerId(''); setEditedAfter(''); }}>Clear filters</Button>}
          <span className="flex-1" />
          <Button size="sm" variant="secondary" onClick={() => { setGalleryOpened(true); setDialog({ kind: 'templates' }); }}><LayoutTemplate /> Templates</Button>
          <Button size="sm" variant="secondary" onClick={() => setDialog({ kind: 'request' })}><MessageSquarePlus /> Request</Button>
          <Button size="sm" variant="secondary" onClick={() => setDialog({ kind: 'storage' })}><HardDrive /> Storage</Button>
          {canUpload && <Button size="sm" variant="secondary" onClick={() => fileInput.current?.click()}><Upload /> Upload files</Button>}
          <input ref={fileInput} type="file" multiple hidden aria-label="From your device" onChange={(e) => { enqueue(Array.from(e.target.files ?? [])); e.target.value = ''; }} />
          <Button size="icon" variant={layout === 'list' ? 'default' : 'ghost'} aria-label="List" onClick={() => setLayout('list')}><List /></Button>
          <Button size="icon" variant={layout === 'grid' ? 'default' : 'ghost'} aria-label="Grid" onClick={() => setLayout('grid')}><LayoutGrid /></Button>
        </div>

        {selected.size > 0 && (
          <div className="mb-2 flex items-center gap-2 rounded bg-primary/10 px-3 py-2 text-sm">
            <span className="font-medium">{selected.size} selected</span>
            {view !== 'trash' ? (
              <>
                <Button size="sm" variant="ghost" onClick={() => void bulk((d) => (d.starred ? api.unstarOfficeDocument(d.id) : api.starOfficeDocument(d.id)), (n) => `Updated ${items(n)}`)}>Star</Button>
                <Button size="sm" variant="ghost" onClick={() => void bulk((d) => api.deleteOfficeDocument(d.id), (n) => `Moved ${items(n)} to trash`)}>Move to trash</Button>
              </>
            ) : (
              <>
                <Button size="sm" variant="ghost" onClick={() => void bulk((d) => api.restoreOfficeDocument(d.id), (n) => `Restored ${items(n)}`)}>Restore</Button>
                <Button size="sm" variant="ghost" onClick={() => void bulk((d) => api.purgeOfficeDocument(d.id), (n) => `Deleted ${items(n)} permanently`)}>Delete forever</Button>
              </>
            )}
            <Button size="sm" variant="ghost" onClick={() => setSelected(new Set())}>Clear</Button>
          </div>
        )}

        <nav aria-label="Folder path" className="mb-2 flex flex-wrap items-center gap-1 text-sm">
          <button type="button" className={folderId ? 'text-primary hover:underline' : 'font-medium'} onClick={() => setFolderId(null)}>All folders</button>
          {folderPath(folders, folderId).map((f) => (
            <span key={f.id} className="flex items-center gap-1"><ChevronRight aria-hidden className="size-3.5 text-text-muted" />
              <button type="button" className={f.id === folderId ? 'font-medium' : 'text-primary hover:underline'} onClick={() => setFolderId(f.id)}>{f.name}</button>
            </span>
          ))}
        </nav>
        <FolderChips folders={folders} current={folderId} onOpen={setFolderId} />

        <UploadsPanel queue={queue} />

        {shown.length === 0 ? (
          <div className="grid place-items-center py-16 text-center text-sm text-text-muted">
            {loading ? 'Loading…' : view === 'trash' ? (<><div className="font-medium text-text">Trash is empty</div><div>Deleted documents will appear here.</div></>) : (
              <><div className="font-medium text-text">No documents yet</div><div>{canCreateAny ? 'Create your first document, spreadsheet or presentation.' : 'Documents shared with you will appear here.'}</div></>
            )}
          </div>
        ) : layout === 'list' ? (
          <table className="w-full text-sm">
            <thead className="text-left text-xs text-text-muted">
              <tr>
                <th className="w-8 p-2"><input type="checkbox" aria-label="Select all" checked={allSelected} onChange={() => setSelected(allSelected ? new Set() : new Set(docs.map((d) => d.id)))} /></th>
                <th className="p-2"><button type="button" onClick={() => setSort(nextSort(sort, 'name'))}>Name {sort.key === 'name' ? (sort.dir === 'asc' ? '↑' : '↓') : ''}</button></th>
                <th className="p-2">Owner</th>
                <th className="p-2"><button type="button" onClick={() => setSort(nextSort(sort, 'modified'))}>Last modified {sort.key === 'modified' ? (sort.dir === 'asc' ? '↑' : '↓') : ''}</button></th>
                <th className="p-2">Size</th>
                <th className="w-10" />
              </tr>
            </thead>
            <tbody>
              {shown.map((d) => (
                <tr key={d.id} className="border-t border-border hover:bg-surface-hover">
                  <td className="p-2"><input type="checkbox" aria-label={`Select ${d.title}`} checked={selected.has(d.id)} onChange={() => toggle(d.id)} /></td>
                  <td className="p-2"><span className="flex items-center gap-2"><KindIcon kind={d.kind} />{titleButton(d)}{starToggle(d)}{badges(d)}</span></td>
                  <td className="max-w-40 p-2">{owner(d)}</td>
                  <td className="p-2 whitespace-nowrap">{formatEdited(d.lastEditedAt ?? d.updatedAt)}</td>
                  <td className="p-2">{formatSize(d.meta?.sizeBytes)}</td>
                  <td className="p-2">{menu(d)}</td>
                </tr>
              ))}
            </tbody>
          </table>
        ) : (
          <div className="grid gap-3 sm:grid-cols-2 lg:grid-cols-3 xl:grid-cols-4">
            {shown.map((d) => (
              <div key={d.id} className="grid gap-2 rounded border border-border p-3">
                <div className="flex items-center gap-2">
                  <input type="checkbox" aria-label={`Select ${d.title}`} checked={selected.has(d.id)} onChange={() => toggle(d.id)} />
                  <KindIcon kind={d.kind} />{titleButton(d)}<span className="flex-1" />{menu(d)}
                </div>
                <div className="flex items-center gap-2">{d.starred && <Star aria-hidden className="size-3.5 fill-amber-400 text-amber-400" />}{badges(d)}</div>
                <div className="flex items-center justify-between gap-2 text-xs text-text-muted">{owner(d)}<span>{formatDate(d.lastEditedAt ?? d.updatedAt)}</span></div>
                <div className="flex items-center justify-between">
                  <Badge>{kindInfo(d.kind).label} · {roleLabel(d.role)}</Badge>
                  {!d.deletedAt && <Button size="sm" variant="ghost" onClick={() => void run(() => (d.starred ? api.unstarOfficeDocument(d.id) : api.starOfficeDocument(d.id)))}>{d.starred ? 'Unstar' : 'Star'}</Button>}
                </div>
              </div>
            ))}
          </div>
        )}
        {more && <div className="mt-3 text-center"><Button variant="secondary" disabled={loading} onClick={loadMore}>Load more documents</Button></div>}

        {dragging && (
          <div className="pointer-events-none absolute inset-0 grid place-items-center bg-primary/10 text-center">
            <div><div className="text-lg font-semibold">Drop files to upload</div><div className="text-sm">Up to {formatSize(OFFICE_UPLOAD_MAX_BYTES)} per file</div></div>
          </div>
        )}
      </main>

      {dialog?.kind === 'rename' && (
        <TextDialog title="Rename document" label="Title" initial={dialog.doc.title} action="Save" onCancel={() => setDialog(null)}
          onConfirm={(title) => { setDialog(null); void run(() => api.renameOfficeDocument(dialog.doc.id, title)); }} />
      )}
      {dialog?.kind === 'folder' && (
        <TextDialog title="Create folder" label="Folder name" action="Create" onCancel={() => setDialog(null)}
          onConfirm={(name) => {
            api.createOfficeFolder({ name, parentId: folderId }).then((folder) => {
              setFolders((list) => [...list, folder].sort((a, b) => a.name.localeCompare(b.name)));
              setDialog(null);
              setFolderId(folder.id);
            }, (error) => toastError(error));
          }} />
      )}
      {dialog?.kind === 'move' && (
        <MoveDialog doc={dialog.doc} folders={folders} onCancel={() => setDialog(null)}
          onMove={(to) => { setDialog(null); void run(() => api.updateOfficeDocument(dialog.doc.id, { folderId: to })); }} />
      )}
      {dialog?.kind === 'share' && <OfficeShareDialog document={dialog.doc} open onOpenChange={(open) => !open && setDialog(null)} onChanged={reload} />}
      {dialog?.kind === 'versions' && <OfficeVersionHistory document={dialog.doc} open onOpenChange={(open) => !open && setDialog(null)} />}
      <OfficeTemplateGallery open={dialog?.kind === 'templates'} onOpenChange={(open) => !open && setDialog(null)}
        templates={templates.data ?? []} loading={templates.isLoading && galleryOpened} onUse={(t) => void create(t.kind, t)} />
      {dialog?.kind === 'request' && <RequestDocumentDialog open onOpenChange={(open) => !open && setDialog(null)} />}
      {dialog?.kind === 'storage' && <StorageManagementDialog open onOpenChange={(open) => !open && setDialog(null)} />}
    </div>
  );
}

function TextDialog({ title, label, initial = '', action, onCancel, onConfirm }: {
  title: string; label: string; initial?: string; action: string; onCancel(): void; onConfirm(text: string): void;
}) {
  const [text, setText] = useState(initial);
  const ok = text.trim() !== '';
  return (
    <Dialog open onOpenChange={(open) => !open && onCancel()}>
      <DialogContent className="max-w-md">
        <DialogHeader><DialogTitle>{title}</DialogTitle></DialogHeader>
        <input autoFocus aria-label={label} placeholder={label} maxLength={300} className="w-full rounded border border-border bg-surface px-3 py-2 text-sm" value={text}
          onChange={(e) => setText(e.target.value)} onKeyDown={(e) => { if (e.key === 'Enter' && ok) onConfirm(text.trim()); }} />
        <div className="mt-4 flex justify-end gap-2">
          <Button variant="secondary" onClick={onCancel}>Cancel</Button>
          <Button disabled={!ok} onClick={() => onConfirm(text.trim())}>{action}</Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}

function MoveDialog({ doc, folders, onCancel, onMove }: { doc: OfficeDocument; folders: OfficeFolder[]; onCancel(): void; onMove(folderId: string | null): void }) {
  const [to, setTo] = useState(doc.folderId ?? '');
  return (
    <Dialog open onOpenChange={(open) => !open && onCancel()}>
      <DialogContent className="max-w-md">
        <DialogHeader><DialogTitle>Move “{doc.title}”</DialogTitle></DialogHeader>
        <label className="grid gap-1 text-sm">Destination folder
          <select value={to} onChange={(e) => setTo(e.target.value)} className="rounded border border-border bg-surface px-2 py-1.5">
            <option value="">All folders (root)</option>
            {folders.map((f) => <option key={f.id} value={f.id}>{f.name}</option>)}
          </select>
        </label>
        <div className="mt-4 flex justify-end gap-2">
          <Button variant="secondary" onClick={onCancel}>Cancel</Button>
          <Button onClick={() => onMove(to || null)}>Move</Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}

const UPLOAD_STATUS = { done: 'Done', cancelled: 'Cancelled', error: 'Failed' } as const;

function UploadsPanel({ queue }: { queue: UploadQueue }) {
  const list = useSyncExternalStore(queue.subscribe, queue.snapshot);
  if (!list.length) return null;
  const busy = list.some((x) => x.status === 'uploading');
  return (
    <section aria-label="Uploads" className="mb-3 grid gap-1 rounded border border-border p-2 text-sm">
      <div className="flex items-center justify-between font-medium">Uploads
        {!busy && <Button size="icon" variant="ghost" aria-label="Dismiss" title="Dismiss" onClick={() => queue.clearFinished()}><X /></Button>}
      </div>
      {list.map((item) => (
        <div key={item.id} className="grid gap-1">
          <div className="flex items-center gap-2">
            <span className="flex-1 truncate">{item.name}</span>
            <span className="text-xs text-text-muted">{item.status === 'uploading' ? `${Math.round(item.progress)}%` : UPLOAD_STATUS[item.status]}</span>
            {item.status === 'uploading' && <Button size="icon" variant="ghost" aria-label="Cancel" title="Cancel" onClick={() => queue.cancel(item.id)}><X /></Button>}
          </div>
          {item.status === 'uploading' && <div className="h-1 overflow-hidden rounded bg-border"><div className="h-full bg-primary" style={{ width: `${item.progress}%` }} /></div>}
          {item.status === 'error' && <div className="text-xs text-error">{item.error}</div>}
        </div>
      ))}
    </section>
  );
}
