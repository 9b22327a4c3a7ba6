import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { CodePullRequest } from '../types';

const opened = vi.fn();
vi.mock('../../app/bridge', () => ({ openExternalUrl: (url: string) => opened(url) }));
const mutation = () => ({ mutate: vi.fn(), isPending: false });
const findings = { data: [] as unknown[], isLoading: false };
vi.mock('../repository_queries', () => ({
  useSyncCodePullRequests: mutation, useCreateCodePullRequest: mutation, useReviewCodePullRequest: mutation, useMergeCodePullRequest: mutation,
  useCloseCodePullRequest: mutation, useRunCodePrAiReview: mutation, useDecideCodeFinding: mutation, useSuggestCodeFinding: mutation,
  useCodePrReadiness: () => ({ data: { status: 'ready', checks: [{ id: 'x', label: 'Odd', status: 'weird', required: true, detail: 'd' }], blockers: [] }, isLoading: false }),
  useCodePrFindings: () => findings,
}));
const { PullRequestsPanel } = await import('./pull_requests_panel');

const pr = (over: Partial<CodePullRequest>): CodePullRequest => ({
  id: 'p1', number: 1, title: 'Farewell', state: 'open', sourceBranch: 'develop', targetBranch: 'main', authorId: 'author', reviewers: [],
  readiness: { mergeable: true }, createdAt: '2026-01-01T00:00:00Z', externalId: 'https://github.com/acme/relaunch/pull/1', ...over,
});

function setup(p: CodePullRequest, userId = 'me', canManage = true) {
  const onViewDiff = vi.fn();
  render(<PullRequestsPanel workspaceId="w" pullRequests={[p]} branches={['main', 'develop']} members={[]} taskLinks={[]} userId={userId} canManage={canManage} nameOf={(id) => id} onViewDiff={onViewDiff} />);
  return onViewDiff;
}

describe('PullRequestsPanel', () => {
  it('offers review, merge and close on an open pull request, and compares target with source', async () => {
    const onViewDiff = setup(pr({}));
    await userEvent.click(screen.getByText('#1 Farewell'));
    for (const name of ['Approve', 'Request changes', 'Merge', 'Close', 'Run review']) expect(screen.getByRole('button', { name })).toBeTruthy();
    await userEvent.click(screen.getByRole('button', { name: 'View diff' }));
    expect(onViewDiff).toHaveBeenCalledWith('main', 'develop');
    expect(within(screen.getByTestId('pr-readiness')).getByText('Odd').closest('li')!.getAttribute('data-check-status')).toBe('na');
  });

  it('never offers to merge a draft, whatever its readiness', async () => {
    setup(pr({ state: 'draft' }));
    await userEvent.click(screen.getByText('#1 Farewell'));
    expect(screen.queryByRole('button', { name: 'Merge' })).toBeNull();
    expect(screen.getByRole('button', { name: 'Close' })).toBeTruthy();
  });

  it('offers neither reviews nor the AI review on a merged pull request, and opens it at the provider through the system', async () => {
    setup(pr({ state: 'merged' }));
    await userEvent.click(screen.getByText('#1 Farewell'));
    for (const name of ['Approve', 'Request changes', 'Merge', 'Close', 'Run review', 'Re-review']) expect(screen.queryByRole('button', { name })).toBeNull();
    await userEvent.click(screen.getByRole('button', { name: 'Open on GitHub' }));
    expect(opened).toHaveBeenCalledWith('https://github.com/acme/relaunch/pull/1');
  });

  it('shows no provider link for an address that is not a web address', async () => {
    setup(pr({ externalId: 'javascript:alert(1)' }));
    await userEvent.click(screen.getByText('#1 Farewell'));
    expect(screen.queryByRole('button', { name: 'Open on GitHub' })).toBeNull();
  });
});
