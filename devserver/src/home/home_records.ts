import type { App } from '../core/app.ts';
import { Collection } from '../core/collection.ts';
import type { Store } from '../core/store.ts';
import { authenticate, organisationAccess, requirePermission, type OrgAccess } from '../auth/guard.ts';
import { type Ctx, badRequest, notFound } from '../core/http.ts';
import type { Router } from '../core/router.ts';
import { Fields } from '../core/validate.ts';
import { employeeIdOf } from '../hrms/seed.ts';
import { nowIso, todayInZone } from '../hrms/records.ts';
import { finishBreak, punchStatus, workedMinutes } from '../hrms/time/attendance.ts';

/** A member's own to-do in one organisation. */
export interface PersonalTodo {
  id: string;
  organisationId: string;
  userId: string;
  title: string;
  dueDate: string | null;
  completedAt: string | null;
  createdAt: string;
}

/** One member's attendance day in one organisation. */
export interface AttendanceDay {
  id: string;
  organisationId: string;
  userId: string;
  date: string;
  checkInAt: string | null;
  checkOutAt: string | null;
  presenceStatus: 'lunch' | 'tea_break' | 'out_of_office' | null;
  /** Start of the running short absence, minutes of the finished ones, and the worked minutes once punched out. */
  breakStartedAt?: string | null;
  breakMinutes?: number;
  workMinutes?: number | null;
  status?: string;
}

declare module '../core/store.ts' {
  interface Collections {
    todos: Collection<PersonalTodo>;
    attendance: Collection<AttendanceDay>;
  }
}

export function registerCollections(store: Store): void {
  store.add('todos', new Collection<PersonalTodo>());
  store.add('attendance', new Collection<AttendanceDay>());
}

const PRESENCE = ['lunch', 'tea_break', 'out_of_office'] as const;
const MAX_TITLE = 200;

export const today = () => new Date().toISOString().slice(0, 10);

export function publicTodo(t: PersonalTodo) {
  return { id: t.id, title: t.title, dueDate: t.dueDate, completedAt: t.completedAt, createdAt: t.createdAt };
}

export function publicAttendance(d: AttendanceDay) {
  return {
    id: d.id,
    employeeId: employeeIdOf(d.userId, d.organisationId),
    date: d.date,
    checkInAt: d.checkInAt,
    checkOutAt: d.checkOutAt,
    status: d.status ?? (d.checkInAt ? 'present' : 'absent'),
    presenceStatus: d.presenceStatus,
    breakStartedAt: d.breakStartedAt ?? null,
    breakMinutes: d.breakMinutes ?? 0,
    workMinutes: d.workMinutes ?? null,
  };
}

/** The organisation from "x-organisation-id"; the caller must belong to it. */
export async function memberAccess(app: App, ctx: Ctx): Promise<OrgAccess> {
  return organisationAccess(app, ctx, await authenticate(app, ctx));
}

/** The member's personal to-dos and own attendance punches: real records, kept per member and organisation. */
export function registerHomeRecordRoutes(router: Router, app: App): void {
  const { store } = app;

  const ownTodo = (access: OrgAccess, id: string) => {
    const todo = store.todos.get(id);
    if (!todo || todo.userId !== access.user.id || todo.organisationId !== access.organisation.id) throw notFound('Todo not found');
    return todo;
  };

  router.get('/todos', async (ctx) => {
    const access = await memberAccess(app, ctx);
    return store.todos
      .list((t) => t.userId === access.user.id && t.organisationId === access.organisation.id)
      .sort((a, b) => a.createdAt.localeCompare(b.createdAt))
      .map(publicTodo);
  });

  router.post('/todos', async (ctx) => {
    const access = await memberAccess(app, ctx);
    const f = new Fields(await ctx.json());
    const title = f.text('title', { max: MAX_TITLE });
    const dueDate = f.pattern('dueDate', /^\d{4}-\d{2}-\d{2}$/, 'a date YYYY-MM-DD', true);
    f.check();
    const todo = store.todos.insert({
      organisationId: access.organisation.id, userId: access.user.id, title, dueDate: dueDate || null, completedAt: null, createdAt: new Date().toISOString(),
    });
    return publicTodo(todo);
  });

  router.patch('/todos/:id', async (ctx) => {
    const access = await memberAccess(app, ctx);
    const todo = ownTodo(access, ctx.params.id);
    const f = new Fields(await ctx.json());
    const completed = f.boolean('completed');
    f.check();
    if (completed === undefined) throw badRequest('completed should be a boolean value', 'VALIDATION_FAILED');
    return publicTodo(store.todos.update(todo.id, { completedAt: completed ? (todo.completedAt ?? new Date().toISOString()) : null })!);
  });

  router.delete('/todos/:id', async (ctx) => {
    const access = await memberAccess(app, ctx);
    store.todos.remove(ownTodo(access, ctx.params.id).id);
    return undefined;
  });

  // The day is the HR zone's calendar date and the instants the HR clock's, so punches land on the day the member lives.
  const day = (access: OrgAccess) =>
    store.attendance.find((d) => d.userId === access.user.id && d.organisationId === access.organisation.id && d.date === todayInZone()) ??
    store.attendance.insert({
      organisationId: access.organisation.id, userId: access.user.id, date: todayInZone(), checkInAt: null, checkOutAt: null, presenceStatus: null,
      breakStartedAt: null, breakMinutes: 0, workMinutes: null,
    });

  router.post('/hrms/attendance/checkin', async (ctx) => {
    const access = await memberAccess(app, ctx);
    requirePermission(access, 'hrms.attendance.checkin');
    const d = day(access);
    if (d.checkInAt) throw badRequest('You have already checked in today', 'ALREADY_CHECKED_IN');
    const at = nowIso();
    return publicAttendance(store.attendance.update(d.id, { checkInAt: at, status: punchStatus(app, d.organisationId, d.userId, at) })!);
  });

  router.post('/hrms/attendance/checkout', async (ctx) => {
    const access = await memberAccess(app, ctx);
    requirePermission(access, 'hrms.attendance.checkout');
    const d = day(access);
    if (!d.checkInAt || d.checkOutAt) throw badRequest('You are not checked in', 'NOT_CHECKED_IN');
    const at = nowIso();
    const breakMinutes = finishBreak(d, at);
    return publicAttendance(store.attendance.update(d.id, {
      checkOutAt: at, presenceStatus: null, breakStartedAt: null, breakMinutes, workMinutes: workedMinutes(d.checkInAt, at, breakMinutes),
    })!);
  });

  router.post('/hrms/attendance/presence', async (ctx) => {
    const access = await memberAccess(app, ctx);
    requirePermission(access, 'hrms.attendance.checkin');
    const body = await ctx.json();
    const status = body.status ?? null;
    if (status !== null && !(PRESENCE as readonly unknown[]).includes(status)) throw badRequest('status must be lunch, tea_break, out_of_office or null', 'VALIDATION_FAILED');
    const d = day(access);
    if (!d.checkInAt || d.checkOutAt) throw badRequest('You are not checked in', 'NOT_CHECKED_IN');
    // Changing or ending a short absence finishes the running one; a new one starts now.
    const at = nowIso();
    if (status === d.presenceStatus) return publicAttendance(d);
    return publicAttendance(store.attendance.update(d.id, {
      presenceStatus: status as AttendanceDay['presenceStatus'], breakMinutes: finishBreak(d, at), breakStartedAt: status ? at : null,
    })!);
  });
}
