import { useContext, useEffect } from 'react';
import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { useActiveOrganisation } from '../app/query';
import { RealtimeContext } from '../app/realtime';
import * as api from './api';
import { projectKeys } from './keys';
import type { CreateProjectInput, CreateTaskFromMessageInput, CreateTaskInput, UpdateProjectInput } from './types';

/** Hooks of projects and tasks. */

const MINUTE = 60_000;

function useOrganisationKey() {
  const { id } = useActiveOrganisation();
  return { org: id ?? 'none', enabled: id !== null };
}

export function useProjects() {
  const { org, enabled } = useOrganisationKey();
  return useQuery({ queryKey: projectKeys.list(org), queryFn: api.getProjects, enabled, staleTime: MINUTE, retry: 2 });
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

export function useCreateProject() {
  const client = useQueryClient();
  const { org } = useOrganisationKey();
  return useMutation({
    mutationFn: (input: CreateProjectInput) => api.createProject(input),
    onSuccess: () => client.invalidateQueries({ queryKey: projectKeys.list(org) }),
  });
}

export function useCreateTask() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (body: CreateTaskInput) => api.createTask(body),
    onSuccess: (_task, body) => client.invalidateQueries({ queryKey: projectKeys.tasks(body.projectId) }),
  });
}

/** `reportsErrors`: the screen shows failures itself, so the shared error toast stays quiet. */
export function useCreateTaskFromMessage(options: { reportsErrors?: boolean } = {}) {
  const client = useQueryClient();
  return useMutation({
    meta: options.reportsErrors ? { suppressErrorToast: true } : undefined,
    mutationFn: (body: CreateTaskFromMessageInput) => api.createTaskFromMessage(body),
    onSuccess: (_task, body) =>
      Promise.all([
        client.invalidateQueries({ queryKey: projectKeys.tasks(body.projectId) }),
        client.invalidateQueries({ queryKey: projectKeys.activity(body.projectId) }),
      ]),
  });
}

export function useUpdateProject() {
  const client = useQueryClient();
  const { org } = useOrganisationKey();
  return useMutation({
    mutationFn: (input: { projectId: string; body: UpdateProjectInput }) => api.updateProject(input.projectId, input.body),
    onSuccess: () => client.invalidateQueries({ queryKey: projectKeys.list(org) }),
  });
}

export function useDeleteProject() {
  const client = useQueryClient();
  const { org } = useOrganisationKey();
  return useMutation({
    mutationFn: (projectId: string) => api.deleteProject(projectId),
    onSuccess: () => client.invalidateQueries({ queryKey: projectKeys.list(org) }),
  });
}
