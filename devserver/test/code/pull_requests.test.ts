import { describe, expect, it } from 'vitest';
import { mergeable, prReadiness, reviewedState, reviewFindings, type ReadinessInput } from '../../src/code/pull_requests.ts';

const pr = (state: ReadinessInput['pr']['state'], reviewers: Array<'approved' | 'changes_requested' | 'pending'>, aiReviewedAt?: string) => ({
  state, aiReviewedAt, reviewers: reviewers.map((s, i) => ({ id: `r${i}`, userId: `u${i}`, state: s })),
});
const input = (over: Partial<ReadinessInput>): ReadinessInput => ({ pr: pr('open', ['approved']), changedFiles: 2, ciRuns: [], ciConfigured: false, openFindings: [], ...over });

describe('pull request readiness', () => {
  it.each<[string, Partial<ReadinessInput>, 'ready' | 'pending' | 'blocked', string[]]>([
    ['approved with changes and no CI', {}, 'ready', []],
    ['no reviewer approved yet', { pr: pr('open', []) }, 'pending', []],
    ['a reviewer still pending next to an approval', { pr: pr('review_required', ['approved', 'pending']) }, 'ready', []],
    ['changes requested', { pr: pr('changes_requested', ['approved', 'changes_requested']) }, 'blocked', ['Approved by a reviewer: 1 requested changes']],
    ['branches equal', { changedFiles: 0 }, 'blocked', ['Branches differ: No changes between the branches']],
    ['a branch gone', { changedFiles: null }, 'blocked', ['Branches differ: A branch of this pull request is gone']],
    ['CI configured, not run', { ciConfigured: true }, 'pending', []],
    ['CI running', { ciConfigured: true, ciRuns: [{ kind: 'test', status: 'running' }] }, 'pending', []],
    ['CI failed', { ciConfigured: true, ciRuns: [{ kind: 'test', status: 'succeeded' }, { kind: 'lint', status: 'failed' }] }, 'blocked', ['Internal CI: lint failed']],
    ['CI passed', { ciConfigured: true, ciRuns: [{ kind: 'test', status: 'succeeded' }] }, 'ready', []],
    ['a critical AI finding does not block (AI review is advisory)', { pr: pr('open', ['approved'], 't'), openFindings: [{ severity: 'critical' }] }, 'ready', []],
    ['a draft', { pr: pr('draft', ['approved']) }, 'blocked', ['Draft pull request']],
  ])('%s', (_name, over, status, blockers) => {
    const r = prReadiness(input(over));
    expect(r.status).toBe(status);
    expect(r.blockers).toEqual(blockers);
  });

  it('never lets a draft, merged or closed pull request merge, whatever its checks', () => {
    const ready = prReadiness(input({}));
    expect(mergeable('approved', ready)).toBe(true);
    for (const state of ['draft', 'merged', 'closed'] as const) expect(mergeable(state, ready)).toBe(false);
  });

  it('reports the AI check as failing while critical or high findings are open', () => {
    const r = prReadiness(input({ pr: pr('open', ['approved'], 't'), openFindings: [{ severity: 'high' }] }));
    expect(r.checks.find((c) => c.id === 'ai-review')).toMatchObject({ status: 'fail', required: false });
  });

  it.each<[string[], string]>([
    [[], 'open'],
    [['pending'], 'review_required'],
    [['approved', 'pending'], 'review_required'],
    [['approved'], 'approved'],
    [['approved', 'changes_requested'], 'changes_requested'],
  ])('reviews %j put the pull request in %s', (states, want) => {
    expect(reviewedState(states.map((state) => ({ state: state as 'approved' })))).toBe(want);
  });

  it('finds the patterns of the stand-in reviewer, with a fix for leftover logging', () => {
    const found = reviewFindings([{ path: 'src/a.ts', text: 'const x = 1;\nconsole.log(x);\neval(input);\n' }]);
    expect(found.map((f) => [f.severity, f.startLine])).toEqual([['low', 2], ['critical', 3]]);
    expect(found[0]!.suggestedFix).toBe('logger.debug(x);');
  });
});
