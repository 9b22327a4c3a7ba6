import { randomUUID } from 'node:crypto';
import type { App } from '../../core/app.ts';
import { badRequest, conflict, forbidden, notFound, type Ctx } from '../../core/http.ts';
import type { Router } from '../../core/router.ts';
import type { OrgAccess } from '../../auth/guard.ts';
import { newJoinCode } from '../../meetings/meeting_access.ts';
import { notify } from '../../notifications/notifications.ts';
import { holdsRight, ownEmployee, requireManage, requireReach } from '../access.ts';
import { familyByName, type Family } from '../families.ts';
import { nowIso, publicRecord, type HrmsRecord } from '../records.ts';
import { hrmsAccess } from '../routes.ts';
import { optionalDate, optionalText, requiredText } from '../lifecycle/checks.ts';
import { talentRecords } from './record_steps.ts';

const FEEDBACK = familyByName('feedback');
const ONE_ON_ONES = familyByName('one-on-ones');

const KINDS = ['praise', 'constructive', 'request'];
const ANONYMOUS_KINDS = ['constructive', 'request'];
const VISIBILITIES = ['public', 'manager', 'private'];
const RECURRENCES = ['none', 'weekly', 'biweekly', 'monthly'];
const STATUSES = ['scheduled', 'completed', 'cancelled'];
const NOTE_VISIBILITIES = ['shared', 'private'];
const MAX_ITEMS = 200;
const MAX_MINUTES = 8 * 60;

const fail = (message: string) => badRequest(message, 'VALIDATION_FAILED');
const denied = () => forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
const objectBody = async (ctx: Ctx): Promise<Record<string, unknown>> => {
  const b = await ctx.json();
  if (b === undefined || b === null) return {};
  if (typeof b !== 'object' || Array.isArray(b)) throw fail('The body must be a JSON object');
  return b as Record<string, unknown>;
};

/** An outside meeting address: http or https only, else refused; blank clears it. */
export function meetingLinkOf(value: unknown): string | null {
  if (value === undefined || value === null) return null;
  if (typeof value !== 'string') throw fail('meetingLink must be text');
  const text = value.trim();
  if (!text) return null;
  let url: URL;
  try {
    url = new URL(text);
  } catch {
    throw fail('meetingLink must be an http or https address');
  }
  if (url.protocol !== 'http:' && url.protocol !== 'https:') throw fail('meetingLink must be an http or https address');
  if (text.length > 2000) throw fail('meetingLink is too long');
  return url.href;
}

interface AgendaItem { id: string; text: string; isDone: boolean }
interface ActionItem { id: string; text: string; assigneeEmployeeId: string; dueDate: string | null; status: string; externalTodoId: string | null }
interface Note { id: string; text: string; visibility: string; authorUserId: string; authorFirstName: string }

/**
 * Feedback between colleagues and one-on-ones between a manager and a report: each one-on-one has a
 * meeting made for it, an agenda, action items (each a personal to-do of its assignee) and notes.
 */
export function registerDevelopmentRoutes(router: Router, app: App): void {
  const { store } = app;
  const inOrg = (org: string, family: Family) => store.hrmsRecords.list((r) => r.organisationId === org && r.family === family.name);
  const employee = (id: unknown) => {
    const e = typeof id === 'string' ? store.hrmsRecords.get(id) : undefined;
    return e && e.family === 'employees' ? e : undefined;
  };
  const { employeeIn, save, insert } = talentRecords(app);
  const names = (e: HrmsRecord | undefined) => ({ firstName: String(e?.firstName ?? ''), lastName: String(e?.lastName ?? '') });

  // ---- feedback ----
  const seesFeedback = (access: OrgAccess, me: HrmsRecord | undefined, r: HrmsRecord) => {
    if (holdsRight(access, FEEDBACK.manage) || r.authorUserId === access.user.id) return true;
    if (r.visibility === 'public') return true;
    if (!me) return false;
    if (r.visibility === 'private') return r.employeeId === me.id;
    return employee(r.employeeId)?.managerEmployeeId === me.id;
  };
  /** The author travels only to the author when the feedback is anonymous. */
  const shownFeedback = (access: OrgAccess, r: HrmsRecord) => {
    const { authorUserId, authorEmployeeId, ...rest } = publicRecord(r);
    const out: Record<string, unknown> = { ...rest, employee: names(employee(r.employeeId)) };
    if (!r.isAnonymous || authorUserId === access.user.id) {
      const author = employee(authorEmployeeId);
      out.authorEmployeeId = authorEmployeeId;
      out.author = { id: authorEmployeeId, ...names(author) };
    }
    return out;
  };

  router.get(FEEDBACK.path, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireReach(access, FEEDBACK);
    const me = ownEmployee(app, access);
    const employeeId = ctx.query.get('employeeId');
    const kind = ctx.query.get('kind');
    if (kind && !KINDS.includes(kind)) throw fail(`kind must be one of ${KINDS.join(', ')}`);
    return inOrg(access.organisation.id, FEEDBACK)
      .filter((r) => seesFeedback(access, me, r))
      .filter((r) => (!employeeId || r.employeeId === employeeId) && (!kind || r.kind === kind))
      .sort((a, b) => b.createdAt.localeCompare(a.createdAt))
      .map((r) => shownFeedback(access, r));
  });

  router.post(FEEDBACK.path, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireReach(access, FEEDBACK);
    const me = ownEmployee(app, access);
    if (!me) throw badRequest('You have no employee record in this organisation', 'NO_EMPLOYEE_RECORD');
    const b = await objectBody(ctx);
    const recipient = employeeIn(access.organisation.id, b.employeeId, 'employeeId');
    if (recipient.id === me.id) throw fail('You cannot give feedback to yourself');
    const kind = b.kind;
    if (typeof kind !== 'string' || !KINDS.includes(kind)) throw fail(`kind must be one of ${KINDS.join(', ')}`);
    const visibility = b.visibility ?? 'public';
    if (typeof visibility !== 'string' || !VISIBILITIES.includes(visibility)) throw fail(`visibility must be one of ${VISIBILITIES.join(', ')}`);
    if (b.isAnonymous !== undefined && b.isAnonymous !== null && typeof b.isAnonymous !== 'boolean') throw fail('isAnonymous must be true or false');
    const message = requiredText(b, 'message', 5000);
    ctx.res.statusCode = 201;
    return shownFeedback(access, insert(access, FEEDBACK, {
      employeeId: recipient.id, kind, visibility, isAnonymous: b.isAnonymous === true && ANONYMOUS_KINDS.includes(kind), message,
      authorEmployeeId: me.id, authorUserId: access.user.id,
    }));
  });

  // ---- one-on-ones ----
  const schedules = (access: OrgAccess) => holdsRight(access, ONE_ON_ONES.manage);
  const myEmployeeId = (access: OrgAccess) => ownEmployee(app, access)?.id ?? null;
  const isParty = (access: OrgAccess, r: HrmsRecord) => {
    const me = myEmployeeId(access);
    return Boolean(me && (r.managerEmployeeId === me || r.employeeId === me));
  };
  /** A one-on-one the caller reads: its manager and report, and schedulers; to anyone else it does not exist. */
  const readableOneOnOne = (access: OrgAccess, r: HrmsRecord | undefined) => {
    requireReach(access, ONE_ON_ONES);
    if (!r || r.family !== ONE_ON_ONES.name || r.organisationId !== access.organisation.id) throw notFound('One-on-one not found');
    if (!schedules(access) && !isParty(access, r)) throw notFound('One-on-one not found');
    return r;
  };
  /** Rescheduling, completing and cancelling: a scheduler or the one-on-one's manager. */
  const requireOrganiser = (access: OrgAccess, r: HrmsRecord) => {
    if (schedules(access) || r.managerEmployeeId === myEmployeeId(access)) return;
    throw denied();
  };
  const requireScheduled = (r: HrmsRecord) => {
    if (r.status !== 'scheduled') throw conflict(`This one-on-one is ${String(r.status)}`, 'INVALID_STATUS');
  };
  const byItem = (access: OrgAccess, key: 'agendaItems' | 'actionItems', itemId: string) =>
    readableOneOnOne(access, inOrg(access.organisation.id, ONE_ON_ONES).find((r) => ((r[key] as Array<{ id: string }> | undefined) ?? []).some((i) => i.id === itemId)));
  const party = (e: HrmsRecord | undefined) => {
    const d = e && typeof e.designationId === 'string' ? store.hrmsRecords.get(e.designationId) : undefined;
    return { ...names(e), designation: d ? { title: String(d.title ?? '') } : null };
  };
  const shownOneOnOne = (access: OrgAccess, r: HrmsRecord) => {
    const base = publicRecord(r);
    const actionItems = ((r.actionItems as ActionItem[] | undefined) ?? []).map((a) => ({ ...a, assignee: names(employee(a.assigneeEmployeeId)) }));
    const notes = ((r.notes as Note[] | undefined) ?? [])
      .filter((n) => n.visibility === 'shared' || n.authorUserId === access.user.id)
      .map(({ authorUserId: _who, authorFirstName, ...n }) => ({ ...n, author: { firstName: authorFirstName } }));
    return { ...base, manager: party(employee(r.managerEmployeeId)), employee: party(employee(r.employeeId)), agendaItems: r.agendaItems ?? [], actionItems, notes };
  };
  const scheduledAtOf = (v: unknown) => {
    if (typeof v !== 'string' || !v.trim()) throw fail('scheduledAt is required');
    const t = Date.parse(v);
    if (!/^\d{4}-\d{2}-\d{2}T/.test(v.trim()) || Number.isNaN(t)) throw fail('scheduledAt must be an ISO date and time');
    return new Date(t).toISOString();
  };
  const minutesOf = (v: unknown, fallback: number) => {
    if (v === undefined || v === null || v === '' || v === 0) return fallback;
    if (typeof v !== 'number' || !Number.isInteger(v) || v < 1 || v > MAX_MINUTES) throw fail(`durationMinutes must be a whole number from 1 to ${MAX_MINUTES}`);
    return v;
  };
  const userOf = (e: HrmsRecord | undefined, org: string) => (e && typeof e.userId === 'string' && store.memberships.of(org, e.userId) ? e.userId : null);
  const textOf = (b: Record<string, unknown>, key: string, max: number) => requiredText(b, key, max);

  router.get(ONE_ON_ONES.path, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireReach(access, ONE_ON_ONES);
    const employeeId = ctx.query.get('employeeId');
    const status = ctx.query.get('status');
    if (status && !STATUSES.includes(status)) throw fail(`status must be one of ${STATUSES.join(', ')}`);
    return inOrg(access.organisation.id, ONE_ON_ONES)
      .filter((r) => schedules(access) || isParty(access, r))
      .filter((r) => (!employeeId || r.employeeId === employeeId || r.managerEmployeeId === employeeId) && (!status || r.status === status))
      .sort((a, b) => String(a.scheduledAt).localeCompare(String(b.scheduledAt)))
      .map((r) => shownOneOnOne(access, r));
  });

  router.post(ONE_ON_ONES.path, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManage(access, ONE_ON_ONES);
    const org = access.organisation.id;
    const b = await objectBody(ctx);
    // A scheduler with an employee record is the manager; one without names the manager.
    const manager = ownEmployee(app, access) ?? employeeIn(org, b.managerEmployeeId, 'managerEmployeeId');
    const report = employeeIn(org, b.employeeId, 'employeeId');
    if (report.id === manager.id) throw fail('The report and the manager must be different people');
    const scheduledAt = scheduledAtOf(b.scheduledAt);
    const durationMinutes = minutesOf(b.durationMinutes, 30);
    const recurrence = b.recurrence ?? 'none';
    if (typeof recurrence !== 'string' || !RECURRENCES.includes(recurrence)) throw fail(`recurrence must be one of ${RECURRENCES.join(', ')}`);
    const invitees = [userOf(manager, org), userOf(report, org)].filter((u): u is string => Boolean(u) && u !== access.user.id);
    const meeting = store.meetings.insert({
      organisationId: org, title: `1:1: ${String(manager.firstName ?? '')} & ${String(report.firstName ?? '')}`, type: 'meeting', status: 'scheduled',
      createdBy: access.user.id, scheduledAt, durationMinutes, recurrence, joinCode: newJoinCode(app), inviteeIds: [...new Set(invitees)], participants: [],
      isRecording: false, createdAt: nowIso(), screenSharing: [], raisedHands: [],
    });
    const reportUser = userOf(report, org);
    if (reportUser && reportUser !== access.user.id) {
      notify(app, {
        userId: reportUser, organisationId: org, title: 'New 1:1 scheduled', body: `${String(manager.firstName ?? '')} ${String(manager.lastName ?? '')} scheduled a 1:1 with you`.trim(),
        link: null, resourceType: 'meeting', resourceId: meeting.id, actorId: access.user.id,
      });
    }
    ctx.res.statusCode = 201;
    return shownOneOnOne(access, insert(access, ONE_ON_ONES, {
      managerEmployeeId: manager.id, employeeId: report.id, scheduledAt, durationMinutes, recurrence, status: 'scheduled', summary: null,
      meetingId: meeting.id, meetingLink: null, agendaItems: [], actionItems: [], notes: [],
    }));
  });

  router.patch(`${ONE_ON_ONES.path}/agenda-items/:itemId`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const r = byItem(access, 'agendaItems', ctx.params.itemId);
    const b = await objectBody(ctx);
    if (typeof b.isDone !== 'boolean') throw fail('isDone must be true or false');
    const agendaItems = (r.agendaItems as AgendaItem[]).map((i) => (i.id === ctx.params.itemId ? { ...i, isDone: b.isDone as boolean } : i));
    return shownOneOnOne(access, save(access, r, { agendaItems }));
  });

  router.patch(`${ONE_ON_ONES.path}/action-items/:itemId`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const r = byItem(access, 'actionItems', ctx.params.itemId);
    const b = await objectBody(ctx);
    if (b.status !== 'done') throw fail('status must be done');
    const item = (r.actionItems as ActionItem[]).find((i) => i.id === ctx.params.itemId)!;
    if (item.status !== 'done' && item.externalTodoId) {
      const todo = store.todos.get(item.externalTodoId);
      if (todo && !todo.completedAt) store.todos.update(todo.id, { completedAt: nowIso() });
    }
    const actionItems = (r.actionItems as ActionItem[]).map((i) => (i.id === item.id ? { ...i, status: 'done' } : i));
    return shownOneOnOne(access, save(access, r, { actionItems }));
  });

  router.patch(`${ONE_ON_ONES.path}/:id`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const r = readableOneOnOne(access, store.hrmsRecords.get(ctx.params.id));
    requireOrganiser(access, r);
    requireScheduled(r);
    const b = await objectBody(ctx);
    const scheduledAt = b.scheduledAt === undefined ? String(r.scheduledAt) : scheduledAtOf(b.scheduledAt);
    const durationMinutes = minutesOf(b.durationMinutes, Number(r.durationMinutes ?? 30));
    const patch: Record<string, unknown> = { scheduledAt, durationMinutes };
    if (b.meetingLink !== undefined) {
      if (r.meetingId) throw conflict('This one-on-one has a linked meeting', 'MEETING_LINKED');
      patch.meetingLink = meetingLinkOf(b.meetingLink);
    }
    if (typeof r.meetingId === 'string' && store.meetings.get(r.meetingId)) store.meetings.update(r.meetingId, { scheduledAt, durationMinutes });
    return shownOneOnOne(access, save(access, r, patch));
  });

  const finish = (status: 'completed' | 'cancelled') => async (ctx: Ctx) => {
    const access = await hrmsAccess(app, ctx);
    const r = readableOneOnOne(access, store.hrmsRecords.get(ctx.params.id));
    requireOrganiser(access, r);
    requireScheduled(r);
    const b = await objectBody(ctx);
    const patch: Record<string, unknown> = { status, [status === 'completed' ? 'completedAt' : 'cancelledAt']: nowIso() };
    if (status === 'completed') patch.summary = optionalText(b, 'summary', 5000);
    // A cancelled one-on-one takes its meeting off the calendars.
    const meeting = typeof r.meetingId === 'string' ? store.meetings.get(r.meetingId) : undefined;
    if (status === 'cancelled' && meeting && meeting.status === 'scheduled') store.meetings.update(meeting.id, { status: 'ended', endedAt: nowIso() });
    return shownOneOnOne(access, save(access, r, patch));
  };
  router.post(`${ONE_ON_ONES.path}/:id/cancel`, finish('cancelled'));
  router.post(`${ONE_ON_ONES.path}/:id/complete`, finish('completed'));

  const listOf = (r: HrmsRecord, key: string) => {
    const list = (r[key] as unknown[] | undefined) ?? [];
    if (list.length >= MAX_ITEMS) throw fail(`A one-on-one holds at most ${MAX_ITEMS} ${key === 'notes' ? 'notes' : 'items'} of a kind`);
    return list;
  };

  router.post(`${ONE_ON_ONES.path}/:id/agenda-items`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const r = readableOneOnOne(access, store.hrmsRecords.get(ctx.params.id));
    const b = await objectBody(ctx);
    const item: AgendaItem = { id: `agenda-${randomUUID()}`, text: textOf(b, 'text', 500), isDone: false };
    ctx.res.statusCode = 201;
    return shownOneOnOne(access, save(access, r, { agendaItems: [...listOf(r, 'agendaItems'), item] }));
  });

  router.post(`${ONE_ON_ONES.path}/:id/action-items`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const org = access.organisation.id;
    const r = readableOneOnOne(access, store.hrmsRecords.get(ctx.params.id));
    const b = await objectBody(ctx);
    const text = textOf(b, 'text', 500);
    const assignee = b.assigneeEmployeeId;
    if (assignee !== r.managerEmployeeId && assignee !== r.employeeId) throw fail('assigneeEmployeeId must be the manager or the report of this one-on-one');
    const dueDate = optionalDate(b, 'dueDate');
    const list = listOf(r, 'actionItems');
    // The assignee's personal to-do, when they are a member.
    const user = userOf(employee(assignee), org);
    const todo = user ? store.todos.insert({ organisationId: org, userId: user, title: text.slice(0, 200), dueDate, completedAt: null, createdAt: nowIso() }) : undefined;
    if (todo) app.hub.toUser(todo.userId, 'todo.created', { id: todo.id });
    const item: ActionItem = { id: `action-${randomUUID()}`, text, assigneeEmployeeId: assignee as string, dueDate, status: 'open', externalTodoId: todo?.id ?? null };
    ctx.res.statusCode = 201;
    return shownOneOnOne(access, save(access, r, { actionItems: [...list, item] }));
  });

  router.post(`${ONE_ON_ONES.path}/:id/notes`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const r = readableOneOnOne(access, store.hrmsRecords.get(ctx.params.id));
    const b = await objectBody(ctx);
    const text = textOf(b, 'text', 10000);
    const visibility = b.visibility ?? 'shared';
    if (typeof visibility !== 'string' || !NOTE_VISIBILITIES.includes(visibility)) throw fail('visibility must be shared or private');
    const me = ownEmployee(app, access);
    const note: Note = { id: `note-${randomUUID()}`, text, visibility, authorUserId: access.user.id, authorFirstName: String(me?.firstName ?? access.user.firstName ?? '') };
    ctx.res.statusCode = 201;
    return shownOneOnOne(access, save(access, r, { notes: [...listOf(r, 'notes'), note] }));
  });
}
