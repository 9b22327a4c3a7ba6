/** The rules of pull requests: the state after a review, merge readiness and the fake AI review's findings. */
import type { CodePrFinding, CodePullRequest, ExecutionStatus, PrState, ReviewState } from './records.ts';

export const isFinal = (state: PrState) => state === 'merged' || state === 'closed';

/** The state that the reviewers' answers put an open pull request in. */
export function reviewedState(reviewers: ReadonlyArray<{ state: ReviewState }>): PrState {
  if (reviewers.some((r) => r.state === 'changes_requested')) return 'changes_requested';
  if (reviewers.some((r) => r.state === 'approved') && !reviewers.some((r) => r.state === 'pending')) return 'approved';
  return reviewers.length > 0 ? 'review_required' : 'open';
}

export type CheckStatus = 'pass' | 'fail' | 'pending' | 'na';
export interface ReadinessCheck {
  id: string;
  label: string;
  status: CheckStatus;
  required: boolean;
  detail: string;
}
export interface Readiness {
  status: 'ready' | 'pending' | 'blocked';
  checks: ReadinessCheck[];
  blockers: string[];
}

export interface ReadinessInput {
  pr: Pick<CodePullRequest, 'state' | 'reviewers' | 'aiReviewedAt'>;
  /** Files that differ between the target and the source branch; null when a branch is gone. */
  changedFiles: number | null;
  /** The newest internal CI run of each configured command (none when no command is configured). */
  ciRuns: ReadonlyArray<{ kind: string; status: ExecutionStatus }>;
  ciConfigured: boolean;
  openFindings: ReadonlyArray<Pick<CodePrFinding, 'severity'>>;
}

const BLOCKING = new Set(['critical', 'high']);

export function prReadiness({ pr, changedFiles, ciRuns, ciConfigured, openFindings }: ReadinessInput): Readiness {
  const approvals = pr.reviewers.filter((r) => r.state === 'approved').length;
  const changes = pr.reviewers.filter((r) => r.state === 'changes_requested').length;
  const checks: ReadinessCheck[] = [
    {
      id: 'branches', label: 'Branches differ', required: true,
      ...(changedFiles === null ? { status: 'fail', detail: 'A branch of this pull request is gone' }
        : changedFiles === 0 ? { status: 'fail', detail: 'No changes between the branches' }
        : { status: 'pass', detail: `${changedFiles} ${changedFiles === 1 ? 'file' : 'files'} changed` }),
    },
    {
      id: 'review', label: 'Approved by a reviewer', required: true,
      ...(changes > 0 ? { status: 'fail', detail: `${changes} requested changes` }
        : approvals > 0 ? { status: 'pass', detail: `${approvals} ${approvals === 1 ? 'approval' : 'approvals'}` }
        : { status: 'pending', detail: pr.reviewers.length ? 'Waiting for reviewers' : 'No reviewer approved yet' }),
    },
    ciCheck(ciConfigured, ciRuns),
    {
      id: 'ai-review', label: 'AI review', required: false,
      ...(!pr.aiReviewedAt ? { status: 'na', detail: 'Not reviewed' }
        : openFindings.some((f) => BLOCKING.has(f.severity)) ? { status: 'fail', detail: 'Open critical or high findings' }
        : { status: 'pass', detail: `${openFindings.length} open findings` }),
    },
  ];
  const blockers = checks.filter((c) => c.required && c.status === 'fail').map((c) => `${c.label}: ${c.detail}`);
  if (pr.state === 'draft') blockers.unshift('Draft pull request');
  const status = blockers.length > 0 ? 'blocked' : checks.some((c) => c.required && c.status === 'pending') ? 'pending' : 'ready';
  return { status, checks, blockers };
}

function ciCheck(configured: boolean, runs: ReadinessInput['ciRuns']): ReadinessCheck {
  const base = { id: 'ci', label: 'Internal CI', required: configured };
  if (!configured) return { ...base, status: 'na', detail: 'No CI commands set' };
  if (runs.length === 0) return { ...base, status: 'pending', detail: 'Not run yet' };
  const failed = runs.filter((r) => r.status === 'failed' || r.status === 'cancelled' || r.status === 'timed_out').map((r) => r.kind);
  if (failed.length) return { ...base, status: 'fail', detail: `${failed.join(', ')} failed` };
  if (runs.some((r) => r.status === 'queued' || r.status === 'running')) return { ...base, status: 'pending', detail: 'Running' };
  return { ...base, status: 'pass', detail: runs.map((r) => r.kind).join(', ') + ' passed' };
}

/** Whether the client may offer the merge: ready, and neither final nor a draft. */
export const mergeable = (state: PrState, readiness: Readiness) => readiness.status === 'ready' && !isFinal(state) && state !== 'draft';

type Finding = Omit<CodePrFinding, 'id' | 'workspaceId' | 'pullRequestId' | 'status'>;

/** The stand-in reviewer: a few line patterns, each a finding with a fix where one is obvious. */
const PATTERNS: Array<{ test: RegExp; finding: (line: string) => Omit<Finding, 'path' | 'startLine' | 'endLine'> }> = [
  { test: /\beval\s*\(/, finding: () => ({ severity: 'critical', title: 'eval of dynamic text', body: 'eval runs any text it is given; parse the value instead.' }) },
  { test: /(password|secret|token)\s*[:=]\s*['"`][^'"`]+['"`]/i, finding: () => ({ severity: 'high', title: 'Secret written in the code', body: 'Read secrets from the environment or the secret store.' }) },
  { test: /console\.log\(/, finding: (line) => ({ severity: 'low', title: 'Leftover console.log', body: 'Debug output left in the change.', suggestedFix: line.replace(/console\.log\(/, 'logger.debug(') }) },
  { test: /\b(TODO|FIXME)\b/, finding: () => ({ severity: 'info', title: 'Unfinished work marked in the change', body: 'A TODO or FIXME was added.' }) },
];

export function reviewFindings(changed: ReadonlyArray<{ path: string; text: string }>): Finding[] {
  const out: Finding[] = [];
  for (const { path, text } of changed) {
    text.split('\n').forEach((line, i) => {
      for (const p of PATTERNS) if (p.test.test(line)) out.push({ path, startLine: i + 1, endLine: i + 1, ...p.finding(line) });
    });
  }
  return out;
}
