import { useContext, useEffect } from 'react';
import { useInfiniteQuery, useMutation, useQuery, useQueryClient, type QueryKey } from '@tanstack/react-query';
import { useActiveOrganisation } from '../app/query';
import { RealtimeContext } from '../app/realtime';
import * as api from './api';
import { projectKeys } from './keys';
import type {
  CommentAttachment,
  CreateApprovalInput,
  CreateProjectInput,
  CreateSprintInput,
  CreateTaskFromMessageInput,
  CreateTaskInput,
  CursorPage,
  UpdateProjectInput,
  UpdateTaskInput,
} from './types';

/** Hooks of projects and tasks. */

const MINUTE = 60_000;

function useOrganisationKey() {
  const { id } = useActiveOrganisation();
  return { org: id ?? 'none', enabled: id !== null };
}

/** Marks every key stale; the mutation settles once all refetches that follow are under way. */
function useInvalidate() {
  const client = useQueryClient();
  return (...keys: QueryKey[]) => Promise.all(keys.map((queryKey) => client.invalidateQueries({ queryKey })));
}

/** `reportsErrors`: the screen shows failures itself, so the shared error toast stays quiet. */
export interface MutationOptions {
  reportsErrors?: boolean;
}

const metaOf = (options: MutationOptions) => (options.reportsErrors ? { suppressErrorToast: true } : undefined);

/** `wanted` false keeps it from asking, for members who may not read projects. */
export function useProjects(wanted = true) {
  const { org, enabled } = useOrganisationKey();
  return useQuery({ queryKey: projectKeys.list(org), queryFn: api.getProjects, enabled: enabled && wanted, staleTime: MINUTE, retry: 2 });
}

/** A project's tasks; joins the project's realtime room while shown and the connection is up. */
export function useProjectTasks(projectId: string | null | undefined) {
  // Read without `useRealtime`, which insists on a provider: pages and tests without one simply join nothing.
  const realtime = useContext(RealtimeContext);
  const connected = realtime?.connected ?? false;
  useEffect(() => {
    if (!projectId || !realtime || !connected) return;
    realtime.joinRealtimeProject(projectId);
    return () => realtime.leaveRealtimeProject(projectId);
    // The context value changes identity with every state change of the connection; the room follows the project and the link.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [projectId, connected]);
  return useQuery({
    queryKey: projectKeys.tasks(projectId ?? ''),
    queryFn: () => api.getTasks(projectId!),
    enabled: !!projectId,
    staleTime: MINUTE,
    retry: 2,
  });
}

export function useMilestones(projectId: string | null | undefined) {
  return useQuery({
    queryKey: projectKeys.milestones(projectId ?? ''),
    queryFn: () => api.getMilestones(projectId!),
    enabled: !!projectId,
    staleTime: MINUTE,
    retry: 2,
  });
}

export function useSprints(projectId: string | null | undefined) {
  return useQuery({
    queryKey: projectKeys.sprints(projectId ?? ''),
    queryFn: () => api.getSprints(projectId!),
    enabled: !!projectId,
    staleTime: MINUTE,
    retry: 2,
  });
}

export function useTaskAttachments(taskId: string | null | undefined) {
  return useQuery({ queryKey: projectKeys.taskAttachments(taskId ?? ''), queryFn: () => api.getTaskAttachments(taskId!), enabled: !!taskId });
}

export function useTaskDependencies(taskId: string | null | undefined) {
  return useQuery({ queryKey: projectKeys.taskDependencies(taskId ?? ''), queryFn: () => api.getTaskDependencies(taskId!), enabled: !!taskId });
}

export function useProjectAttachments(projectId: string | null | undefined) {
  return useQuery({ queryKey: projectKeys.attachments(projectId ?? ''), queryFn: () => api.getProjectAttachments(projectId!), enabled: !!projectId });
}

export function useApprovals(projectId: string | null | undefined) {
  return useQuery({ queryKey: projectKeys.approvals(projectId ?? ''), queryFn: () => api.getApprovals({ projectId: projectId! }), enabled: !!projectId });
}

/** Comment pages; `flattenCursorPages` shows the last-fetched (oldest) page first, each page in server order. */
export function useProjectComments(projectId: string | null | undefined) {
  return useInfiniteQuery({
    queryKey: projectKeys.comments(projectId ?? ''),
    queryFn: ({ pageParam }) => api.getProjectComments(projectId!, pageParam),
    initialPageParam: undefined as string | undefined,
    getNextPageParam: (last: CursorPage<unknown>) => last.nextCursor || undefined,
    enabled: !!projectId,
  });
}

/** Activity pages, read in fetch order. */
export function useProjectActivity(projectId: string | null | undefined) {
  return useInfiniteQuery({
    queryKey: projectKeys.activity(projectId ?? ''),
    queryFn: ({ pageParam }) => api.getProjectActivity(projectId!, pageParam),
    initialPageParam: undefined as string | undefined,
    getNextPageParam: (last: CursorPage<unknown>) => last.nextCursor || undefined,
    enabled: !!projectId,
  });
}


export function useCreateProject(options: MutationOptions = {}) {
  const invalidate = useInvalidate();
  const { org } = useOrganisationKey();
  return useMutation({
    meta: metaOf(options),
    mutationFn: (input: CreateProjectInput) => api.createProject(input),
    onSuccess: () => invalidate(projectKeys.list(org)),
  });
}

export function useUpdateProject(options: MutationOptions = {}) {
  const invalidate = useInvalidate();
  const { org } = useOrganisationKey();
  return useMutation({
    meta: metaOf(options),
    mutationFn: (input: { projectId: string; body: UpdateProjectInput }) => api.updateProject(input.projectId, input.body),
    onSuccess: () => invalidate(projectKeys.list(org)),
  });
}

export function useDeleteProject(options: MutationOptions = {}) {
  const invalidate = useInvalidate();
  const { org } = useOrganisationKey();
  return useMutation({
    meta: metaOf(options),
    mutationFn: (projectId: string) => api.deleteProject(projectId),
    onSuccess: () => invalidate(projectKeys.list(org)),
  });
}

export function useCreateTask(options: MutationOptions = {}) {
  const invalidate = useInvalidate();
  return useMutation({
    meta: metaOf(options),
    mutationFn: (body: CreateTaskInput) => api.createTask(body),
    onSuccess: (_task, body) => invalidate(projectKeys.tasks(body.projectId)),
  });
}

export function useCreateTaskFromMessage(options: MutationOptions = {}) {
  const invalidate = useInvalidate();
  return useMutation({
    meta: metaOf(options),
    mutationFn: (body: CreateTaskFromMessageInput) => api.createTaskFromMessage(body),
    onSuccess: (_task, body) => invalidate(projectKeys.tasks(body.projectId), projectKeys.activity(body.projectId)),
  });
}

export function useUpdateTask(options: MutationOptions = {}) {
  const invalidate = useInvalidate();
  return useMutation({
    meta: metaOf(options),
    mutationFn: (input: { taskId: string; projectId: string; body: UpdateTaskInput }) => api.updateTask(input.taskId, input.body),
    onSuccess: (_task, input) => invalidate(projectKeys.tasks(input.projectId)),
  });
}

export function useDeleteTask(options: MutationOptions = {}) {
  const invalidate = useInvalidate();
  return useMutation({
    meta: metaOf(options),
    mutationFn: (input: { taskId: string; projectId: string }) => api.deleteTask(input.taskId),
    onSuccess: (_none, input) => invalidate(projectKeys.tasks(input.projectId)),
  });
}

export function useCreateSprint(options: MutationOptions = {}) {
  const invalidate = useInvalidate();
  return useMutation({
    meta: metaOf(options),
    mutationFn: (input: { projectId: string; body: CreateSprintInput }) => api.createSprint(input.projectId, input.body),
    onSuccess: (_sprint, input) => invalidate(projectKeys.sprints(input.projectId)),
  });
}

export function useAddTaskAttachment(options: MutationOptions = {}) {
  const invalidate = useInvalidate();
  return useMutation({
    meta: metaOf(options),
    mutationFn: (input: { taskId: string; projectId: string; fileId: string }) => api.addTaskAttachment(input.taskId, input.fileId),
    onSuccess: (_a, input) => invalidate(projectKeys.taskAttachments(input.taskId), projectKeys.activity(input.projectId)),
  });
}

export function useRemoveTaskAttachment(options: MutationOptions = {}) {
  const invalidate = useInvalidate();
  return useMutation({
    meta: metaOf(options),
    mutationFn: (input: { taskId: string; projectId: string; fileId: string }) => api.removeTaskAttachment(input.taskId, input.fileId),
    onSuccess: (_a, input) => invalidate(projectKeys.taskAttachments(input.taskId), projectKeys.activity(input.projectId)),
  });
}

export function useAddProjectAttachment(options: MutationOptions = {}) {
  const invalidate = useInvalidate();
  return useMutation({
    meta: metaOf(options),
    mutationFn: (input: { projectId: string; fileId: string }) => api.addProjectAttachment(input.projectId, input.fileId),
    onSuccess: (_a, input) => invalidate(projectKeys.attachments(input.projectId)),
  });
}

export function useRemoveProjectAttachment(options: MutationOptions = {}) {
  const invalidate = useInvalidate();
  return useMutation({
    meta: metaOf(options),
    mutationFn: (input: { projectId: string; fileId: string }) => api.removeProjectAttachment(input.projectId, input.fileId),
    onSuccess: (_a, input) => invalidate(projectKeys.attachments(input.projectId)),
  });
}

export function useCreateProjectComment(options: MutationOptions = {}) {
  const invalidate = useInvalidate();
  return useMutation({
    meta: metaOf(options),
    mutationFn: (input: { projectId: string; content: string; attachments?: CommentAttachment[] }) =>
      api.createProjectComment(input.projectId, input.content, input.attachments),
    onSuccess: (_c, input) => invalidate(projectKeys.comments(input.projectId)),
  });
}

export function useUpdateProjectComment(options: MutationOptions = {}) {
  const invalidate = useInvalidate();
  return useMutation({
    meta: metaOf(options),
    mutationFn: (input: { projectId: string; commentId: string; content: string }) => api.updateProjectComment(input.commentId, input.content),
    onSuccess: (_c, input) => invalidate(projectKeys.comments(input.projectId)),
  });
}

export function useDeleteProjectComment(options: MutationOptions = {}) {
  const invalidate = useInvalidate();
  return useMutation({
    meta: metaOf(options),
    mutationFn: (input: { projectId: string; commentId: string }) => api.deleteProjectComment(input.commentId),
    onSuccess: (_c, input) => invalidate(projectKeys.comments(input.projectId)),
  });
}

export function useCreateApproval(options: MutationOptions = {}) {
  const invalidate = useInvalidate();
  return useMutation({
    meta: metaOf(options),
    mutationFn: (body: CreateApprovalInput) => api.createApproval(body),
    onSuccess: (_a, body) => invalidate(projectKeys.approvals(body.projectId)),
  });
}

export function useResolveApproval(options: MutationOptions = {}) {
  const invalidate = useInvalidate();
  return useMutation({
    meta: metaOf(options),
    mutationFn: (input: { projectId: string; approvalId: string; status: 'approved' | 'rejected'; message: string }) =>
      api.resolveApproval(input.approvalId, input.status, input.message),
    onSuccess: (_a, input) => invalidate(projectKeys.approvals(input.projectId)),
  });
}
