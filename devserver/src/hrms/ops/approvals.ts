import type { App } from '../../core/app.ts';
import { badRequest, conflict, forbidden, notFound } from '../../core/http.ts';
import type { Router } from '../../core/router.ts';
import type { OrgAccess } from '../../auth/guard.ts';
import { holdsRight, ownEmployee, requireReach } from '../access.ts';
import { nowIso, type HrmsRecord } from '../records.ts';
import { announce, hrmsAccess } from '../routes.ts';
import { FAMILY_HOOKS } from '../hooks.ts';
import { allHold, checkConditions, type Condition } from './conditions.ts';
import { OPS_FAMILIES } from './families.ts';

const WORKFLOWS = OPS_FAMILIES.workflows;
const INSTANCES = OPS_FAMILIES.instances;
export const APPROVER_KINDS = ['manager', 'employee', 'role'] as const;
const ENTITY_TYPE = /^[a-z][a-z_]{0,39}$/;

export interface Step {
  id: string;
  label: string;
  approverKind: (typeof APPROVER_KINDS)[number];
  approverRef?: string;
}

/** The record family whose request an instance decides, and the statuses its outcome may replace. */
const ENTITY_FAMILY: Record<string, string> = {
  leave_request: 'leave-requests', expense_claim: 'expense-claims', employee_loan: 'loans', travel_request: 'travel-requests',
  offboarding_case: 'offboarding', requisition: 'requisitions', compensation_revision: 'compensation-revisions',
};
const UNDECIDED = ['pending', 'submitted', 'requested', 'initiated', 'manager_approved'];

function checkSteps(input: unknown): Step[] {
  if (!Array.isArray(input) || input.length === 0) throw badRequest('A workflow needs at least one step', 'NO_STEPS');
  if (input.length > 20) throw badRequest('A workflow has at most 20 steps', 'VALIDATION_FAILED');
  return input.map((raw, i) => {
    const s = (raw ?? {}) as Record<string, unknown>;
    const label = typeof s.label === 'string' ? s.label.trim() : '';
    if (!label || label.length > 120) throw badRequest(`Step ${i + 1} needs a label (at most 120 characters)`, 'VALIDATION_FAILED');
    if (!(APPROVER_KINDS as readonly unknown[]).includes(s.approverKind)) throw badRequest(`Step ${i + 1}: approverKind must be manager, employee or role`, 'VALIDATION_FAILED');
    const ref = typeof s.approverRef === 'string' ? s.approverRef.trim() : '';
    if (s.approverKind !== 'manager' && !ref) throw badRequest(`Step ${i + 1} needs ${s.approverKind === 'role' ? 'a role name' : 'an employee id'}`, 'VALIDATION_FAILED');
    return { id: `step-${i + 1}`, label, approverKind: s.approverKind as Step['approverKind'], ...(s.approverKind !== 'manager' ? { approverRef: ref.slice(0, 120) } : {}) };
  });
}

function conditionsOf(input: unknown): Condition[] {
  const checked = checkConditions(input);
  if (typeof checked === 'string') throw badRequest(checked, 'INVALID_CONDITIONS');
  return checked;
}

const optionalText = (v: unknown, name: string, max: number): string | null => {
  if (v === undefined || v === null) return null;
  if (typeof v !== 'string' || v.length > max) throw badRequest(`${name} must be a text of at most ${max} characters`, 'VALIDATION_FAILED');
  return v.trim() || null;
};

const inOrg = (app: App, org: string, family: string) => app.store.hrmsRecords.list((r) => r.organisationId === org && r.family === family);

/**
 * Starts the approval of a submitted request: the first active workflow of its type (oldest first)
 * whose conditions hold over {entity, requester} gets a pending instance at its first step. Answers
 * the instance, or undefined when no workflow applies.
 */
export function startApproval(app: App, organisationId: string, entityType: string, entity: HrmsRecord | Record<string, unknown>, requesterEmployeeId: string | null, context: Record<string, unknown> = {}): HrmsRecord | undefined {
  const requester = requesterEmployeeId ? app.store.hrmsRecords.get(requesterEmployeeId) : undefined;
  const facts = { entity, requester: requester ?? null, context };
  const workflow = inOrg(app, organisationId, WORKFLOWS.name)
    .filter((w) => w.entityType === entityType && w.isActive !== false)
    .sort((a, b) => a.createdAt.localeCompare(b.createdAt))
    .find((w) => allHold(w.conditions as Condition[] | undefined, facts));
  if (!workflow) return undefined;
  const at = nowIso();
  const instance = app.store.hrmsRecords.insert({
    organisationId, family: INSTANCES.name, workflowId: workflow.id, workflow: { name: workflow.name, steps: workflow.steps },
    entityType, entityId: String(entity.id ?? ''), status: 'pending', currentStep: 0, actions: [], context,
    requesterEmployeeId, employeeId: requesterEmployeeId, decidedAt: null, createdAt: at, updatedAt: at,
  });
  announce(app, organisationId, INSTANCES.name, instance.id);
  return instance;
}

/** Whether the caller may decide the current step of a pending instance (never their own request). */
export function mayDecide(app: App, access: OrgAccess, instance: HrmsRecord): boolean {
  if (instance.status !== 'pending') return false;
  const step = ((instance.workflow as { steps?: Step[] })?.steps ?? [])[Number(instance.currentStep)];
  if (!step) return false;
  const me = ownEmployee(app, access);
  if (me && instance.requesterEmployeeId === me.id) return false;
  switch (step.approverKind) {
    case 'manager': {
      const requester = app.store.hrmsRecords.get(String(instance.requesterEmployeeId ?? ''));
      return Boolean(me && requester && requester.organisationId === access.organisation.id && requester.managerEmployeeId === me.id);
    }
    case 'employee':
      return Boolean(me && step.approverRef === me.id);
    case 'role':
      return Boolean(step.approverRef && access.role.roleName.toLowerCase() === step.approverRef.toLowerCase());
    default:
      return false;
  }
}

/** Approval workflows (HR's definitions), instances, the per-approver inbox and decisions. */
export function registerApprovalRoutes(router: Router, app: App): void {
  const { store } = app;
  const workflowShown = (w: HrmsRecord) => ({
    id: w.id, name: w.name, entityType: w.entityType, description: w.description ?? null, isActive: w.isActive !== false,
    conditions: w.conditions ?? [], steps: w.steps, createdAt: w.createdAt, updatedAt: w.updatedAt,
    _count: { instances: inOrg(app, w.organisationId, INSTANCES.name).filter((i) => i.workflowId === w.id && i.status === 'pending').length },
  });
  const instanceShown = (i: HrmsRecord) => {
    const r = store.hrmsRecords.get(String(i.requesterEmployeeId ?? ''));
    const requester = r && r.organisationId === i.organisationId ? r : undefined;
    return {
      id: i.id, workflowId: i.workflowId, workflow: i.workflow, entityType: i.entityType, entityId: i.entityId, status: i.status, currentStep: i.currentStep,
      actions: ((i.actions as Array<Record<string, unknown>>) ?? []).map(({ id, stepOrder, decision, note, createdAt }) => ({ id, stepOrder, decision, note, createdAt })),
      context: i.context ?? {}, requesterEmployeeId: i.requesterEmployeeId ?? null,
      requesterEmployee: requester ? { id: requester.id, firstName: requester.firstName ?? '', lastName: requester.lastName ?? '', workEmail: requester.workEmail ?? null, departmentId: requester.departmentId ?? null } : null,
      createdAt: i.createdAt, decidedAt: i.decidedAt ?? null,
    };
  };
  const requireManager = (access: OrgAccess) => {
    if (!holdsRight(access, WORKFLOWS.manage)) throw forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
  };
  const workflowOf = (access: OrgAccess, id: string) => {
    const w = store.hrmsRecords.get(id);
    if (!w || w.family !== WORKFLOWS.name || w.organisationId !== access.organisation.id) throw notFound('Workflow not found', 'WORKFLOW_NOT_FOUND');
    return w;
  };
  /** Instances the caller reads: all with the view right, else those of their own requests and those awaiting them. */
  const readsInstance = (access: OrgAccess, i: HrmsRecord) => {
    if (INSTANCES.view.some((r) => holdsRight(access, r))) return true;
    const me = ownEmployee(app, access);
    return Boolean(me && i.requesterEmployeeId === me.id) || mayDecide(app, access, i);
  };
  const instanceOf = (access: OrgAccess, id: string) => {
    requireReach(access, INSTANCES);
    const i = store.hrmsRecords.get(id);
    if (!i || i.family !== INSTANCES.name || i.organisationId !== access.organisation.id || !readsInstance(access, i)) throw notFound('Approval not found', 'APPROVAL_NOT_FOUND');
    return i;
  };

  router.get(WORKFLOWS.path, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireReach(access, WORKFLOWS);
    return inOrg(app, access.organisation.id, WORKFLOWS.name).sort((a, b) => a.createdAt.localeCompare(b.createdAt)).map(workflowShown);
  });

  router.post(WORKFLOWS.path, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManager(access);
    const b = (await ctx.json()) as Record<string, unknown>;
    const name = typeof b?.name === 'string' ? b.name.trim() : '';
    if (!name || name.length > 120) throw badRequest('name is required (at most 120 characters)', 'VALIDATION_FAILED');
    if (typeof b.entityType !== 'string' || !ENTITY_TYPE.test(b.entityType)) throw badRequest('entityType must be a request type such as expense_claim', 'VALIDATION_FAILED');
    const steps = checkSteps(b.steps);
    const conditions = b.conditions === undefined || b.conditions === null ? [] : conditionsOf(b.conditions);
    const at = nowIso();
    const w = store.hrmsRecords.insert({
      organisationId: access.organisation.id, family: WORKFLOWS.name, name, entityType: b.entityType, description: optionalText(b.description, 'description', 2000),
      isActive: b.isActive !== false, conditions, steps, createdAt: at, updatedAt: at,
    });
    announce(app, access.organisation.id, WORKFLOWS.name, w.id);
    ctx.res.statusCode = 201;
    return workflowShown(w);
  });

  router.patch(`${WORKFLOWS.path}/:id`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManager(access);
    const w = workflowOf(access, ctx.params.id);
    const b = (await ctx.json()) as Record<string, unknown>;
    if (!b || typeof b !== 'object' || Array.isArray(b)) throw badRequest('The body must be a JSON object', 'VALIDATION_FAILED');
    if (b.entityType !== undefined && b.entityType !== w.entityType) throw badRequest('The entity type of a workflow cannot change', 'VALIDATION_FAILED');
    // Only what the body carries changes: no conditions keeps the saved ones, [] clears them.
    const patch: Record<string, unknown> = {};
    if (b.name !== undefined) {
      const name = typeof b.name === 'string' ? b.name.trim() : '';
      if (!name || name.length > 120) throw badRequest('name is required (at most 120 characters)', 'VALIDATION_FAILED');
      patch.name = name;
    }
    if (b.description !== undefined) patch.description = optionalText(b.description, 'description', 2000);
    if (b.steps !== undefined) patch.steps = checkSteps(b.steps);
    if (b.conditions !== undefined) patch.conditions = b.conditions === null ? [] : conditionsOf(b.conditions);
    if (b.isActive !== undefined) {
      if (typeof b.isActive !== 'boolean') throw badRequest('isActive must be true or false', 'VALIDATION_FAILED');
      patch.isActive = b.isActive;
    }
    const updated = store.hrmsRecords.update(w.id, { ...patch, updatedAt: nowIso() })!;
    announce(app, access.organisation.id, WORKFLOWS.name, w.id);
    return workflowShown(updated);
  });

  router.delete(`${WORKFLOWS.path}/:id`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManager(access);
    const w = workflowOf(access, ctx.params.id);
    if (workflowShown(w)._count.instances > 0) throw conflict('A workflow with pending requests cannot be deleted', 'WORKFLOW_IN_USE');
    store.hrmsRecords.remove(w.id);
    announce(app, access.organisation.id, WORKFLOWS.name, w.id);
    return undefined;
  });

  router.get('/hrms/approvals/inbox', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireReach(access, INSTANCES);
    return inOrg(app, access.organisation.id, INSTANCES.name)
      .filter((i) => mayDecide(app, access, i))
      .sort((a, b) => b.createdAt.localeCompare(a.createdAt))
      .map(instanceShown);
  });

  router.get(INSTANCES.path, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireReach(access, INSTANCES);
    const status = ctx.query.get('status');
    return inOrg(app, access.organisation.id, INSTANCES.name)
      .filter((i) => readsInstance(access, i) && (!status || i.status === status))
      .sort((a, b) => b.createdAt.localeCompare(a.createdAt))
      .map(instanceShown);
  });

  router.get(`${INSTANCES.path}/:id`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    return instanceShown(instanceOf(access, ctx.params.id));
  });

  router.post(`${INSTANCES.path}/:id/decide`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const b = (await ctx.json()) as Record<string, unknown>;
    if (b?.decision !== 'approve' && b?.decision !== 'reject') throw badRequest('decision must be approve or reject', 'VALIDATION_FAILED');
    const note = optionalText(b.note, 'note', 2000);
    const i = instanceOf(access, ctx.params.id);
    if (i.status !== 'pending') throw conflict(`This request is already ${String(i.status)}`, 'APPROVAL_DECIDED');
    if (!mayDecide(app, access, i)) throw forbidden('You may not decide this step', 'NOT_APPROVER');
    const steps = (i.workflow as { steps: Step[] }).steps;
    const at = nowIso();
    const step = Number(i.currentStep);
    const actions = [...((i.actions as unknown[]) ?? []), { id: `${i.id}-a${step + 1}`, stepOrder: step, decision: b.decision, note, actorUserId: access.user.id, createdAt: at }];
    const last = step + 1 >= steps.length;
    const status = b.decision === 'reject' ? 'rejected' : last ? 'approved' : 'pending';
    const updated = store.hrmsRecords.update(i.id, {
      actions, status, currentStep: status === 'pending' ? step + 1 : step, decidedAt: status === 'pending' ? null : at, updatedAt: at,
    })!;
    if (status !== 'pending') applyOutcome(app, access, updated, status);
    announce(app, access.organisation.id, INSTANCES.name, i.id);
    return instanceShown(updated);
  });
}

/**
 * The final decision moves the request itself, when it still awaits one, and makes what its family's
 * move would make elsewhere (an approved leave spends its days).
 */
function applyOutcome(app: App, access: OrgAccess, instance: HrmsRecord, status: 'approved' | 'rejected'): void {
  const family = ENTITY_FAMILY[String(instance.entityType)];
  const entity = app.store.hrmsRecords.get(String(instance.entityId));
  if (!family || !entity || entity.family !== family || entity.organisationId !== instance.organisationId) return;
  if (!UNDECIDED.includes(String(entity.status))) return;
  const at = nowIso();
  const before = { ...entity };
  const after = app.store.hrmsRecords.update(entity.id, { status, reviewedAt: at, updatedAt: at, approvalInstanceId: instance.id })!;
  FAMILY_HOOKS[family]?.moved?.(app, access, before, after);
  announce(app, instance.organisationId, family, entity.id);
}

/**
 * A request decided or withdrawn outside its approval (a direct decision, a cancellation) ends the
 * approval still pending for it, so no approver decides it a second time.
 */
export function closeApproval(app: App, entity: HrmsRecord): void {
  const at = nowIso();
  for (const i of inOrg(app, entity.organisationId, INSTANCES.name).filter((x) => x.entityId === entity.id && x.status === 'pending')) {
    app.store.hrmsRecords.update(i.id, { status: 'cancelled', decidedAt: at, updatedAt: at });
    announce(app, entity.organisationId, INSTANCES.name, i.id);
  }
}
