/** Hooks of whiteboards. */
import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import * as api from './api';
import { canvasKeys } from './keys';
import type { CanvasVisibility } from './lib/types';

export function useCanvases(params?: api.CanvasListParams) {
  return useQuery({ queryKey: canvasKeys.list(params), queryFn: () => api.getCanvases(params), staleTime: 15_000 });
}

export function useCanvas(id: string | null | undefined) {
  return useQuery({ queryKey: canvasKeys.detail(id ?? ''), queryFn: () => api.getCanvas(id!), enabled: !!id, staleTime: 10_000, retry: 1 });
}

export function useCanvasVersions(id: string | null | undefined) {
  return useQuery({ queryKey: canvasKeys.versions(id ?? ''), queryFn: () => api.getCanvasVersions(id!), enabled: !!id });
}

export function useCreateCanvas() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (body: { name: string; visibility: CanvasVisibility }) => api.createCanvas(body),
    onSuccess: () => client.invalidateQueries({ queryKey: canvasKeys.lists() }),
  });
}

export function useUpdateCanvas() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: ({ id, body }: { id: string; body: api.CanvasUpdate }) => api.updateCanvas(id, body),
    onSuccess: (_, { id }) => Promise.all([
      client.invalidateQueries({ queryKey: canvasKeys.lists() }),
      client.invalidateQueries({ queryKey: canvasKeys.detail(id) }),
    ]),
  });
}

export function useCreateCanvasVersion(id: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (label?: string) => api.createCanvasVersion(id, label),
    onSuccess: () => client.invalidateQueries({ queryKey: canvasKeys.versions(id) }),
  });
}

export function useRestoreCanvasVersion(id: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (version: number) => api.restoreCanvasVersion(id, version),
    onSuccess: () => client.invalidateQueries({ queryKey: canvasKeys.detail(id) }),
  });
}

/** The whiteboard AI; only a conversion changes the board's detail (its linked tasks). */
export function useCanvasAi() {
  const client = useQueryClient();
  return {
    summarize: useMutation({ mutationFn: (id: string) => api.aiSummarizeCanvas(id) }),
    organize: useMutation({ mutationFn: ({ id, objectIds }: { id: string; objectIds?: string[] }) => api.aiOrganizeCanvas(id, objectIds) }),
    generate: useMutation({ mutationFn: ({ id, ...body }: { id: string; prompt: string; kind?: string; anchor?: { x: number; y: number } }) => api.aiGenerateCanvas(id, body) }),
    risks: useMutation({ mutationFn: (id: string) => api.aiFindCanvasRisks(id) }),
    convert: useMutation({
      mutationFn: ({ id, body }: { id: string; body: { objectIds: string[]; target: 'task'; projectId: string } }) => api.convertCanvasObjects(id, body),
      onSuccess: (_, { id }) => client.invalidateQueries({ queryKey: canvasKeys.detail(id) }),
    }),
  };
}

export function useCanvasTemplates() {
  return useQuery({ queryKey: canvasKeys.templates(), queryFn: api.getCanvasTemplates, staleTime: 300_000 });
}

/** Board-list mutations refresh every list when they settle. */
function useListMutation<T, R>(fn: (vars: T) => Promise<R>) {
  const client = useQueryClient();
  return useMutation({ mutationFn: fn, onSuccess: () => client.invalidateQueries({ queryKey: canvasKeys.lists() }) });
}

export const useCreateCanvasFromTemplate = () =>
  useListMutation(({ templateId, body }: { templateId: string; body: { name: string; visibility?: CanvasVisibility } }) => api.createCanvasFromTemplate(templateId, body));
export const useDeleteCanvas = () => useListMutation((id: string) => api.deleteCanvas(id));
export const useDuplicateCanvas = () => useListMutation((id: string) => api.duplicateCanvas(id));
export const useFavoriteCanvas = () => useListMutation(({ id, favorite }: { id: string; favorite: boolean }) => api.favoriteCanvas(id, favorite));
