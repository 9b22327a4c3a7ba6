import { randomUUID } from 'node:crypto';
import { badRequest, conflict } from '../../core/http.ts';
import type { HrmsRecord } from '../records.ts';

/** Shared checks of the lifecycle bodies: each answers the clean value or throws a 400 naming the field. */

const DATE = /^\d{4}-\d{2}-\d{2}$/;
const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

export const isDate = (v: unknown): v is string => typeof v === 'string' && DATE.test(v) && !Number.isNaN(Date.parse(`${v}T00:00:00Z`)) && new Date(`${v}T00:00:00Z`).toISOString().startsWith(v);

/** A trimmed text, or null when absent or blank; longer than `max` is refused. */
export function optionalText(body: Record<string, unknown>, key: string, max = 2000): string | null {
  const v = body[key];
  if (v === undefined || v === null) return null;
  if (typeof v !== 'string') throw badRequest(`${key} must be text`, 'VALIDATION_FAILED');
  const t = v.trim();
  if (t.length > max) throw badRequest(`${key} is too long (at most ${max} characters)`, 'VALIDATION_FAILED');
  return t || null;
}

export function requiredText(body: Record<string, unknown>, key: string, max = 200): string {
  const t = optionalText(body, key, max);
  if (!t) throw badRequest(`${key} is required`, 'VALIDATION_FAILED');
  return t;
}

export function optionalDate(body: Record<string, unknown>, key: string): string | null {
  const v = body[key];
  if (v === undefined || v === null || v === '') return null;
  if (!isDate(v)) throw badRequest(`${key} must be a date (YYYY-MM-DD)`, 'VALIDATION_FAILED');
  return v;
}

export function optionalInteger(body: Record<string, unknown>, key: string, min: number, max: number): number | null {
  const v = body[key];
  if (v === undefined || v === null) return null;
  if (typeof v !== 'number' || !Number.isInteger(v) || v < min || v > max) throw badRequest(`${key} must be a whole number from ${min} to ${max}`, 'VALIDATION_FAILED');
  return v;
}

export function optionalEmail(body: Record<string, unknown>, key: string): string | null {
  const t = optionalText(body, key, 320);
  if (t && !EMAIL.test(t)) throw badRequest(`${key} must be an e-mail address`, 'VALIDATION_FAILED');
  return t ? t.toLowerCase() : null;
}

export function optionalBoolean(body: Record<string, unknown>, key: string): boolean | null {
  const v = body[key];
  if (v === undefined || v === null) return null;
  if (typeof v !== 'boolean') throw badRequest(`${key} must be true or false`, 'VALIDATION_FAILED');
  return v;
}

/** The calendar date `days` after `date`. */
export const addDays = (date: string, days: number): string => new Date(Date.parse(`${date}T00:00:00Z`) + days * 86_400_000).toISOString().slice(0, 10);

export const newTaskId = (): string => `task-${randomUUID().slice(0, 8)}`;

export interface LifecycleTask {
  id: string;
  title: string;
  status: string;
  completedAt: string | null;
  [field: string]: unknown;
}

export const tasksOf = (record: HrmsRecord): LifecycleTask[] => (Array.isArray(record.tasks) ? (record.tasks as LifecycleTask[]) : []);

/** A record's status is one of `allowed`, else 409 naming the move. */
export function requireStatus(record: HrmsRecord, allowed: readonly string[], doing: string): void {
  const status = String(record.status ?? '');
  if (!allowed.includes(status)) throw conflict(`Cannot ${doing} when it is ${status || 'without a status'}`, 'INVALID_TRANSITION');
}
