/** Deleting departments and designations: a record with employees is held back, one without is deleted at once. */
import type { Employee } from '../../types';
import { shownStatus } from './directory';

export interface Assignable {
  id: string;
  memberCount?: number;
}

export type Kind = 'department' | 'designation';

/** The non-terminated employees carrying the record. */
export function assignedEmployees(kind: Kind, id: string, employees: readonly Employee[]): Employee[] {
  const field = kind === 'department' ? 'departmentId' : 'designationId';
  return employees.filter((e) => e[field] === id && shownStatus(e) !== 'terminated');
}

/**
 * The record's employee count: `memberCount` when the server sends one; on the
 * view pages (`counted`) otherwise the non-terminated employees carrying it.
 */
export function employeeCount(kind: Kind, record: Assignable, employees: readonly Employee[], counted: boolean): number {
  if (typeof record.memberCount === 'number') return record.memberCount;
  return counted ? assignedEmployees(kind, record.id, employees).length : 0;
}

/**
 * A bulk delete: the held records have employees (by `memberCount`, and on the
 * designations page also by the counted employees), the rest are deleted.
 */
export function splitForDelete<T extends Assignable>(kind: Kind, selected: readonly T[], employees: readonly Employee[]): { remove: T[]; held: Array<{ record: T; count: number }> } {
  const remove: T[] = [];
  const held: Array<{ record: T; count: number }> = [];
  for (const record of selected) {
    const byServer = typeof record.memberCount === 'number' ? record.memberCount : 0;
    const byList = kind === 'designation' ? assignedEmployees(kind, record.id, employees).length : 0;
    const count = Math.max(byServer, byList);
    if (count > 0) held.push({ record, count });
    else remove.push(record);
  }
  return { remove, held };
}

/** "1 selected department has assigned employees. …" / "2 selected departments have …". */
export function heldText(kind: Kind, n: number): string {
  return n === 1
    ? `1 selected ${kind} has assigned employees. Reassign them before deleting.`
    : `${n} selected ${kind}s have assigned employees. Reassign them before deleting.`;
}

export const guardText = (name: string, count: number): string => `"${name}" is assigned to ${count} employee(s). Reassign them before deleting it.`;

/** Selections keep only ids that still exist. */
export function keepExisting(selected: ReadonlySet<string>, ids: readonly string[]): Set<string> {
  const present = new Set(ids);
  return new Set([...selected].filter((id) => present.has(id)));
}
