import { tokenIdentity } from './jwt';
import { getValidAccessToken } from './session';

/**
 * What the realtime connection takes from the session: the handshake auth,
 * asked afresh at every connection attempt; the identity (`sub`, `sid`) the
 * token names; and the test for a rejected handshake that calls for one
 * refresh (`refreshAccessToken`). Token changes and sign-outs are followed
 * with `subscribeSession`.
 */
export async function realtimeAuth(): Promise<{ token?: string }> {
  const token = await getValidAccessToken();
  return token ? { token } : {};
}

export async function sessionIdentity(): Promise<{ sub: string | null; sid: string | null }> {
  return tokenIdentity(await getValidAccessToken());
}

export function isTokenRejection(errorText: string): boolean {
  return /unauthorized|expired|revoked/i.test(errorText);
}
