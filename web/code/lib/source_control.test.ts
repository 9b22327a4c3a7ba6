import { describe, expect, it } from 'vitest';
import type { CodePullRequest } from '../types';
import { effectiveBranch, prActions, prTitle, stateLabel } from './source_control';

const pr = (over: Partial<CodePullRequest> = {}): CodePullRequest => ({
  id: 'p', number: 3, title: 'T', state: 'open', sourceBranch: 'f', targetBranch: 'main', authorId: 'author', reviewers: [], readiness: { mergeable: true }, createdAt: '', ...over,
});

describe('source control rules', () => {
  it.each([
    [{ defaultBranch: 'dev', repository: { name: 'r', url: '', provider: 'github', defaultBranch: 'main' } }, 'dev'],
    [{ repository: { name: 'r', url: '', provider: 'github', defaultBranch: 'trunk' } }, 'trunk'],
    [{}, 'main'],
  ])('the effective branch of %j is %s', (w, want) => expect(effectiveBranch(w)).toBe(want));

  it('labels states with spaces and titles with their number', () => {
    expect(stateLabel('changes_requested')).toBe('changes requested');
    expect(stateLabel('false_positive')).toBe('false positive');
    expect(prTitle({ number: 4, title: 'X' })).toBe('#4 X');
    expect(prTitle({ title: 'X' })).toBe('X');
  });

  it.each<[string, Partial<CodePullRequest>, string, boolean, Partial<ReturnType<typeof prActions>>]>([
    ['a draft closes but never merges', { state: 'draft' }, 'author', true, { merge: false, close: true }],
    ['a merged one offers no review, close or AI review', { state: 'merged' }, 'other', true, { review: false, close: false, aiReview: false, merge: false }],
    ['the author does not review', {}, 'author', false, { review: false, close: true }],
    ['a manager merges when the server says mergeable', {}, 'other', true, { merge: true, review: true, close: true }],
    ['not without readiness', { readiness: { mergeable: false } }, 'other', true, { merge: false }],
    ['a member who is neither author nor manager cannot close', {}, 'other', false, { close: false, merge: false }],
    ['own approval disables approving again', { reviewers: [{ id: 'r', userId: 'other', state: 'approved' }] }, 'other', false, { approveDisabled: true, requestChangesDisabled: false }],
  ])('%s', (_name, over, user, manage, want) => expect(prActions(pr(over), user, manage)).toMatchObject(want));
});
