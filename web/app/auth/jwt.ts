/** Reads the payload of a JWT (base64url JSON of the second part); null when unreadable. */
export function decodeTokenPayload(token: string): Record<string, unknown> | null {
  const part = token.split('.')[1];
  if (!part) return null;
  try {
    const base64 = part.replace(/-/g, '+').replace(/_/g, '/');
    const padded = base64 + '='.repeat((4 - (base64.length % 4)) % 4);
    const bytes = Uint8Array.from(atob(padded), (c) => c.charCodeAt(0));
    const payload: unknown = JSON.parse(new TextDecoder().decode(bytes));
    return payload && typeof payload === 'object' && !Array.isArray(payload) ? (payload as Record<string, unknown>) : null;
  } catch {
    return null;
  }
}

/** The user (`sub`) and session (`sid`) a token names; null members when unreadable. */
export function tokenIdentity(token: string | null): { sub: string | null; sid: string | null } {
  const payload = token ? decodeTokenPayload(token) : null;
  const text = (value: unknown) => (typeof value === 'string' && value !== '' ? value : null);
  return { sub: text(payload?.sub), sid: text(payload?.sid) };
}
