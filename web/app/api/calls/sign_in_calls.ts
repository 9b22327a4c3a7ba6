import { setActiveOrganisation, storeSessionTokens, type TokenSet } from '../../auth';
import { apiRequest } from '../api_request';
import type { User } from '../records';

/** What a password sign-in (or registration) answers: tokens, a challenge, or a demand to enrol. */
export type LoginResult =
  | { tokens: TokenSet; user?: User; mfaRequired?: undefined; mfaEnrollRequired?: undefined }
  | { mfaRequired: true; mfaToken: string }
  | { mfaEnrollRequired: true; mfaToken: string };

export interface MfaEnrollmentSetup {
  otpauthUrl: string;
  secret: string;
  manualSetupKey?: string;
}

export const isMfaChallenge = (result: unknown): result is { mfaRequired: true; mfaToken: string } =>
  typeof result === 'object' && result !== null && 'mfaRequired' in result && Boolean(result.mfaRequired);

export const isMfaEnrollmentChallenge = (result: unknown): result is { mfaEnrollRequired: true; mfaToken: string } =>
  typeof result === 'object' && result !== null && 'mfaEnrollRequired' in result && Boolean(result.mfaEnrollRequired);

/** Keeps a returned token set and forgets the organisation, so the start-up gate chooses one afresh. */
async function keepTokens<T>(answer: T): Promise<T> {
  const tokens = (answer as { tokens?: TokenSet } | undefined)?.tokens;
  if (tokens?.accessToken && tokens.refreshToken) {
    await storeSessionTokens(tokens);
    setActiveOrganisation(null);
  }
  return answer;
}

export const register = (email: string, password: string, firstName: string, lastName: string) =>
  apiRequest<LoginResult>('/auth/register', { method: 'POST', body: { email, password, firstName, lastName } }).then(keepTokens);

export const login = (email: string, password: string) =>
  apiRequest<LoginResult>('/auth/login', { method: 'POST', body: { email, password } }).then(keepTokens);

export const verifyMfa = (mfaToken: string, code: string) =>
  apiRequest<{ tokens: TokenSet; user?: User }>('/auth/mfa/verify', { method: 'POST', body: { mfaToken, code } }).then(keepTokens);

export const enrollMfaSetup = (mfaToken: string, password: string) =>
  apiRequest<MfaEnrollmentSetup>('/auth/mfa/enroll/setup', { method: 'POST', body: { mfaToken, password } });

export const verifyMfaEnrollment = (mfaToken: string, password: string, code: string) =>
  apiRequest<{ tokens: TokenSet; recoveryCodes: string[] }>('/auth/mfa/enroll/verify', {
    method: 'POST',
    body: { mfaToken, password, code },
  }).then(keepTokens);

export const requestPasswordReset = (email: string) =>
  apiRequest<void>('/auth/forgot-password', { method: 'POST', body: { email } });

export const resetPassword = (email: string, code: string, newPassword: string) =>
  apiRequest<void>('/auth/reset-password', { method: 'POST', body: { email, code, newPassword } });
