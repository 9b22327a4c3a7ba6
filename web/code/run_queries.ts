import { useMutation, useQuery, useQueryClient, type QueryClient } from '@tanstack/react-query';
import { notifyError } from '../app/query';
import * as api from './api';
import { codeKeys } from './keys';
import { agentListInterval, agentRunInterval } from './lib/agent_runs';
import type { CodeAssistInput, CodeExecutionKind } from './types';

/** Hooks of executions, code AI, agent runs, task links and sharing, with their polling and invalidations. */

const invalidate = (client: QueryClient, ...keys: ReadonlyArray<readonly unknown[]>) => Promise.all(keys.map((queryKey) => client.invalidateQueries({ queryKey })));
const onError = (e: unknown) => notifyError(e);

/** The page asks for 20 runs and the terminal for 100; both read one entry. */
export const useCodeExecutions = (id: string | null | undefined, take: number) =>
  useQuery({ queryKey: codeKeys.executions(id ?? ''), queryFn: () => api.getCodeExecutions(id!, take), enabled: !!id });

export function useCreateCodeExecution(id: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (body: { kind: CodeExecutionKind; command: string; sessionId: string }) => api.createCodeExecution(id, body),
    onSuccess: () => invalidate(client, codeKeys.executions(id), codeKeys.activity(id)),
    onError,
  });
}

export function useCancelCodeExecution(id: string) {
  const client = useQueryClient();
  return useMutation({ mutationFn: (executionId: string) => api.cancelCodeExecution(id, executionId), onSuccess: () => invalidate(client, codeKeys.executions(id)), onError });
}

export function useSendCodeExecutionInput(id: string) {
  return useMutation({ mutationFn: ({ executionId, data }: { executionId: string; data: string }) => api.sendCodeExecutionInput(id, executionId, data), onError });
}

export const useCodeIndexStatus = (id: string) => useQuery({ queryKey: codeKeys.index(id), queryFn: () => api.getCodeIndexStatus(id) });

export function useReindexCodeWorkspace(id: string) {
  const client = useQueryClient();
  return useMutation({ mutationFn: () => api.reindexCodeWorkspace(id), onSuccess: () => invalidate(client, codeKeys.index(id), codeKeys.activity(id)), onError });
}

/** Failures are shown in the panel that asked, not as toasts. */
export function useAssistCodeWorkspace(id: string) {
  const client = useQueryClient();
  return useMutation({ mutationFn: (body: CodeAssistInput) => api.assistCodeWorkspace(id, body), onSuccess: () => invalidate(client, codeKeys.activity(id)) });
}

export function useCodeImpact(id: string) {
  return useMutation({ mutationFn: (target: { path: string } | { symbol: string }) => api.getCodeImpact(id, target) });
}

export const useCodeTaskLinks = (id: string | null | undefined) =>
  useQuery({ queryKey: codeKeys.taskLinks(id ?? ''), queryFn: () => api.getCodeTaskLinks(id!), enabled: !!id });

export function useLinkCodeTask(id: string) {
  const client = useQueryClient();
  return useMutation({ mutationFn: (taskId: string) => api.linkCodeTask(id, taskId), onSuccess: () => invalidate(client, codeKeys.taskLinks(id), codeKeys.activity(id)), onError });
}

export function useUnlinkCodeTask(id: string) {
  const client = useQueryClient();
  return useMutation({ mutationFn: (taskId: string) => api.unlinkCodeTask(id, taskId), onSuccess: () => invalidate(client, codeKeys.taskLinks(id), codeKeys.activity(id)), onError });
}

export function useShareCodeWorkspace(id: string) {
  return useMutation({ mutationFn: (channelId?: string) => api.shareCodeWorkspace(id, channelId), onError });
}

/** The runs, polled every 3 s while any of them is active; the polling stops by itself when none is. */
export const useCodeAgentRuns = (id: string) =>
  useQuery({
    queryKey: codeKeys.agentRuns(id),
    queryFn: () => api.getCodeAgentRuns(id, 20),
    refetchInterval: (query) => agentListInterval(query.state.data),
  });

export const useCodeAgentRun = (id: string, runId: string | null) =>
  useQuery({
    queryKey: codeKeys.agentRun(id, runId ?? ''),
    queryFn: () => api.getCodeAgentRun(id, runId!),
    enabled: !!runId,
    refetchInterval: (query) => agentRunInterval(query.state.data),
  });

export function useCreateCodeAgentRun(id: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (body: { prompt: string; taskId?: string; createPr: boolean }) => api.createCodeAgentRun(id, body),
    onSuccess: () => invalidate(client, codeKeys.agentRuns(id), codeKeys.activity(id)),
    onError,
  });
}

export function useCancelCodeAgentRun(id: string) {
  const client = useQueryClient();
  return useMutation({ mutationFn: (runId: string) => api.cancelCodeAgentRun(id, runId), onSuccess: () => invalidate(client, codeKeys.agentRuns(id)), onError });
}
