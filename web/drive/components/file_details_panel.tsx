import { useCallback, useEffect, useMemo, useState } from 'react';
import { Download, FileText, Link2, Loader2, Trash2, X } from 'lucide-react';
import { Badge, Button, toast, toastError } from '@zentrova-one/ui';
import type { User } from '../../app/api';
import { useQueryClient } from '@tanstack/react-query';
import { copyToClipboard } from '../../app/bridge';
import { fileKeys, useExternalShares } from '../../app/query';
import { downloadFile, downloadFileToDisk, fetchFilePreview } from '../../app/files';
import * as api from '../api';
import { driveFileKind, KIND_LABEL, saveName, shortDateTime, sizeText, versionLabel } from '../lib/format';
import { loadFilePreview, type FilePreview } from '../lib/preview';
import type { DriveComment, DriveFile, DriveGrant, FileVersion } from '../types';
import type { MemberChoice } from './node_permissions_dialog';
import { PdfFirstPagePreview } from './pdf_first_page_preview';

export interface FileDetailsPanelProps {
  file: DriveFile;
  ownerLabel: string;
  users: ReadonlyMap<string, User>;
  members: readonly MemberChoice[];
  meId: string | undefined;
  onClose(): void;
  onChanged(): void;
}

const quiet = async <T,>(work: () => Promise<T>, empty: T): Promise<T> => {
  try {
    return await work();
  } catch {
    return empty;
  }
};

/** Where the file is: a shared drive, a folder, else My Drive. */
export const locationText = (file: DriveFile) => (file.driveId ? 'Shared drive' : file.folderId ? 'Folder' : 'My Drive');

/** The principal of a grant as the sharing section shows it. */
export function grantPrincipal(grant: DriveGrant, users: ReadonlyMap<string, User>, meId: string | undefined): string {
  if (grant.principalType === 'organisation') return 'Everyone in organisation';
  if (grant.principalId === meId) return 'You';
  const user = users.get(grant.principalId);
  return user?.email || user?.firstName || grant.principalId;
}

/** The author of a comment: a known member's name, "You" for the caller, else "Member". */
export function commentAuthor(authorId: string, users: ReadonlyMap<string, User>, meId: string | undefined): string {
  const user = users.get(authorId);
  if (user) return `${user.firstName ?? ''} ${user.lastName ?? ''}`.trim() || user.email;
  return authorId === meId ? 'You' : 'Member';
}

/** Copies a share link; a refused copy is reported as a failure, never as copied. */
export async function copyShareLink(url: string, copy: (text: string) => Promise<void> = copyToClipboard): Promise<boolean> {
  try {
    await copy(url);
    toast.success('Share link copied to clipboard');
    return true;
  } catch {
    toast.error(`Share link created, but it could not be copied to the clipboard: ${url}`);
    return false;
  }
}

function usePreview(file: DriveFile) {
  const [preview, setPreview] = useState<FilePreview | null>(null);
  const [url, setUrl] = useState<string | null>(null);
  useEffect(() => {
    let current = true;
    let made: string | null = null;
    setPreview(null);
    setUrl(null);
    void loadFilePreview(file, driveFileKind(file), { preview: fetchFilePreview, whole: downloadFile }).then((p) => {
      if (!current) return;
      if (p.type === 'media') {
        made = URL.createObjectURL(p.blob);
        setUrl(made);
      }
      setPreview(p);
    });
    return () => {
      current = false;
      if (made) URL.revokeObjectURL(made);
    };
  }, [file]);
  return { preview, url };
}

/** The right-hand panel of one file: preview, facts, sharing, versions and comments. */
export function FileDetailsPanel({ file, ownerLabel, users, members, meId, onClose, onChanged }: FileDetailsPanelProps) {
  const kind = driveFileKind(file);
  const { preview, url } = usePreview(file);
  const [grants, setGrants] = useState<DriveGrant[]>([]);
  // External links are read under the foundation's key, so every screen showing them refreshes together.
  const client = useQueryClient();
  const links = useExternalShares(file.id).data ?? [];
  const [versions, setVersions] = useState<FileVersion[] | null>(null);
  const [comments, setComments] = useState<DriveComment[]>([]);
  const [busy, setBusy] = useState(false);
  const [person, setPerson] = useState('');
  const [personRole, setPersonRole] = useState<'viewer' | 'commenter' | 'editor'>('viewer');
  const [comment, setComment] = useState('');

  const reload = useCallback(async () => {
    setGrants(await quiet(() => api.listPermissions('file', file.id), []));
    await client.invalidateQueries({ queryKey: fileKeys.externalShares(file.id) });
    setVersions(await quiet(() => api.getFileVersions(file.id), []));
    setComments(await quiet(() => api.listComments(file.id), []));
  }, [client, file.id]);

  useEffect(() => {
    setVersions(null);
    void reload();
  }, [reload]);

  const act = async (work: () => Promise<unknown>, done?: () => void) => {
    setBusy(true);
    try {
      await work();
      done?.();
    } catch (error) {
      toastError(error);
    } finally {
      setBusy(false);
    }
  };

  const choices = useMemo(() => members.filter((m) => m.userId !== meId), [members, meId]);
  const facts: Array<[string, string]> = [
    ['Owner', ownerLabel],
    ['Type', `${KIND_LABEL[kind]} (${file.mimeType || 'unknown'})`],
    ['Size', sizeText(file.size)],
    ['Created', shortDateTime(file.createdAt)],
    ['Modified', shortDateTime(file.updatedAt ?? file.createdAt)],
    ['Location', locationText(file)],
    ...(file.version ? [['Version', `v${file.version}`] as [string, string]] : []),
  ];

  return (
    <aside aria-label="File details" className="flex w-80 shrink-0 flex-col gap-4 overflow-y-auto border-l border-border bg-surface p-4 [&>*]:shrink-0">
      <div className="flex items-start gap-2">
        <FileText aria-hidden className="mt-0.5 size-5 text-primary" />
        <div className="min-w-0 flex-1">
          <h2 className="truncate font-semibold" title={file.originalName}>{file.originalName}</h2>
          <p className="text-xs text-text-muted">{`${KIND_LABEL[kind]} · ${sizeText(file.size)}`}</p>
        </div>
        <Button size="icon" variant="ghost" aria-label="Close details panel" onClick={onClose}><X /></Button>
      </div>
      <Button variant="secondary" size="sm" onClick={() => void downloadFileToDisk(file.id, saveName(file.originalName))}><Download /> Download</Button>

      <section aria-label="Preview" className="flex min-h-24 items-center justify-center rounded border border-border bg-surface-elevated p-2">
        {preview === null && <Loader2 aria-label="Loading preview" className="size-5 animate-spin text-text-muted" />}
        {preview?.type === 'media' && url && preview.media === 'image' && <img src={url} alt={file.originalName} className="max-h-72 max-w-full" />}
        {preview?.type === 'media' && url && preview.media === 'video' && <video src={url} controls className="max-w-full" />}
        {preview?.type === 'media' && url && preview.media === 'audio' && <audio src={url} controls />}
        {preview?.type === 'pdf' && <PdfFirstPagePreview blob={preview.blob} />}
        {preview?.type === 'text' && <pre className="max-h-72 w-full overflow-auto text-xs whitespace-pre-wrap">{preview.text}</pre>}
        {preview?.type === 'entries' && <pre className="max-h-72 w-full overflow-auto text-xs">{preview.entries.join('\n')}</pre>}
        {preview?.type === 'none' && <p className="text-sm text-text-muted">Preview isn't available for this file type.</p>}
      </section>

      <dl className="grid grid-cols-[auto_1fr] gap-x-3 gap-y-1 text-sm">
        {facts.map(([label, value]) => [<dt key={`${label}-t`} className="text-text-muted">{label}</dt>, <dd key={`${label}-d`} className="truncate">{value}</dd>])}
      </dl>

      <section aria-label="Sharing" className="grid gap-2 text-sm">
        <h3 className="font-semibold">Sharing</h3>
        {grants.filter((g) => !g.revokedAt).map((g) => (
          <div key={g.id} className="flex items-center gap-2">
            <span className="min-w-0 flex-1 truncate">{grantPrincipal(g, users, meId)}</span>
            <Badge variant="secondary">{g.role.replace('_', ' ')}</Badge>
            <Button size="icon" variant="ghost" aria-label="Remove access" onClick={() => void act(() => api.revokePermission(g.id)).then(reload)}><X /></Button>
          </div>
        ))}
        <div className="flex gap-1">
          <select aria-label="Add people…" className="min-w-0 flex-1 rounded border border-border bg-surface px-1 py-1" value={person} onChange={(e) => setPerson(e.target.value)}>
            <option value="">Add people…</option>
            {choices.map((m) => <option key={m.userId} value={m.userId}>{m.name}</option>)}
          </select>
          <select aria-label="Role" className="rounded border border-border bg-surface px-1 py-1" value={personRole} onChange={(e) => setPersonRole(e.target.value as typeof personRole)}>
            <option value="viewer">Viewer</option>
            <option value="commenter">Commenter</option>
            <option value="editor">Editor</option>
          </select>
          <Button size="sm" disabled={!person || busy} onClick={() => void act(() => api.grantPermission('file', file.id, { principalType: 'user', principalId: person, role: personRole }), () => {
            setPerson('');
            toast.success('Access granted');
            void reload();
          })}>Add</Button>
        </div>
        {links.filter((l) => !l.revokedAt).map((l) => (
          <div key={l.id} className="flex items-center gap-2">
            <Link2 aria-hidden className="size-4 text-text-muted" />
            <span className="flex-1 truncate font-mono text-xs">{`/shares/${l.token.slice(0, 10)}… · ${l.viewCount} views`}</span>
            <Button size="icon" variant="ghost" aria-label="Revoke link" onClick={() => void act(() => api.revokeExternalShare(l.id)).then(reload)}><Trash2 /></Button>
          </div>
        ))}
        <Button size="sm" variant="secondary" disabled={busy} onClick={() => void act(async () => {
          const link = await api.createExternalShare(file.id, {});
          await copyShareLink(api.externalShareUrl(link.token));
        }, () => void reload())}><Link2 /> Create shareable link</Button>
      </section>

      <section aria-label="Version history" className="grid gap-1 text-sm">
        <h3 className="font-semibold">Version history</h3>
        {versions === null && <Loader2 aria-label="Loading versions" className="size-4 animate-spin" />}
        {versions?.length === 0 && <p className="text-text-muted">No previous versions.</p>}
        {versions?.map((v, i) => (
          <div key={v.id} className="flex items-center gap-2">
            <span className="font-medium">{versionLabel(v, i, versions.length)}</span>
            <span className="flex-1 truncate text-text-muted">{`${shortDateTime(v.createdAt)} · ${sizeText(v.size)}${v.versionNote ? ` · ${v.versionNote}` : ''}`}</span>
            {i > 0 && <Button size="sm" variant="ghost" onClick={() => void act(() => api.restoreFileVersion(file.id, v.id), () => {
              toast.success('Version restored');
              void reload();
              onChanged();
            })}>Restore</Button>}
          </div>
        ))}
      </section>

      <section aria-label="Comments" className="grid gap-2 text-sm">
        <h3 className="font-semibold">Comments</h3>
        {comments.length === 0 && <p className="text-text-muted">No comments yet.</p>}
        {comments.map((c) => (
          <div key={c.id} className="rounded border border-border p-2">
            <div className="text-xs text-text-muted"><span className="font-medium text-text">{commentAuthor(c.authorId, users, meId)}</span> {shortDateTime(c.createdAt)}</div>
            <p className="whitespace-pre-wrap">{c.body}</p>
          </div>
        ))}
        <div className="flex gap-1">
          <input className="min-w-0 flex-1 rounded border border-border bg-surface px-2 py-1" placeholder="Add a comment…" value={comment} onChange={(e) => setComment(e.target.value)}
            onKeyDown={(e) => { if (e.key === 'Enter' && comment.trim()) post(); }} />
          <Button size="sm" disabled={!comment.trim()} onClick={() => post()}>Post</Button>
        </div>
      </section>
    </aside>
  );

  function post() {
    const body = comment.trim();
    void act(() => api.createComment(file.id, body), () => {
      setComment('');
      void reload();
    });
  }
}
