import { useInfiniteQuery, useMutation, useQuery, useQueryClient, type QueryClient } from '@tanstack/react-query';
import { useActiveOrganisation } from '../../app/query';
import * as api from './api';
import { qaKeys } from './keys';
import type { CursorPage, QaBugFilter, QaBugInput, QaComment, QaVisibility } from './types';

/** `reportsErrors`: the screen names its own failure text, so the shared error toast stays quiet. */
export interface QaMutationOptions {
  reportsErrors?: boolean;
}
const metaOf = (options: QaMutationOptions) => (options.reportsErrors ? { suppressErrorToast: true } : undefined);

/** Hooks of the QA tracker. There is no realtime channel: data follows stale times and the client's own changes. */

/** Makes the project's bug lists stale and, with a bug, every bug-level key of the project (by prefix). */
export function invalidateQaQueries(client: QueryClient, projectId: string, bugId?: string): Promise<unknown> {
  const keys: readonly (readonly unknown[])[] = [
    qaKeys.bugs(projectId),
    qaKeys.dashboard(projectId),
    qaKeys.myBugsAll(),
    ...(bugId ? [qaKeys.bug(projectId), qaKeys.activity(projectId), qaKeys.comments(projectId), qaKeys.attachments(projectId)] : []),
  ];
  return Promise.all(keys.map((queryKey) => client.invalidateQueries({ queryKey })));
}

export function useMyQaBugs() {
  const { id } = useActiveOrganisation();
  return useQuery({ queryKey: qaKeys.myBugs(id ?? 'none'), queryFn: api.getMyQaBugs, enabled: id !== null, staleTime: 30_000 });
}

export function useQaModuleStatus(projectId: string | null | undefined) {
  return useQuery({ queryKey: qaKeys.module(projectId ?? ''), queryFn: () => api.getQaModuleStatus(projectId!), enabled: !!projectId, staleTime: 30_000, retry: false });
}

export function useUpdateQaSettings() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (input: { projectId: string; settings: { enabled: boolean } }) => api.updateQaSettings(input.projectId, input.settings),
    onSuccess: (_none, input) =>
      Promise.all([client.invalidateQueries({ queryKey: qaKeys.settings(input.projectId) }), client.invalidateQueries({ queryKey: qaKeys.module(input.projectId) })]),
  });
}

export function useQaWorkflow(projectId: string | null | undefined) {
  return useQuery({ queryKey: qaKeys.workflow(projectId ?? ''), queryFn: () => api.getQaWorkflow(projectId!), enabled: !!projectId, staleTime: 60_000, retry: false });
}

export function useQaBugs(projectId: string | null | undefined, filter?: QaBugFilter) {
  return useQuery({
    queryKey: qaKeys.bugs(projectId ?? '', filter ?? {}),
    queryFn: () => api.listQaBugs(projectId!, filter),
    enabled: !!projectId,
    staleTime: 15_000,
  });
}

export function useQaBug(projectId: string | null | undefined, bug: string | null | undefined) {
  return useQuery({ queryKey: qaKeys.bug(projectId ?? '', bug ?? ''), queryFn: () => api.getQaBug(projectId!, bug!), enabled: !!projectId && !!bug });
}

export function useCreateQaBug(options: QaMutationOptions = {}) {
  const client = useQueryClient();
  return useMutation({
    meta: metaOf(options),
    mutationFn: (input: { projectId: string; body: QaBugInput }) => api.createQaBug(input.projectId, input.body),
    onSuccess: (_bug, input) => invalidateQaQueries(client, input.projectId),
  });
}

export function useUpdateQaBug(options: QaMutationOptions = {}) {
  const client = useQueryClient();
  return useMutation({
    meta: metaOf(options),
    mutationFn: (input: { projectId: string; bugId: string; body: QaBugInput }) => api.updateQaBug(input.projectId, input.bugId, input.body),
    onSuccess: (_none, input) => invalidateQaQueries(client, input.projectId, input.bugId),
  });
}

export function useDeleteQaBug() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (input: { projectId: string; bugId: string }) => api.deleteQaBug(input.projectId, input.bugId),
    onSuccess: (_none, input) => invalidateQaQueries(client, input.projectId),
  });
}

export function useChangeQaBugStatus() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (input: { projectId: string; bugId: string; status: string }) => api.changeQaBugStatus(input.projectId, input.bugId, input.status),
    onSuccess: (_none, input) => invalidateQaQueries(client, input.projectId, input.bugId),
  });
}

export function useAssignQaBug() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (input: { projectId: string; bugId: string; body: { assigneeId: string | null } | { qaOwnerId: string | null } }) =>
      api.assignQaBug(input.projectId, input.bugId, input.body),
    onSuccess: (_none, input) => invalidateQaQueries(client, input.projectId, input.bugId),
  });
}

/** Comments of a bug, pages flattened into one list in fetch order. */
export function useQaComments(projectId: string | null | undefined, bugId: string | null | undefined) {
  return useInfiniteQuery({
    queryKey: qaKeys.comments(projectId ?? '', bugId ?? ''),
    queryFn: ({ pageParam }) => api.listQaComments(projectId!, bugId!, pageParam),
    initialPageParam: null as string | null,
    getNextPageParam: (last: CursorPage<QaComment>) => last.nextCursor || undefined,
    select: (data) => data.pages.flatMap((page) => page.items),
    enabled: !!projectId && !!bugId,
  });
}

export function useCreateQaComment() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (input: { projectId: string; bugId: string; content: string; visibility: QaVisibility }) =>
      api.createQaComment(input.projectId, input.bugId, input.content, input.visibility),
    onSuccess: (_none, input) => client.invalidateQueries({ queryKey: qaKeys.comments(input.projectId) }),
  });
}

export function useQaAttachments(projectId: string | null | undefined, bugId: string | null | undefined) {
  return useQuery({ queryKey: qaKeys.attachments(projectId ?? '', bugId ?? ''), queryFn: () => api.listQaAttachments(projectId!, bugId!), enabled: !!projectId && !!bugId });
}

export function useAddQaAttachment(options: QaMutationOptions = {}) {
  const client = useQueryClient();
  return useMutation({
    meta: metaOf(options),
    mutationFn: (input: { projectId: string; bugId: string; fileId: string; visibility: QaVisibility }) =>
      api.addQaAttachment(input.projectId, input.bugId, input.fileId, input.visibility),
    onSuccess: (_none, input) => client.invalidateQueries({ queryKey: qaKeys.attachments(input.projectId) }),
  });
}

/** The first page of a bug's activity. */
export function useQaActivity(projectId: string | null | undefined, bugId: string | null | undefined) {
  return useQuery({ queryKey: qaKeys.activity(projectId ?? '', bugId ?? ''), queryFn: () => api.listQaActivity(projectId!, bugId!), enabled: !!projectId && !!bugId });
}

export function useQaMembers(projectId: string | null | undefined) {
  return useQuery({ queryKey: qaKeys.members(projectId ?? ''), queryFn: () => api.listQaMembers(projectId!), enabled: !!projectId, retry: false });
}
