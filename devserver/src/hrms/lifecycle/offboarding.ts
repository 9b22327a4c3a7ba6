import type { App } from '../../core/app.ts';
import { badRequest, conflict, forbidden, notFound } from '../../core/http.ts';
import type { Router } from '../../core/router.ts';
import type { OrgAccess } from '../../auth/guard.ts';
import { holdsRight, isOwnRecord, ownEmployee, readable, readReach, requireManage, requireReach } from '../access.ts';
import { familyByName } from '../families.ts';
import { nowIso, publicRecord, todayInZone, type HrmsRecord } from '../records.ts';
import { announce, hrmsAccess } from '../routes.ts';
import { addAlumnus } from './alumni.ts';
import { addDays, newTaskId, optionalBoolean, optionalDate, optionalInteger, optionalText, requireStatus, tasksOf, type LifecycleTask } from './checks.ts';

const CASES = familyByName('offboarding');
export const EXIT_TYPES = ['resignation', 'termination', 'retirement', 'contract_end', 'mutual_separation'];
export const REASON_CATEGORIES = ['compensation', 'career_growth', 'work_life_balance', 'management', 'relocation', 'personal', 'other'];
const OPEN = ['initiated', 'in_progress'];
const DEFAULT_NOTICE_DAYS = 30;

/** The checklist of a new case. */
export const EXIT_CHECKLIST: ReadonlyArray<{ title: string; category: string }> = [
  { title: 'Manager approval of the exit', category: 'approvals' },
  { title: 'Return laptop and accessories', category: 'assets' },
  { title: 'Return ID card', category: 'equipment' },
  { title: 'Revoke e-mail and tool access', category: 'access' },
  { title: 'Close company accounts', category: 'accounts' },
  { title: 'Hold the exit interview', category: 'exit_interview' },
  { title: 'Prepare the final settlement', category: 'settlement' },
];

/**
 * Offboarding cases: HR opens one per departing employee (one open case each), an employee opens
 * their own by resigning; the notice, handover, exit interview and notes are HR's; a checklist task
 * answers to HR, the case's employee and its assignee; completing terminates the employee and adds
 * them to the alumni. Closed cases change no more.
 */
export function registerOffboardingRoutes(router: Router, app: App): void {
  const { store } = app;
  const inOrg = (org: string, family: string) => store.hrmsRecords.list((r) => r.organisationId === org && r.family === family);
  const employeeOf = (r: HrmsRecord) => (typeof r.employeeId === 'string' ? store.hrmsRecords.get(r.employeeId) : undefined);
  const shown = (r: HrmsRecord) => {
    const e = employeeOf(r);
    // A case whose employee record is gone keeps the names it was filed with.
    const kept = typeof r.firstName === 'string' ? { id: null, firstName: r.firstName, lastName: r.lastName ?? '', userId: null } : null;
    return { ...publicRecord(r), employee: e ? { id: e.id, firstName: e.firstName ?? '', lastName: e.lastName ?? '', userId: e.userId ?? null } : kept };
  };
  const save = (access: OrgAccess, r: HrmsRecord, patch: Record<string, unknown>) => {
    const updated = store.hrmsRecords.update(r.id, { ...patch, updatedAt: nowIso() })!;
    announce(app, access.organisation.id, CASES.name, r.id);
    return shown(updated);
  };
  /** A case HR may change: the manage right, the caller's organisation, still open. */
  const managedOpen = async (ctx: Parameters<Parameters<Router['get']>[1]>[0], doing: string) => {
    const access = await hrmsAccess(app, ctx);
    requireManage(access, CASES);
    const r = readable(app, access, CASES, ctx.params.id);
    requireStatus(r, OPEN, doing);
    return { access, r, b: await ctx.json() };
  };
  const hasOpenCase = (org: string, employeeId: string) => inOrg(org, CASES.name).some((c) => c.employeeId === employeeId && OPEN.includes(String(c.status)));

  const open = (access: OrgAccess, employee: HrmsRecord, fields: Record<string, unknown>) => {
    const org = access.organisation.id;
    if (employee.status === 'terminated') throw conflict('This employee has already left', 'EMPLOYEE_TERMINATED');
    if (hasOpenCase(org, employee.id)) throw conflict('This employee already has an open offboarding case', 'OFFBOARDING_OPEN');
    const at = nowIso();
    const tasks: LifecycleTask[] = EXIT_CHECKLIST.map((t) => ({ id: newTaskId(), title: t.title, category: t.category, assigneeUserId: null, status: 'pending', completedAt: null }));
    const r = store.hrmsRecords.insert({
      organisationId: org, family: CASES.name, employeeId: employee.id, status: 'initiated', noticeWaived: false, noticeBuyout: null,
      knowledgeTransferToId: null, knowledgeTransferNotes: '', knowledgeTransferAt: null, exitInterview: null, exitInterviewAt: null,
      exitInterviewCompletedAt: null, exitInterviewNotes: null, settlementNotes: null, settlement: null, exitDocuments: [], tasks,
      resignationDate: null, completedAt: null, ...fields, createdAt: at, updatedAt: at,
    });
    announce(app, org, CASES.name, r.id);
    return shown(r);
  };
  const terms = (b: Record<string, unknown>) => {
    const noticePeriodDays = optionalInteger(b, 'noticePeriodDays', 0, 365);
    return {
      reason: optionalText(b, 'reason'),
      noticePeriodDays: noticePeriodDays ?? DEFAULT_NOTICE_DAYS,
      lastWorkingDate: optionalDate(b, 'lastWorkingDate') ?? addDays(todayInZone(), noticePeriodDays ?? DEFAULT_NOTICE_DAYS),
    };
  };

  router.get(CASES.path, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const reach = requireReach(access, CASES);
    return inOrg(access.organisation.id, CASES.name)
      .filter((r) => reach === 'all' || isOwnRecord(app, access, r))
      .sort((a, b) => b.createdAt.localeCompare(a.createdAt))
      .map(shown);
  });

  router.get(`${CASES.path}/:id`, async (ctx) => shown(readable(app, await hrmsAccess(app, ctx), CASES, ctx.params.id)));

  router.post(CASES.path, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManage(access, CASES);
    const b = await ctx.json();
    const employeeId = optionalText(b, 'employeeId', 100);
    const employee = employeeId ? store.hrmsRecords.get(employeeId) : undefined;
    if (!employee || employee.family !== 'employees' || employee.organisationId !== access.organisation.id) throw badRequest('employeeId must name an employee of this organisation', 'VALIDATION_FAILED');
    const type = b.type ?? 'resignation';
    if (typeof type !== 'string' || !EXIT_TYPES.includes(type)) throw badRequest(`type must be one of ${EXIT_TYPES.join(', ')}`, 'VALIDATION_FAILED');
    const answer = open(access, employee, { type, ...terms(b) });
    ctx.res.statusCode = 201;
    return answer;
  });

  /** The caller's own resignation: always for their own employee record, whatever the body names. */
  router.post(`${CASES.path}/resign`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireReach(access, CASES);
    const me = ownEmployee(app, access);
    if (!me) throw badRequest('You have no employee record in this organisation', 'NO_EMPLOYEE_RECORD');
    const b = await ctx.json();
    const answer = open(access, me, { type: 'resignation', resignationDate: todayInZone(), ...terms(b) });
    ctx.res.statusCode = 201;
    return answer;
  });

  router.patch(`${CASES.path}/:id`, async (ctx) => {
    const { access, r, b } = await managedOpen(ctx, 'edit an offboarding case');
    const patch: Record<string, unknown> = {};
    for (const key of ['exitInterviewNotes', 'settlementNotes']) if (key in b) patch[key] = optionalText(b, key, 5000);
    return save(access, r, patch);
  });

  router.patch(`${CASES.path}/:id/notice`, async (ctx) => {
    const { access, r, b } = await managedOpen(ctx, 'change the notice of an offboarding case');
    const patch: Record<string, unknown> = {};
    if ('noticePeriodDays' in b) patch.noticePeriodDays = optionalInteger(b, 'noticePeriodDays', 0, 365);
    if ('noticeWaived' in b) patch.noticeWaived = optionalBoolean(b, 'noticeWaived') ?? false;
    if ('noticeBuyout' in b) {
      const v = b.noticeBuyout;
      if (v !== null && (typeof v !== 'number' || !Number.isFinite(v) || v < 0)) throw badRequest('noticeBuyout must be an amount of at least 0', 'VALIDATION_FAILED');
      patch.noticeBuyout = v;
    }
    if ('lastWorkingDate' in b) patch.lastWorkingDate = optionalDate(b, 'lastWorkingDate');
    return save(access, r, patch);
  });

  router.patch(`${CASES.path}/:id/knowledge-transfer`, async (ctx) => {
    const { access, r, b } = await managedOpen(ctx, 'change the handover of an offboarding case');
    if ('completed' in b) {
      const done = optionalBoolean(b, 'completed');
      return save(access, r, { knowledgeTransferAt: done ? nowIso() : null });
    }
    const to = b.knowledgeTransferToId ?? null;
    if (to !== null) {
      const e = typeof to === 'string' ? store.hrmsRecords.get(to) : undefined;
      if (!e || e.family !== 'employees' || e.organisationId !== access.organisation.id || e.id === r.employeeId || e.status === 'terminated') {
        throw badRequest('knowledgeTransferToId must name another current employee', 'VALIDATION_FAILED');
      }
    }
    return save(access, r, { knowledgeTransferToId: to, knowledgeTransferNotes: optionalText(b, 'notes', 5000) ?? '' });
  });

  router.post(`${CASES.path}/:id/exit-interview`, async (ctx) => {
    const { access, r, b } = await managedOpen(ctx, 'record the exit interview of an offboarding case');
    if ('completed' in b) {
      const done = optionalBoolean(b, 'completed');
      return save(access, r, { exitInterviewCompletedAt: done ? nowIso() : null });
    }
    const reasonCategory = optionalText(b, 'reasonCategory', 40);
    if (reasonCategory && !REASON_CATEGORIES.includes(reasonCategory)) throw badRequest(`reasonCategory must be one of ${REASON_CATEGORIES.join(', ')}`, 'VALIDATION_FAILED');
    return save(access, r, {
      exitInterview: {
        rating: optionalInteger(b, 'rating', 1, 5), reasonCategory, rehireEligible: optionalBoolean(b, 'rehireEligible') ?? true, feedback: optionalText(b, 'feedback', 5000),
      },
    });
  });

  /** A task of an open case: HR, the case's own employee or the task's assignee ticks it. */
  router.post(`${CASES.path}/:id/tasks/:taskId/:action`, async (ctx) => {
    const { action } = ctx.params;
    if (action !== 'complete' && action !== 'reopen') throw notFound(`No action ${action} on offboarding tasks`);
    const access = await hrmsAccess(app, ctx);
    const r = store.hrmsRecords.get(ctx.params.id);
    if (!r || r.family !== CASES.name || r.organisationId !== access.organisation.id) throw notFound('Record not found');
    const tasks = tasksOf(r);
    const task = tasks.find((t) => t.id === ctx.params.taskId);
    const reach = readReach(access, CASES);
    const own = isOwnRecord(app, access, r);
    const assignee = task !== undefined && task.assigneeUserId === access.user.id;
    if (!holdsRight(access, CASES.manage) && !own && !assignee) {
      // Who cannot read the case learns nothing of it.
      if (reach === 'all') throw forbidden('Only HR, the leaving employee or the task’s assignee may do this', 'NOT_ASSIGNEE');
      throw notFound('Record not found');
    }
    if (!task) throw notFound('Task not found');
    requireStatus(r, OPEN, `${action} a task of an offboarding case`);
    const at = nowIso();
    const next = tasks.map((t) => (t.id !== task.id ? t : action === 'complete' ? { ...t, status: 'completed', completedAt: t.completedAt ?? at } : { ...t, status: 'pending', completedAt: null }));
    return save(access, r, { tasks: next, ...(r.status === 'initiated' && action === 'complete' ? { status: 'in_progress' } : {}) });
  });

  /** Completing ends the employment (the employee becomes `terminated`) and keeps the person among the alumni. */
  router.post(`${CASES.path}/:id/complete`, async (ctx) => {
    const { access, r } = await managedOpen(ctx, 'complete an offboarding case');
    const at = nowIso();
    const exitDate = typeof r.lastWorkingDate === 'string' ? r.lastWorkingDate : todayInZone();
    const e = employeeOf(r);
    if (e) {
      store.hrmsRecords.update(e.id, { status: 'terminated', terminationDate: exitDate, updatedAt: at });
      announce(app, access.organisation.id, 'employees', e.id);
      addAlumnus(app, access.organisation.id, e, r, exitDate);
    }
    return save(access, r, { status: 'completed', completedAt: at });
  });

  router.post(`${CASES.path}/:id/cancel`, async (ctx) => {
    const { access, r } = await managedOpen(ctx, 'cancel an offboarding case');
    return save(access, r, { status: 'cancelled', cancelledAt: nowIso() });
  });
}
