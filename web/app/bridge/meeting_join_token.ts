/** A guest join token: a name, a dot, a number, a dot and 64 lower-case hexadecimal digits. */
const JOIN_TOKEN = /^[A-Za-z0-9_-]+\.[0-9]+\.[0-9a-f]{64}$/;
const JOIN_SEGMENT = /\/join\/([^/?#\s]+)/;

/** The guest join token of a meeting link (or of a pasted token), or null. */
export function extractMeetingJoinToken(text: string | null | undefined): string | null {
  const trimmed = (text ?? '').trim();
  if (trimmed === '') return null;
  let candidate = trimmed;
  const segment = JOIN_SEGMENT.exec(trimmed)?.[1];
  if (segment !== undefined) {
    try {
      candidate = decodeURIComponent(segment);
    } catch {
      return null;
    }
  }
  return JOIN_TOKEN.test(candidate) ? candidate : null;
}
