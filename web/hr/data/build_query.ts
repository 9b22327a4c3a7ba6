import { withQuery } from '../../app/api';

/** A filter as HR calls take it: absent, empty and false values send nothing. */
export type HrFilter = Readonly<Record<string, string | number | boolean | null | undefined>>;

/**
 * The path of an HR read with its query string. A parameter is sent only when
 * its value is truthy; a true flag goes as "true"; values are URL-encoded;
 * without any parameter the path carries no "?". `rename` maps a filter field
 * to the parameter the server names differently (payroll: `payrollPeriodId`
 * goes as `periodId`).
 */
export function buildQuery(base: string, filter: HrFilter = {}, rename: Readonly<Record<string, string>> = {}): string {
  const query: Record<string, string> = {};
  for (const [field, value] of Object.entries(filter)) {
    if (!value) continue;
    query[rename[field] ?? field] = value === true ? 'true' : String(value);
  }
  return withQuery(base, query);
}
