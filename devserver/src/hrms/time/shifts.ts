import { randomUUID } from 'node:crypto';
import type { App } from '../../core/app.ts';
import { badRequest, forbidden, notFound } from '../../core/http.ts';
import type { Router } from '../../core/router.ts';
import { isOwnRecord, readable, readReach, requireManage } from '../access.ts';
import { familyByName } from '../families.ts';
import { FAMILY_HOOKS } from '../hooks.ts';
import { nowIso, publicRecord, type HrmsRecord } from '../records.ts';
import { announce, hrmsAccess } from '../routes.ts';
import { isDate } from './zone.ts';

const TIME = /^([01]\d|2[0-3]):[0-5]\d$/;

export interface Assignment {
  id: string;
  shiftId: string;
  employeeId: string;
  employee: { firstName: unknown; lastName: unknown };
  effectiveFrom: string;
  effectiveTo: string | null;
  createdAt: string;
}

const assignmentsOf = (shift: HrmsRecord): Assignment[] => (Array.isArray(shift.assignments) ? (shift.assignments as Assignment[]) : []);

/** The shift in force for an employee on a day: the covering assignment with the latest start. */
export function effectiveShift(app: App, organisationId: string, employeeId: string, day: string): HrmsRecord | undefined {
  let best: { shift: HrmsRecord; from: string } | undefined;
  for (const shift of app.store.hrmsRecords.list((r) => r.family === 'shifts' && r.organisationId === organisationId)) {
    for (const a of assignmentsOf(shift)) {
      if (a.employeeId !== employeeId || a.effectiveFrom > day || (a.effectiveTo && a.effectiveTo < day)) continue;
      if (!best || a.effectiveFrom > best.from) best = { shift, from: a.effectiveFrom };
    }
  }
  return best?.shift;
}

function shiftFields(fields: Record<string, unknown>, creating: boolean): Record<string, unknown> {
  for (const key of ['startTime', 'endTime']) {
    if ((creating || key in fields) && (typeof fields[key] !== 'string' || !TIME.test(fields[key] as string))) throw badRequest(`${key} must be a time HH:MM`, 'VALIDATION_FAILED');
  }
  for (const key of ['graceMinutes', 'breakMinutes']) {
    if (key in fields && (typeof fields[key] !== 'number' || !Number.isInteger(fields[key]) || (fields[key] as number) < 0 || (fields[key] as number) > 1440)) throw badRequest(`${key} must be whole minutes from 0`, 'VALIDATION_FAILED');
  }
  if ('weeklyOff' in fields) {
    const off = fields.weeklyOff;
    if (!Array.isArray(off) || !off.every((d) => Number.isInteger(d) && d >= 0 && d <= 6)) throw badRequest('weeklyOff must list weekdays 0 to 6', 'VALIDATION_FAILED');
    fields.weeklyOff = [...new Set(off as number[])].sort((a, b) => a - b);
  }
  delete fields.assignments;
  return fields;
}

/** Shifts: checked times and minutes, with their assignments embedded (the list and the detail answer them). */
FAMILY_HOOKS.shifts = {
  create(_app, _access, fields) {
    return { graceMinutes: 15, breakMinutes: 60, weeklyOff: [0, 6], isActive: true, ...shiftFields({ ...fields }, true), assignments: [] };
  },
};

/** Assigning, unassigning and reading an employee's shifts. */
export function registerShiftRoutes(router: Router, app: App): void {
  const family = familyByName('shifts');
  const { store } = app;

  router.post('/hrms/shifts/:id/assign', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManage(access, family);
    const shift = readable(app, access, family, ctx.params.id);
    const body = (await ctx.json()) as Record<string, unknown>;
    const employee = store.hrmsRecords.find((r) => r.family === 'employees' && r.organisationId === access.organisation.id && r.id === body?.employeeId);
    if (!employee) throw badRequest('employeeId must name an employee of the organisation', 'VALIDATION_FAILED');
    if (!isDate(body.effectiveFrom)) throw badRequest('effectiveFrom must be a date YYYY-MM-DD', 'VALIDATION_FAILED');
    const to = body.effectiveTo === undefined || body.effectiveTo === null || body.effectiveTo === '' ? null : body.effectiveTo;
    if (to !== null && (!isDate(to) || to < body.effectiveFrom)) throw badRequest('effectiveTo must be a date on or after effectiveFrom', 'VALIDATION_FAILED');
    const assignment: Assignment = {
      id: randomUUID(), shiftId: shift.id, employeeId: employee.id, employee: { firstName: employee.firstName, lastName: employee.lastName },
      effectiveFrom: body.effectiveFrom, effectiveTo: to as string | null, createdAt: nowIso(),
    };
    store.hrmsRecords.update(shift.id, { assignments: [...assignmentsOf(shift), assignment], updatedAt: nowIso() });
    announce(app, access.organisation.id, 'shifts', shift.id);
    ctx.res.statusCode = 201;
    return assignment;
  });

  router.delete('/hrms/shifts/assignments/:assignmentId', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManage(access, family);
    const shift = store.hrmsRecords.find((r) => r.family === 'shifts' && r.organisationId === access.organisation.id && assignmentsOf(r).some((a) => a.id === ctx.params.assignmentId));
    if (!shift) throw notFound('Assignment not found');
    store.hrmsRecords.update(shift.id, { assignments: assignmentsOf(shift).filter((a) => a.id !== ctx.params.assignmentId), updatedAt: nowIso() });
    announce(app, access.organisation.id, 'shifts', shift.id);
    return undefined;
  });

  /** One employee's assignments with their shifts: HR with the view right, or the employee. */
  router.get('/hrms/shifts/employees/:employeeId', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const isOwn = (e: HrmsRecord | undefined) => Boolean(e && isOwnRecord(app, access, e));
    const employee = store.hrmsRecords.find((r) => r.family === 'employees' && r.organisationId === access.organisation.id && r.id === ctx.params.employeeId);
    if (!isOwn(employee) && readReach(access, family) !== 'all') throw forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
    if (!employee) throw notFound('Employee not found');
    return store.hrmsRecords
      .list((r) => r.family === 'shifts' && r.organisationId === access.organisation.id)
      .flatMap((shift) => assignmentsOf(shift).filter((a) => a.employeeId === employee.id).map((a) => {
        const { assignments: _omitted, ...bare } = publicRecord(shift);
        return { ...a, shift: bare };
      }));
  });
}
