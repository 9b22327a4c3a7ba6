// The "Members", "Links" and "Activity" tabs of the workspace page.
import { useEffect, useState } from 'react';
import { Check, Link2Off, Loader2, Trash2, UserPlus } from 'lucide-react';
import { Button, Input, toastStore } from '@zentrova-one/ui';
import { useMemberDirectory } from '../../app/members';
import { useChannels } from '../../messaging';
import { useProjectTasks } from '../../projects';
import { CODE_ROLE_LABELS } from '../lib/roles';
import { stateLabel } from '../lib/source_control';
import { useAddCodeWorkspaceMember, useCodeWorkspaceActivity, useRemoveCodeWorkspaceMember, useUpdateCodeWorkspace, useUpdateCodeWorkspaceMember } from '../queries';
import { useCodeTaskLinks, useLinkCodeTask, useShareCodeWorkspace, useUnlinkCodeTask } from '../run_queries';
import type { CodeWorkspace, CodeWorkspaceRole } from '../types';

export const SIDE_TEXT = {
  addMember: 'Add member',
  everyoneIn: 'Every organisation member is already in this workspace.',
  removeMember: 'Remove member',
  linkedTasks: 'Linked tasks',
  loading: 'Loading…',
  noLinks: 'No linked tasks. Linked tasks move to review when a PR opens and to done when it merges.',
  unlink: (name: string) => `Unlink ${name}`,
  pickTask: 'Pick a task…',
  taskId: 'Task ID',
  link: 'Link',
  channel: 'Channel',
  channelNote: 'PR opened/merged and agent completions are posted to the linked channel.',
  noChannel: 'No channel',
  save: 'Save',
  share: 'Share',
  shared: 'Workspace shared to channel',
  ci: 'Internal CI',
  ciNote: 'Commands auto-run in the sandbox when a PR opens or its head moves — they feed merge readiness.',
  saveCi: 'Save CI commands',
  nothingYet: 'Nothing yet — activity appears as the team works.',
} as const;
const T = SIDE_TEXT;
const EDITABLE_ROLES: CodeWorkspaceRole[] = ['admin', 'editor', 'reviewer', 'viewer'];

/** A check mark on a button for 1.5 s after its save succeeded. */
function useSavedMark(): [boolean, () => void] {
  const [at, setAt] = useState(0);
  useEffect(() => {
    if (!at) return;
    const timer = setTimeout(() => setAt(0), 1500);
    return () => clearTimeout(timer);
  }, [at]);
  return [at !== 0, () => setAt(Date.now())];
}

export function CodeMembersPanel({ workspace, canManage, nameOf }: { workspace: CodeWorkspace; canManage: boolean; nameOf(userId: string): string }) {
  const [adding, setAdding] = useState(false);
  const directory = useMemberDirectory();
  const add = useAddCodeWorkspaceMember(workspace.id);
  const update = useUpdateCodeWorkspaceMember(workspace.id);
  const remove = useRemoveCodeWorkspaceMember(workspace.id);
  const inWorkspace = new Set(workspace.members.map((m) => m.userId));
  const candidates = directory.options.filter((o) => !inWorkspace.has(o.userId));
  return (
    <div className="flex flex-col gap-3 p-3 text-sm" data-testid="code-members-panel">
      {canManage && <Button size="sm" variant="secondary" onClick={() => setAdding((a) => !a)}><UserPlus />{T.addMember}</Button>}
      {canManage && adding && (
        <ul className="rounded border border-border">
          {candidates.length === 0 && !directory.isLoading && <li className="p-2 text-xs text-text-muted">{T.everyoneIn}</li>}
          {candidates.map((o) => (
            <li key={o.userId}>
              <button type="button" className="flex w-full items-center gap-2 px-2 py-1.5 text-left text-xs hover:bg-surface-hover" onClick={() => add.mutate(o.userId, { onSuccess: () => setAdding(false) })}>
                <span className="flex-1">{o.name}</span><span className="text-text-muted">{o.roleName}</span>
              </button>
            </li>
          ))}
        </ul>
      )}
      <ul className="flex flex-col gap-1">
        {workspace.members.map((m) => {
          const name = nameOf(m.userId);
          const editable = canManage && m.role !== 'owner' && m.userId !== workspace.createdBy;
          return (
            <li key={m.id} className="flex items-center gap-2 text-xs">
              <span className="flex size-6 items-center justify-center rounded-full bg-primary/20 text-[10px] font-semibold text-primary">{(name[0] ?? '?').toUpperCase()}</span>
              <span className="min-w-0 flex-1 truncate">{name}</span>
              {editable ? (
                <>
                  <select aria-label={`${name} role`} className="h-7 rounded border border-border bg-surface px-1 text-xs" value={m.role} onChange={(e) => update.mutate({ userId: m.userId, role: e.target.value as CodeWorkspaceRole })}>
                    {EDITABLE_ROLES.map((r) => <option key={r} value={r}>{CODE_ROLE_LABELS[r]}</option>)}
                  </select>
                  <Button size="icon" variant="ghost" className="size-7" aria-label={T.removeMember} title={T.removeMember} onClick={() => remove.mutate(m.userId)}><Trash2 /></Button>
                </>
              ) : (
                <span className="text-text-muted">{CODE_ROLE_LABELS[m.role]}</span>
              )}
            </li>
          );
        })}
      </ul>
    </div>
  );
}

export function CodeLinksPanel({ workspace, canWrite }: { workspace: CodeWorkspace; canWrite: boolean }) {
  const links = useCodeTaskLinks(workspace.id);
  const link = useLinkCodeTask(workspace.id);
  const unlink = useUnlinkCodeTask(workspace.id);
  const tasks = useProjectTasks(workspace.projectId ?? null).data ?? [];
  const channels = useChannels().data ?? [];
  const update = useUpdateCodeWorkspace(workspace.id);
  const share = useShareCodeWorkspace(workspace.id);
  const [taskValue, setTaskValue] = useState('');
  const [channel, setChannel] = useState(workspace.channelId ?? '');
  const [ci, setCi] = useState({ test: workspace.ciCommands?.test ?? '', lint: workspace.ciCommands?.lint ?? '', build: workspace.ciCommands?.build ?? '' });
  const [channelSaved, markChannel] = useSavedMark();
  const [ciSaved, markCi] = useSavedMark();
  const saveCi = () => {
    const ciCommands = Object.fromEntries(Object.entries(ci).map(([k, v]) => [k, v.trim()]).filter(([, v]) => v));
    update.mutate({ ciCommands }, { onSuccess: markCi });
  };
  const select = 'h-8 min-w-0 flex-1 rounded border border-border bg-surface px-1 text-xs';
  return (
    <div className="flex flex-col gap-5 p-3 text-sm" data-testid="code-links-panel">
      <section className="flex flex-col gap-1">
        <h3 className="text-xs font-semibold">{T.linkedTasks}</h3>
        {links.isLoading ? <p className="text-xs text-text-muted">{T.loading}</p> : (links.data ?? []).length === 0 ? <p className="text-xs text-text-muted">{T.noLinks}</p> : (
          <ul className="flex flex-col gap-1">
            {links.data!.map((l) => (
              <li key={l.id} className="flex items-center gap-2 text-xs">
                <span className="min-w-0 flex-1 truncate">{l.taskTitle || l.taskId}</span>
                {l.taskStatus && <span className="text-text-muted">{stateLabel(l.taskStatus)}</span>}
                {canWrite && <Button size="icon" variant="ghost" className="size-6" aria-label={T.unlink(l.taskTitle || l.taskId)} onClick={() => unlink.mutate(l.taskId)}><Link2Off /></Button>}
              </li>
            ))}
          </ul>
        )}
        {canWrite && (
          <div className="flex gap-1">
            {workspace.projectId && tasks.length > 0 ? (
              <select aria-label={T.pickTask} className={select} value={taskValue} onChange={(e) => setTaskValue(e.target.value)}>
                <option value="">{T.pickTask}</option>
                {tasks.map((t) => <option key={t.id} value={t.id}>{t.title.slice(0, 60)}</option>)}
              </select>
            ) : (
              <Input className="h-8 text-xs" value={taskValue} placeholder={T.taskId} aria-label={T.taskId} onChange={(e) => setTaskValue(e.target.value)} />
            )}
            <Button size="sm" disabled={!taskValue.trim() || link.isPending} onClick={() => link.mutate(taskValue.trim(), { onSuccess: () => setTaskValue('') })}>{T.link}</Button>
          </div>
        )}
      </section>
      <section className="flex flex-col gap-1">
        <h3 className="text-xs font-semibold">{T.channel}</h3>
        <p className="text-xs text-text-muted">{T.channelNote}</p>
        <div className="flex gap-1">
          <select aria-label={T.channel} disabled={!canWrite} className={select} value={channel} onChange={(e) => setChannel(e.target.value)}>
            <option value="">{T.noChannel}</option>
            {channels.filter((c) => c.type !== 'direct').map((c) => <option key={c.id} value={c.id}>{`# ${c.name}`}</option>)}
          </select>
          {canWrite && (
            <Button size="sm" variant="secondary" disabled={update.isPending || channel === (workspace.channelId ?? '')} onClick={() => update.mutate({ channelId: channel || null }, { onSuccess: markChannel })}>
              {channelSaved && <Check />}{T.save}
            </Button>
          )}
          <Button size="sm" variant="secondary" disabled={share.isPending || (!channel && !workspace.channelId)} onClick={() => share.mutate(channel || undefined, { onSuccess: () => toastStore.getState().add('success', T.shared) })}>{T.share}</Button>
        </div>
      </section>
      <section className="flex flex-col gap-1">
        <h3 className="text-xs font-semibold">{T.ci}</h3>
        <p className="text-xs text-text-muted">{T.ciNote}</p>
        {(['test', 'lint', 'build'] as const).map((k) => (
          <Input key={k} aria-label={`CI ${k}`} className="h-8 font-mono text-xs" disabled={!canWrite} value={ci[k]} placeholder={k === 'test' ? 'npm test' : `npm run ${k}`} onChange={(e) => setCi({ ...ci, [k]: e.target.value })} />
        ))}
        {canWrite && <Button size="sm" variant="secondary" disabled={update.isPending} onClick={saveCi}>{ciSaved && <Check />}{T.saveCi}</Button>}
      </section>
    </div>
  );
}

export function CodeActivityPanel({ workspaceId, nameOf }: { workspaceId: string; nameOf(userId: string): string }) {
  const activity = useCodeWorkspaceActivity(workspaceId);
  if (activity.isLoading) return <Loader2 className="m-3 size-4 animate-spin" />;
  const entries = activity.data ?? [];
  if (entries.length === 0) return <p className="p-3 text-xs text-text-muted">{T.nothingYet}</p>;
  return (
    <ul className="flex flex-col gap-2 p-3 text-xs" data-testid="code-activity">
      {entries.map((e) => {
        const name = e.actorId ? nameOf(e.actorId) : '';
        return (
          <li key={e.id} className="flex gap-2">
            <span className="flex size-6 shrink-0 items-center justify-center rounded-full bg-surface-hover text-[10px] font-semibold">{e.actorId ? (name[0] ?? '?').toUpperCase() : '·'}</span>
            <span className="min-w-0 flex-1">
              <span><span className="font-medium">{name}</span> {e.summary}</span>
              <span className="block text-text-muted">{new Date(e.createdAt).toLocaleString()}</span>
            </span>
          </li>
        );
      })}
    </ul>
  );
}
