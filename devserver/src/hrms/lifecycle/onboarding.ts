import type { App } from '../../core/app.ts';
import { badRequest, conflict, notFound } from '../../core/http.ts';
import type { Router } from '../../core/router.ts';
import type { OrgAccess } from '../../auth/guard.ts';
import { readable, requireManage, requireReach } from '../access.ts';
import { familyByName } from '../families.ts';
import { hrmsTestState, nowIso, publicRecord, todayInZone, type HrmsRecord } from '../records.ts';
import { announce, hrmsAccess } from '../routes.ts';
import { addDays, newTaskId, optionalDate, optionalEmail, optionalInteger, optionalText, requiredText, requireStatus, tasksOf, type LifecycleTask } from './checks.ts';

const INSTANCES = familyByName('onboarding');
const TEMPLATES = familyByName('onboarding-templates');
const STATUSES = ['pending', 'in_progress', 'completed', 'cancelled'];
const OPEN = ['pending', 'in_progress'];
const MAX_TASKS = 100;

export interface TemplateTask {
  title: string;
  description?: string;
  category?: string;
  dueDaysOffset?: number;
  sortOrder: number;
}

/** The checklist of an instance started without a template. */
export const DEFAULT_CHECKLIST: readonly Omit<TemplateTask, 'sortOrder'>[] = [
  { title: 'Sign the offer and policies', category: 'Paperwork', dueDaysOffset: 0 },
  { title: 'Submit identity and bank documents', category: 'Paperwork', dueDaysOffset: 0 },
  { title: 'Set up laptop', category: 'IT', dueDaysOffset: 0 },
  { title: 'Create e-mail account', category: 'IT', dueDaysOffset: 0 },
  { title: 'Grant tool access', category: 'IT', dueDaysOffset: 1 },
  { title: 'Meet the team', category: 'Team', dueDaysOffset: 1 },
  { title: 'First week check-in with manager', category: 'Team', dueDaysOffset: 7 },
];

/** A template's tasks from a body, in order, with `sortOrder` as the position. */
export function templateTasks(value: unknown): TemplateTask[] {
  if (value === undefined || value === null) return [];
  if (!Array.isArray(value)) throw badRequest('tasks must be a list', 'VALIDATION_FAILED');
  if (value.length > MAX_TASKS) throw badRequest(`A template holds at most ${MAX_TASKS} tasks`, 'VALIDATION_FAILED');
  return value.map((raw, i) => {
    if (!raw || typeof raw !== 'object' || Array.isArray(raw)) throw badRequest(`tasks[${i}] must be an object`, 'VALIDATION_FAILED');
    const t = raw as Record<string, unknown>;
    const title = optionalText(t, 'title', 200);
    if (!title) throw badRequest(`tasks[${i}].title is required`, 'VALIDATION_FAILED');
    const description = optionalText(t, 'description');
    const category = optionalText(t, 'category', 100);
    const due = optionalInteger(t, 'dueDaysOffset', -365, 3650);
    return { title, ...(description ? { description } : {}), ...(category ? { category } : {}), ...(due !== null ? { dueDaysOffset: due } : {}), sortOrder: i };
  });
}

/** The instance's status after a task changed: open instances start with the first tick and end with the last. */
export function statusAfterTick(status: string, tasks: readonly LifecycleTask[]): string {
  if (!OPEN.includes(status)) return status;
  if (tasks.length > 0 && tasks.every((t) => t.status === 'completed')) return 'completed';
  return tasks.some((t) => t.status === 'completed') ? 'in_progress' : status;
}

/**
 * Onboarding: templates, instances with their checklists (from a template or the default one),
 * task ticks that move an open instance on, cancelling and the welcome e-mail. Everything needs
 * the onboarding view right to read and the manage right to change.
 */
export function registerOnboardingRoutes(router: Router, app: App): void {
  const { store } = app;
  const inOrg = (org: string, family: string) => store.hrmsRecords.list((r) => r.organisationId === org && r.family === family);
  const employeeOf = (r: HrmsRecord) => (typeof r.employeeId === 'string' ? store.hrmsRecords.get(r.employeeId) : undefined);
  const shown = (r: HrmsRecord) => {
    const e = employeeOf(r);
    return {
      ...publicRecord(r),
      employee: e ? { id: e.id, firstName: e.firstName ?? '', lastName: e.lastName ?? '', workEmail: e.workEmail ?? null, personalEmail: e.personalEmail ?? null } : null,
    };
  };
  const save = (access: OrgAccess, family: string, r: HrmsRecord, patch: Record<string, unknown>) => {
    const updated = store.hrmsRecords.update(r.id, { ...patch, updatedAt: nowIso() })!;
    announce(app, access.organisation.id, family, r.id);
    return updated;
  };

  router.get(TEMPLATES.path, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireReach(access, TEMPLATES);
    return inOrg(access.organisation.id, TEMPLATES.name).sort((a, b) => a.createdAt.localeCompare(b.createdAt)).map(publicRecord);
  });

  const templateBody = (b: Record<string, unknown>) => {
    const isActive = b.isActive;
    if (isActive !== undefined && typeof isActive !== 'boolean') throw badRequest('isActive must be true or false', 'VALIDATION_FAILED');
    return { name: requiredText(b, 'name'), description: optionalText(b, 'description'), tasks: templateTasks(b.tasks), ...(typeof isActive === 'boolean' ? { isActive } : {}) };
  };

  router.post(TEMPLATES.path, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManage(access, TEMPLATES);
    const fields = templateBody(await ctx.json());
    const at = nowIso();
    const t = store.hrmsRecords.insert({ isActive: true, ...fields, organisationId: access.organisation.id, family: TEMPLATES.name, createdAt: at, updatedAt: at });
    announce(app, access.organisation.id, TEMPLATES.name, t.id);
    ctx.res.statusCode = 201;
    return publicRecord(t);
  });

  router.patch(`${TEMPLATES.path}/:id`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManage(access, TEMPLATES);
    const t = readable(app, access, TEMPLATES, ctx.params.id);
    return publicRecord(save(access, TEMPLATES.name, t, templateBody(await ctx.json())));
  });

  router.delete(`${TEMPLATES.path}/:id`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManage(access, TEMPLATES);
    const t = readable(app, access, TEMPLATES, ctx.params.id);
    store.hrmsRecords.remove(t.id);
    announce(app, access.organisation.id, TEMPLATES.name, t.id);
    return undefined;
  });

  router.get(INSTANCES.path, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireReach(access, INSTANCES);
    const status = ctx.query.get('status');
    if (status && !STATUSES.includes(status)) throw badRequest(`status must be one of ${STATUSES.join(', ')}`, 'VALIDATION_FAILED');
    return inOrg(access.organisation.id, INSTANCES.name)
      .filter((r) => !status || r.status === status)
      .sort((a, b) => String(a.startDate ?? '').localeCompare(String(b.startDate ?? '')))
      .map(shown);
  });

  router.get(`${INSTANCES.path}/:id`, async (ctx) => shown(readable(app, await hrmsAccess(app, ctx), INSTANCES, ctx.params.id)));

  /** Starts an instance for an employee (one open instance each) or a hired candidate. */
  router.post(INSTANCES.path, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManage(access, INSTANCES);
    const b = await ctx.json();
    const org = access.organisation.id;
    const startDate = optionalDate(b, 'startDate');
    if (!startDate) throw badRequest('startDate is required', 'VALIDATION_FAILED');
    const employeeId = optionalText(b, 'employeeId', 100);
    const candidateName = optionalText(b, 'candidateName', 200);
    const candidateEmail = optionalEmail(b, 'candidateEmail');
    if (employeeId) {
      const e = store.hrmsRecords.get(employeeId);
      if (!e || e.family !== 'employees' || e.organisationId !== org) throw badRequest('employeeId must name an employee of this organisation', 'VALIDATION_FAILED');
      if (inOrg(org, INSTANCES.name).some((r) => r.employeeId === employeeId && OPEN.includes(String(r.status)))) throw conflict('This employee already has an onboarding in progress', 'ONBOARDING_OPEN');
    } else if (!candidateName && !candidateEmail) throw badRequest('Name an employee or a candidate', 'VALIDATION_FAILED');
    const templateId = optionalText(b, 'templateId', 100);
    let template: HrmsRecord | undefined;
    if (templateId) {
      template = store.hrmsRecords.get(templateId);
      if (!template || template.family !== TEMPLATES.name || template.organisationId !== org || template.isActive === false) throw badRequest('templateId must name an active template', 'VALIDATION_FAILED');
    }
    const checklist = template ? (template.tasks as TemplateTask[]) : DEFAULT_CHECKLIST;
    const tasks: LifecycleTask[] = checklist.map((t) => ({
      id: newTaskId(), title: t.title, description: t.description ?? null, category: t.category ?? null,
      dueDate: addDays(startDate, t.dueDaysOffset ?? 0), status: 'pending', completedAt: null,
    }));
    const sourceType = optionalText(b, 'sourceType', 40) ?? (employeeId ? 'manual' : 'interview');
    const at = nowIso();
    const r = store.hrmsRecords.insert({
      organisationId: org, family: INSTANCES.name, employeeId, candidateName, candidateEmail, sourceType,
      templateId: template?.id ?? null, template: template ? { name: template.name } : null, startDate,
      status: startDate > todayInZone() ? 'pending' : 'in_progress', completedAt: null, tasks, createdAt: at, updatedAt: at,
    });
    announce(app, org, INSTANCES.name, r.id);
    ctx.res.statusCode = 201;
    return shown(r);
  });

  router.post(`${INSTANCES.path}/:id/tasks/:taskId/:action`, async (ctx) => {
    const { action } = ctx.params;
    if (action !== 'complete' && action !== 'reopen') throw notFound(`No action ${action} on onboarding tasks`);
    const access = await hrmsAccess(app, ctx);
    requireManage(access, INSTANCES);
    const r = readable(app, access, INSTANCES, ctx.params.id);
    const tasks = tasksOf(r);
    if (!tasks.some((t) => t.id === ctx.params.taskId)) throw notFound('Task not found');
    const at = nowIso();
    const next = tasks.map((t) => (t.id !== ctx.params.taskId ? t : action === 'complete' ? { ...t, status: 'completed', completedAt: t.completedAt ?? at } : { ...t, status: 'pending', completedAt: null }));
    const status = statusAfterTick(String(r.status), next);
    return shown(save(access, INSTANCES.name, r, { tasks: next, status, ...(status === 'completed' && r.status !== 'completed' ? { completedAt: at } : {}) }));
  });

  router.post(`${INSTANCES.path}/:id/cancel`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManage(access, INSTANCES);
    const r = readable(app, access, INSTANCES, ctx.params.id);
    requireStatus(r, OPEN, 'cancel an onboarding');
    return shown(save(access, INSTANCES.name, r, { status: 'cancelled', cancelledAt: nowIso() }));
  });

  /** Writes to the new joiner: a rehire at their personal address first, anyone else at work first, a candidate at theirs. */
  router.post(`${INSTANCES.path}/:id/welcome-email`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManage(access, INSTANCES);
    const r = readable(app, access, INSTANCES, ctx.params.id);
    requireStatus(r, [...OPEN, 'completed'], 'send a welcome e-mail for an onboarding');
    const e = employeeOf(r);
    const text = (v: unknown) => (typeof v === 'string' && v.trim() ? v.trim() : null);
    const to = r.sourceType === 'rehire'
      ? text(e?.personalEmail) ?? text(e?.workEmail)
      : text(e?.workEmail) ?? text(e?.personalEmail) ?? text(r.candidateEmail);
    if (!to) throw badRequest('No e-mail address is known for this new joiner', 'NO_RECIPIENT');
    const name = e ? `${String(e.firstName ?? '')} ${String(e.lastName ?? '')}`.trim() : String(r.candidateName ?? '');
    hrmsTestState.outbox.push({ to, subject: `Welcome to ${access.organisation.name}`, sentAt: nowIso(), text: `Hello ${name || 'there'}, we look forward to your first day on ${String(r.startDate)}.` });
    save(access, INSTANCES.name, r, { welcomeEmailSentAt: nowIso() });
    return { emails: [to] };
  });
}
