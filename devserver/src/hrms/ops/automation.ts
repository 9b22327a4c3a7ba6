import type { App } from '../../core/app.ts';
import { badRequest, forbidden, notFound } from '../../core/http.ts';
import type { Router } from '../../core/router.ts';
import type { OrgAccess } from '../../auth/guard.ts';
import { notify } from '../../notifications/notifications.ts';
import { membershipRole } from '../../organisations/role_records.ts';
import { holdsRight, requireReach } from '../access.ts';
import { nowIso, type HrmsRecord } from '../records.ts';
import { announce, hrmsAccess } from '../routes.ts';
import { allHold, checkConditions, readPath, type Condition } from './conditions.ts';
import { OPS_FAMILIES } from './families.ts';

const RULES = OPS_FAMILIES.rules;
const RUNS = OPS_FAMILIES.runs;
export const ACTION_TYPES = ['notify', 'create_task'] as const;
export const RECIPIENTS = ['actor', 'requester', 'role', 'employee'] as const;
/** An event subject: the product's HR prefix and dotted lower-case words. */
export const SUBJECT = /^zentrova-one\.hrms(\.[a-z0-9_-]{1,40}){1,6}$/;
const PLACEHOLDER = /\{\{\s*([^{}]*?)\s*\}\}/g;
const PATH_SEGMENT = /^[A-Za-z0-9_$-]{1,64}$/;
const FORBIDDEN = new Set(['__proto__', 'constructor', 'prototype']);

export interface RuleAction {
  type: (typeof ACTION_TYPES)[number];
  recipient: (typeof RECIPIENTS)[number];
  roleName?: string;
  employeeId?: string;
  title: string;
  body?: string;
}

const oneOf = <T extends string>(list: readonly T[], v: unknown): v is T => typeof v === 'string' && (list as readonly string[]).includes(v);

/** Every `{{path}}` of a text names a field by the same walk conditions use; anything else is refused when saving. */
export function placeholderProblem(text: string): string | null {
  for (const [, path] of text.matchAll(PLACEHOLDER)) {
    if (!path || path.split('.').some((s) => !PATH_SEGMENT.test(s) || FORBIDDEN.has(s))) return `invalid placeholder {{${path}}}`;
  }
  return null;
}

/** A text with its placeholders filled from the event: plain values as text, anything missing or not plain as nothing. */
export function fillPlaceholders(text: string, event: unknown): string {
  return text.replace(PLACEHOLDER, (_all, path: string) => {
    const value = readPath(event, path);
    return value === null || value === undefined || typeof value === 'object' ? '' : String(value);
  });
}

function checkActions(app: App, org: string, input: unknown): RuleAction[] {
  if (!Array.isArray(input) || input.length === 0) throw badRequest('A rule needs at least one action', 'VALIDATION_FAILED');
  if (input.length > 10) throw badRequest('A rule has at most 10 actions', 'VALIDATION_FAILED');
  return input.map((raw, i) => {
    const a = (raw ?? {}) as Record<string, unknown>;
    const n = i + 1;
    if (!oneOf(ACTION_TYPES, a.type)) throw badRequest(`Action ${n}: type must be notify or create_task`, 'VALIDATION_FAILED');
    if (!oneOf(RECIPIENTS, a.recipient)) throw badRequest(`Action ${n}: recipient must be actor, requester, role or employee`, 'VALIDATION_FAILED');
    const title = typeof a.title === 'string' ? a.title.trim() : '';
    if (!title || title.length > 200) throw badRequest(`Action ${n} needs a title (at most 200 characters)`, 'VALIDATION_FAILED');
    const body = a.type === 'notify' && typeof a.body === 'string' && a.body.trim() ? a.body.trim() : undefined;
    if (body && body.length > 2000) throw badRequest(`Action ${n}: body must be at most 2000 characters`, 'VALIDATION_FAILED');
    for (const text of [title, body ?? '']) {
      const problem = placeholderProblem(text);
      if (problem) throw badRequest(`Action ${n}: ${problem}`, 'VALIDATION_FAILED');
    }
    const out: RuleAction = { type: a.type, recipient: a.recipient, title, ...(body ? { body } : {}) };
    if (a.recipient === 'role') {
      const roleName = typeof a.roleName === 'string' ? a.roleName.trim() : '';
      if (!roleName || roleName.length > 120) throw badRequest(`Action ${n} needs a role name`, 'VALIDATION_FAILED');
      out.roleName = roleName;
    }
    if (a.recipient === 'employee') {
      const e = typeof a.employeeId === 'string' ? app.store.hrmsRecords.get(a.employeeId) : undefined;
      if (!e || e.family !== 'employees' || e.organisationId !== org) throw badRequest(`Action ${n}: employeeId must name an employee of this organisation`, 'VALIDATION_FAILED');
      out.employeeId = e.id;
    }
    return out;
  });
}

const inOrg = (app: App, org: string, family: string) => app.store.hrmsRecords.list((r) => r.organisationId === org && r.family === family);

/** The members an action reaches for one event. */
function recipientsOf(app: App, org: string, action: RuleAction, event: { actorUserId: string | null; payload: Record<string, unknown> }): string[] {
  const member = (userId: unknown) => (typeof userId === 'string' && app.store.memberships.of(org, userId) ? [userId] : []);
  switch (action.recipient) {
    case 'actor': return member(event.actorUserId);
    case 'requester': return member(readPath(event.payload, 'userId'));
    case 'employee': return member(app.store.hrmsRecords.get(action.employeeId ?? '')?.userId);
    case 'role': {
      const wanted = (action.roleName ?? '').toLowerCase();
      return app.store.memberships.list((m) => m.organisationId === org && membershipRole(app.store, m).roleName.toLowerCase() === wanted).map((m) => m.userId);
    }
  }
}

/**
 * An HR event reaches the organisation's rules: every active rule for its subject whose conditions
 * hold over {subject, payload, actorUserId} runs its actions (notifications and to-dos for the
 * recipients, placeholders filled as text) and leaves a run. Actions raise no events of their own.
 */
export function fireHrEvent(app: App, organisationId: string, subject: string, payload: Record<string, unknown>, actorUserId: string | null): void {
  const event = { subject, payload, actorUserId };
  for (const rule of inOrg(app, organisationId, RULES.name).filter((r) => r.isActive !== false && r.eventType === subject)) {
    if (!allHold(rule.conditions as Condition[] | undefined, event)) continue;
    let notified = 0;
    let tasks = 0;
    for (const action of (rule.actions as RuleAction[]) ?? []) {
      const title = fillPlaceholders(action.title, event).slice(0, 200);
      for (const userId of recipientsOf(app, organisationId, action, event)) {
        if (action.type === 'notify') {
          notify(app, { userId, organisationId, title, body: action.body ? fillPlaceholders(action.body, event).slice(0, 2000) : '', link: null, resourceType: 'hrms_automation', resourceId: rule.id, actorId: actorUserId });
          notified += 1;
        } else {
          app.store.todos.insert({ organisationId, userId, title, dueDate: null, completedAt: null, createdAt: nowIso() });
          tasks += 1;
        }
      }
    }
    const reached = notified + tasks > 0;
    const at = nowIso();
    app.store.hrmsRecords.insert({
      organisationId, family: RUNS.name, ruleId: rule.id, eventType: subject, status: reached ? 'succeeded' : 'skipped',
      detail: reached ? `${notified} notification${notified === 1 ? '' : 's'}, ${tasks} task${tasks === 1 ? '' : 's'}` : 'No recipient found', createdAt: at, updatedAt: at,
    });
    announce(app, organisationId, RUNS.name, rule.id);
  }
}

/** HR automation rules and their runs; reading needs an automation right, changing `hrms.automation.manage`. */
export function registerAutomationRoutes(router: Router, app: App): void {
  const { store } = app;
  const requireManager = (access: OrgAccess) => {
    if (!holdsRight(access, RULES.manage)) throw forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
  };
  const ruleOf = (access: OrgAccess, id: string) => {
    requireReach(access, RULES);
    const r = store.hrmsRecords.get(id);
    if (!r || r.family !== RULES.name || r.organisationId !== access.organisation.id) throw notFound('Rule not found', 'RULE_NOT_FOUND');
    return r;
  };
  const shown = (r: HrmsRecord) => ({
    id: r.id, name: r.name, eventType: r.eventType, conditions: r.conditions ?? [], actions: r.actions, isActive: r.isActive !== false, createdAt: r.createdAt, updatedAt: r.updatedAt,
    _count: { runs: store.hrmsRecords.count((x) => x.family === RUNS.name && x.ruleId === r.id) },
  });

  router.get(RULES.path, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireReach(access, RULES);
    return inOrg(app, access.organisation.id, RULES.name).sort((a, b) => b.createdAt.localeCompare(a.createdAt)).map(shown);
  });

  router.post(RULES.path, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManager(access);
    const b = (await ctx.json()) as Record<string, unknown>;
    if (!b || typeof b !== 'object' || Array.isArray(b)) throw badRequest('The body must be a JSON object', 'VALIDATION_FAILED');
    const name = typeof b.name === 'string' ? b.name.trim() : '';
    if (!name || name.length > 120) throw badRequest('name is required (at most 120 characters)', 'VALIDATION_FAILED');
    const eventType = typeof b.eventType === 'string' ? b.eventType.trim() : '';
    if (!SUBJECT.test(eventType)) throw badRequest('eventType must be an HR event subject such as zentrova-one.hrms.leave.requested', 'VALIDATION_FAILED');
    let conditions: Condition[] = [];
    if (b.conditions !== undefined && b.conditions !== null) {
      const checked = checkConditions(b.conditions);
      if (typeof checked === 'string') throw badRequest(checked, 'INVALID_CONDITIONS');
      conditions = checked;
    }
    const actions = checkActions(app, access.organisation.id, b.actions);
    const at = nowIso();
    const rule = store.hrmsRecords.insert({ organisationId: access.organisation.id, family: RULES.name, name, eventType, conditions, actions, isActive: true, createdAt: at, updatedAt: at });
    announce(app, access.organisation.id, RULES.name, rule.id);
    ctx.res.statusCode = 201;
    return shown(rule);
  });

  // A rule is switched on and off; nothing else of it changes once made.
  router.patch(`${RULES.path}/:id`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManager(access);
    const rule = ruleOf(access, ctx.params.id);
    const b = (await ctx.json()) as Record<string, unknown>;
    if (!b || typeof b !== 'object' || Array.isArray(b) || typeof b.isActive !== 'boolean' || Object.keys(b).some((k) => k !== 'isActive')) {
      throw badRequest('Only isActive (true or false) changes on a rule', 'VALIDATION_FAILED');
    }
    const updated = store.hrmsRecords.update(rule.id, { isActive: b.isActive, updatedAt: nowIso() })!;
    announce(app, access.organisation.id, RULES.name, rule.id);
    return shown(updated);
  });

  router.delete(`${RULES.path}/:id`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManager(access);
    const rule = ruleOf(access, ctx.params.id);
    store.hrmsRecords.remove(rule.id);
    for (const run of store.hrmsRecords.list((x) => x.family === RUNS.name && x.ruleId === rule.id)) store.hrmsRecords.remove(run.id);
    announce(app, access.organisation.id, RULES.name, rule.id);
    ctx.res.statusCode = 204;
    return undefined;
  });

  router.get(RUNS.path, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireReach(access, RUNS);
    const ruleId = ctx.query.get('ruleId');
    return inOrg(app, access.organisation.id, RUNS.name)
      .filter((r) => !ruleId || r.ruleId === ruleId)
      .sort((a, b) => b.createdAt.localeCompare(a.createdAt))
      .slice(0, 200)
      .map((r) => ({ id: r.id, ruleId: r.ruleId, status: r.status, eventType: r.eventType, detail: r.detail, createdAt: r.createdAt }));
  });
}
