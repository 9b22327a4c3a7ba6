import type { App } from '../../core/app.ts';
import { badRequest, forbidden } from '../../core/http.ts';
import type { Router } from '../../core/router.ts';
import { holdsRight, ownEmployee, readReach } from '../access.ts';
import { familyByName } from '../families.ts';
import { nowIso, type HrmsRecord } from '../records.ts';
import { announce, hrmsAccess } from '../routes.ts';
import { instantOfLocal } from './zone.ts';

const READERS = ['hrms.access', 'hrms.leave.view', 'hrms.leave.apply', 'hrms.leave.manage'];
const MAX_TITLE = 200;
const MAX_DESCRIPTION = 2000;

const isInstant = (v: unknown): v is string => typeof v === 'string' && !Number.isNaN(Date.parse(v)) && /^\d{4}-\d{2}-\d{2}T/.test(v);

/** Holidays in a range: a recurring one on its day of every year the range touches. */
function holidayItems(holidays: HrmsRecord[], from: string, to: string) {
  const years: number[] = [];
  for (let y = Number(from.slice(0, 4)); y <= Number(to.slice(0, 4)) && years.length < 5; y += 1) years.push(y);
  return holidays.flatMap((h) => {
    const date = String(h.date ?? '').slice(0, 10);
    const dates = h.isRecurring === true ? years.map((y) => `${y}${date.slice(4)}`) : [date];
    return dates.map((d) => ({
      id: dates.length > 1 ? `${h.id}-${d.slice(0, 4)}` : h.id, title: String(h.name ?? ''), description: null,
      startAt: instantOfLocal(`${d}T00:00:00`), endAt: instantOfLocal(`${d}T23:59:59`), allDay: true, type: 'holiday', visibility: 'organisation',
    }));
  }).filter((item) => item.startAt && item.endAt && item.endAt >= from && item.startAt <= to);
}

/**
 * The HR calendar: one feed of holidays, approved leave and events between two
 * instants. Private events reach only their owner; leave reaches those who read
 * every request, and each employee their own.
 */
export function registerCalendarRoutes(router: Router, app: App): void {
  const { store } = app;
  const mayRead = (access: Awaited<ReturnType<typeof hrmsAccess>>) => READERS.some((r) => holdsRight(access, r));

  router.get('/hrms/calendar', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    if (!mayRead(access)) throw forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
    const fromText = ctx.query.get('from');
    const toText = ctx.query.get('to');
    if ((fromText && Number.isNaN(Date.parse(fromText))) || (toText && Number.isNaN(Date.parse(toText)))) throw badRequest('from and to must be dates or instants', 'VALIDATION_FAILED');
    const from = fromText ? new Date(Date.parse(fromText)).toISOString() : '0000';
    const to = toText ? new Date(Date.parse(/T/.test(toText) ? toText : `${toText}T23:59:59.999Z`)).toISOString() : '9999';
    const org = access.organisation.id;
    const inOrg = (family: string) => store.hrmsRecords.list((r) => r.organisationId === org && r.family === family);
    const me = ownEmployee(app, access);
    const allLeave = readReach(access, familyByName('leave-requests')) === 'all';
    const leave = inOrg('leave-requests')
      .filter((r) => r.status === 'approved' && (allLeave || (me && r.employeeId === me.id)))
      .map((r) => ({
        id: r.id, title: `${String(r.employeeName ?? 'Employee')} · ${String(r.leaveTypeName ?? 'Leave')}`, description: null,
        startAt: instantOfLocal(`${String(r.startDate)}T00:00:00`), endAt: instantOfLocal(`${String(r.endDate)}T23:59:59`), allDay: true, type: 'leave', visibility: 'organisation',
      }));
    const events = inOrg('calendar-events')
      .filter((e) => e.visibility === 'organisation' || e.ownerUserId === access.user.id)
      .map((e) => ({ id: e.id, title: e.title, description: e.description ?? null, startAt: e.startAt, endAt: e.endAt, allDay: e.allDay === true, visibility: e.visibility }));
    const within = (item: { startAt: unknown; endAt: unknown }) => typeof item.startAt === 'string' && typeof item.endAt === 'string' && item.endAt >= from && item.startAt <= to;
    return { events: [...leave, ...events].filter(within), holidays: holidayItems(inOrg('holidays'), from, to) };
  });

  router.post('/hrms/calendar/events', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    if (!mayRead(access)) throw forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
    const body = (await ctx.json()) as Record<string, unknown>;
    const title = typeof body?.title === 'string' ? body.title.trim() : '';
    if (!title || title.length > MAX_TITLE) throw badRequest('title is required (at most 200 characters)', 'VALIDATION_FAILED');
    const description = typeof body.description === 'string' ? body.description.trim().slice(0, MAX_DESCRIPTION) : null;
    if (!isInstant(body.startAt) || !isInstant(body.endAt)) throw badRequest('startAt and endAt must be ISO instants', 'VALIDATION_FAILED');
    const startAt = new Date(body.startAt).toISOString();
    const endAt = new Date(body.endAt).toISOString();
    if (endAt < startAt) throw badRequest('The end must not be before the start', 'VALIDATION_FAILED');
    const visibility = body.visibility ?? 'private';
    if (visibility !== 'private' && visibility !== 'organisation') throw badRequest('visibility must be private or organisation', 'VALIDATION_FAILED');
    if (visibility === 'organisation' && !holdsRight(access, 'hrms.leave.manage')) throw forbidden('Only HR adds organisation-wide events', 'INSUFFICIENT_PERMISSIONS');
    const at = nowIso();
    const event = store.hrmsRecords.insert({
      organisationId: access.organisation.id, family: 'calendar-events', ownerUserId: access.user.id, title, description: description || null,
      startAt, endAt, allDay: body.allDay === true, visibility, createdAt: at, updatedAt: at,
    });
    if (visibility === 'organisation') announce(app, access.organisation.id, 'calendar', event.id);
    ctx.res.statusCode = 201;
    return { id: event.id, title, description: event.description, startAt, endAt, allDay: event.allDay, visibility };
  });
}
