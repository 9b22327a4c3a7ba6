import { apiRequest } from '../api_request';
import { path, withQuery } from '../api_path';
import type { AuthSession, MfaStatus, User, UserPreferences } from '../records';

const USER_BATCH = 100;

export const getMe = () => apiRequest<User>('/auth/me');

/** Users by id: duplicates removed, asked in batches of 100 at once, answers joined in batch order. */
export async function getUsers(ids: readonly string[] = []): Promise<User[]> {
  const unique = [...new Set(ids)];
  if (unique.length === 0) return (await apiRequest<User[]>('/auth/users')) ?? [];
  const batches: string[][] = [];
  for (let i = 0; i < unique.length; i += USER_BATCH) batches.push(unique.slice(i, i + USER_BATCH));
  const answers = await Promise.all(batches.map((batch) => apiRequest<User[]>(withQuery('/auth/users', { ids: batch }))));
  return answers.flatMap((answer) => answer ?? []);
}

export const updateProfile = (fields: { firstName?: string; lastName?: string } | { avatarFileId: string }) =>
  apiRequest<User>('/auth/me', { method: 'PATCH', body: fields });
export const getSessions = () => apiRequest<AuthSession[]>('/auth/sessions');
export const revokeSession = (id: string) => apiRequest<void>(path`/auth/sessions/${id}`, { method: 'DELETE' });
export const getUserPreferences = () => apiRequest<UserPreferences>('/auth/preferences');
export const updateUserPreferences = (fields: Partial<UserPreferences>) =>
  apiRequest<UserPreferences>('/auth/preferences', { method: 'PATCH', body: fields });
export const getMfaStatus = () => apiRequest<MfaStatus>('/auth/mfa');
export const beginMfaSetup = (password: string) =>
  apiRequest<{ secret: string; otpauthUrl: string }>('/auth/mfa/setup', { method: 'POST', body: { password } });
export const enableMfa = (body: { password: string; code: string }) =>
  apiRequest<{ recoveryCodes: string[] }>('/auth/mfa/enable', { method: 'POST', body });
export const disableMfa = (body: { password: string; code: string }) =>
  apiRequest<void>('/auth/mfa/disable', { method: 'POST', body });
export const regenerateMfaRecoveryCodes = (body: { password: string; code: string }) =>
  apiRequest<{ recoveryCodes: string[] }>('/auth/mfa/recovery-codes', { method: 'POST', body });
export const changePassword = (currentPassword: string, newPassword: string, mfaCode?: string) =>
  apiRequest<void>('/auth/change-password', { method: 'POST', body: { currentPassword, newPassword, mfaCode } });
