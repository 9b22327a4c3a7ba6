/**
 * Request paths built from outside input (ids from links, records, forms).
 * Every interpolated value is one encoded path segment, so it can never add
 * segments, climb with "..", start a query or a fragment, or name a host.
 */

export class UnsafePathError extends Error {
  constructor(reason: string) {
    super(`Refused request path: ${reason}`);
    this.name = 'UnsafePathError';
  }
}

/** One path segment from a value; "", "." and ".." are refused. */
export function encodePathSegment(value: string | number): string {
  const text = String(value);
  if (text === '' || text === '.' || text === '..') throw new UnsafePathError(`segment "${text}"`);
  return encodeURIComponent(text);
}

/** "/a/b/c" from segments, each encoded. */
export function apiPath(...segments: Array<string | number>): string {
  return '/' + segments.map(encodePathSegment).join('/');
}

/** Tagged template: path`/files/${id}/preview` encodes each interpolated value as a segment. */
export function path(strings: TemplateStringsArray, ...values: Array<string | number>): string {
  return strings.reduce((out, literal, i) => out + literal + (i < values.length ? encodePathSegment(values[i]!) : ''), '');
}

export type QueryValue = string | number | boolean | null | undefined | ReadonlyArray<string | number | boolean>;

/** Appends an encoded query; absent values are left out, lists repeat their key. */
export function withQuery(base: string, query: Record<string, QueryValue>): string {
  const params = new URLSearchParams();
  for (const [key, value] of Object.entries(query)) {
    if (value === undefined || value === null) continue;
    if (Array.isArray(value)) for (const item of value) params.append(key, String(item));
    else params.append(key, String(value));
  }
  const text = params.toString();
  return text ? `${base}?${text}` : base;
}

function decodeSafely(segment: string): string | null {
  try {
    return decodeURIComponent(segment);
  } catch {
    return null;
  }
}

/**
 * Why a path may not be sent, or null when it is sound: it must start with one
 * "/", hold no empty, "." or ".." segment (also when percent-decoded), no
 * backslash, white space, control character or fragment, and at most one "?".
 */
export function unsafePathReason(requestPath: string): string | null {
  if (!requestPath.startsWith('/')) return 'must start with "/"';
  if (requestPath.includes('#')) return 'holds a fragment';
  if (/[\\\s\u0000-\u001f\u007f]/.test(requestPath)) return 'holds a backslash, blank or control character';
  const queryStart = requestPath.indexOf('?');
  if (queryStart !== -1 && requestPath.indexOf('?', queryStart + 1) !== -1) return 'holds a second "?"';
  const pathname = queryStart === -1 ? requestPath : requestPath.slice(0, queryStart);
  for (const segment of pathname.slice(1).split('/')) {
    if (segment === '') return 'holds an empty segment';
    const decoded = decodeSafely(segment);
    if (decoded === null) return 'holds a malformed escape';
    if (decoded.split(/[\\/]/).some((part) => part === '.' || part === '..')) return 'climbs with ".."';
  }
  return null;
}
