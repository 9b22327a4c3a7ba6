import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { fileCalls as calls } from '../api';
import { useActiveOrganisation } from './use_active_organisation';
import { fileKeys } from './query_keys';

export function useFile(id: string | null | undefined) {
  return useQuery({
    queryKey: fileKeys.file(id ?? ''),
    queryFn: () => calls.getFile(id!),
    enabled: !!id,
    staleTime: 300_000,
    retry: 2,
  });
}

export function useFileUsage() {
  const { id } = useActiveOrganisation();
  return useQuery({ queryKey: fileKeys.usage(id ?? 'none'), queryFn: calls.getFileUsage, enabled: id !== null, staleTime: 60_000 });
}

export function useFiles(enabled = true) {
  const { id } = useActiveOrganisation();
  return useQuery({ queryKey: fileKeys.all(id ?? 'none'), queryFn: () => calls.getFiles(), enabled, staleTime: 60_000, retry: 2 });
}

/** The files attached to one record (a channel, a conversation). */
export function useResourceFiles(resourceType: string, resourceId: string | null | undefined) {
  const { id } = useActiveOrganisation();
  return useQuery({
    queryKey: fileKeys.resource(id ?? 'none', resourceType, resourceId ?? ''),
    queryFn: () => calls.getFiles({ resourceType, resourceId: resourceId! }),
    enabled: !!resourceId,
    staleTime: 30_000,
  });
}

export function useProjectFiles() {
  const { id } = useActiveOrganisation();
  return useQuery({
    queryKey: fileKeys.project(id ?? 'none'),
    queryFn: () => calls.getFiles({ resourceType: 'project' }),
    staleTime: 60_000,
    retry: 2,
  });
}

export function useMeetingRecordings(enabled = true) {
  const { id } = useActiveOrganisation();
  return useQuery({
    queryKey: fileKeys.meetingRecordings(id ?? 'none'),
    queryFn: () => calls.getFiles({ resourceType: 'meeting' }),
    enabled,
    staleTime: 30_000,
    retry: 2,
  });
}

export function useExternalShares(fileId: string | null | undefined) {
  return useQuery({
    queryKey: fileKeys.externalShares(fileId ?? ''),
    queryFn: () => calls.getExternalShares(fileId!),
    enabled: !!fileId,
  });
}

export function useDeleteFile() {
  const client = useQueryClient();
  const { id } = useActiveOrganisation();
  return useMutation({
    mutationFn: calls.deleteFile,
    onSuccess: () => client.invalidateQueries({ queryKey: fileKeys.all(id ?? 'none') }),
  });
}

export function useRevokeExternalShare(fileId: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: calls.revokeExternalShare,
    onSuccess: () => client.invalidateQueries({ queryKey: fileKeys.externalShares(fileId) }),
  });
}
