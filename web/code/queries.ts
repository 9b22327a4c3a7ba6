import { useMutation, useQuery, useQueryClient, type QueryClient } from '@tanstack/react-query';
import { notifyError } from '../app/query';
import * as api from './api';
import { codeKeys } from './keys';
export { CODE_ROOM_EVENTS } from './events';
import type { CodeWorkspaceFilter, CodeWorkspaceRole, CreateCodeCommentInput, CreateCodeSuggestionInput, CreateCodeWorkspaceInput, UpdateCodeWorkspaceInput } from './types';

/** Hooks of code workspaces: one query per read, one mutation per write, with their invalidations. */

const MINUTE = 60_000;
const invalidate = (client: QueryClient, ...keys: ReadonlyArray<readonly unknown[]>) => Promise.all(keys.map((queryKey) => client.invalidateQueries({ queryKey })));

export function useCodeWorkspaces(filter: CodeWorkspaceFilter | null) {
  return useQuery({ queryKey: codeKeys.list(filter), queryFn: () => api.getCodeWorkspaces(filter ?? {}), staleTime: MINUTE });
}

export function useCodeWorkspace(id: string | null | undefined) {
  return useQuery({ queryKey: codeKeys.detail(id ?? ''), queryFn: () => api.getCodeWorkspace(id!), enabled: !!id, staleTime: MINUTE });
}

export function useCodeWorkspaceActivity(id: string | null | undefined) {
  return useQuery({ queryKey: codeKeys.activity(id ?? ''), queryFn: () => api.getCodeWorkspaceActivity(id!, 50), enabled: !!id });
}

export function useCodeWorkspaceFiles(id: string | null | undefined) {
  return useQuery({ queryKey: codeKeys.files(id ?? ''), queryFn: () => api.getCodeWorkspaceFiles(id!), enabled: !!id });
}

export function useCodeWorkspaceComments(id: string | null | undefined) {
  return useQuery({ queryKey: codeKeys.comments(id ?? ''), queryFn: () => api.getCodeWorkspaceComments(id!), enabled: !!id });
}

export function useCodeWorkspaceSuggestions(id: string | null | undefined) {
  return useQuery({ queryKey: codeKeys.suggestions(id ?? ''), queryFn: () => api.getCodeWorkspaceSuggestions(id!), enabled: !!id });
}

export function useCreateCodeWorkspace() {
  const client = useQueryClient();
  return useMutation({ mutationFn: api.createCodeWorkspace, onSuccess: () => invalidate(client, codeKeys.all()), onError: (e) => notifyError(e) });
}

export function useUpdateCodeWorkspace(id: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (body: UpdateCodeWorkspaceInput) => api.updateCodeWorkspace(id, body),
    onSuccess: () => invalidate(client, codeKeys.all(), codeKeys.detail(id)),
    onError: (e) => notifyError(e),
  });
}

export function useDeleteCodeWorkspace() {
  const client = useQueryClient();
  return useMutation({ mutationFn: api.deleteCodeWorkspace, onSuccess: () => invalidate(client, codeKeys.all()), onError: (e) => notifyError(e) });
}

export function useAddCodeWorkspaceMember(id: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (userId: string) => api.addCodeWorkspaceMember(id, { userId, role: 'editor' }),
    onSuccess: () => invalidate(client, codeKeys.detail(id)),
    onError: (e) => notifyError(e),
  });
}

export function useUpdateCodeWorkspaceMember(id: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: ({ userId, role }: { userId: string; role: CodeWorkspaceRole }) => api.updateCodeWorkspaceMember(id, userId, role),
    onSuccess: () => invalidate(client, codeKeys.detail(id)),
    onError: (e) => notifyError(e),
  });
}

export function useRemoveCodeWorkspaceMember(id: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (userId: string) => api.removeCodeWorkspaceMember(id, userId),
    onSuccess: () => invalidate(client, codeKeys.detail(id)),
    onError: (e) => notifyError(e),
  });
}

export function useCreateCodeComment(id: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (body: CreateCodeCommentInput) => api.createCodeComment(id, body),
    onSuccess: () => invalidate(client, codeKeys.comments(id), codeKeys.activity(id)),
    onError: (e) => notifyError(e),
  });
}

export function useUpdateCodeComment(id: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: ({ commentId, ...body }: { commentId: string; body?: string; status?: 'open' | 'resolved' }) => api.updateCodeComment(id, commentId, body),
    onSuccess: () => invalidate(client, codeKeys.comments(id), codeKeys.activity(id)),
    onError: (e) => notifyError(e),
  });
}

export function useDeleteCodeComment(id: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (commentId: string) => api.deleteCodeComment(id, commentId),
    onSuccess: () => invalidate(client, codeKeys.comments(id)),
    onError: (e) => notifyError(e),
  });
}

export function useCreateCodeSuggestion(id: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (body: CreateCodeSuggestionInput) => api.createCodeSuggestion(id, body),
    onSuccess: () => invalidate(client, codeKeys.suggestions(id), codeKeys.activity(id)),
    onError: (e) => notifyError(e),
  });
}

function useDecideSuggestion(id: string, call: (id: string, suggestionId: string) => Promise<void>) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (suggestionId: string) => call(id, suggestionId),
    onSuccess: () => invalidate(client, codeKeys.suggestions(id), codeKeys.files(id), codeKeys.activity(id)),
    onError: (e) => notifyError(e),
  });
}

export const useAcceptCodeSuggestion = (id: string) => useDecideSuggestion(id, api.acceptCodeSuggestion);
export const useRejectCodeSuggestion = (id: string) => useDecideSuggestion(id, api.rejectCodeSuggestion);

/** What every room event refreshes: the page's lists, the workspace detail (header and roles) and the repository family. */
export function codeRoomRefreshKeys(id: string): ReadonlyArray<readonly unknown[]> {
  return [codeKeys.files(id), codeKeys.activity(id), codeKeys.comments(id), codeKeys.suggestions(id), codeKeys.pullRequests(id), codeKeys.workspace(id), codeKeys.detail(id)];
}


export type { CreateCodeWorkspaceInput };
