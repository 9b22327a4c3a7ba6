// Pull requests of the workspace: the list, the new-PR form, reviews, merge and close, merge readiness and the AI review.
import { useState } from 'react';
import { AlertTriangle, Check, ChevronDown, ChevronRight, CircleDashed, ExternalLink, Loader2, Minus, Plus, RefreshCw, X } from 'lucide-react';
import { Button, cn, Input, toastStore } from '@zentrova-one/ui';
import { openWorkspaceLink, webAddress } from '../lib/links';
import { isFinalPr, prActions, stateLabel } from '../lib/source_control';
import {
  useCloseCodePullRequest, useCodePrFindings, useCodePrReadiness, useCreateCodePullRequest, useDecideCodeFinding, useMergeCodePullRequest,
  useReviewCodePullRequest, useRunCodePrAiReview, useSuggestCodeFinding, useSyncCodePullRequests,
} from '../repository_queries';
import type { CodePrFinding, CodePullRequest, CodeTaskLink } from '../types';

export const PR_TEXT = {
  heading: 'Pull requests',
  sync: 'Sync from provider',
  newPr: 'New pull request',
  titlePlaceholder: 'PR title…',
  source: 'source…',
  target: 'target…',
  linkedTasks: 'Linked tasks',
  createPr: 'Create PR',
  created: 'Pull request created',
  none: 'No pull requests.',
  noReviewers: 'No reviewers',
  approve: 'Approve',
  requestChanges: 'Request changes',
  viewDiff: 'View diff',
  merge: 'Merge',
  close: 'Close',
  openOnGitHub: 'Open on GitHub',
  by: 'by ',
  readiness: 'Merge readiness',
  ready: 'READY',
  readyNote: 'Ready for human merge decision',
  computing: 'Computing…',
  unavailable: 'Readiness unavailable',
  required: 'req',
  aiReview: 'AI review',
  runReview: 'Run review',
  reReview: 'Re-review',
  loading: 'Loading…',
  noFindings: 'No findings.',
  notReviewed: 'Not reviewed yet.',
  showDecided: (n: number) => `Show ${n} decided`,
  hideDecided: (n: number) => `Hide ${n} decided`,
  createSuggestion: 'Create suggestion',
  suggestionCreated: 'Suggestion created',
  resolve: 'Resolve',
  dismiss: 'Dismiss',
  falsePositive: 'False positive',
  reopen: 'Reopen',
} as const;
const T = PR_TEXT;

const REVIEWER_COLOURS: Record<string, string> = { approved: 'bg-success/15 text-success', changes_requested: 'bg-error/15 text-error', pending: 'bg-surface-hover text-text-secondary', commented: 'bg-primary/15 text-primary' };
const SEVERITY_COLOURS: Record<string, string> = { critical: 'bg-error text-white', high: 'bg-error/20 text-error', medium: 'bg-warning/20 text-warning', low: 'bg-primary/15 text-primary', info: 'bg-surface-hover text-text-secondary' };

export interface PullRequestsPanelProps {
  workspaceId: string;
  pullRequests: CodePullRequest[];
  branches: string[];
  members: Array<{ userId: string; name: string }>;
  taskLinks: CodeTaskLink[];
  userId: string;
  canManage: boolean;
  nameOf(userId: string): string;
  onViewDiff(base: string, head: string): void;
}

export function PullRequestsPanel(props: PullRequestsPanelProps) {
  const { workspaceId, pullRequests } = props;
  const [formOpen, setFormOpen] = useState(false);
  const [expanded, setExpanded] = useState<string | null>(null);
  const sync = useSyncCodePullRequests(workspaceId);
  return (
    <section className="flex flex-col gap-2" data-testid="pull-requests-panel">
      <div className="flex items-center gap-1">
        <h3 className="flex-1 text-xs font-semibold uppercase text-text-muted">{T.heading}</h3>
        <Button size="sm" variant="ghost" aria-label={T.sync} title={T.sync} onClick={() => sync.mutate(undefined)}><RefreshCw className={cn(sync.isPending && 'animate-spin')} /></Button>
        <Button size="sm" variant="ghost" aria-label={T.newPr} title={T.newPr} onClick={() => setFormOpen((o) => !o)}><Plus /></Button>
      </div>
      {formOpen && <NewPrForm {...props} onDone={() => setFormOpen(false)} />}
      {pullRequests.length === 0 && !formOpen && <p className="text-xs text-text-muted">{T.none}</p>}
      {pullRequests.map((pr) => (
        <div key={pr.id} className="rounded border border-border">
          <button type="button" className="flex w-full items-start gap-2 p-2 text-left text-xs" onClick={() => setExpanded(expanded === pr.id ? null : pr.id)}>
            {expanded === pr.id ? <ChevronDown className="size-3.5 shrink-0" /> : <ChevronRight className="size-3.5 shrink-0" />}
            <span className="min-w-0 flex-1">
              <span className="block truncate font-medium">{`#${pr.number ?? '—'} ${pr.title}`}</span>
              <span className="block text-text-muted">{pr.sourceBranch} → {pr.targetBranch}</span>
            </span>
            <span className="shrink-0 rounded bg-surface-hover px-1.5 py-0.5 text-[10px]" data-testid="pr-state">{stateLabel(pr.state)}</span>
          </button>
          {expanded === pr.id && <PullRequestDetail {...props} pr={pr} />}
        </div>
      ))}
    </section>
  );
}

function NewPrForm({ workspaceId, branches, members, taskLinks, userId, onDone }: PullRequestsPanelProps & { onDone(): void }) {
  const [title, setTitle] = useState('');
  const [source, setSource] = useState('');
  const [target, setTarget] = useState('');
  const [reviewers, setReviewers] = useState<string[]>([]);
  const [tasks, setTasks] = useState<string[]>([]);
  const create = useCreateCodePullRequest(workspaceId);
  const toggle = (list: string[], set: (v: string[]) => void, id: string) => set(list.includes(id) ? list.filter((x) => x !== id) : [...list, id]);
  const canCreate = !!title.trim() && !!source && !!target && !create.isPending;
  const submit = () =>
    create.mutate({ title: title.trim(), sourceBranch: source, targetBranch: target, reviewerIds: reviewers, taskIds: tasks }, {
      onSuccess: () => { setTitle(''); setSource(''); setTarget(''); setReviewers([]); setTasks([]); onDone(); toastStore.getState().add('success', T.created); },
    });
  const select = 'h-8 min-w-0 flex-1 rounded border border-border bg-surface px-1 text-xs';
  return (
    <div className="flex flex-col gap-2 rounded border border-border p-2" data-testid="new-pr-form">
      <Input value={title} placeholder={T.titlePlaceholder} onChange={(e) => setTitle(e.target.value)} className="h-8 text-xs" />
      <div className="flex items-center gap-1">
        <select aria-label={T.source} className={select} value={source} onChange={(e) => setSource(e.target.value)}>
          <option value="">{T.source}</option>
          {branches.map((b) => <option key={b} value={b}>{b}</option>)}
        </select>
        <span>→</span>
        <select aria-label={T.target} className={select} value={target} onChange={(e) => setTarget(e.target.value)}>
          <option value="">{T.target}</option>
          {branches.map((b) => <option key={b} value={b}>{b}</option>)}
        </select>
      </div>
      <div className="flex flex-wrap gap-1">
        {members.filter((m) => m.userId !== userId).map((m) => (
          <button key={m.userId} type="button" aria-pressed={reviewers.includes(m.userId)} onClick={() => toggle(reviewers, setReviewers, m.userId)}
            className={cn('rounded-full border px-2 py-0.5 text-[11px]', reviewers.includes(m.userId) ? 'border-primary bg-primary/10 text-primary' : 'border-border')}>{m.name}</button>
        ))}
      </div>
      {taskLinks.length > 0 && (
        <div>
          <p className="mb-1 text-[11px] text-text-muted">{T.linkedTasks}</p>
          <div className="flex flex-wrap gap-1">
            {taskLinks.map((t) => (
              <button key={t.id} type="button" aria-pressed={tasks.includes(t.taskId)} onClick={() => toggle(tasks, setTasks, t.taskId)}
                className={cn('rounded-full border px-2 py-0.5 text-[11px]', tasks.includes(t.taskId) ? 'border-primary bg-primary/10 text-primary' : 'border-border')}>{t.taskTitle || t.taskId}</button>
            ))}
          </div>
        </div>
      )}
      <Button size="sm" disabled={!canCreate} onClick={submit}>{T.createPr}</Button>
    </div>
  );
}

function PullRequestDetail({ workspaceId, pr, userId, canManage, nameOf, onViewDiff }: PullRequestsPanelProps & { pr: CodePullRequest }) {
  const actions = prActions(pr, userId, canManage);
  const review = useReviewCodePullRequest(workspaceId);
  const merge = useMergeCodePullRequest(workspaceId);
  const close = useCloseCodePullRequest(workspaceId);
  const link = webAddress(pr.externalId);
  return (
    <div className="flex flex-col gap-2 border-t border-border p-2 text-xs">
      <div className="flex flex-wrap gap-1">
        {pr.reviewers.length === 0 ? <span className="text-text-muted">{T.noReviewers}</span> : pr.reviewers.map((r) => (
          <span key={r.id} className={cn('rounded-full px-2 py-0.5 text-[11px]', REVIEWER_COLOURS[r.state] ?? REVIEWER_COLOURS.pending)} title={stateLabel(r.state)}>{nameOf(r.userId)}</span>
        ))}
      </div>
      <div className="flex flex-wrap gap-1">
        {actions.review && (
          <>
            <Button size="sm" variant="secondary" disabled={actions.approveDisabled || review.isPending} onClick={() => review.mutate({ prId: pr.id, decision: 'approved' })}>{T.approve}</Button>
            <Button size="sm" variant="secondary" disabled={actions.requestChangesDisabled || review.isPending} onClick={() => review.mutate({ prId: pr.id, decision: 'changes_requested' })}>{T.requestChanges}</Button>
          </>
        )}
        <Button size="sm" variant="secondary" onClick={() => onViewDiff(pr.targetBranch, pr.sourceBranch)}>{T.viewDiff}</Button>
        {actions.merge && <Button size="sm" disabled={merge.isPending} onClick={() => merge.mutate(pr.id)}>{T.merge}</Button>}
        {actions.close && <Button size="sm" variant="ghost" disabled={close.isPending} onClick={() => close.mutate(pr.id)}>{T.close}</Button>}
      </div>
      <ReadinessBlock workspaceId={workspaceId} prId={pr.id} />
      <AiReviewBlock workspaceId={workspaceId} pr={pr} />
      {link && (
        <button type="button" className="flex items-center gap-1 self-start text-primary hover:underline" onClick={() => openWorkspaceLink(link)}>
          <ExternalLink className="size-3" />{T.openOnGitHub}
        </button>
      )}
      <p className="text-text-muted">{`${T.by}${nameOf(pr.authorId)} · ${new Date(pr.createdAt).toLocaleDateString()}`}</p>
    </div>
  );
}

const CHECK_ICONS: Record<string, typeof Check> = { pass: Check, fail: X, pending: CircleDashed, na: Minus };

function ReadinessBlock({ workspaceId, prId }: { workspaceId: string; prId: string }) {
  const readiness = useCodePrReadiness(workspaceId, prId);
  const r = readiness.data;
  return (
    <div className="rounded bg-surface-muted p-2" data-testid="pr-readiness">
      <div className="mb-1 flex items-center gap-2">
        <span className="font-semibold">{T.readiness}</span>
        {r && <span className={cn('rounded px-1.5 text-[10px] font-semibold', r.status === 'ready' ? 'bg-success/15 text-success' : r.status === 'blocked' ? 'bg-error/15 text-error' : 'bg-warning/15 text-warning')}>{r.status === 'ready' ? T.ready : r.status.toUpperCase()}</span>}
      </div>
      {!r ? (
        <p className="text-text-muted">{readiness.isLoading ? T.computing : T.unavailable}</p>
      ) : (
        <>
          <ul className="flex flex-col gap-0.5">
            {r.checks.map((c) => {
              const status = CHECK_ICONS[c.status] ? c.status : 'na';
              const Icon = CHECK_ICONS[status]!;
              return (
                <li key={c.id} className="flex items-center gap-1" data-check-status={status}>
                  <Icon className={cn('size-3', status === 'pass' && 'text-success', status === 'fail' && 'text-error', status === 'pending' && 'text-warning')} />
                  <span>{c.label}</span>
                  {c.required && <span className="text-[10px] text-text-muted">{T.required}</span>}
                  <span className="truncate text-text-muted">{c.detail}</span>
                </li>
              );
            })}
          </ul>
          {r.blockers.length > 0 && <p className="mt-1 flex items-start gap-1 text-warning"><AlertTriangle className="size-3 shrink-0" />{r.blockers.join(' · ')}</p>}
          {r.status === 'ready' && <p className="mt-1 text-success">{T.readyNote}</p>}
        </>
      )}
    </div>
  );
}

function AiReviewBlock({ workspaceId, pr }: { workspaceId: string; pr: CodePullRequest }) {
  const findings = useCodePrFindings(workspaceId, pr.id);
  const run = useRunCodePrAiReview(workspaceId);
  const [showDecided, setShowDecided] = useState(false);
  const all = findings.data ?? [];
  const open = all.filter((f) => f.status === 'open');
  const decided = all.filter((f) => f.status !== 'open');
  return (
    <div className="flex flex-col gap-1" data-testid="pr-ai-review">
      <div className="flex items-center gap-2">
        <span className="flex-1 font-semibold">{T.aiReview}{open.length > 0 ? ` · ${open.length}` : ''}</span>
        {!isFinalPr(pr) && (
          <Button size="sm" variant="secondary" disabled={run.isPending} onClick={() => run.mutate(pr.id)}>
            {run.isPending && <Loader2 className="animate-spin" />}{pr.aiReviewedAt || open.length > 0 ? T.reReview : T.runReview}
          </Button>
        )}
      </div>
      {findings.isLoading ? <p className="text-text-muted">{T.loading}</p> : all.length === 0 ? <p className="text-text-muted">{pr.aiReviewedAt ? T.noFindings : T.notReviewed}</p> : null}
      {open.map((f) => <FindingRow key={f.id} workspaceId={workspaceId} finding={f} />)}
      {decided.length > 0 && (
        <button type="button" className="self-start text-primary hover:underline" onClick={() => setShowDecided((s) => !s)}>
          {showDecided ? T.hideDecided(decided.length) : T.showDecided(decided.length)}
        </button>
      )}
      {showDecided && decided.map((f) => <FindingRow key={f.id} workspaceId={workspaceId} finding={f} />)}
    </div>
  );
}

function FindingRow({ workspaceId, finding: f }: { workspaceId: string; finding: CodePrFinding }) {
  const [open, setOpen] = useState(false);
  const decide = useDecideCodeFinding(workspaceId);
  const suggest = useSuggestCodeFinding(workspaceId);
  const severity = SEVERITY_COLOURS[f.severity] ? f.severity : 'info';
  return (
    <div className="rounded border border-border" data-testid="pr-finding">
      <button type="button" className="flex w-full items-center gap-2 p-1.5 text-left" onClick={() => setOpen((o) => !o)}>
        <span className={cn('rounded px-1.5 text-[10px] font-semibold uppercase', SEVERITY_COLOURS[severity])}>{f.severity}</span>
        <span className="min-w-0 flex-1 truncate">{f.title}</span>
        {f.status !== 'open' && <span className="text-text-muted">{stateLabel(f.status)}</span>}
      </button>
      {open && (
        <div className="flex flex-col gap-1 border-t border-border p-1.5">
          {f.path && <p className="font-mono text-[11px]">{f.path}{f.startLine ? `:${f.startLine}` : ''}{f.endLine && f.endLine !== f.startLine ? `-${f.endLine}` : ''}</p>}
          <p className="whitespace-pre-wrap">{f.body}</p>
          {f.suggestedFix && <pre className="overflow-x-auto rounded bg-surface-muted p-1.5 font-mono text-[11px]">{f.suggestedFix}</pre>}
          <div className="flex flex-wrap gap-1">
            {f.status === 'open' ? (
              <>
                {f.suggestedFix && f.path && (
                  <Button size="sm" variant="secondary" disabled={suggest.isPending} onClick={() => suggest.mutate(f.id, { onSuccess: () => toastStore.getState().add('success', T.suggestionCreated) })}>{T.createSuggestion}</Button>
                )}
                <Button size="sm" variant="secondary" onClick={() => decide.mutate({ findingId: f.id, decision: 'resolved' })}>{T.resolve}</Button>
                <Button size="sm" variant="secondary" onClick={() => decide.mutate({ findingId: f.id, decision: 'dismissed' })}>{T.dismiss}</Button>
                <Button size="sm" variant="secondary" onClick={() => decide.mutate({ findingId: f.id, decision: 'false_positive' })}>{T.falsePositive}</Button>
              </>
            ) : (
              <Button size="sm" variant="secondary" onClick={() => decide.mutate({ findingId: f.id, decision: 'open' })}>{T.reopen}</Button>
            )}
          </div>
        </div>
      )}
    </div>
  );
}
