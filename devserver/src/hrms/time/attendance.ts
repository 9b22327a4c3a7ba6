import type { App } from '../../core/app.ts';
import type { OrgAccess } from '../../auth/guard.ts';
import { badRequest, notFound } from '../../core/http.ts';
import { ownEmployee } from '../access.ts';
import { FAMILY_HOOKS } from '../hooks.ts';
import { employeeIdOf } from '../seed.ts';
import { todayInZone } from '../records.ts';
import { effectiveShift } from './shifts.ts';
import { instantOfLocal, minuteOfDay } from './zone.ts';

/** Minute of the day after which a punch-in is late when no shift says otherwise (09:30). */
export const LATE_AFTER_MINUTE = 570;

const minutesBetween = (from: string, to: string) => Math.max(0, Math.floor((Date.parse(to) - Date.parse(from)) / 60_000));

/** Finished break minutes once the running break (if any) ends at `at`. */
export function finishBreak(day: { breakStartedAt?: string | null; breakMinutes?: number }, at: string): number {
  return (day.breakMinutes ?? 0) + (day.breakStartedAt ? minutesBetween(day.breakStartedAt, at) : 0);
}

/** Worked minutes of a day: punch-out minus punch-in, less the breaks, never below 0. */
export function workedMinutes(checkInAt: string | null, checkOutAt: string | null, breakMinutes: number): number | null {
  if (!checkInAt || !checkOutAt) return null;
  return Math.max(0, minutesBetween(checkInAt, checkOutAt) - breakMinutes);
}

/** `late` after the assigned shift's start plus its grace (else after 09:30 in the HR zone), else `present`. */
export function punchStatus(app: App, organisationId: string, userId: string, at: string): string {
  const shift = effectiveShift(app, organisationId, employeeIdOf(userId, organisationId), todayInZone());
  let limit = LATE_AFTER_MINUTE;
  if (shift && typeof shift.startTime === 'string' && /^\d{2}:\d{2}$/.test(shift.startTime)) {
    const [h, m] = shift.startTime.split(':').map(Number) as [number, number];
    limit = h * 60 + m + Number(shift.graceMinutes ?? 15);
  }
  return minuteOfDay(at) > limit ? 'late' : 'present';
}

/** An attendance day of the organisation by id: a punch day or a kept history record. */
function attendanceDay(app: App, access: OrgAccess, id: unknown) {
  const punch = app.store.attendance.find((d) => d.id === id && d.organisationId === access.organisation.id);
  if (punch) return { kind: 'punch' as const, id: punch.id, employeeId: employeeIdOf(punch.userId, punch.organisationId), date: punch.date, breakMinutes: punch.breakMinutes ?? 0, checkInAt: punch.checkInAt, checkOutAt: punch.checkOutAt };
  const kept = app.store.hrmsRecords.find((r) => r.id === id && r.family === 'attendance' && r.organisationId === access.organisation.id);
  if (kept) return { kind: 'kept' as const, id: kept.id, employeeId: (kept.employeeId as string) ?? null, date: String(kept.date), breakMinutes: Number(kept.breakMinutes ?? 0), checkInAt: (kept.checkInAt as string) ?? null, checkOutAt: (kept.checkOutAt as string) ?? null };
  return undefined;
}

const LOCAL_TIME = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}(:\d{2})?$/;

/**
 * Corrections: filed on an attendance day of the filer's own (HR may file for
 * anyone), with requested times on that day's wall clock; an approval writes
 * the requested punches into the day and recomputes its worked minutes.
 */
FAMILY_HOOKS['attendance-corrections'] = {
  create(app, access, fields, employeeId) {
    const day = attendanceDay(app, access, fields.attendanceId);
    const me = ownEmployee(app, access);
    if (!day || (day.employeeId !== employeeId && day.employeeId !== me?.id)) throw notFound('Attendance record not found');
    for (const key of ['requestedCheckInAt', 'requestedCheckOutAt']) {
      const value = fields[key];
      if (value === undefined || value === null || value === '') continue;
      if (typeof value !== 'string' || !LOCAL_TIME.test(value) || value.slice(0, 10) !== day.date || !instantOfLocal(value)) {
        throw badRequest(`${key} must be a time on ${day.date} ("${day.date}T<HH:MM>:00")`, 'VALIDATION_FAILED');
      }
    }
    const inAt = fields.requestedCheckInAt as string | undefined;
    const outAt = fields.requestedCheckOutAt as string | undefined;
    if (inAt && outAt && inAt >= outAt) throw badRequest('The requested check-out must be after the check-in', 'VALIDATION_FAILED');
    const employee = app.store.hrmsRecords.get(day.employeeId ?? '');
    return {
      ...fields, date: day.date, employeeName: employee ? `${String(employee.firstName ?? '')} ${String(employee.lastName ?? '')}`.trim() : null,
      requestedCheckInAt: inAt || undefined, requestedCheckOutAt: outAt || undefined,
    };
  },
  moved(app, access, _before, after) {
    if (after.status !== 'approved') return;
    const day = attendanceDay(app, access, after.attendanceId);
    if (!day) return;
    const checkInAt = instantOfLocal(after.requestedCheckInAt) ?? day.checkInAt;
    const checkOutAt = instantOfLocal(after.requestedCheckOutAt) ?? day.checkOutAt;
    const workMinutes = workedMinutes(checkInAt, checkOutAt, day.breakMinutes);
    const status = checkInAt && minuteOfDay(checkInAt) <= LATE_AFTER_MINUTE ? 'present' : checkInAt ? 'late' : undefined;
    if (day.kind === 'punch') app.store.attendance.update(day.id, { checkInAt, checkOutAt, workMinutes, ...(status ? { status } : {}) });
    else app.store.hrmsRecords.update(day.id, { checkInAt, checkOutAt, workMinutes, ...(status ? { status } : {}) });
  },
};

