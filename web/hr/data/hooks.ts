import { useMutation, useQuery, useQueryClient, type QueryKey } from '@tanstack/react-query';
import { useActiveOrganisation } from '../../app/query';
import { freshFor, retriesFor } from './freshness';

/** The organisation key of HR keys and whether HR reads may run (an organisation is active). */
export function useHrOrg(): { org: string; active: boolean } {
  const { id } = useActiveOrganisation();
  return { org: id ?? 'none', active: id !== null };
}

export interface HrQueryOptions<T> {
  key: (org: string) => QueryKey;
  fn: (org: string) => Promise<T>;
  /** Values the read needs besides the organisation (an id): the hook waits while any is empty. */
  needs?: ReadonlyArray<unknown>;
  /** The caller's own condition. */
  enabled?: boolean;
  /** Overrides the entity's freshness, in milliseconds. */
  staleTime?: number;
  retry?: number;
  quiet?: boolean;
}

/**
 * One HR read: enabled only while an organisation is active, every needed value
 * is present and the caller allows it; fresh and retried as its entity is.
 */
export function useHrQuery<T>(options: HrQueryOptions<T>) {
  const { org, active } = useHrOrg();
  const queryKey = options.key(org);
  const entity = String(queryKey[1] ?? '');
  const ready = (options.needs ?? []).every((v) => v !== undefined && v !== null && v !== '');
  return useQuery({
    queryKey,
    queryFn: () => options.fn(org),
    enabled: active && ready && options.enabled !== false,
    staleTime: options.staleTime ?? freshFor(entity),
    retry: options.retry ?? retriesFor(entity),
    meta: options.quiet ? { suppressErrorToast: true } : undefined,
  });
}

/** What a mutation makes stale, from its arguments and its answer. */
export type Invalidation<V, R> = (org: string, vars: V, answer: R) => ReadonlyArray<QueryKey>;

/**
 * An HR write: runs the call, then invalidates by prefix every key the
 * invalidation names. Nothing is changed in the cache by hand.
 */
export function useHrMutation<V, R>(call: (vars: V) => Promise<R>, invalidate: Invalidation<V, R>) {
  const client = useQueryClient();
  const { org } = useHrOrg();
  return useMutation({
    mutationFn: call,
    onSuccess: async (answer, vars) => {
      await Promise.all(invalidate(org, vars, answer).map((queryKey) => client.invalidateQueries({ queryKey })));
    },
  });
}

/** Keys that need no arguments: the same list on every success. */
export const keysOf = (...keys: QueryKey[]): Invalidation<unknown, unknown> => () => keys;

/** A write of a family whose keys all begin ["hrms", tag]. */
export function useHrmsMutation<V, R>(tag: string, call: (vars: V) => Promise<R>) {
  return useHrMutation(call, () => [['hrms', tag]]);
}

/** A write to one employee's sub-records: that employee's profile and history, no one else's. */
export function useEmployeeProfileMutation<V, R>(employeeIdOf: (vars: V) => string, call: (vars: V) => Promise<R>) {
  return useHrMutation(call, (org, vars) => [
    ['hrms', 'employee-profile', org, employeeIdOf(vars)],
    ['hrms', 'employee-history', org, employeeIdOf(vars)],
  ]);
}

/** Invalidation sets several writes of one family share. */
export const HR_SETS = {
  onboarding: [['hrms', 'onboarding'], ['hrms', 'overview'], ['hrms', 'analytics']],
  offboarding: [['hrms', 'offboarding'], ['hrms', 'overview'], ['hrms', 'analytics'], ['hrms', 'employees'], ['hrms', 'employee-history']],
  payroll: [['hrms', 'payroll-periods'], ['hrms', 'payroll-summary'], ['hrms', 'payslips'], ['hrms', 'overview'], ['hrms', 'analytics']],
  compensation: [['hrms', 'compensation-revisions'], ['hrms', 'employees'], ['hrms', 'payroll-adjustments']],
  expenseClaims: [['hrms', 'expense-claims'], ['hrms', 'expense-claim']],
  loans: [['hrms', 'loans'], ['hrms', 'loan'], ['hrms', 'loan-installments']],
  approvals: [['hrms', 'approvals'], ['hrms', 'approval-workflows']],
  automation: [['hrms', 'automation-rules'], ['hrms', 'automation-runs']],
} as const satisfies Record<string, ReadonlyArray<QueryKey>>;

export type HrSet = keyof typeof HR_SETS;

/** A write that runs one of the shared sets, and optionally some keys more. */
export function useHrSetMutation<V, R>(set: HrSet, call: (vars: V) => Promise<R>, ...more: QueryKey[]) {
  return useHrMutation(call, () => [...HR_SETS[set], ...more]);
}
