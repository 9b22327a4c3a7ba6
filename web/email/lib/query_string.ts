/**
 * The query string of an e-mail call: parameters in the order given, each URL-encoded; those
 * whose value is empty, absent, zero or false are left out; no "?" when none remain.
 */
export type QueryValue = string | number | boolean | null | undefined;

export function queryString(params: ReadonlyArray<readonly [string, QueryValue]>): string {
  const parts = params
    .filter(([, value]) => value !== undefined && value !== null && value !== '' && value !== 0 && value !== false)
    .map(([name, value]) => `${encodeURIComponent(name)}=${encodeURIComponent(String(value))}`);
  return parts.length ? `?${parts.join('&')}` : '';
}
