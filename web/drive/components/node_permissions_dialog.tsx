import { useCallback, useEffect, useState } from 'react';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from '@zentrova-one/ui';
import * as api from '../api';
import { roleText, shortDate } from '../lib/format';
import { VISIBILITY_TEXT } from '../lib/visibility';
import { GRANT_ROLES, PRINCIPAL_TYPES, type DriveGrant, type FolderVisibility, type GrantRole, type NodeType, type PrincipalType } from '../types';

export interface MemberChoice {
  userId: string;
  name: string;
}

export interface NodePermissionsDialogProps {
  open: boolean;
  onOpenChange(open: boolean): void;
  nodeType: NodeType;
  nodeId: string;
  nodeName: string;
  organisationId: string;
  members: readonly MemberChoice[];
  visibility?: FolderVisibility;
  onVisibilityChange?(visibility: FolderVisibility): void;
}

const PLACEHOLDER: Record<Exclude<PrincipalType, 'user'>, string> = {
  group: 'channel:<id> / project:<id>', department: 'Department id', role: 'Role name', organisation: 'organisation',
};

/** The message of a failure, or the fallback. */
const messageOf = (error: unknown, fallback: string) => (error instanceof Error && error.message ? error.message : fallback);

/** An expiry date (YYYY-MM-DD) read as midnight UTC. */
export const expiryOf = (date: string) => (date ? new Date(`${date}T00:00:00.000Z`).toISOString() : undefined);

/** Who may see a file or folder inside the organisation: explicit grants and, for folders, visibility. */
export function NodePermissionsDialog(props: NodePermissionsDialogProps) {
  const { open, onOpenChange, nodeType, nodeId, nodeName, members, visibility, onVisibilityChange } = props;
  const [grants, setGrants] = useState<DriveGrant[]>([]);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const [principalType, setPrincipalType] = useState<PrincipalType>('user');
  const [principalId, setPrincipalId] = useState('');
  const [role, setRole] = useState<GrantRole>('viewer');
  const [expiry, setExpiry] = useState('');

  const load = useCallback(async () => {
    try {
      setGrants(await api.listPermissions(nodeType, nodeId));
    } catch {
      setGrants([]);
    }
  }, [nodeType, nodeId]);

  useEffect(() => {
    if (!open) return;
    setError(null);
    void load();
  }, [open, load]);

  const run = async (work: () => Promise<unknown>, fallback: string) => {
    setBusy(true);
    try {
      await work();
      return true;
    } catch (e) {
      setError(messageOf(e, fallback));
      return false;
    } finally {
      setBusy(false);
    }
  };

  const grant = async () => {
    const ok = await run(() => api.grantPermission(nodeType, nodeId, { principalType, principalId: principalId.trim(), role, expiresAt: expiryOf(expiry) }), 'Could not grant access');
    if (!ok) return;
    setPrincipalId('');
    setExpiry('');
    await load();
  };

  const live = grants.filter((g) => !g.revokedAt);
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>{`Share “${nodeName}”`}</DialogTitle>
          <DialogDescription>{`Control who can see this ${nodeType} inside the organisation.`}</DialogDescription>
        </DialogHeader>
        {visibility && onVisibilityChange && (
          <div className="mb-4 flex items-center gap-2 text-sm">
            <label htmlFor="drive-visibility">Visibility:</label>
            <select id="drive-visibility" className="rounded border border-border bg-surface px-2 py-1" value={visibility} disabled={busy}
              onChange={(e) => {
                const next = e.target.value as FolderVisibility;
                void run(() => api.updateFolderVisibility(nodeId, next), 'Could not update visibility').then((ok) => ok && onVisibilityChange(next));
              }}>
              {(['shared', 'restricted', 'private'] as const).map((v) => <option key={v} value={v}>{v}</option>)}
            </select>
            <span className="text-text-muted">{VISIBILITY_TEXT[visibility].hint}</span>
          </div>
        )}
        <div className="flex flex-wrap items-center gap-2 text-sm">
          <select aria-label="Principal type" className="rounded border border-border bg-surface px-2 py-1" value={principalType}
            onChange={(e) => { setPrincipalType(e.target.value as PrincipalType); setPrincipalId(''); }}>
            {PRINCIPAL_TYPES.map((t) => <option key={t} value={t}>{t}</option>)}
          </select>
          {principalType === 'user' ? (
            <select aria-label="Principal" className="min-w-40 rounded border border-border bg-surface px-2 py-1" value={principalId} onChange={(e) => setPrincipalId(e.target.value)}>
              <option value="">Select member…</option>
              {members.map((m) => <option key={m.userId} value={m.userId}>{m.name}</option>)}
            </select>
          ) : (
            <input aria-label="Principal" className="rounded border border-border bg-surface px-2 py-1" placeholder={PLACEHOLDER[principalType]}
              value={principalId} onChange={(e) => setPrincipalId(e.target.value)} />
          )}
          <select aria-label="Role" className="rounded border border-border bg-surface px-2 py-1" value={role} onChange={(e) => setRole(e.target.value as GrantRole)}>
            {GRANT_ROLES.map((r) => <option key={r} value={r}>{roleText(r)}</option>)}
          </select>
          <input type="date" title="Expires (optional)" aria-label="Expires (optional)" className="rounded border border-border bg-surface px-2 py-1" value={expiry} onChange={(e) => setExpiry(e.target.value)} />
          <Button size="sm" disabled={busy || principalId.trim() === ''} onClick={() => void grant()}>Grant access</Button>
        </div>
        {error && <p role="alert" className="mt-2 text-sm text-error">{error}</p>}
        <ul className="mt-4 grid gap-1 text-sm">
          {live.length === 0 && <li className="text-text-muted">No explicit grants.</li>}
          {live.map((g) => (
            <li key={g.id} className="flex items-center gap-2 rounded border border-border px-2 py-1">
              <span className="text-text-muted">{g.principalType}</span>
              <span className="font-mono text-xs">{g.principalId}</span>
              <span>{roleText(g.role)}</span>
              {g.expiresAt && <span className="text-text-muted">{`until ${shortDate(g.expiresAt)}`}</span>}
              <Button size="sm" variant="ghost" className="ml-auto" disabled={busy}
                onClick={() => void run(() => api.revokePermission(g.id), 'Could not revoke').then(() => load())}>Revoke</Button>
            </li>
          ))}
        </ul>
      </DialogContent>
    </Dialog>
  );
}
