// One code workspace: explorer, tabs, the editor of the active file, presence, the review panel and the status bar.
import { lazy, Suspense, useCallback, useMemo, useState } from 'react';
import { X } from 'lucide-react';
import { Button, cn } from '@zentrova-one/ui';
import { useMe, useUsers } from '../../app/query';
import { useAppStore } from '../../app/navigation';
import { codeAnchorsFor, resolveCodeAnchors } from '../lib/anchors';
import { localCollaborator } from '../lib/collaborator';
import { codeReviewMarkers } from '../lib/review';
import { CODE_ROLE_LABELS, canWriteCode, codeRoleOf } from '../lib/roles';
import {
  useAcceptCodeSuggestion, useCodeWorkspace, useCodeWorkspaceComments, useCodeWorkspaceFiles, useCodeWorkspaceSuggestions,
  useCreateCodeComment, useCreateCodeSuggestion, useDeleteCodeComment, useRejectCodeSuggestion, useUpdateCodeComment,
} from '../queries';
import type { CodeComment, CodeFileEntry, CodePeer, CodeSelectionRange, CodeSuggestion } from '../types';
import { CodeExplorer } from './code_explorer';
import { CodeReviewPanel, type CodePendingReview } from './code_review_panel';
import { CODE_PAGE_TEXT as T } from './texts';
import { useCodeEditing } from './use_code_editing';

const NONE_FILES: CodeFileEntry[] = [];
const NONE_COMMENTS: CodeComment[] = [];
const NONE_SUGGESTIONS: CodeSuggestion[] = [];

const CodeEditorPane = lazy(() => import(/* editor-pane */ './code_editor_pane'));

export function CodeWorkspacePage() {
  const workspaceId = useAppStore((s) => s.activeCodeWorkspaceId);
  const me = useMe().data;
  if (!workspaceId || !me) return null;
  return <WorkspaceScreen key={workspaceId} workspaceId={workspaceId} me={me} />;
}

function WorkspaceScreen({ workspaceId, me }: { workspaceId: string; me: { id: string; email: string; firstName?: string | null; lastName?: string | null } }) {
  const user = useMemo(() => localCollaborator(me), [me]);
  const workspace = useCodeWorkspace(workspaceId);
  const files = useCodeWorkspaceFiles(workspaceId).data ?? NONE_FILES;
  const comments = useCodeWorkspaceComments(workspaceId).data ?? NONE_COMMENTS;
  const suggestions = useCodeWorkspaceSuggestions(workspaceId).data ?? NONE_SUGGESTIONS;
  const role = codeRoleOf(workspace.data, me.id);
  const canWrite = canWriteCode(workspace.data, role);
  const { session, bindings, state } = useCodeEditing(workspaceId, user);
  const [peers, setPeers] = useState<CodePeer[]>([]);
  const [synced, setSynced] = useState(true);
  const [reveal, setReveal] = useState<{ path: string; line: number } | null>(null);
  const [pending, setPending] = useState<CodePendingReview | null>(null);
  const authorIds = useMemo(() => [...new Set([...comments.map((c) => c.createdBy), ...suggestions.map((s) => s.createdBy)])].sort(), [comments, suggestions]);
  const authors = useUsers(authorIds).data ?? [];
  const nameOf = (id: string) => {
    const u = authors.find((a) => a.id === id);
    return u ? [u.firstName, u.lastName].filter(Boolean).join(' ') || u.email : id === me.id ? user.name : id;
  };

  const createComment = useCreateCodeComment(workspaceId);
  const updateComment = useUpdateCodeComment(workspaceId);
  const deleteComment = useDeleteCodeComment(workspaceId);
  const createSuggestion = useCreateCodeSuggestion(workspaceId);
  const accept = useAcceptCodeSuggestion(workspaceId);
  const reject = useRejectCodeSuggestion(workspaceId);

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

  const revealLine = (path: string, line: number) => {
    void session.open(path);
    setReveal(null);
    requestAnimationFrame(() => setReveal({ path, line }));
  };
  const startReview = (mode: 'comment' | 'suggestion') => (range: CodeSelectionRange) => {
    if (active) setPending({ mode, path: active, range });
  };
  const closeTab = (path: string) => {
    if (session.hasUnsavedText(path) && !window.confirm(T.discard(path))) return;
    session.close(path);
  };

  if (workspace.isError) return <p className="p-6 text-sm text-text-muted">{T.notFound}</p>;

  return (
    <div className="flex h-full min-h-0 flex-col bg-surface text-text" data-testid="code-workspace-page">
      <header className="flex items-center gap-3 border-b border-border px-4 py-2">
        <h1 className="truncate text-sm font-semibold">{workspace.data?.name ?? ''}</h1>
        {role && <span className="rounded bg-surface-hover px-1.5 py-0.5 text-[11px] text-text-secondary">{CODE_ROLE_LABELS[role]}</span>}
        <div className="flex-1" />
        {peers.length > 0 && (
          <div className="flex items-center gap-1" title={T.editingTooltip} data-testid="code-peers">
            {peers.slice(0, 6).map((p) => (
              <span key={p.clientId} title={p.user.name} className="flex size-6 items-center justify-center rounded-full text-[11px] font-semibold text-white" style={{ backgroundColor: p.user.color }}>
                {(p.user.name[0] ?? '?').toUpperCase()}
              </span>
            ))}
            <span className="text-xs text-text-muted">{T.editing}</span>
          </div>
        )}
      </header>
      <div className="flex min-h-0 flex-1">
        <aside className="w-60 shrink-0 border-r border-border">
          <CodeExplorer
            files={files}
            activePath={active}
            dirtyPaths={dirty}
            canEdit={canWrite}
            onOpen={(p) => void session.open(p)}
            onCreate={(p, kind) => void session.create(p, kind)}
            onRename={(from, to) => void session.rename(from, to)}
            onDelete={(p) => void session.remove(p)}
          />
        </aside>
        <main className="flex min-w-0 flex-1 flex-col">
          <div role="tablist" className="flex shrink-0 overflow-x-auto border-b border-border bg-surface-muted">
            {state.tabs.map((p) => (
              <div key={p} role="tab" aria-selected={p === active} className={cn('group flex items-center gap-1 border-r border-border px-3 py-1.5 text-xs', p === active ? 'bg-surface text-text' : 'text-text-secondary')}>
                <button type="button" onClick={() => void session.open(p)}>{p.slice(p.lastIndexOf('/') + 1)}</button>
                {dirty.has(p) && <span className="size-1.5 rounded-full bg-text" />}
                <button type="button" aria-label={T.closeTab} onClick={() => closeTab(p)}><X className="size-3" /></button>
              </div>
            ))}
          </div>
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
                />
              </Suspense>
            ) : (
              <p className="p-6 text-sm text-text-muted">{T.noFile}</p>
            )}
          </div>
        </main>
        <aside className="w-80 shrink-0 border-l border-border">
          <div className="border-b border-border px-3 py-2 text-xs font-semibold">{T.comments}</div>
          <CodeReviewPanel
            comments={comments}
            suggestions={suggestions}
            activePath={active}
            userId={me.id}
            canDecide={canWrite}
            pending={pending}
            onClearPending={() => setPending(null)}
            onReveal={revealLine}
            resolve={resolve}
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
        </aside>
      </div>
      <footer className="flex shrink-0 items-center gap-3 border-t border-border bg-surface-muted px-3 py-1 text-[11px] text-text-secondary" data-testid="code-status-bar">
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
    </div>
  );
}

export default CodeWorkspacePage;
