import { useCallback, useEffect, useMemo, useState } from 'react';
import {
  Archive, Building2, Copy, File as FileIcon, FileSpreadsheet, FileText, HardDrive, Image, LayoutTemplate, Loader2, Presentation, Send, Share2, Trash2,
} from 'lucide-react';
import { Badge, Button, Dialog, DialogContent, DialogHeader, DialogTitle, toast, toastError } from '@zentrova-one/ui';
import { copyToClipboard } from '../../app/bridge';
import { setActiveView } from '../../app/navigation';
import { usePermissions } from '../../app/permissions';
import { useActiveOrganisation, useUsers } from '../../app/query';
import { useMembers, useRoles } from '../../app/members';
import { driveApi, type DriveStorageUsage, type StorageDashboard } from '../../drive';
import { messagingApi } from '../../messaging';
import * as api from '../api';
import {
  childFolders, expiryIso, fileCategory, filterTemplates, principalLabel, requestMessage, storageByCategory, storageRing, TEMPLATE_CATEGORIES,
} from '../dialogs_lib';
import { canEdit, canManage, formatDate, formatDateTime, formatSize, items, kindInfo, roleLabel } from '../lib';
import type { OfficeDocument, OfficeKind, OfficePermission, OfficePrincipalType, OfficeRole, OfficeTemplate, OfficeVersion } from '../types';

const KIND_ICON = { doc: FileText, sheet: FileSpreadsheet, slides: Presentation } as const;
const KIND_CLASS = { blue: 'text-blue-600 bg-blue-500/10', emerald: 'text-emerald-600 bg-emerald-500/10', orange: 'text-orange-600 bg-orange-500/10' } as const;

export const KindIcon = ({ kind }: { kind: string }) => {
  const Icon = KIND_ICON[kind as OfficeKind] ?? FileText;
  return <span className={`grid size-8 shrink-0 place-items-center rounded ${KIND_CLASS[kindInfo(kind).color]}`}><Icon aria-hidden className="size-4" /></span>;
};

const field = 'rounded border border-border bg-surface px-2 py-1.5 text-sm';
const personName = (u: { firstName?: string | null; lastName?: string | null; email?: string | null } | undefined) =>
  u ? `${u.firstName ?? ''} ${u.lastName ?? ''}`.trim() || u.email || undefined : undefined;

/** The organisation's members without guests, with their names. */
function useTeammates() {
  const members = useMembers().data ?? [];
  const people = members.filter((m) => !m.isGuest);
  const users = useUsers(people.map((m) => m.userId)).data;
  const nameOf = (id: string) => personName(users?.find((u) => u.id === id));
  return { people, nameOf };
}

interface OpenProps {
  open: boolean;
  onOpenChange(open: boolean): void;
}

const GRANT_ROLES: [OfficeRole, string][] = [['viewer', 'Viewer'], ['commenter', 'Commenter'], ['editor', 'Editor'], ['manager', 'Manager']];
const PRINCIPAL_TABS: [OfficePrincipalType, string][] = [['user', 'People'], ['role', 'Teams / roles'], ['organisation', 'Entire organisation']];

/** Who may use a document, with which role and until when. */
export function OfficeShareDialog({ document: doc, open, onOpenChange, onChanged }: OpenProps & { document: OfficeDocument; onChanged?(): void }) {
  const { can } = usePermissions();
  const mayShare = can('office.file.share') && canManage(doc.role);
  const organisationId = useActiveOrganisation().id;
  const { people, nameOf } = useTeammates();
  const roles = useRoles().data ?? [];
  const [permissions, setPermissions] = useState<OfficePermission[]>([]);
  const [type, setType] = useState<OfficePrincipalType>('user');
  const [principal, setPrincipal] = useState('');
  const [role, setRole] = useState<OfficeRole>('editor');
  const [expires, setExpires] = useState('');
  const [busy, setBusy] = useState(false);

  const load = useCallback(() => api.getOfficeDocumentPermissions(doc.id).then(setPermissions, (error) => {
    toastError(error);
    setPermissions([]);
  }), [doc.id]);
  useEffect(() => {
    if (open) void load();
  }, [open, load]);

  const principalId = type === 'organisation' ? organisationId ?? '' : principal;
  const active = permissions.filter((p) => !p.revokedAt);

  const grant = async () => {
    setBusy(true);
    try {
      await api.grantOfficeDocumentPermission(doc.id, { principalType: type, principalId, role, expiresAt: expiryIso(expires) });
      setPrincipal('');
      setExpires('');
      await load();
      onChanged?.();
      toast.success('Access granted');
    } catch (error) {
      toastError(error);
    } finally {
      setBusy(false);
    }
  };
  const revoke = async (p: OfficePermission) => {
    try {
      await api.revokeOfficeDocumentPermission(doc.id, p.id);
      await load();
      onChanged?.();
    } catch (error) {
      toastError(error);
    }
  };
  const copyLink = () => copyToClipboard(api.officeWebLink(doc.id)).then(() => toast.success('Access link copied'), (error) => toastError(error));

  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent className="max-w-lg">
        <DialogHeader><DialogTitle><Share2 aria-hidden className="mr-1 inline size-4" /> Share “{doc.title}”</DialogTitle></DialogHeader>
        {mayShare && (
          <div className="grid gap-2 rounded border border-border p-3">
            <div role="tablist" className="flex gap-1 text-sm">
              {PRINCIPAL_TABS.map(([t, label]) => (
                <button key={t} role="tab" type="button" aria-selected={type === t} className={`rounded px-2 py-1 ${type === t ? 'bg-primary/10 text-primary' : 'hover:bg-surface-hover'}`}
                  onClick={() => { setType(t); setPrincipal(''); }}>{label}</button>
              ))}
            </div>
            {type === 'user' && (
              <select aria-label="Member" value={principal} onChange={(e) => setPrincipal(e.target.value)} className={field}>
                <option value="">Select a member…</option>
                {people.map((m) => <option key={m.userId} value={m.userId}>{nameOf(m.userId) ?? m.userId.slice(0, 8)} — {m.role?.name ?? 'Member'}</option>)}
              </select>
            )}
            {type === 'role' && (
              <select aria-label="Team role" value={principal} onChange={(e) => setPrincipal(e.target.value)} className={field}>
                <option value="">Select a team role…</option>
                {roles.map((r) => <option key={r.id} value={r.id}>{r.name}</option>)}
              </select>
            )}
            {type === 'organisation' && <p className="text-sm text-text-muted">Everyone in the organisation gets the selected role.</p>}
            <div className="flex flex-wrap items-center gap-2">
              <select aria-label="Role" value={role} onChange={(e) => setRole(e.target.value as OfficeRole)} className={field}>
                {GRANT_ROLES.map(([value, label]) => <option key={value} value={value}>{label}</option>)}
              </select>
              <Button size="sm" disabled={!principalId || busy} onClick={() => void grant()}>{busy && <Loader2 className="animate-spin" />}Grant / update</Button>
            </div>
            <label className="grid gap-1 text-sm">Access expires (optional)
              <input type="datetime-local" value={expires} onChange={(e) => setExpires(e.target.value)} className={field} />
            </label>
          </div>
        )}
        <div className="grid gap-2 text-sm">
          <div className="font-medium">People with access</div>
          {active.length === 0 ? <p className="text-text-muted">Only the owner has access.</p> : (
            <ul className="grid gap-1">
              {active.map((p) => (
                <li key={p.id} className="flex items-center gap-2">
                  {p.principalType === 'organisation' && <Building2 aria-hidden className="size-4" />}
                  <span className="flex-1 truncate">{principalLabel(p, { user: nameOf, role: (id) => roles.find((r) => r.id === id)?.name })}</span>
                  <span className="text-text-muted">{roleLabel(p.role)}{p.expiresAt ? ` · Expires ${formatDateTime(p.expiresAt)}` : ''}</span>
                  {mayShare && p.role !== 'owner' && <Button size="sm" variant="ghost" onClick={() => void revoke(p)}>Revoke</Button>}
                </li>
              ))}
            </ul>
          )}
        </div>
        <div className="grid gap-1">
          <Button size="sm" variant="secondary" disabled={active.length === 0} onClick={() => void copyLink()}><Copy /> Copy access link</Button>
          <p className="text-xs text-text-muted">The link opens this document for people with an active permission. It does not bypass sign-in or grant access by itself.</p>
        </div>
      </DialogContent>
    </Dialog>
  );
}

/** Named versions of a document and restoring one. */
export function OfficeVersionHistory({ document: doc, open, onOpenChange }: OpenProps & { document: OfficeDocument }) {
  const { can } = usePermissions();
  const mayView = can('office.version.view');
  // Restoring rewrites the document for everyone: the server asks for the manager's rank on it as
  // well as the permission, so the button asks for both.
  const mayRestore = can('office.version.restore') && canManage(doc.role);
  const [versions, setVersions] = useState<OfficeVersion[] | null>(null);
  const [name, setName] = useState('');
  const [saving, setSaving] = useState(false);
  const load = useCallback(() => api.getOfficeDocumentVersions(doc.id).then(setVersions, (error) => {
    toastError(error);
    setVersions([]);
  }), [doc.id]);
  useEffect(() => {
    if (open && mayView) void load();
  }, [open, mayView, load]);

  const save = async () => {
    setSaving(true);
    try {
      await api.createOfficeDocumentVersion(doc.id, name.trim() || undefined);
      setName('');
      await load();
      toast.success('Version saved');
    } catch (error) {
      toastError(error);
    } finally {
      setSaving(false);
    }
  };
  const restore = async (v: OfficeVersion) => {
    try {
      await api.restoreOfficeDocumentVersion(doc.id, v.id);
      toast.success('Version restored — reopen the document to see changes');
      await load();
    } catch (error) {
      toastError(error);
    }
  };

  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent className="max-w-lg">
        <DialogHeader><DialogTitle>Version history — {doc.title}</DialogTitle></DialogHeader>
        {!mayView ? <p className="text-sm">You don&apos;t have permission to view versions.</p> : (
          <div className="grid gap-3 text-sm">
            {canEdit(doc.role) && (
              <div className="flex gap-2">
                <input aria-label="Name this version (optional)" placeholder="Name this version (optional)" value={name} onChange={(e) => setName(e.target.value)} className={`flex-1 ${field}`} />
                <Button size="sm" disabled={saving} onClick={() => void save()}>{saving && <Loader2 className="animate-spin" />}Save</Button>
              </div>
            )}
            {versions === null ? <div className="flex items-center gap-2"><Loader2 className="size-4 animate-spin" /> Loading…</div>
              : versions.length === 0 ? <p className="text-text-muted">No saved versions yet.</p> : (
                <ul className="grid max-h-80 gap-2 overflow-auto">
                  {versions.map((v) => (
                    <li key={v.id} className="flex items-center gap-2">
                      <span className="flex-1"><span className="font-medium">{v.name || 'Snapshot'}</span>
                        <span className="block text-xs text-text-muted">{v.trigger} · {formatDateTime(v.createdAt)}</span></span>
                      {mayRestore && <Button size="sm" variant="ghost" onClick={() => void restore(v)}>Restore</Button>}
                    </li>
                  ))}
                </ul>
              )}
          </div>
        )}
      </DialogContent>
    </Dialog>
  );
}

const KIND_CHIPS: [OfficeKind | '', string][] = [['', 'All types'], ['doc', 'Document'], ['sheet', 'Spreadsheet'], ['slides', 'Presentation']];
const chip = (on: boolean) => `rounded-full border px-2.5 py-0.5 text-xs ${on ? 'border-primary bg-primary/10 text-primary' : 'border-border hover:bg-surface-hover'}`;

/** Choosing a template for a new document; the page loads the templates and creates the document. */
export function OfficeTemplateGallery({ open, onOpenChange, templates, loading, onUse }: OpenProps & {
  templates: readonly OfficeTemplate[]; loading: boolean; onUse(template: OfficeTemplate): void;
}) {
  const [search, setSearch] = useState('');
  const [kind, setKind] = useState<OfficeKind | ''>('');
  const [category, setCategory] = useState<string>('All');
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const shown = useMemo(() => filterTemplates(templates, { category, kind, search }), [templates, category, kind, search]);
  const selected = templates.find((t) => t.id === selectedId) ?? null;

  useEffect(() => {
    if (open && !selectedId && shown.length) setSelectedId(shown[0]!.id);
  }, [open, selectedId, shown]);
  const change = (next: boolean) => {
    if (!next) {
      setSelectedId(null);
      setCategory('All');
      setKind('');
      setSearch('');
    }
    onOpenChange(next);
  };

  return (
    <Dialog open={open} onOpenChange={change}>
      <DialogContent className="max-w-4xl">
        <DialogHeader><DialogTitle><LayoutTemplate aria-hidden className="mr-1 inline size-4" /> Template Gallery</DialogTitle></DialogHeader>
        <input aria-label="Search templates" placeholder="Search templates" value={search} onChange={(e) => setSearch(e.target.value)} className={field} />
        <div className="flex flex-wrap gap-1">
          {KIND_CHIPS.map(([k, label]) => <button key={label} type="button" aria-pressed={kind === k} className={chip(kind === k)} onClick={() => setKind(k)}>{label}</button>)}
        </div>
        <div className="flex flex-wrap gap-1">
          {TEMPLATE_CATEGORIES.map((c) => <button key={c} type="button" aria-pressed={category === c} className={chip(category === c)} onClick={() => setCategory(c)}>{c}</button>)}
        </div>
        <div className="grid min-h-64 gap-3 md:grid-cols-[1fr_16rem]">
          <div className="max-h-96 overflow-auto">
            {loading ? <div className="flex items-center gap-2 text-sm"><Loader2 className="size-4 animate-spin" /> Loading templates…</div>
              : shown.length === 0 ? <p className="text-sm text-text-muted">No templates match your filters.</p> : (
                <div className="grid gap-2 sm:grid-cols-2">
                  {shown.map((t) => (
                    <button key={t.id} type="button" aria-pressed={t.id === selectedId}
                      className={`flex items-center gap-2 rounded border p-2 text-left text-sm ${t.id === selectedId ? 'border-primary bg-primary/5' : 'border-border hover:bg-surface-hover'}`}
                      onClick={() => setSelectedId(t.id)}>
                      <KindIcon kind={t.kind} />
                      <span className="min-w-0"><span className="block truncate font-medium">{t.title}</span>
                        <span className="block text-xs text-text-muted">{kindInfo(t.kind).label} · {t.category || 'Other'}</span></span>
                    </button>
                  ))}
                </div>
              )}
          </div>
          <aside className="rounded border border-border p-3 text-sm">
            {!selected ? <p className="text-text-muted">Select a template to preview it.</p> : (
              <div className="grid gap-2">
                <KindIcon kind={selected.kind} />
                <div className="font-medium">{selected.title}</div>
                <div className="flex flex-wrap gap-1">
                  <Badge>{kindInfo(selected.kind).label}</Badge><Badge>{selected.category || 'Other'}</Badge>{selected.isSystem && <Badge>Built-in</Badge>}
                </div>
                {selected.description && <p className="text-text-muted">{selected.description}</p>}
                <Button onClick={() => onUse(selected)}>Use template</Button>
              </div>
            )}
          </aside>
        </div>
      </DialogContent>
    </Dialog>
  );
}

const REQUEST_KINDS: [OfficeKind, string][] = [['doc', 'Document'], ['sheet', 'Spreadsheet'], ['slides', 'Presentation']];

/** Asks a teammate by direct message to share a document. */
export function RequestDocumentDialog({ open, onOpenChange }: OpenProps) {
  const { people, nameOf } = useTeammates();
  const [memberId, setMemberId] = useState('');
  const [kind, setKind] = useState<OfficeKind>('doc');
  const [note, setNote] = useState('');
  const [busy, setBusy] = useState(false);
  const send = async () => {
    setBusy(true);
    try {
      const channel = await messagingApi.createDirectChannel([memberId]);
      await messagingApi.sendMessage(channel.id, requestMessage(kind, note));
      setMemberId('');
      setKind('doc');
      setNote('');
      onOpenChange(false);
      toast.success('Request sent');
      setActiveView('channel', { channelId: channel.id });
    } catch (error) {
      toastError(error);
    } finally {
      setBusy(false);
    }
  };
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent className="max-w-md">
        <DialogHeader><DialogTitle>Request a document</DialogTitle></DialogHeader>
        <p className="text-sm text-text-muted">Sends a direct message asking a teammate to share a file with you.</p>
        <select aria-label="Teammate" value={memberId} onChange={(e) => setMemberId(e.target.value)} className={field}>
          <option value="">Select a teammate…</option>
          {people.map((m) => <option key={m.userId} value={m.userId}>{nameOf(m.userId) ?? m.userId.slice(0, 8)}</option>)}
        </select>
        <div className="flex gap-1">
          {REQUEST_KINDS.map(([k, label]) => <Button key={k} size="sm" variant={kind === k ? 'default' : 'secondary'} aria-pressed={kind === k} onClick={() => setKind(k)}>{label}</Button>)}
        </div>
        <textarea aria-label="Add a note (optional)" placeholder="Add a note (optional)" rows={3} value={note} onChange={(e) => setNote(e.target.value)} className={field} />
        <div className="flex justify-end"><Button disabled={!memberId || busy} onClick={() => void send()}><Send /> Send request</Button></div>
      </DialogContent>
    </Dialog>
  );
}

function FileKindIcon({ mimeType }: { mimeType: string }) {
  const category = fileCategory(mimeType);
  const Icon = category === 'Images' ? Image : category === 'Spreadsheets' ? FileSpreadsheet : category === 'Presentations' ? Presentation
    : category === 'Documents' || category === 'PDF' ? FileText : category === 'Archives' ? Archive : FileIcon;
  return <Icon aria-hidden className="size-4 shrink-0 text-text-muted" />;
}

function Ring({ used, limit }: { used: number; limit: number | null }) {
  const { fraction, color, centre } = storageRing(used, limit);
  const r = 33;
  const length = 2 * Math.PI * r;
  return (
    <svg width={72} height={72} viewBox="0 0 72 72" role="img" aria-label={`Storage ${centre}`}>
      <circle cx={36} cy={36} r={r} fill="none" stroke="rgba(148,163,184,0.15)" strokeWidth={6} />
      <circle cx={36} cy={36} r={r} fill="none" stroke={color} strokeWidth={6} strokeDasharray={`${fraction * length} ${length}`} transform="rotate(-90 36 36)" strokeLinecap="round" />
      <text x={36} y={40} textAnchor="middle" fontSize={13} fill="currentColor">{centre}</text>
    </svg>
  );
}

/** The organisation's storage use, with breakdowns for storage administrators. */
export function StorageManagementDialog({ open, onOpenChange }: OpenProps) {
  const [state, setState] = useState<{ usage: DriveStorageUsage | null; dashboard: StorageDashboard | null } | null>(null);
  useEffect(() => {
    if (!open) return;
    let live = true;
    setState(null);
    void Promise.all([driveApi.getFileUsage().catch(() => null), driveApi.getStorageDashboard().catch(() => null)]).then(([usage, dashboard]) => {
      if (live) setState({ usage, dashboard });
    });
    return () => {
      live = false;
    };
  }, [open]);
  const uploaderIds = state?.dashboard?.byUploader.slice(0, 8).map((u) => u.uploaderId) ?? [];
  const users = useUsers(uploaderIds).data;

  const body = () => {
    if (!state) return <div className="flex items-center gap-2 text-sm"><Loader2 className="size-4 animate-spin" /> Loading…</div>;
    const { usage, dashboard } = state;
    const used = usage?.organisation?.usedBytes ?? dashboard?.totals.usedBytes ?? 0;
    const limit = usage?.organisation?.limitBytes || null;
    const facts = [
      dashboard ? `${dashboard.totals.fileCount} files` : null,
      usage?.organisation ? `${usage.organisation.memberCount} members` : null,
      usage?.organisation?.remainingBytes !== undefined ? `${formatSize(usage.organisation.remainingBytes)} available` : null,
    ].filter(Boolean);
    return (
      <div className="grid gap-4 text-sm">
        <div className="flex items-center gap-4">
          <Ring used={used} limit={limit} />
          <div className="grid gap-0.5">
            <div className="font-medium">{formatSize(used)} used{limit ? ` of ${formatSize(limit)}` : ''}</div>
            {facts.length > 0 && <div className="text-text-muted">{facts.join(' · ')}</div>}
            {usage?.user && <div className="text-text-muted">Your files: {formatSize(usage.user.usedBytes)} of {formatSize(usage.user.limitBytes)}</div>}
          </div>
        </div>
        {!dashboard ? <p className="rounded bg-surface-hover p-3">Detailed breakdowns require the storage admin permission. Ask an organisation admin for access.</p> : (
          <div className="grid gap-4 md:grid-cols-2">
            <section><h3 className="mb-1 font-medium">Storage by file type</h3>
              {storageByCategory(dashboard.byMimeType).length === 0 ? <p className="text-text-muted">No files yet.</p> : (
                <ul>{storageByCategory(dashboard.byMimeType).map((c) => <li key={c.category} className="flex justify-between"><span>{c.category}</span><span className="text-text-muted">{formatSize(c.bytes)} · {c.count}</span></li>)}</ul>
              )}
            </section>
            <section><h3 className="mb-1 font-medium">Storage by member</h3>
              <ul>{dashboard.byUploader.slice(0, 8).map((u) => {
                const name = personName(users?.find((x) => x.id === u.uploaderId)) ?? u.uploaderId.slice(0, 8);
                return <li key={u.uploaderId} className="flex justify-between"><span>{name}</span><span className="text-text-muted">{formatSize(Number(u._sum.size ?? 0))}</span></li>;
              })}</ul>
            </section>
            <section><h3 className="mb-1 font-medium"><HardDrive aria-hidden className="mr-1 inline size-3.5" /> Largest files</h3>
              <ul>{dashboard.largestFiles.slice(0, 6).map((f) => <li key={f.id} className="flex items-center gap-2"><FileKindIcon mimeType={f.mimeType} /><span className="flex-1 truncate">{f.originalName}</span><span className="text-text-muted">{formatSize(f.size)}</span></li>)}</ul>
            </section>
            <section><h3 className="mb-1 font-medium">Recent uploads</h3>
              <ul>{dashboard.recentUploads.slice(0, 6).map((f) => <li key={f.id} className="flex items-center gap-2"><FileKindIcon mimeType={f.mimeType} /><span className="flex-1 truncate">{f.originalName}</span><span className="text-text-muted">{formatDate(f.createdAt)}</span></li>)}</ul>
            </section>
            <section className="md:col-span-2"><h3 className="mb-1 font-medium"><Trash2 aria-hidden className="mr-1 inline size-3.5" /> Trash storage</h3>
              <p>{formatSize(dashboard.trash.usedBytes)} across {items(dashboard.trash.itemCount)} awaiting permanent deletion or restore.</p>
              <div className="mt-1 text-xs text-text-muted">By drive</div>
              <div className="flex flex-wrap gap-1">{dashboard.byDrive.map((d, i) => <Badge key={d.driveId ?? i}>{d.name || 'Personal'}: {formatSize(d.usedBytes)}</Badge>)}</div>
            </section>
          </div>
        )}
      </div>
    );
  };

  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent className="max-w-2xl">
        <DialogHeader><DialogTitle><HardDrive aria-hidden className="mr-1 inline size-4" /> Storage management</DialogTitle></DialogHeader>
        {body()}
      </DialogContent>
    </Dialog>
  );
}

/** Saves a document as a template of its kind. */
export function SaveAsTemplateDialog({ document: doc, open, onOpenChange }: OpenProps & { document: OfficeDocument }) {
  const [name, setName] = useState(`${doc.title} template`);
  const [category, setCategory] = useState('');
  const [busy, setBusy] = useState(false);
  useEffect(() => {
    if (open) setName(`${doc.title} template`);
  }, [open, doc.title]);
  const save = async () => {
    setBusy(true);
    try {
      await api.createOfficeTemplate({ kind: doc.kind as OfficeKind, title: name.trim(), documentId: doc.id, category: category.trim() || undefined });
      onOpenChange(false);
      setName('');
      setCategory('');
      toast.success('Template saved');
    } catch (error) {
      toastError(error);
    } finally {
      setBusy(false);
    }
  };
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent className="max-w-md">
        <DialogHeader><DialogTitle>Save as template</DialogTitle></DialogHeader>
        <label className="grid gap-1 text-sm">Template name
          <input value={name} maxLength={300} onChange={(e) => setName(e.target.value)} className={field} />
        </label>
        <label className="grid gap-1 text-sm">Category (optional)
          <input value={category} onChange={(e) => setCategory(e.target.value)} className={field} />
        </label>
        <div className="flex justify-end"><Button disabled={!name.trim() || busy} onClick={() => void save()}>{busy && <Loader2 className="animate-spin" />}Save template</Button></div>
      </DialogContent>
    </Dialog>
  );
}

/** Folders inside the current one, to step into. */
export function FolderChips<F extends { id: string; name: string; parentId?: string | null }>({ folders, current, onOpen }: { folders: readonly F[]; current: string | null; onOpen(id: string): void }) {
  const inside = childFolders(folders, current);
  if (!inside.length) return null;
  return (
    <div className="mb-3 flex flex-wrap gap-2" aria-label="Folders">
      {inside.map((f) => <Button key={f.id} size="sm" variant="secondary" onClick={() => onOpen(f.id)}>📁 {f.name}</Button>)}
    </div>
  );
}
