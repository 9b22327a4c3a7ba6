/** Small rules of source control on the page: the effective branch, state labels and open pull requests. */
import type { CodePullRequest, CodeWorkspace } from '../types';

export const effectiveBranch = (w: Pick<CodeWorkspace, 'defaultBranch' | 'repository'> | undefined) => w?.defaultBranch || w?.repository?.defaultBranch || 'main';

/** A state as shown: underscores as spaces ("changes requested"). */
export const stateLabel = (state: string) => state.replace(/_/g, ' ');

export const isFinalPr = (pr: Pick<CodePullRequest, 'state'>) => pr.state === 'merged' || pr.state === 'closed';

export const openPullRequests = (prs: readonly CodePullRequest[]) => prs.filter((p) => !isFinalPr(p));

/** "#" + number + " " + title, or the title alone without a number. */
export const prTitle = (pr: Pick<CodePullRequest, 'number' | 'title'>) => (pr.number ? `#${pr.number} ${pr.title}` : pr.title);

/** What the client offers on a pull request, from the member's rights. */
export function prActions(pr: CodePullRequest, userId: string, canManage: boolean) {
  const final = isFinalPr(pr);
  const own = pr.reviewers.find((r) => r.userId === userId)?.state;
  return {
    review: pr.authorId !== userId && !final,
    approveDisabled: own === 'approved',
    requestChangesDisabled: own === 'changes_requested',
    merge: canManage && pr.readiness?.mergeable === true && !final && pr.state !== 'draft',
    close: !final && (pr.authorId === userId || canManage),
    aiReview: !final,
  };
}
