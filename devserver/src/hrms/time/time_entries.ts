import type { App } from '../../core/app.ts';
import type { OrgAccess } from '../../auth/guard.ts';
import { badRequest, forbidden, notFound } from '../../core/http.ts';
import type { Router } from '../../core/router.ts';
import { canSee } from '../../projects/projects.ts';
import { holdsRight, ownEmployee, requireReach } from '../access.ts';
import { familyByName } from '../families.ts';
import { FAMILY_HOOKS } from '../hooks.ts';
import { nowIso, publicRecord, type HrmsRecord } from '../records.ts';
import { hrmsAccess } from '../routes.ts';
import { dayCount, isDate } from './zone.ts';

/**
 * A member's time entries (`/time-entries`) and the days they may log them on.
 * HR opens days by approving the member's unlock requests; holders of
 * `hrms.timesheet.manage` log on any day. Entries are the member's own: nobody
 * reads or changes another's here.
 */

const FAMILY = 'time-entries';
const MAX_MINUTES = 1440;
const MAX_TEXT = 1000;
/** The longest range one unlock request may open. */
const MAX_UNLOCK_DAYS = 92;

export interface Grant { fromDate: string; toDate: string }

/** The date ranges HR approved for the member's employee record (none without one). */
export function grantsOf(app: App, access: OrgAccess): Grant[] {
  const me = ownEmployee(app, access);
  if (!me) return [];
  return app.store.hrmsRecords
    .list((r) => r.family === 'timesheet-access-requests' && r.organisationId === access.organisation.id && r.employeeId === me.id && r.status === 'approved')
    .map((r) => ({ fromDate: String(r.fromDate).slice(0, 10), toDate: String(r.toDate).slice(0, 10) }));
}

export const isGranted = (grants: readonly Grant[], date: string): boolean => grants.some((g) => g.fromDate <= date && date <= g.toDate);

/** The latest calendar date anywhere on earth now (UTC+14), so no member's today is refused as future. */
const latestToday = () => new Date(Date.parse(nowIso()) + 14 * 3_600_000).toISOString().slice(0, 10);

const minutesOf = (value: unknown): number => {
  if (typeof value !== 'number' || !Number.isInteger(value) || value < 1 || value > MAX_MINUTES) throw badRequest('minutes must be whole minutes from 1 to 1440', 'VALIDATION_FAILED');
  return value;
};

const textOf = (body: Record<string, unknown>, key: string): string | null => {
  const value = body[key];
  if (value === undefined || value === null) return null;
  if (typeof value !== 'string') throw badRequest(`${key} must be text`, 'VALIDATION_FAILED');
  if (value.length > MAX_TEXT) throw badRequest(`${key} is too long`, 'VALIDATION_FAILED');
  return value.trim() || null;
};

const idOf = (body: Record<string, unknown>, key: string): string | null => {
  const value = body[key];
  if (value === undefined || value === null || value === '') return null;
  if (typeof value !== 'string') throw badRequest(`${key} must be an id`, 'VALIDATION_FAILED');
  return value;
};

/**
 * The lines a submitted weekly sheet takes from the employee's time entries of its week (Monday to
 * Sunday): one per entry, labelled by its project and task (else its own label), marked by source.
 */
export function weekEntryLines(app: App, organisationId: string, employee: HrmsRecord, weekStart: string) {
  const end = new Date(Date.parse(`${weekStart}T00:00:00Z`) + 6 * 86_400_000).toISOString().slice(0, 10);
  return app.store.hrmsRecords
    .list((r) => r.family === FAMILY && r.organisationId === organisationId && (r.employeeId === employee.id || (Boolean(employee.userId) && r.userId === employee.userId)))
    .filter((r) => String(r.date) >= weekStart && String(r.date) <= end)
    .sort((a, b) => String(a.date).localeCompare(String(b.date)) || a.createdAt.localeCompare(b.createdAt))
    .map((r) => {
      const e = publicEntry(app, r);
      const label = [e.project?.name, e.task?.title ?? e.label].filter(Boolean).join(' · ') || null;
      return { id: `te-${r.id}`, date: String(r.date), minutes: Number(r.minutes) || 0, label, billable: e.billable, source: 'time_entry' };
    });
}

function publicEntry(app: App, entry: HrmsRecord) {
  const project = entry.projectId ? app.store.projects.get(String(entry.projectId)) : undefined;
  const task = entry.taskId ? app.store.tasks.get(String(entry.taskId)) : undefined;
  return {
    id: entry.id,
    projectId: entry.projectId ?? null,
    project: project ? { name: project.name } : null,
    taskId: entry.taskId ?? null,
    task: task ? { title: task.title } : null,
    label: entry.label ?? null,
    description: entry.description ?? null,
    date: entry.date,
    minutes: entry.minutes,
    billable: entry.billable !== false,
    createdAt: entry.createdAt,
    updatedAt: entry.updatedAt,
  };
}

/** An unlock request: a real range of at most a quarter, a short reason, and the employee it is for named. */
FAMILY_HOOKS['timesheet-access-requests'] = {
  create(app, _access, fields, employeeId) {
    const { fromDate, toDate } = fields;
    if (!isDate(fromDate) || !isDate(toDate)) throw badRequest('fromDate and toDate must be dates (YYYY-MM-DD)', 'VALIDATION_FAILED');
    if (toDate < fromDate) throw badRequest('toDate may not precede fromDate', 'VALIDATION_FAILED');
    if (dayCount(fromDate, toDate) > MAX_UNLOCK_DAYS) throw badRequest(`An unlock request covers at most ${MAX_UNLOCK_DAYS} days`, 'VALIDATION_FAILED');
    const reason = fields.reason === undefined || fields.reason === null ? null : fields.reason;
    if (reason !== null && (typeof reason !== 'string' || reason.length > MAX_TEXT)) throw badRequest('reason must be a text of at most 1000 characters', 'VALIDATION_FAILED');
    const employee = employeeId ? app.store.hrmsRecords.get(employeeId) : undefined;
    if (!employee) throw badRequest('You have no employee record in this organisation', 'NO_EMPLOYEE_RECORD');
    return {
      fromDate, toDate, reason: reason ? reason.trim() || null : null, reviewNote: null,
      employee: { id: employee.id, firstName: employee.firstName, lastName: employee.lastName },
    };
  },
};

export function registerTimeEntryRoutes(router: Router, app: App): void {
  const { store } = app;
  const requests = familyByName('timesheet-access-requests');

  /** The member's own answer: the days HR opened and every unlock request they filed. */
  router.get('/hrms/timesheets/access-requests/mine', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireReach(access, requests);
    const me = ownEmployee(app, access);
    const mine = me
      ? store.hrmsRecords.list((r) => r.family === requests.name && r.organisationId === access.organisation.id && r.employeeId === me.id)
      : [];
    return {
      grants: grantsOf(app, access),
      requests: mine.sort((a, b) => b.createdAt.localeCompare(a.createdAt)).map(publicRecord),
    };
  });

  /**
   * The member's entries from `from` to `to`. Entries carry a calendar date and the bounds are
   * instants of the client's zone, so the answer holds every date the two instants touch and the
   * client keeps the days of its own week.
   */
  router.get('/time-entries', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const bound = (name: string) => {
      const value = ctx.query.get(name);
      if (value === null || value === '') return null;
      if (Number.isNaN(Date.parse(value))) throw badRequest(`${name} must be an instant`, 'VALIDATION_FAILED');
      return new Date(value).toISOString().slice(0, 10);
    };
    const from = bound('from');
    const to = bound('to');
    return store.hrmsRecords
      .list((r) => r.family === FAMILY && r.organisationId === access.organisation.id && r.userId === access.user.id)
      .filter((r) => (!from || String(r.date) >= from) && (!to || String(r.date) <= to))
      .sort((a, b) => String(a.date).localeCompare(String(b.date)) || a.createdAt.localeCompare(b.createdAt))
      .map((r) => publicEntry(app, r));
  });

  router.post('/time-entries', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const body = (await ctx.json()) as Record<string, unknown>;
    if (!body || typeof body !== 'object' || Array.isArray(body)) throw badRequest('The body must be a JSON object', 'VALIDATION_FAILED');
    const date = typeof body.date === 'string' ? body.date.slice(0, 10) : null;
    if (!isDate(date)) throw badRequest('date must be a date (YYYY-MM-DD)', 'VALIDATION_FAILED');
    if (date > latestToday()) throw badRequest("Time can't be logged for a future date.", 'VALIDATION_FAILED');
    const minutes = minutesOf(body.minutes);
    if (body.billable !== undefined && typeof body.billable !== 'boolean') throw badRequest('billable must be true or false', 'VALIDATION_FAILED');

    const projectId = idOf(body, 'projectId');
    const taskId = idOf(body, 'taskId');
    if (projectId) {
      const project = store.projects.get(projectId);
      if (!project || !canSee(access, project)) throw notFound('Project not found');
    }
    if (taskId) {
      const task = store.tasks.get(taskId);
      if (!projectId || !task || task.projectId !== projectId) throw badRequest('taskId must name a task of the chosen project', 'VALIDATION_FAILED');
    }
    const label = taskId ? null : textOf(body, 'label');
    if (!taskId && !label) throw badRequest('Choose a task or type a label', 'VALIDATION_FAILED');
    const description = textOf(body, 'description');

    if (!holdsRight(access, 'hrms.timesheet.manage') && !isGranted(grantsOf(app, access), date)) {
      throw forbidden(`HR has not opened ${date} for logging — ask HR to unlock it.`, 'TIME_ENTRY_LOCKED');
    }
    const at = nowIso();
    const entry = store.hrmsRecords.insert({
      organisationId: access.organisation.id, family: FAMILY, userId: access.user.id, employeeId: ownEmployee(app, access)?.id ?? null,
      projectId, taskId, label, description, date, minutes, billable: body.billable !== false, createdAt: at, updatedAt: at,
    });
    ctx.res.statusCode = 201;
    return publicEntry(app, entry);
  });

  router.patch('/time-entries/:id', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const entry = store.hrmsRecords.get(ctx.params.id);
    // Another member's entry is not revealed.
    if (!entry || entry.family !== FAMILY || entry.organisationId !== access.organisation.id || entry.userId !== access.user.id) throw notFound('Time entry not found');
    const body = (await ctx.json()) as Record<string, unknown>;
    if (!body || typeof body !== 'object' || Array.isArray(body)) throw badRequest('The body must be a JSON object', 'VALIDATION_FAILED');
    const change: Record<string, unknown> = {};
    if ('minutes' in body) change.minutes = minutesOf(body.minutes);
    if ('billable' in body) {
      if (typeof body.billable !== 'boolean') throw badRequest('billable must be true or false', 'VALIDATION_FAILED');
      change.billable = body.billable;
    }
    if (Object.keys(change).length === 0) throw badRequest('Send minutes or billable', 'VALIDATION_FAILED');
    return publicEntry(app, store.hrmsRecords.update(entry.id, { ...change, updatedAt: nowIso() })!);
  });
}
