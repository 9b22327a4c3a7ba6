import { apiRequest } from '../../app/api';
import { setActiveOrganisation, storeSessionTokens, tokenIdentity, type TokenSet } from '../../app/auth';

/** Password and authenticator sign-in for the harness; answers the signed-in user id. */
export async function harnessSignIn(email: string, password: string, code: string, organisationId: string): Promise<string> {
  const first = await apiRequest<{ mfaToken?: string; tokens?: TokenSet }>('/auth/login', { method: 'POST', body: { email, password }, org: null });
  const tokens = first.tokens ??
    (await apiRequest<{ tokens: TokenSet }>('/auth/mfa/verify', { method: 'POST', body: { mfaToken: first.mfaToken, code }, org: null })).tokens;
  await storeSessionTokens(tokens);
  setActiveOrganisation(organisationId);
  return tokenIdentity(tokens.accessToken).sub ?? '';
}
