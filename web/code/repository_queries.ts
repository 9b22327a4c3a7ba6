import { useMutation, useQuery, useQueryClient, type QueryClient } from '@tanstack/react-query';
import { notifyError } from '../app/query';
import * as api from './api';
import { codeKeys } from './keys';
import type { CodeFindingStatus, CreateCodePullRequestInput } from './types';

/** Hooks of provider connections, the attached repository and pull requests, with their invalidations. */

const invalidate = (client: QueryClient, ...keys: ReadonlyArray<readonly unknown[]>) => Promise.all(keys.map((queryKey) => client.invalidateQueries({ queryKey })));
const onError = (e: unknown) => notifyError(e);

export const useCodeConnections = (enabled = true) => useQuery({ queryKey: codeKeys.connections(), queryFn: api.getCodeConnections, enabled });

export const useConnectionRepositories = (connectionId: string | null) =>
  useQuery({ queryKey: codeKeys.connectionRepos(connectionId ?? ''), queryFn: () => api.getConnectionRepositories(connectionId!), enabled: !!connectionId });

export const useRemoteBranches = (id: string, hasRepository: boolean) =>
  useQuery({ queryKey: codeKeys.branches(id), queryFn: () => api.getRemoteBranches(id), enabled: hasRepository });

export const useRemoteCommits = (id: string, ref: string, hasRepository: boolean) =>
  useQuery({ queryKey: codeKeys.commits(id, ref), queryFn: () => api.getRemoteCommits(id, ref), enabled: hasRepository && !!ref });

/** Asked only when both refs are set and differ. */
export const useRemoteDiff = (id: string, base: string, head: string) =>
  useQuery({ queryKey: codeKeys.diff(id, base, head), queryFn: () => api.getRemoteDiff(id, base, head), enabled: !!base && !!head && base !== head });

export const useCodePullRequests = (id: string | null | undefined) =>
  useQuery({ queryKey: codeKeys.pullRequests(id ?? ''), queryFn: () => api.getCodePullRequests(id!), enabled: !!id });

export const useCodePrReadiness = (id: string, prId: string | null) =>
  useQuery({ queryKey: codeKeys.readiness(id, prId ?? ''), queryFn: () => api.getCodePrReadiness(id, prId!), enabled: !!prId });

export const useCodePrFindings = (id: string, prId: string | null) =>
  useQuery({ queryKey: codeKeys.findings(id, prId ?? ''), queryFn: () => api.getCodePrFindings(id, prId!), enabled: !!prId });

export function useCreateCodeConnection() {
  const client = useQueryClient();
  return useMutation({ mutationFn: api.createCodeConnection, onSuccess: () => invalidate(client, codeKeys.connections()), onError });
}

/**
 * Attaching or detaching changes the workspace record too (its repository), whose key begins with
 * "detail" and so is not under the workspace prefix: it is refreshed here as well, or the header would
 * keep showing the old repository until a room event came.
 */
export function useAttachCodeWorkspaceRepository(id: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (body: { connectionId: string; repoFullName: string }) => api.attachCodeWorkspaceRepository(id, body),
    onSuccess: () => invalidate(client, codeKeys.workspace(id), codeKeys.activity(id), codeKeys.detail(id)),
    onError,
  });
}

export function useDetachCodeWorkspaceRepository(id: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: () => api.detachCodeWorkspaceRepository(id),
    onSuccess: () => invalidate(client, codeKeys.workspace(id), codeKeys.activity(id), codeKeys.detail(id)),
    onError,
  });
}

export function useCreateRemoteBranch(id: string) {
  const client = useQueryClient();
  return useMutation({ mutationFn: (body: { name: string; fromRef: string }) => api.createRemoteBranch(id, body), onSuccess: () => invalidate(client, codeKeys.branches(id)), onError });
}

export function usePullCodeWorkspaceRepository(id: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (ref?: string) => api.pullCodeWorkspaceRepository(id, ref),
    onSuccess: () => invalidate(client, codeKeys.files(id), codeKeys.activity(id), codeKeys.workspace(id)),
    onError,
  });
}

export function useCommitCodeWorkspaceRepository(id: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (body: { message: string; branch: string }) => api.commitCodeWorkspaceRepository(id, body),
    onSuccess: () => invalidate(client, codeKeys.commits(id), codeKeys.activity(id)),
    onError,
  });
}

function usePrAction<A>(id: string, call: (arg: A) => Promise<void>, alsoSuggestions = false) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: call,
    onSuccess: () => invalidate(client, codeKeys.pullRequests(id), codeKeys.activity(id), ...(alsoSuggestions ? [codeKeys.suggestions(id)] : [])),
    onError,
  });
}

export const useCreateCodePullRequest = (id: string) => usePrAction(id, (body: CreateCodePullRequestInput) => api.createCodePullRequest(id, body));
export const useReviewCodePullRequest = (id: string) =>
  usePrAction(id, ({ prId, decision }: { prId: string; decision: 'approved' | 'changes_requested' }) => api.reviewCodePullRequest(id, prId, decision));
export const useMergeCodePullRequest = (id: string) => usePrAction(id, (prId: string) => api.mergeCodePullRequest(id, prId));
export const useCloseCodePullRequest = (id: string) => usePrAction(id, (prId: string) => api.closeCodePullRequest(id, prId));
export const useSyncCodePullRequests = (id: string) => usePrAction(id, () => api.syncCodePullRequests(id));
export const useRunCodePrAiReview = (id: string) => usePrAction(id, (prId: string) => api.runCodePrAiReview(id, prId));
export const useDecideCodeFinding = (id: string) =>
  usePrAction(id, ({ findingId, decision }: { findingId: string; decision: CodeFindingStatus }) => api.decideCodeFinding(id, findingId, decision));
export const useSuggestCodeFinding = (id: string) => usePrAction(id, (findingId: string) => api.suggestCodeFinding(id, findingId), true);
