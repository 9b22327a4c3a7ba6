// The workspace page's header: trail, repository, branch and pull-request menus, members, mode, share and the panels menu.
import { ArrowLeft, Check, ChevronDown, Code2, ExternalLink, GitBranch, GitPullRequest, MoreHorizontal, RefreshCw } from 'lucide-react';
import { Button, cn, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuSeparator, DropdownMenuTrigger } from '@zentrova-one/ui';
import { openWorkspaceLink } from '../lib/links';
import { CODE_ROLE_LABELS } from '../lib/roles';
import { effectiveBranch, openPullRequests, prTitle } from '../lib/source_control';
import { useCodePullRequests, useRemoteBranches } from '../repository_queries';
import type { CodePeer, CodeWorkspace } from '../types';

export const HEADER_TEXT = {
  back: 'Back to Code',
  code: 'Code',
  localWorkspace: 'Local workspace',
  connect: 'Connect a repository',
  repository: 'Repository',
  openRepository: 'Open repository',
  openSourceControl: 'Open source control',
  pullLatest: (branch: string) => `Pull latest (${branch})`,
  pulling: 'Pulling…',
  disconnect: 'Disconnect repository',
  branches: 'Branches',
  loading: 'Loading…',
  noBranches: 'No remote branches.',
  default: 'default',
  newBranch: 'New branch…',
  syncWith: (branch: string) => `Sync workspace with ${branch}`,
  syncing: 'Syncing…',
  readOnly: 'Read-only',
  editing: 'editing',
  members: 'Workspace members',
  review: 'Review',
  live: 'Live',
  share: 'Share',
  createPr: 'Create PR',
  openPrs: 'Open pull requests',
  noOpenPrs: 'No open pull requests.',
  panels: 'Panels',
  morePanels: 'More panels',
  membersPanel: 'Members',
  links: 'Links & CI',
  activity: 'Activity',
  syncRemote: 'Sync with remote',
  hidePanel: 'Hide panel',
  showPanel: 'Show panel',
} as const;
const T = HEADER_TEXT;

export interface WorkspaceHeaderProps {
  workspace: CodeWorkspace;
  canWrite: boolean;
  canManage: boolean;
  pulling: boolean;
  peers: CodePeer[];
  bottomShown: boolean;
  nameOf(userId: string): string;
  onBack(): void;
  onTab(tab: 'git' | 'members' | 'links' | 'activity'): void;
  onCheckout(branch: string): void;
  onSync(): void;
  onDetach(): void;
  onToggleBottom(): void;
}

export function WorkspaceHeader(p: WorkspaceHeaderProps) {
  const { workspace: w } = p;
  const hasRepo = !!w.repository;
  const branch = effectiveBranch(w);
  const branches = useRemoteBranches(w.id, hasRepo);
  const prs = openPullRequests(useCodePullRequests(w.id).data ?? []).slice(0, 6);
  const menuButton = 'flex items-center gap-1 rounded px-2 py-1 text-xs hover:bg-surface-hover';
  return (
    <header className="flex shrink-0 items-center gap-2 border-b border-border px-3 py-1.5 text-sm" data-testid="code-workspace-header">
      <Button size="icon" variant="ghost" className="size-7" aria-label={T.back} title={T.back} onClick={p.onBack}><ArrowLeft /></Button>
      <Code2 className="size-4 text-primary" />
      <nav className="flex min-w-0 items-center gap-1 text-xs">
        <button type="button" className="text-text-muted hover:text-text" onClick={p.onBack}>{T.code}</button>
        <span className="text-text-muted">›</span>
        <h1 className="truncate font-semibold">{w.name}</h1>
        <span className="text-text-muted">›</span>
      </nav>
      {hasRepo ? (
        <DropdownMenu>
          <DropdownMenuTrigger className={menuButton} data-testid="repository-menu">{w.repository!.name}<ChevronDown className="size-3" /></DropdownMenuTrigger>
          <DropdownMenuContent align="start" className="w-64">
            <p className="px-2 py-1 text-[11px] font-semibold uppercase text-text-muted">{T.repository}</p>
            <p className="px-2 text-xs font-medium">{w.repository!.name}</p>
            <p className="px-2 pb-1 text-[11px] text-text-muted">{w.repository!.provider}</p>
            <DropdownMenuItem onSelect={() => openWorkspaceLink(w.repository!.url)}><ExternalLink className="size-3.5" />{T.openRepository}</DropdownMenuItem>
            <DropdownMenuItem onSelect={() => p.onTab('git')}>{T.openSourceControl}</DropdownMenuItem>
            <DropdownMenuItem disabled={!p.canWrite || p.pulling} onSelect={p.onSync}>{p.pulling ? T.pulling : T.pullLatest(branch)}</DropdownMenuItem>
            {p.canManage && <><DropdownMenuSeparator /><DropdownMenuItem onSelect={p.onDetach}>{T.disconnect}</DropdownMenuItem></>}
          </DropdownMenuContent>
        </DropdownMenu>
      ) : (
        <button type="button" className={menuButton} title={p.canManage ? T.connect : T.localWorkspace} onClick={() => p.onTab('git')}>{T.localWorkspace}</button>
      )}
      {hasRepo && (
        <>
          <DropdownMenu>
            <DropdownMenuTrigger className={menuButton} data-testid="branch-menu"><GitBranch className="size-3.5" />{branch}<ChevronDown className="size-3" /></DropdownMenuTrigger>
            <DropdownMenuContent align="start" className="w-56">
              <p className="px-2 py-1 text-[11px] font-semibold uppercase text-text-muted">{T.branches}</p>
              {branches.isLoading && <p className="px-2 py-1 text-xs text-text-muted">{T.loading}</p>}
              {branches.data?.length === 0 && <p className="px-2 py-1 text-xs text-text-muted">{T.noBranches}</p>}
              {branches.data?.map((b) => (
                <DropdownMenuItem key={b.name} disabled={p.pulling} onSelect={() => p.onCheckout(b.name)}>
                  <span className="w-3.5">{b.name === branch && <Check className="size-3.5" />}</span>
                  <span className="flex-1">{b.name}</span>
                  {b.isDefault && <span className="text-[10px] text-text-muted">{T.default}</span>}
                </DropdownMenuItem>
              ))}
              <DropdownMenuSeparator />
              <DropdownMenuItem onSelect={() => p.onTab('git')}>{T.newBranch}</DropdownMenuItem>
            </DropdownMenuContent>
          </DropdownMenu>
          <Button size="icon" variant="ghost" className="size-7" aria-label={p.pulling ? T.syncing : T.syncWith(branch)} title={p.pulling ? T.syncing : T.syncWith(branch)} disabled={!p.canWrite || p.pulling} onClick={p.onSync}>
            <RefreshCw className={cn(p.pulling && 'animate-spin')} />
          </Button>
        </>
      )}
      {!p.canWrite && <span className="rounded bg-warning/15 px-1.5 py-0.5 text-[11px] text-warning">{T.readOnly}</span>}
      <span className="flex-1" />
      {p.peers.length > 0 && (
        <span className="flex items-center gap-1" data-testid="code-peers">
          {p.peers.slice(0, 6).map((peer) => (
            <span key={peer.clientId} title={peer.user.name} className="flex size-6 items-center justify-center rounded-full text-[11px] font-semibold text-white" style={{ backgroundColor: peer.user.color }}>{(peer.user.name[0] ?? '?').toUpperCase()}</span>
          ))}
          <span className="text-xs text-text-muted">{T.editing}</span>
        </span>
      )}
      <button type="button" className="flex -space-x-1" title={T.members} aria-label={T.members} onClick={() => p.onTab('members')}>
        {w.members.slice(0, 5).map((m) => {
          const name = p.nameOf(m.userId);
          return <span key={m.id} title={`${name} — ${CODE_ROLE_LABELS[m.role]}`} className="flex size-6 items-center justify-center rounded-full border border-surface bg-primary/20 text-[10px] font-semibold text-primary">{(name[0] ?? '?').toUpperCase()}</span>;
        })}
        {w.members.length > 5 && <span className="pl-2 text-xs text-text-muted">+{w.members.length - 5}</span>}
      </button>
      <span className="rounded bg-surface-hover px-1.5 py-0.5 text-[11px]">{w.mode === 'review' ? T.review : T.live}</span>
      <Button size="sm" variant="secondary" className="h-7" onClick={() => p.onTab('links')}>{T.share}</Button>
      {hasRepo && (
        <span className="flex">
          <Button size="sm" className="h-7 rounded-r-none" onClick={() => p.onTab('git')}><GitPullRequest />{T.createPr}</Button>
          <DropdownMenu>
            <DropdownMenuTrigger className="flex h-7 items-center rounded-r-md border-l border-white/20 bg-primary px-1 text-primary-foreground" aria-label={T.openPrs}><ChevronDown className="size-3.5" /></DropdownMenuTrigger>
            <DropdownMenuContent align="end" className="w-64">
              <p className="px-2 py-1 text-[11px] font-semibold uppercase text-text-muted">{T.openPrs}</p>
              {prs.length === 0 && <p className="px-2 py-1 text-xs text-text-muted">{T.noOpenPrs}</p>}
              {prs.map((pr) => (
                <DropdownMenuItem key={pr.id} onSelect={() => p.onTab('git')}>
                  <span className="min-w-0 flex-1 truncate">{prTitle(pr)}</span><span className="text-[10px] text-text-muted">{pr.sourceBranch}</span>
                </DropdownMenuItem>
              ))}
              <DropdownMenuSeparator />
              <DropdownMenuItem onSelect={() => p.onTab('git')}>{T.openSourceControl}</DropdownMenuItem>
            </DropdownMenuContent>
          </DropdownMenu>
        </span>
      )}
      <DropdownMenu>
        <DropdownMenuTrigger className="rounded p-1 hover:bg-surface-hover" aria-label={T.morePanels} title={T.morePanels}><MoreHorizontal className="size-4" /></DropdownMenuTrigger>
        <DropdownMenuContent align="end" className="w-48">
          <p className="px-2 py-1 text-[11px] font-semibold uppercase text-text-muted">{T.panels}</p>
          <DropdownMenuItem onSelect={() => p.onTab('members')}>{T.membersPanel}</DropdownMenuItem>
          <DropdownMenuItem onSelect={() => p.onTab('links')}>{T.links}</DropdownMenuItem>
          <DropdownMenuItem onSelect={() => p.onTab('activity')}>{T.activity}</DropdownMenuItem>
          <DropdownMenuSeparator />
          {hasRepo && p.canWrite && <DropdownMenuItem disabled={p.pulling} onSelect={p.onSync}>{p.pulling ? T.syncing : T.syncRemote}</DropdownMenuItem>}
          <DropdownMenuItem onSelect={p.onToggleBottom}>{p.bottomShown ? T.hidePanel : T.showPanel}</DropdownMenuItem>
          <DropdownMenuItem onSelect={p.onBack}>{T.back}</DropdownMenuItem>
        </DropdownMenuContent>
      </DropdownMenu>
    </header>
  );
}
