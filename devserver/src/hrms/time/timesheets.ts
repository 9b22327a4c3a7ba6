import { randomUUID } from 'node:crypto';
import type { App } from '../../core/app.ts';
import { badRequest, conflict, forbidden } from '../../core/http.ts';
import type { Router } from '../../core/router.ts';
import { isOwnRecord, readable } from '../access.ts';
import { familyByName } from '../families.ts';
import { FAMILY_HOOKS } from '../hooks.ts';
import { nowIso, publicRecord, type HrmsRecord } from '../records.ts';
import { announce, hrmsAccess } from '../routes.ts';
import { weekEntryLines } from './time_entries.ts';
import { isDate } from './zone.ts';

interface Line { id: string; date: string; minutes: number; label: string | null; billable: boolean; source: string }

const linesOf = (sheet: HrmsRecord): Line[] => (Array.isArray(sheet.lines) ? (sheet.lines as Line[]) : []);
const EDITABLE = ['draft', 'rejected'];
const addDays = (date: string, days: number) => new Date(Date.parse(`${date}T00:00:00Z`) + days * 86_400_000).toISOString().slice(0, 10);

/** Weekly sheets: one per employee and Monday, carrying the employee it belongs to. */
FAMILY_HOOKS.timesheets = {
  create(app, access, fields, employeeId) {
    const { weekStart } = fields;
    if (!isDate(weekStart) || new Date(`${weekStart}T00:00:00Z`).getUTCDay() !== 1) throw badRequest('weekStart must be the date of a Monday', 'VALIDATION_FAILED');
    const taken = app.store.hrmsRecords.find((r) => r.organisationId === access.organisation.id && r.family === 'timesheets' && r.employeeId === employeeId && r.weekStart === weekStart);
    if (taken) throw conflict('A timesheet for this week already exists', 'TIMESHEET_EXISTS');
    const employee = employeeId ? app.store.hrmsRecords.get(employeeId) : undefined;
    if (!employee) throw badRequest('You have no employee record in this organisation', 'NO_EMPLOYEE_RECORD');
    return { weekStart, lines: [], totalMinutes: 0, employee: { id: employee.id, userId: employee.userId ?? null, firstName: employee.firstName, lastName: employee.lastName } };
  },
  /** On submit the sheet takes the week's time entries afresh (those of an earlier submit are replaced); manual lines stay. */
  moved(app, access, _before, after) {
    if (after.status !== 'submitted') return;
    const employee = app.store.hrmsRecords.get(String(after.employeeId ?? ''));
    if (!employee) return;
    const lines = [...linesOf(after).filter((l) => l.source === 'manual'), ...weekEntryLines(app, access.organisation.id, employee, String(after.weekStart))];
    app.store.hrmsRecords.update(after.id, { lines, totalMinutes: lines.reduce((s, l) => s + l.minutes, 0) });
  },
};

/** Lines of a sheet: only its owner changes them, while the sheet is a draft or was rejected. */
export function registerTimesheetRoutes(router: Router, app: App): void {
  const family = familyByName('timesheets');
  const { store } = app;

  async function editable(ctx: Parameters<Parameters<Router['post']>[1]>[0]) {
    const access = await hrmsAccess(app, ctx);
    const sheet = readable(app, access, family, ctx.params.id);
    if (!isOwnRecord(app, access, sheet)) throw forbidden('Only the owner edits a timesheet', 'NOT_OWNER');
    if (!EDITABLE.includes(String(sheet.status))) throw conflict(`A ${String(sheet.status)} timesheet cannot be edited`, 'INVALID_TRANSITION');
    return { access, sheet };
  }

  const save = (sheet: HrmsRecord, lines: Line[], organisationId: string) => {
    const updated = store.hrmsRecords.update(sheet.id, { lines, totalMinutes: lines.reduce((s, l) => s + l.minutes, 0), updatedAt: nowIso() })!;
    announce(app, organisationId, 'timesheets', sheet.id);
    return publicRecord(updated);
  };

  router.post('/hrms/timesheets/:id/lines', async (ctx) => {
    const { access, sheet } = await editable(ctx);
    const body = (await ctx.json()) as Record<string, unknown>;
    const week = String(sheet.weekStart);
    if (!isDate(body?.date) || body.date < week || body.date > addDays(week, 6)) throw badRequest(`date must lie in the week of ${week}`, 'VALIDATION_FAILED');
    const minutes = body.minutes;
    if (typeof minutes !== 'number' || !Number.isInteger(minutes) || minutes < 1 || minutes > 1440) throw badRequest('minutes must be whole minutes from 1 to 1440', 'VALIDATION_FAILED');
    const label = typeof body.label === 'string' && body.label.trim() ? body.label.trim().slice(0, 500) : null;
    const line: Line = { id: randomUUID(), date: body.date, minutes, label, billable: body.billable === true, source: 'manual' };
    ctx.res.statusCode = 201;
    return save(sheet, [...linesOf(sheet), line], access.organisation.id);
  });

  router.delete('/hrms/timesheets/:id/lines/:lineId', async (ctx) => {
    const { access, sheet } = await editable(ctx);
    const line = linesOf(sheet).find((l) => l.id === ctx.params.lineId);
    if (!line) throw badRequest('No such line', 'NOT_FOUND');
    if (line.source !== 'manual') throw conflict('Lines pulled from time entries are changed at their source', 'NOT_MANUAL');
    return save(sheet, linesOf(sheet).filter((l) => l.id !== line.id), access.organisation.id);
  });
}
