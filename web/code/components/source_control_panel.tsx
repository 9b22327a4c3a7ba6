// The "Git" tab: connecting a repository, branches, pulling and committing, comparing branches, commits and pull requests.
import { useState } from 'react';
import { ArrowLeft, ExternalLink, GitCommit, Loader2, Lock, RefreshCw } from 'lucide-react';
import { Button, cn, Input, toastStore } from '@zentrova-one/ui';
import { openWorkspaceLink } from '../lib/links';
import {
  useAttachCodeWorkspaceRepository, useCodeConnections, useCodePullRequests, useCommitCodeWorkspaceRepository, useConnectionRepositories,
  useCreateCodeConnection, useCreateRemoteBranch, useDetachCodeWorkspaceRepository, useRemoteBranches, useRemoteCommits, useRemoteDiff,
} from '../repository_queries';
import type { CodeTaskLink, CodeWorkspace } from '../types';
import { PullRequestsPanel } from './pull_requests_panel';

export const GIT_TEXT = {
  noRepository: 'Connect a git repository to sync code, browse branches, and create pull requests.',
  connectRepository: 'Connect repository',
  providerConnection: 'Provider connection',
  selectConnection: 'Select a connection…',
  addNew: '…or add a new one',
  connectionName: 'Connection name (e.g. Acme GitHub)',
  token: 'GitHub personal access token (repo scope)',
  saveConnection: 'Save connection',
  connectionSaved: 'Connection saved',
  chooseRepository: 'Choose repository →',
  repositories: 'Repositories',
  back: 'Back',
  private: 'private',
  noRepositories: 'No repositories visible to this token.',
  connected: (name: string) => `Connected ${name}`,
  disconnect: 'Disconnect repository',
  branch: 'Branch',
  newBranch: 'New branch',
  branchPlaceholder: 'feature/my-branch',
  create: 'Create',
  branchCreated: 'Branch created',
  pullInto: 'Pull into workspace',
  pulling: 'Pulling…',
  commit: 'Commit',
  commitPlaceholder: 'Commit message…',
  commitTo: (branch: string) => ` Commit workspace files to ${branch}`,
  committed: (files: number, branch: string, sha: string) => `Committed ${files} files → ${branch} (${sha.slice(0, 7)})`,
  compare: 'Compare branches',
  base: 'base…',
  head: 'head…',
  noDifferences: 'No differences.',
  commits: (branch: string) => `Commits · ${branch}`,
  refresh: 'Refresh',
  noCommits: 'No commits.',
} as const;
const T = GIT_TEXT;

const DIFF_COLOURS: Record<string, string> = { added: 'text-success', modified: 'text-warning', removed: 'text-error', renamed: 'text-primary' };

export interface SourceControlPanelProps {
  workspace: CodeWorkspace;
  canWrite: boolean;
  canManage: boolean;
  userId: string;
  members: Array<{ userId: string; name: string }>;
  taskLinks: CodeTaskLink[];
  nameOf(userId: string): string;
  compare: { base: string; head: string };
  onCompare(pair: { base: string; head: string }): void;
  onOpenDiff(request: { path: string; base: string; head: string }): void;
  pulling: boolean;
  /** Pulls a branch into the workspace; open files stay open. */
  onPull(branch: string): void;
}

export function SourceControlPanel(props: SourceControlPanelProps) {
  return props.workspace.repository ? <RepositoryView {...props} /> : <ConnectView {...props} />;
}

function ConnectView({ workspace, canManage }: SourceControlPanelProps) {
  const [step, setStep] = useState<'start' | 'connect' | 'pick'>('start');
  const [connectionId, setConnectionId] = useState('');
  const [name, setName] = useState('');
  const [token, setToken] = useState('');
  const connections = useCodeConnections(step !== 'start');
  const repositories = useConnectionRepositories(step === 'pick' ? connectionId : null);
  const createConnection = useCreateCodeConnection();
  const attach = useAttachCodeWorkspaceRepository(workspace.id);
  const save = () =>
    createConnection.mutate({ provider: 'github', name: name.trim() || 'GitHub', token: token.trim() }, {
      onSuccess: (c) => { setConnectionId(c.id); setName(''); setToken(''); toastStore.getState().add('success', T.connectionSaved); },
    });

  if (step === 'start') {
    return (
      <div className="flex flex-col gap-3 p-3 text-sm" data-testid="git-connect">
        <p className="text-text-muted">{T.noRepository}</p>
        {canManage && <Button size="sm" onClick={() => setStep('connect')}>{T.connectRepository}</Button>}
      </div>
    );
  }
  if (step === 'pick') {
    return (
      <div className="flex flex-col gap-2 p-3 text-sm" data-testid="git-pick">
        <div className="flex items-center gap-2">
          <Button size="icon" variant="ghost" aria-label={T.back} onClick={() => setStep('connect')}><ArrowLeft /></Button>
          <h3 className="font-semibold">{T.repositories}</h3>
        </div>
        {repositories.isLoading && <Loader2 className="size-4 animate-spin" />}
        {repositories.data?.length === 0 && <p className="text-text-muted">{T.noRepositories}</p>}
        {repositories.data?.map((r) => (
          <button key={r.externalId} type="button" disabled={attach.isPending} className="flex items-center gap-2 rounded border border-border px-2 py-1.5 text-left hover:bg-surface-hover"
            onClick={() => attach.mutate({ connectionId, repoFullName: r.fullName }, { onSuccess: () => { setStep('start'); toastStore.getState().add('success', T.connected(r.fullName)); } })}>
            <span className="flex-1 truncate">{r.fullName}</span>
            {r.isPrivate && <span className="flex items-center gap-1 text-[11px] text-text-muted"><Lock className="size-3" />{T.private}</span>}
          </button>
        ))}
      </div>
    );
  }
  return (
    <div className="flex flex-col gap-2 p-3 text-sm" data-testid="git-connect-step">
      <label className="flex flex-col gap-1 text-xs text-text-secondary">
        {T.providerConnection}
        <select className="h-8 rounded border border-border bg-surface px-1 text-sm text-text" value={connectionId} onChange={(e) => setConnectionId(e.target.value)}>
          <option value="">{T.selectConnection}</option>
          {connections.data?.map((c) => <option key={c.id} value={c.id}>{`${c.name} (${c.provider})`}</option>)}
        </select>
      </label>
      <p className="text-xs text-text-muted">{T.addNew}</p>
      <Input className="h-8 text-sm" value={name} placeholder={T.connectionName} onChange={(e) => setName(e.target.value)} />
      <Input className="h-8 text-sm" type="password" autoComplete="off" value={token} placeholder={T.token} onChange={(e) => setToken(e.target.value)} />
      {token.trim() && <Button size="sm" variant="secondary" disabled={createConnection.isPending} onClick={save}>{T.saveConnection}</Button>}
      {connectionId && <Button size="sm" onClick={() => setStep('pick')}>{T.chooseRepository}</Button>}
    </div>
  );
}

function RepositoryView(props: SourceControlPanelProps) {
  const { workspace, canWrite, canManage, compare, onCompare, onOpenDiff, pulling, onPull } = props;
  const id = workspace.id;
  const repository = workspace.repository!;
  const [selected, setSelected] = useState(workspace.defaultBranch || 'main');
  const [newBranch, setNewBranch] = useState('');
  const [message, setMessage] = useState('');
  const [comparing, setComparing] = useState(!!(compare.base || compare.head));
  const branches = useRemoteBranches(id, true);
  const commits = useRemoteCommits(id, selected, true);
  const diff = useRemoteDiff(id, compare.base, compare.head);
  const prs = useCodePullRequests(id);
  const detach = useDetachCodeWorkspaceRepository(id);
  const createBranch = useCreateRemoteBranch(id);
  const commit = useCommitCodeWorkspaceRepository(id);
  const names = branches.data?.map((b) => b.name) ?? [];
  const choices = names.length ? names : [selected];
  const select = 'h-8 min-w-0 flex-1 rounded border border-border bg-surface px-1 text-xs';
  const showCompare = comparing || !!(compare.base || compare.head);

  return (
    <div className="flex flex-col gap-4 p-3 text-sm" data-testid="git-repository">
      <div className="flex items-center gap-2">
        <button type="button" className="flex min-w-0 flex-1 items-center gap-1 truncate font-semibold text-primary hover:underline" onClick={() => openWorkspaceLink(repository.url)}>
          <ExternalLink className="size-3.5" />{repository.name}
        </button>
        {canManage && <Button size="sm" variant="ghost" onClick={() => detach.mutate()}>{T.disconnect}</Button>}
      </div>
      <label className="flex items-center gap-2 text-xs text-text-secondary">
        {T.branch}
        <select aria-label={T.branch} className={select} value={selected} onChange={(e) => setSelected(e.target.value)}>
          {choices.map((b) => <option key={b} value={b}>{b}</option>)}
        </select>
      </label>
      {canWrite && (
        <div className="flex flex-col gap-2">
          <div className="flex gap-1">
            <Input className="h-8 text-xs" value={newBranch} placeholder={T.branchPlaceholder} aria-label={T.newBranch} onChange={(e) => setNewBranch(e.target.value)} />
            <Button size="sm" variant="secondary" disabled={!newBranch.trim() || createBranch.isPending}
              onClick={() => createBranch.mutate({ name: newBranch.trim(), fromRef: selected }, { onSuccess: () => { setNewBranch(''); toastStore.getState().add('success', T.branchCreated); } })}>{T.create}</Button>
          </div>
          <Button size="sm" variant="secondary" disabled={pulling} onClick={() => onPull(selected)}>{pulling ? T.pulling : T.pullInto}</Button>
          <div className="flex flex-col gap-1">
            <Input className="h-8 text-xs" value={message} placeholder={T.commitPlaceholder} aria-label={T.commit} onChange={(e) => setMessage(e.target.value)} />
            <Button size="sm" disabled={!message.trim() || commit.isPending}
              onClick={() => commit.mutate({ message: message.trim(), branch: selected }, { onSuccess: (r) => { setMessage(''); toastStore.getState().add('success', T.committed(r.files, r.branch, r.sha)); } })}>
              <GitCommit />{T.commitTo(selected)}
            </Button>
          </div>
        </div>
      )}
      <div className="flex flex-col gap-1">
        <button type="button" className="self-start text-xs font-semibold uppercase text-text-muted hover:text-text" onClick={() => setComparing((c) => !c)}>{T.compare}</button>
        {showCompare && (
          <>
            <div className="flex items-center gap-1">
              <select aria-label={T.base} className={select} value={compare.base} onChange={(e) => onCompare({ ...compare, base: e.target.value })}>
                <option value="">{T.base}</option>
                {names.map((b) => <option key={b} value={b}>{b}</option>)}
              </select>
              <span>→</span>
              <select aria-label={T.head} className={select} value={compare.head} onChange={(e) => onCompare({ ...compare, head: e.target.value })}>
                <option value="">{T.head}</option>
                {names.map((b) => <option key={b} value={b}>{b}</option>)}
              </select>
            </div>
            {compare.base && compare.head && compare.base !== compare.head && (
              <ul className="flex flex-col" data-testid="git-compare">
                {diff.isLoading && <Loader2 className="size-4 animate-spin" />}
                {diff.data?.length === 0 && <li className="text-xs text-text-muted">{T.noDifferences}</li>}
                {diff.data?.map((d) => (
                  <li key={d.path}>
                    <button type="button" className="flex w-full items-center gap-2 rounded px-1 py-0.5 text-left text-xs hover:bg-surface-hover" onClick={() => onOpenDiff({ path: d.path, base: compare.base, head: compare.head })}>
                      <span className={cn('w-3 font-mono font-semibold', DIFF_COLOURS[d.status])}>{d.status[0]!.toUpperCase()}</span>
                      <span className="min-w-0 flex-1 truncate font-mono">{d.path}</span>
                      <span className="text-success">+{d.additions}</span>
                      <span className="text-error">-{d.deletions}</span>
                    </button>
                  </li>
                ))}
              </ul>
            )}
          </>
        )}
      </div>
      <div className="flex flex-col gap-1">
        <div className="flex items-center">
          <h3 className="flex-1 text-xs font-semibold uppercase text-text-muted">{T.commits(selected)}</h3>
          <Button size="sm" variant="ghost" aria-label={T.refresh} onClick={() => void commits.refetch()}><RefreshCw className={cn(commits.isFetching && 'animate-spin')} /></Button>
        </div>
        {commits.data?.length === 0 && <p className="text-xs text-text-muted">{T.noCommits}</p>}
        <ul className="flex flex-col gap-1" data-testid="git-commits">
          {commits.data?.slice(0, 12).map((c) => (
            <li key={c.sha} className="text-xs">
              <p className="truncate">{c.message}</p>
              <p className="text-text-muted">{`${c.sha.slice(0, 7)} · ${c.author} · ${new Date(c.date).toLocaleString()}`}</p>
            </li>
          ))}
        </ul>
      </div>
      <PullRequestsPanel
        workspaceId={id}
        pullRequests={prs.data ?? []}
        branches={names}
        members={props.members}
        taskLinks={props.taskLinks}
        userId={props.userId}
        canManage={canManage}
        nameOf={props.nameOf}
        onViewDiff={(base, head) => { setComparing(true); onCompare({ base, head }); }}
      />
    </div>
  );
}
