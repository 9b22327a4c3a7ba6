// One code workspace: header, explorer and its entries, tabs, the editor, the terminal, the status bar and the right-hand panels.
import { lazy, Suspense, useCallback, useContext, useEffect, useMemo, useState } from 'react';
import { useQueryClient } from '@tanstack/react-query';
import { Loader2, X } from 'lucide-react';
import { Button, cn, toastStore } from '@zentrova-one/ui';
import { humanizeError } from '../../app/api';
import { useConfirm } from '../../app/bridge';
import { useMe, useUsers } from '../../app/query';
import { setActiveView, setLeaveGuard, useAppStore } from '../../app/navigation';
import { RealtimeContext } from '../../app/realtime';
import * as api from '../api';
import { codeKeys } from '../keys';
import { CodeOutputBuffers } from '../lib/output_buffers';
import { canManageCode } from '../lib/roles';
import { effectiveBranch, openPullRequests } from '../lib/source_control';
import { isActiveExecution } from '../lib/terminal_sessions';
import { useCodePullRequests, useDetachCodeWorkspaceRepository, usePullCodeWorkspaceRepository } from '../repository_queries';
import { useCodeExecutions, useCodeTaskLinks } from '../run_queries';
import { useUpdateCodeWorkspace } from '../queries';
import type { CodeProblem } from '../types';
import { AgentRunsPanel } from './agent_runs_panel';
import { CodeAiChatPanel } from './code_ai_chat_panel';
import { CodeAiInsightsPanel } from './code_ai_insights_panel';
import { CodeDiffModal } from './code_diff_modal';
import { CodeActivityPanel, CodeLinksPanel, CodeMembersPanel } from './code_side_panels';
import { CodeTerminalPanel } from './code_terminal_panel';
import { SourceControlPanel } from './source_control_panel';
import { WorkspaceHeader } from './workspace_header';
import { codeAnchorsFor, resolveCodeAnchors } from '../lib/anchors';
import { collabUser } from '../../app/collab';
import { codeReviewMarkers } from '../lib/review';
import { CODE_ROLE_LABELS, canWriteCode, codeRoleOf } from '../lib/roles';
import {
  useAcceptCodeSuggestion, useCodeWorkspace, useCodeWorkspaceComments, useCodeWorkspaceFiles, useCodeWorkspaceSuggestions,
  useCreateCodeComment, useCreateCodeSuggestion, useDeleteCodeComment, useRejectCodeSuggestion, useUpdateCodeComment,
} from '../queries';
import type { CodeComment, CodeFileEntry, CodePeer, CodeSelectionRange, CodeSuggestion } from '../types';
import { CodeExplorer } from './code_explorer';
import { CodeReviewPanel, type CodePendingReview } from './code_review_panel';
import { LostFileBanner } from './lost_file_banner';
import { CODE_PAGE_TEXT as T } from './texts';
import { useCodeEditing } from './use_code_editing';

const NONE_FILES: CodeFileEntry[] = [];
const NONE_COMMENTS: CodeComment[] = [];
const NONE_SUGGESTIONS: CodeSuggestion[] = [];

const CodeEditorPane = lazy(() => import(/* editor-pane */ './code_editor_pane'));

export const WORKSPACE_TEXT = {
  noWorkspace: 'No workspace selected.',
  unavailable: 'Workspace unavailable',
  removed: 'It may have been removed.',
  back: 'Back to Code',
  selectFile: 'Select a file to edit',
  pickFile: 'Pick a file from the explorer on the left.',
  nothingHere: 'Nothing here yet',
  createHint: 'Create a file or folder in the explorer to start building.',
  editorsHint: 'Files added by editors will appear here.',
  terminal: 'Terminal',
  checkedOut: (branch: string, n: number) => `Checked out ${branch} (${n} files)`,
  synced: (n: number, branch: string) => `Synced ${n} files from ${branch}`,
  pulled: (n: number, branch: string) => `Pulled ${n} files from ${branch}`,
  entries: { sourceControl: 'Source Control', pullRequests: 'Pull Requests', issues: 'Issues', branches: 'Branches', ci: 'CI / CD', deployments: 'Deployments', environments: 'Environments' },
  tabs: { comments: 'Comments', ai: 'AI Insights', agent: 'Agent', git: 'Git', members: 'Members', links: 'Links', activity: 'Activity' },
} as const;
const W = WORKSPACE_TEXT;

type RightTab = keyof typeof W.tabs;
type Me = { id: string; email: string; firstName?: string | null; lastName?: string | null };

export function CodeWorkspacePage() {
  const workspaceId = useAppStore((s) => s.activeCodeWorkspaceId);
  const me = useMe().data;
  if (!workspaceId) return <p className="p-6 text-sm text-text-muted">{W.noWorkspace}</p>;
  if (!me) return null;
  return <WorkspaceScreen key={workspaceId} workspaceId={workspaceId} me={me} />;
}

const backToCode = () => setActiveView('code');

function WorkspaceScreen({ workspaceId, me }: { workspaceId: string; me: Me }) {
  const user = useMemo(() => collabUser(me), [me]);
  const client = useQueryClient();
  const workspace = useCodeWorkspace(workspaceId);
  const w = workspace.data;
  const { confirm, dialog: confirmDialog } = useConfirm();
  const files = useCodeWorkspaceFiles(workspaceId).data ?? NONE_FILES;
  const comments = useCodeWorkspaceComments(workspaceId).data ?? NONE_COMMENTS;
  const suggestions = useCodeWorkspaceSuggestions(workspaceId).data ?? NONE_SUGGESTIONS;
  const pullRequests = useCodePullRequests(workspaceId).data ?? [];
  const taskLinks = useCodeTaskLinks(workspaceId).data ?? [];
  const executionsData = useCodeExecutions(workspaceId, 20).data;
  const executions = useMemo(() => executionsData ?? [], [executionsData]);
  const role = codeRoleOf(w, me.id);
  const canWrite = canWriteCode(w, role);
  const canManage = canManageCode(role);
  const { session, bindings, state } = useCodeEditing(workspaceId, user);
  const [peers, setPeers] = useState<CodePeer[]>([]);
  const [synced, setSynced] = useState(true);
  const [reveal, setReveal] = useState<{ path: string; line: number } | null>(null);
  const [pending, setPending] = useState<CodePendingReview | null>(null);
  const [tab, setTab] = useState<RightTab>('comments');
  const [bottomShown, setBottomShown] = useState(true);
  const [compare, setCompare] = useState({ base: '', head: '' });
  const [diff, setDiff] = useState<{ path: string; base: string; head: string } | null>(null);
  const [problems, setProblems] = useState<CodeProblem[]>([]);

  const userIds = useMemo(
    () => [...new Set([...(w?.members.map((m) => m.userId) ?? []), ...comments.map((c) => c.createdBy), ...suggestions.map((s) => s.createdBy), ...executions.map((e) => e.startedBy)])].sort(),
    [w?.members, comments, suggestions, executions],
  );
  const usersData = useUsers(userIds).data;
  const users = useMemo(() => usersData ?? [], [usersData]);
  const nameOf = useCallback((id: string) => {
    const u = users.find((a) => a.id === id);
    return u ? [u.firstName, u.lastName].filter(Boolean).join(' ') || u.email : id === me.id ? user.name : id.slice(0, 8);
  }, [users, me.id, user.name]);
  const members = useMemo(() => (w?.members ?? []).map((m) => ({ userId: m.userId, name: nameOf(m.userId) })), [w?.members, nameOf]);

  // Execution output: one buffer per run, fed by the room's live chunks and the fetched logs.
  const buffers = useMemo(() => new CodeOutputBuffers(workspaceId, (id) => api.getCodeExecutionLogs(workspaceId, id, 0)), [workspaceId]);
  const onRealtimeEvent = useContext(RealtimeContext)?.onRealtimeEvent;
  useEffect(() => {
    if (!onRealtimeEvent) return;
    const refresh = () => {
      void client.invalidateQueries({ queryKey: codeKeys.executions(workspaceId) });
      void client.invalidateQueries({ queryKey: codeKeys.activity(workspaceId) });
    };
    const offs = [
      onRealtimeEvent('code.execution.output', (payload: unknown) => buffers.onLive((payload ?? {}) as Record<string, unknown>)),
      onRealtimeEvent('code.execution.started', refresh),
      onRealtimeEvent('code.execution.completed', refresh),
    ];
    return () => offs.forEach((off) => off());
  }, [onRealtimeEvent, buffers, client, workspaceId]);

  const createComment = useCreateCodeComment(workspaceId);
  const updateComment = useUpdateCodeComment(workspaceId);
  const deleteComment = useDeleteCodeComment(workspaceId);
  const createSuggestion = useCreateCodeSuggestion(workspaceId);
  const accept = useAcceptCodeSuggestion(workspaceId);
  const reject = useRejectCodeSuggestion(workspaceId);
  const pull = usePullCodeWorkspaceRepository(workspaceId);
  const update = useUpdateCodeWorkspace(workspaceId);
  const detach = useDetachCodeWorkspaceRepository(workspaceId);

  const active = state.active;
  const activeFile = active ? state.files[active] : undefined;
  const binding = active && activeFile?.live ? bindings.binding(active) : undefined;
  const dirty = useMemo(() => new Set(Object.entries(state.files).filter(([, f]) => f.dirty).map(([p]) => p)), [state.files]);

  const resolve = useCallback(
    (comment: CodeComment) => {
      const b = bindings.binding(comment.path);
      return b ? resolveCodeAnchors(b.text, comment.anchorStart, comment.anchorEnd) : null;
    },
    [bindings],
  );
  const markers = useMemo(() => codeReviewMarkers(active, comments, suggestions, resolve), [active, comments, suggestions, resolve]);

  const openFile = (path: string) => void session.open(path);
  const revealLine = (path: string, line: number) => {
    void session.open(path);
    setReveal(null);
    requestAnimationFrame(() => setReveal({ path, line }));
  };
  const startReview = (mode: 'comment' | 'suggestion') => (range: CodeSelectionRange) => {
    if (active) setPending({ mode, path: active, range });
  };
  const closeTab = async (path: string) => {
    if (session.hasUnsavedText(path) && !(await confirm({ message: T.discard(path) }))) return;
    session.close(path);
  };
  // Leaving the workspace or checking out another branch with unsaved text asks first; yes drops it.
  const mayDropUnsaved = useCallback(async () => {
    if (session.dirtyPaths().length === 0) return true;
    const drop = await confirm({ message: T.discardAll, confirmLabel: T.leave });
    if (drop) session.discardUnsaved();
    return drop;
  }, [session, confirm]);
  useEffect(() => setLeaveGuard(() => (session.dirtyPaths().length === 0 ? true : mayDropUnsaved())), [session, mayDropUnsaved]);

  // Branches: a checkout drops every open file; a sync or a pull keeps them open.
  const branch = effectiveBranch(w);
  const checkout = async (next: string) => {
    if (!w?.repository || next === branch || pull.isPending) return;
    if (!(await mayDropUnsaved())) return;
    pull.mutate(next, {
      onSuccess: (r) => {
        update.mutate({ defaultBranch: next });
        session.clear();
        bindings.disposeAll();
        toastStore.getState().add('success', W.checkedOut(r.branch, r.imported));
      },
    });
  };
  const sync = () => {
    if (!w?.repository || pull.isPending) return;
    pull.mutate(branch, { onSuccess: (r) => toastStore.getState().add('success', W.synced(r.imported, r.branch)) });
  };
  const pullInto = (ref: string) => pull.mutate(ref, { onSuccess: (r) => toastStore.getState().add('success', W.pulled(r.imported, r.branch)) });

  if (workspace.isLoading) return <div className="flex h-full items-center justify-center"><Loader2 className="size-6 animate-spin text-text-muted" /></div>;
  if (workspace.isError || !w) {
    return (
      <div className="flex h-full flex-col items-center justify-center gap-2 p-6 text-center" data-testid="code-workspace-unavailable">
        <p className="font-semibold">{W.unavailable}</p>
        <p className="text-sm text-text-muted">{workspace.error ? humanizeError(workspace.error) : W.removed}</p>
        <Button variant="secondary" onClick={backToCode}>{W.back}</Button>
      </div>
    );
  }

  const openRoots = comments.filter((c) => !c.parentId && c.status === 'open').length;
  const openSuggestions = suggestions.filter((s) => s.status === 'open').length;
  const entries: Array<{ label: string; badge: number; tab?: RightTab; bottom?: boolean }> = [
    { label: W.entries.sourceControl, badge: dirty.size, tab: 'git' },
    { label: W.entries.pullRequests, badge: openPullRequests(pullRequests).length, tab: 'git' },
    { label: W.entries.issues, badge: taskLinks.length, tab: 'links' },
    { label: W.entries.branches, badge: 0, tab: 'git' },
    { label: W.entries.ci, badge: executions.filter(isActiveExecution).length, bottom: true },
    { label: W.entries.deployments, badge: 0, bottom: true },
    { label: W.entries.environments, badge: 0, tab: 'links' },
  ];
  const tabBadges: Partial<Record<RightTab, number>> = { comments: openRoots, ai: openSuggestions };

  return (
    <div className="flex h-full min-h-0 flex-col bg-surface text-text" data-testid="code-workspace-page">
      {confirmDialog}
      <WorkspaceHeader
        workspace={w} canWrite={canWrite} canManage={canManage} pulling={pull.isPending} peers={peers} bottomShown={bottomShown} nameOf={nameOf}
        onBack={backToCode} onTab={setTab} onCheckout={checkout} onSync={sync} onDetach={() => detach.mutate()} onToggleBottom={() => setBottomShown((b) => !b)}
      />
      <div className="flex min-h-0 flex-1">
        <aside className="flex w-60 shrink-0 flex-col border-r border-border">
          <div className="min-h-0 flex-1 overflow-y-auto">
            <CodeExplorer
              files={files} activePath={active} dirtyPaths={dirty} canEdit={canWrite}
              onOpen={openFile} onCreate={(p, kind) => void session.create(p, kind)} onRename={(from, to) => void session.rename(from, to)} onDelete={(p) => void session.remove(p)}
            />
          </div>
          <nav className="border-t border-border py-1 text-xs" data-testid="code-side-entries">
            {entries.map((e) => (
              <button key={e.label} type="button" onClick={() => (e.tab ? setTab(e.tab) : setBottomShown(true))}
                className={cn('flex w-full items-center px-3 py-1 text-left hover:bg-surface-hover', e.tab && e.tab === tab && 'bg-primary/10 text-primary')}>
                <span className="flex-1">{e.label}</span>
                {e.badge > 0 && <span className="rounded-full bg-surface-hover px-1.5 text-[10px]">{e.badge}</span>}
              </button>
            ))}
          </nav>
        </aside>
        <main className="flex min-w-0 flex-1 flex-col">
          <div role="tablist" className="flex shrink-0 overflow-x-auto border-b border-border bg-surface-muted">
            {state.tabs.map((p) => (
              <div key={p} role="tab" aria-selected={p === active} title={p} className={cn('group flex items-center gap-1 border-r border-border px-3 py-1.5 text-xs', p === active ? 'bg-surface text-text' : 'text-text-secondary')}>
                <button type="button" onClick={() => void session.open(p)}>{p.slice(p.lastIndexOf('/') + 1)}</button>
                {dirty.has(p) && <span className="size-1.5 rounded-full bg-text" />}
                <button type="button" aria-label={T.closeTab} onClick={() => void closeTab(p)}><X className="size-3" /></button>
              </div>
            ))}
          </div>
          {activeFile?.gone && active && (
            <LostFileBanner key={active} path={active} why={activeFile.gone} onSaveAs={(to) => session.saveAs(active, to)} />
          )}
          {activeFile?.conflict && active && (
            <div role="alert" data-testid="code-conflict-banner" className="flex items-center gap-3 border-b border-warning/40 bg-warning/10 px-4 py-2 text-xs">
              <span className="flex-1">{T.conflict}</span>
              <Button size="sm" variant="secondary" onClick={() => void session.reload(active)}>{T.reload}</Button>
            </div>
          )}
          <div className="min-h-0 flex-1">
            {active && activeFile && (binding || !activeFile.live) ? (
              <Suspense fallback={<div className="p-4 text-xs text-text-muted">…</div>}>
                <CodeEditorPane
                  key={`${active}:${binding ? 'live' : 'rest'}`}
                  path={active}
                  language={activeFile.language}
                  value={activeFile.content}
                  readOnly={!canWrite}
                  collab={binding ? { binding, onPeers: setPeers, onStatus: setSynced } : undefined}
                  markers={markers}
                  revealLine={reveal?.path === active ? reveal.line : null}
                  onChange={(text) => session.edit(active, text)}
                  onSave={() => void session.save(active)}
                  onAddComment={startReview('comment')}
                  onSuggest={startReview('suggestion')}
                  onProblemsChange={setProblems}
                />
              </Suspense>
            ) : active ? (
              <div className="flex h-full items-center justify-center"><Loader2 className="size-5 animate-spin text-text-muted" /></div>
            ) : (
              <div className="flex h-full flex-col items-center justify-center gap-1 text-center" data-testid="code-no-file">
                <p className="font-medium">{files.length > 0 ? W.selectFile : W.nothingHere}</p>
                <p className="text-sm text-text-muted">{files.length > 0 ? W.pickFile : canWrite ? W.createHint : W.editorsHint}</p>
              </div>
            )}
          </div>
          {bottomShown && (
            <CodeTerminalPanel
              workspaceId={workspaceId} canWrite={canWrite} buffers={buffers} nameOf={nameOf} problems={active ? problems : []}
              onRevealLine={(line) => active && revealLine(active, line)} onClose={() => setBottomShown(false)}
            />
          )}
        </main>
        <aside className="hidden w-80 shrink-0 flex-col border-l border-border lg:flex">
          <div role="tablist" className="flex shrink-0 flex-wrap border-b border-border text-[11px]">
            {(Object.keys(W.tabs) as RightTab[]).map((t) => (
              <button key={t} type="button" role="tab" aria-selected={tab === t} onClick={() => setTab(t)}
                className={cn('flex items-center gap-1 px-2 py-1.5', tab === t ? 'border-b-2 border-primary font-semibold text-text' : 'text-text-secondary hover:text-text')}>
                {W.tabs[t]}
                {(tabBadges[t] ?? 0) > 0 && <span className="rounded-full bg-primary/15 px-1 text-[10px] text-primary">{tabBadges[t]}</span>}
              </button>
            ))}
          </div>
          <div className="min-h-0 flex-1 overflow-y-auto">
            {tab === 'comments' && (
              <CodeReviewPanel
                comments={comments} suggestions={suggestions} activePath={active} userId={me.id} canDecide={canWrite} pending={pending}
                onClearPending={() => setPending(null)} onReveal={revealLine} resolve={resolve}
                anchorsFor={(p, s, e) => {
                  const b = bindings.binding(p);
                  return b ? codeAnchorsFor(b.text, s, e) : null;
                }}
                nameOf={nameOf}
                createComment={(input) => createComment.mutateAsync(input)}
                updateComment={(commentId, status) => updateComment.mutate({ commentId, status })}
                deleteComment={(id) => deleteComment.mutate(id)}
                createSuggestion={(input) => createSuggestion.mutateAsync(input)}
                acceptSuggestion={(id) => accept.mutate(id)}
                rejectSuggestion={(id) => reject.mutate(id)}
                creating={createComment.isPending || createSuggestion.isPending}
              />
            )}
            {tab === 'ai' && <CodeAiInsightsPanel workspaceId={workspaceId} activePath={active} onOpenFile={openFile} />}
            {tab === 'agent' && <AgentRunsPanel workspaceId={workspaceId} canWrite={canWrite} taskLinks={taskLinks} onOpenFile={openFile} />}
            {tab === 'git' && (
              <SourceControlPanel
                workspace={w} canWrite={canWrite} canManage={canManage} userId={me.id} members={members} taskLinks={taskLinks} nameOf={nameOf}
                compare={compare} onCompare={setCompare} onOpenDiff={setDiff} pulling={pull.isPending} onPull={pullInto}
              />
            )}
            {tab === 'members' && <CodeMembersPanel workspace={w} canManage={canManage} nameOf={nameOf} />}
            {tab === 'links' && <CodeLinksPanel key={`${w.channelId}:${JSON.stringify(w.ciCommands ?? {})}`} workspace={w} canWrite={canWrite} />}
            {tab === 'activity' && <CodeActivityPanel workspaceId={workspaceId} nameOf={nameOf} />}
          </div>
          <CodeAiChatPanel workspaceId={workspaceId} activePath={active} onOpenFile={openFile} />
        </aside>
      </div>
      <footer className="flex shrink-0 items-center gap-3 border-t border-border bg-surface-muted px-3 py-1 text-[11px] text-text-secondary" data-testid="code-status-bar">
        <button type="button" aria-pressed={bottomShown} className={cn('rounded px-1.5', bottomShown && 'bg-primary/10 text-primary')} onClick={() => setBottomShown((b) => !b)}>{W.terminal}</button>
        {active && activeFile ? (
          <>
            <span className="font-mono">{active}</span>
            <span>{activeFile.language || 'plaintext'}</span>
            {activeFile.live ? (
              <span className="flex items-center gap-1">
                <span className={cn('size-1.5 rounded-full', synced ? 'bg-success' : 'bg-warning')} />
                {synced ? T.live : T.syncing}
              </span>
            ) : (
              <span>{activeFile.dirty ? T.unsaved : T.saved}</span>
            )}
            {canWrite && <span>{T.saveHint}</span>}
          </>
        ) : (
          <span>{`${files.length}${T.items}`}</span>
        )}
      </footer>
      {diff && <CodeDiffModal workspaceId={workspaceId} path={diff.path} base={diff.base} head={diff.head} onClose={() => setDiff(null)} />}
    </div>
  );
}

export default CodeWorkspacePage;
