import type { App } from '../core/app.ts';
import type { OrgAccess } from '../auth/guard.ts';
import type { HrmsRecord } from './records.ts';
import type { Move } from './transitions.ts';

/**
 * What a family adds to the shared create, delete and move routes: checks and
 * derived fields of a new record, a delete that keeps the record, the status a
 * move really goes to, and what a move changes elsewhere. Families without
 * rules of their own have no entry.
 */
export interface FamilyHooks {
  /** Checks a new record's fields (throwing a 4xx) and answers them completed. */
  create?(app: App, access: OrgAccess, fields: Record<string, unknown>, employeeId: string | null): Record<string, unknown>;
  /** What a new record starts elsewhere (the approval of a submitted request). */
  created?(app: App, access: OrgAccess, record: HrmsRecord): void;
  /** Runs instead of the plain delete when it answers something other than undefined. */
  remove?(app: App, access: OrgAccess, record: HrmsRecord): unknown;
  /** The status a permitted move goes to (a first approval of a two-step request). */
  target?(app: App, access: OrgAccess, record: HrmsRecord, move: Move): string;
  /** Checks a move before it is made (throwing a 4xx). */
  check?(app: App, access: OrgAccess, record: HrmsRecord, move: Move): void;
  /** What a made move changes elsewhere (balances, punches). */
  moved?(app: App, access: OrgAccess, before: HrmsRecord, after: HrmsRecord): void;
}

export const FAMILY_HOOKS: Record<string, FamilyHooks> = {};
