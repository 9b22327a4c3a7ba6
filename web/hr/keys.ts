import type { QueryKey } from '@tanstack/react-query';

/**
 * HR query keys: "hrms", the entity word (kebab-case), the organisation key
 * ("none" without an active organisation), then the parameters: the filter
 * object itself ({} when none), one element per field with "all" for an absent
 * one, or one id. Invalidation works by prefix, so ["hrms", entity] reaches
 * every organisation and every filter of that entity.
 */
export function hrmsKey(entity: string, org: string, ...params: unknown[]): QueryKey {
  return ['hrms', entity, org, ...params];
}

/** The prefix that every key of one entity begins with, in every organisation. */
export const hrmsEntity = (entity: string): QueryKey => ['hrms', entity];

/** One element per filter field in the given order, "all" for an absent or empty one. */
export const orAll = (value: string | null | undefined): string => (value ? value : 'all');

/** The exceptions to the rule, named where they are used. */
export const hrmsKeys = {
  all: (): QueryKey => ['hrms'],
  overview: (org: string) => hrmsKey('overview', org),
  analytics: (org: string) => hrmsKey('analytics', org),
  analyticsDomain: (org: string, domain: string, filter: object | null) => ['hrms', 'analytics', 'domain', org, domain, filter ?? null] as QueryKey,
  employees: (org: string, filter: object = {}) => hrmsKey('employees', org, filter),
  employee: (org: string, id: string) => hrmsKey('employees', org, id),
  /** The own record puts "me" before the organisation, so ["hrms","employees",org] does not reach it. */
  myEmployee: (org: string): QueryKey => ['hrms', 'employees', 'me', org],
  employeeProfile: (org: string, employeeId: string) => hrmsKey('employee-profile', org, employeeId),
  employeeHistory: (org: string, employeeId: string) => hrmsKey('employee-history', org, employeeId),
  birthdays: (org: string, days: number) => hrmsKey('employee-birthdays', org, days),
  approvalsInbox: (org: string): QueryKey => ['hrms', 'approvals', 'inbox', org],
  approvalInstances: (org: string, status?: string): QueryKey => ['hrms', 'approvals', 'instances', org, orAll(status)],
  approvalInstance: (org: string, id: string): QueryKey => ['hrms', 'approvals', 'instance', org, id],
  hrBrief: (org: string): QueryKey => ['hrms', 'ai', 'brief', org],
  allAttendance: (org: string, filter: object): QueryKey => ['hrms', 'attendance', 'all', org, filter],
  loanInstallments: (org: string, days: number): QueryKey => ['hrms', 'loan-installments', 'upcoming', org, days],
};

/**
 * HR integrations keep keys of their own family; each carries the organisation
 * so a switch never shows a connection or job of the previous one.
 */
export const hrmsIntegrationKeys = {
  all: (): QueryKey => ['hrms-integrations'],
  key: (part: string, org: string, ...params: unknown[]): QueryKey => ['hrms-integrations', part, org, ...params],
};

/** Company assets and support tickets live outside "hrms". */
export const assetKeys = {
  all: (org: string): QueryKey => ['assets', org],
  list: (org: string, filter: object = {}): QueryKey => ['assets', org, filter],
  one: (org: string, id: string): QueryKey => ['assets', org, id],
};
export const ticketKeys = { list: (org: string): QueryKey => ['tickets', org] };
export const timeEntryKeys = {
  all: (org: string): QueryKey => ['time-entries', org],
  range: (org: string, from: string, to: string): QueryKey => ['time-entries', org, from, to],
};
