import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { authCalls as calls } from '../api';
import type { User, UserPreferences } from '../api';
import { meKeys, mfaKeys, preferenceKeys, sessionKeys, userKeys } from './query_keys';

const FIVE_MINUTES = 300_000;

export function useMe() {
  return useQuery({ queryKey: meKeys.me(), queryFn: calls.getMe, staleTime: FIVE_MINUTES, retry: false });
}

/** Users by id; `[b, a]` and `[a, b]` share one entry; nothing is fetched without ids. */
export function useUsers(ids: readonly string[]) {
  return useQuery({
    queryKey: userKeys.byIds(ids),
    queryFn: () => calls.getUsers(ids),
    enabled: ids.length > 0,
    staleTime: FIVE_MINUTES,
  });
}

export function useSessions() {
  return useQuery({ queryKey: sessionKeys.all(), queryFn: calls.getSessions });
}

export function useUserPreferences() {
  return useQuery({ queryKey: preferenceKeys.all(), queryFn: calls.getUserPreferences });
}

export function useMfaStatus() {
  return useQuery({ queryKey: mfaKeys.status(), queryFn: calls.getMfaStatus });
}

export function useRevokeSession() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: calls.revokeSession,
    onSuccess: () => client.invalidateQueries({ queryKey: sessionKeys.all() }),
  });
}

export function useUpdateUserPreferences() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (fields: Partial<UserPreferences>) => calls.updateUserPreferences(fields),
    onSuccess: (answer) => client.setQueryData(preferenceKeys.all(), answer),
  });
}

export function useUpdateProfile() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: calls.updateProfile,
    onSuccess: (user: User) => {
      client.setQueryData(meKeys.me(), user);
      return client.invalidateQueries({ queryKey: userKeys.all() });
    },
  });
}

export function useChangePassword() {
  return useMutation({
    mutationFn: (v: { currentPassword: string; newPassword: string; mfaCode?: string }) =>
      calls.changePassword(v.currentPassword, v.newPassword, v.mfaCode),
  });
}

export function useBeginMfaSetup() {
  return useMutation({ mutationFn: calls.beginMfaSetup });
}

function useMfaChange<T>(call: (body: { password: string; code: string }) => Promise<T>, alsoMe: boolean) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: call,
    onSuccess: async () => {
      await client.invalidateQueries({ queryKey: mfaKeys.status() });
      if (alsoMe) await client.invalidateQueries({ queryKey: meKeys.me() });
    },
  });
}

export const useEnableMfa = () => useMfaChange(calls.enableMfa, true);
export const useDisableMfa = () => useMfaChange(calls.disableMfa, true);
export const useRegenerateMfaRecoveryCodes = () => useMfaChange(calls.regenerateMfaRecoveryCodes, false);
