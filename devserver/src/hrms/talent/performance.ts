import { randomUUID } from 'node:crypto';
import type { App } from '../../core/app.ts';
import { badRequest, conflict, forbidden, notFound, type Ctx } from '../../core/http.ts';
import type { Router } from '../../core/router.ts';
import type { OrgAccess } from '../../auth/guard.ts';
import { holdsRight, ownEmployee, readReach, requireManage, requireReach } from '../access.ts';
import { familyByName, type Family } from '../families.ts';
import { nowIso, publicRecord, type HrmsRecord } from '../records.ts';
import { hrmsAccess } from '../routes.ts';
import { optionalBoolean, optionalDate, optionalText, requiredText, requireStatus } from '../lifecycle/checks.ts';
import { talentMove, type Party } from './moves.ts';
import { talentRecords } from './record_steps.ts';

const CYCLES = familyByName('performance-cycles');
const REVIEWS = familyByName('performance-reviews');
const GOALS = familyByName('goals');
const PIPS = familyByName('pips');
const COMPETENCIES = familyByName('competencies');
const REVISIONS = familyByName('compensation-revisions');

export const CRITERIA = ['quality', 'productivity', 'communication', 'teamwork', 'initiative'] as const;
const REVIEW_TYPES = ['manager', 'peer'];
const RECOMMENDATIONS = ['increment', 'promotion', 'pip'];
const GOAL_KINDS = ['goal', 'okr', 'kpi'];
const GOAL_STATUSES = ['on_track', 'at_risk', 'completed', 'cancelled'];
const OBJECTIVE_STATUSES = ['pending', 'in_progress', 'done', 'missed'];
const PIP_STATUSES = ['active', 'completed', 'terminated'];
const MAX_ITEMS = 50;

const fail = (message: string) => badRequest(message, 'VALIDATION_FAILED');
const denied = () => forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
const objectBody = async (ctx: Ctx): Promise<Record<string, unknown>> => {
  const b = await ctx.json();
  if (!b || typeof b !== 'object' || Array.isArray(b)) throw fail('The body must be a JSON object');
  return b as Record<string, unknown>;
};

/** Progress from a current and a target value, as a whole percentage within 0–100. */
export function progressOf(current: number, target: number | null | undefined): number {
  if (!target || target <= 0) return 0;
  return Math.max(0, Math.min(100, Math.round((current / target) * 100)));
}

/**
 * Performance: review cycles, reviews (manager and peer, submitted by the reviewer and acknowledged
 * by the employee), recommendations that file a compensation revision or an improvement plan, goals,
 * improvement plans and the competency catalogue.
 */
export function registerPerformanceRoutes(router: Router, app: App): void {
  const { store } = app;
  const inOrg = (org: string, family: Family) => store.hrmsRecords.list((r) => r.organisationId === org && r.family === family.name);
  const manages = (access: OrgAccess) => holdsRight(access, CYCLES.manage);
  const myEmployeeId = (access: OrgAccess) => ownEmployee(app, access)?.id ?? null;

  const { employeeIn, save, insert } = talentRecords(app);
  const nameOf = (e: HrmsRecord | undefined) => (e ? { id: e.id, firstName: String(e.firstName ?? ''), lastName: String(e.lastName ?? '') } : null);
  const recordIn = (access: OrgAccess, family: Family, id: string) => {
    const r = store.hrmsRecords.get(id);
    if (!r || r.family !== family.name || r.organisationId !== access.organisation.id) throw notFound('Record not found');
    return r;
  };

  // ---- reviews: who is who ----
  const isReviewer = (access: OrgAccess, r: HrmsRecord) => {
    const me = myEmployeeId(access);
    if (r.type === 'peer') return Boolean(me && r.reviewerEmployeeId === me);
    return r.reviewerId === access.user.id || Boolean(me && r.reviewerId === me);
  };
  const isReviewed = (access: OrgAccess, r: HrmsRecord) => {
    const me = myEmployeeId(access);
    return Boolean(me && r.employeeId === me);
  };
  const mayAct = (access: OrgAccess, r: HrmsRecord, who: Party) => {
    if (who === 'manager') return manages(access);
    if (who === 'reviewer') return manages(access) || isReviewer(access, r);
    if (who === 'reviewed') return isReviewed(access, r);
    return r.type === 'peer' && isReviewer(access, r);
  };
  /** A review the caller may read: viewers read all; anyone else the reviews about them or by them. */
  const visibleReview = (access: OrgAccess, id: string) => {
    const reach = requireReach(access, REVIEWS);
    const r = recordIn(access, REVIEWS, id);
    if (reach === 'all' || isReviewed(access, r) || isReviewer(access, r)) return r;
    throw notFound('Record not found');
  };
  const moveReview = (access: OrgAccess, r: HrmsRecord, action: string) => {
    const move = talentMove(REVIEWS.name, action)!;
    if (!mayAct(access, r, move.who)) throw forbidden(move.who === 'reviewed' ? 'Only the reviewed employee may acknowledge this review' : 'Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
    requireStatus(r, move.from, `${action} a review`);
    return move;
  };
  const shownReview = (r: HrmsRecord) => {
    const { reviewerEmployeeId, ...rest } = publicRecord(r);
    const cycle = typeof r.cycleId === 'string' ? store.hrmsRecords.get(r.cycleId) : undefined;
    return {
      ...rest,
      cycle: cycle ? { id: cycle.id, name: String(cycle.name ?? '') } : null,
      employee: nameOf(typeof r.employeeId === 'string' ? store.hrmsRecords.get(r.employeeId) : undefined),
      ...(r.type === 'peer' ? { reviewerEmployee: nameOf(typeof reviewerEmployeeId === 'string' ? store.hrmsRecords.get(reviewerEmployeeId) : undefined) } : {}),
    };
  };
  const newReview = (access: OrgAccess, fields: Record<string, unknown>) =>
    insert(access, REVIEWS, {
      overallRating: null, ratings: null, strengths: null, improvements: null, comments: null, recommendation: null, status: 'pending', ...fields,
    });
  const cycleIn = (access: OrgAccess, id: unknown, required: boolean) => {
    if (id === undefined || id === null || id === '') {
      if (required) throw fail('cycleId is required');
      return null;
    }
    const c = typeof id === 'string' ? store.hrmsRecords.get(id) : undefined;
    if (!c || c.family !== CYCLES.name || c.organisationId !== access.organisation.id) throw fail('cycleId must name a review cycle of this organisation');
    if (c.status === 'archived') throw conflict('This review cycle is archived', 'CYCLE_ARCHIVED');
    return c;
  };

  // ---- cycles ----
  router.get(CYCLES.path, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireReach(access, CYCLES);
    return inOrg(access.organisation.id, CYCLES).sort((a, b) => a.createdAt.localeCompare(b.createdAt)).map(publicRecord);
  });

  router.post(CYCLES.path, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManage(access, CYCLES);
    const b = await objectBody(ctx);
    const name = requiredText(b, 'name', 200);
    const startDate = optionalDate(b, 'startDate');
    const endDate = optionalDate(b, 'endDate');
    if (startDate && endDate && endDate < startDate) throw fail('endDate must not be before startDate');
    const description = optionalText(b, 'description', 2000);
    ctx.res.statusCode = 201;
    return publicRecord(insert(access, CYCLES, { name, description, startDate, endDate, status: 'draft' }));
  });

  router.patch(`${CYCLES.path}/:id`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManage(access, CYCLES);
    const r = recordIn(access, CYCLES, ctx.params.id);
    const b = await objectBody(ctx);
    const move = typeof b.status === 'string' ? talentMove(CYCLES.name, b.status) : undefined;
    if (!move) throw fail('status must be active, closed or archived');
    requireStatus(r, move.from, `make ${move.to} a cycle`);
    return publicRecord(save(access, r, { status: move.to, [move.stamp]: nowIso() }));
  });

  // ---- reviews ----
  router.get(REVIEWS.path, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const reach = requireReach(access, REVIEWS);
    const q = (k: string) => ctx.query.get(k) || null;
    const pendingMine = q('pendingMyReview') === 'true';
    return inOrg(access.organisation.id, REVIEWS)
      .filter((r) => reach === 'all' || isReviewed(access, r) || isReviewer(access, r))
      .filter((r) => (!q('cycleId') || r.cycleId === q('cycleId')) && (!q('employeeId') || r.employeeId === q('employeeId')))
      .filter((r) => !q('type') || (r.type ?? 'manager') === q('type'))
      .filter((r) => !pendingMine || (r.type === 'peer' && r.status === 'pending' && isReviewer(access, r)))
      .sort((a, b) => a.createdAt.localeCompare(b.createdAt))
      .map(shownReview);
  });

  router.get(`${REVIEWS.path}/:id`, async (ctx) => shownReview(visibleReview(await hrmsAccess(app, ctx), ctx.params.id)));

  router.post(REVIEWS.path, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManage(access, REVIEWS);
    const b = await objectBody(ctx);
    const org = access.organisation.id;
    const cycle = cycleIn(access, b.cycleId, true)!;
    const employee = employeeIn(org, b.employeeId, 'employeeId');
    const type = b.type === undefined || b.type === null ? 'manager' : b.type;
    if (typeof type !== 'string' || !REVIEW_TYPES.includes(type)) throw fail('type must be manager or peer');
    if (type === 'peer') {
      const reviewer = employeeIn(org, b.reviewerEmployeeId, 'reviewerEmployeeId');
      if (reviewer.id === employee.id) throw fail('An employee cannot review themselves');
      ctx.res.statusCode = 201;
      return shownReview(newReview(access, { cycleId: cycle.id, employeeId: employee.id, type, reviewerEmployeeId: reviewer.id }));
    }
    // A manager review answers to the named reviewer (a user or an employee of the organisation), else the employee's manager.
    let reviewerId: string | null = typeof employee.managerEmployeeId === 'string' ? employee.managerEmployeeId : null;
    if (b.reviewerId !== undefined && b.reviewerId !== null && b.reviewerId !== '') {
      const id = b.reviewerId;
      const asEmployee = typeof id === 'string' ? store.hrmsRecords.get(id) : undefined;
      const asMember = typeof id === 'string' && store.hrmsRecords.find((e) => e.family === 'employees' && e.organisationId === org && e.userId === id);
      if (!(asEmployee && asEmployee.family === 'employees' && asEmployee.organisationId === org) && !asMember) throw fail('reviewerId must name an employee or member of this organisation');
      reviewerId = id as string;
    }
    if (reviewerId && (reviewerId === employee.id || reviewerId === employee.userId)) throw fail('An employee cannot review themselves');
    ctx.res.statusCode = 201;
    return shownReview(newReview(access, { cycleId: cycle.id, employeeId: employee.id, type: 'manager', reviewerId }));
  });

  router.patch(`${REVIEWS.path}/:id`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const r = visibleReview(access, ctx.params.id);
    const move = moveReview(access, r, 'submit');
    const b = await objectBody(ctx);
    const rating = (v: unknown, key: string) => {
      if (v === null || v === undefined) return null;
      if (typeof v !== 'number' || !Number.isInteger(v) || v < 1 || v > 5) throw fail(`${key} must be a whole number from 1 to 5`);
      return v;
    };
    const overallRating = rating(b.overallRating, 'overallRating');
    let ratings: Record<string, number> | null = null;
    if (b.ratings !== undefined && b.ratings !== null) {
      if (typeof b.ratings !== 'object' || Array.isArray(b.ratings)) throw fail('ratings must be an object');
      ratings = {};
      for (const [key, value] of Object.entries(b.ratings as Record<string, unknown>)) {
        if (!(CRITERIA as readonly string[]).includes(key)) throw fail(`ratings.${key} is not a criterion`);
        const n = rating(value, `ratings.${key}`);
        if (n !== null) ratings[key] = n;
      }
    }
    const texts = Object.fromEntries(['strengths', 'improvements', 'comments'].map((k) => [k, optionalText(b, k, 5000)]));
    return shownReview(save(access, r, { overallRating, ratings, ...texts, status: move.to, [move.stamp]: nowIso(), submittedBy: access.user.id }));
  });

  router.post(`${REVIEWS.path}/:id/acknowledge`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const r = visibleReview(access, ctx.params.id);
    const move = moveReview(access, r, 'acknowledge');
    return shownReview(save(access, r, { status: move.to, [move.stamp]: nowIso() }));
  });

  router.post('/hrms/performance/peer-requests', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManage(access, REVIEWS);
    const b = await objectBody(ctx);
    const org = access.organisation.id;
    const employee = employeeIn(org, b.employeeId, 'employeeId');
    const cycle = cycleIn(access, b.cycleId, false);
    const ids = b.reviewerEmployeeIds;
    if (!Array.isArray(ids) || ids.length === 0) throw fail('reviewerEmployeeIds must name at least one reviewer');
    if (ids.length > MAX_ITEMS) throw fail(`At most ${MAX_ITEMS} reviewers at once`);
    const reviewers = [...new Set(ids)].map((id) => employeeIn(org, id, 'reviewerEmployeeIds'));
    if (reviewers.some((e) => e.id === employee.id)) throw fail('An employee cannot review themselves');
    const made = reviewers.map((reviewer) => newReview(access, { cycleId: cycle?.id ?? null, employeeId: employee.id, type: 'peer', reviewerEmployeeId: reviewer.id }));
    ctx.res.statusCode = 201;
    return made.map(shownReview);
  });

  router.post('/hrms/performance/peer-requests/:id/decline', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const r = visibleReview(access, ctx.params.id);
    const move = moveReview(access, r, 'decline');
    return shownReview(save(access, r, { status: move.to, [move.stamp]: nowIso() }));
  });

  /** One recommendation per finished review, by a manager who is not its subject; it files a draft revision or an active plan. */
  router.post(`${REVIEWS.path}/:id/recommend`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const r = visibleReview(access, ctx.params.id);
    const move = moveReview(access, r, 'recommend');
    if (r.recommendation) throw conflict('This review already has a recommendation', 'ALREADY_RECOMMENDED');
    if (isReviewed(access, r)) throw forbidden('You cannot recommend on your own review', 'OWN_REQUEST');
    const b = await objectBody(ctx);
    const recommendation = b.recommendation;
    if (typeof recommendation !== 'string' || !RECOMMENDATIONS.includes(recommendation)) throw fail('recommendation must be increment, promotion or pip');
    const note = optionalText(b, 'note', 5000);
    const employee = store.hrmsRecords.get(String(r.employeeId));
    const me = ownEmployee(app, access);
    if (recommendation === 'pip') {
      const objectives = objectiveTitles(b.objectives);
      const pip = insert(access, PIPS, { employeeId: r.employeeId, endDate: optionalDate(b, 'effectiveDate'), notes: note, status: 'active', objectives, reviewId: r.id });
      save(access, r, { recommendation, [move.stamp]: nowIso(), pipId: pip.id });
    } else {
      const salary = b.proposedSalary as Record<string, unknown> | undefined;
      const ctc = salary && typeof salary === 'object' ? salary.ctc : undefined;
      if (typeof ctc !== 'number' || !Number.isFinite(ctc) || ctc <= 0) throw fail('proposedSalary.ctc must be a number above 0');
      const currency = salary!.currency ?? 'INR';
      if (currency !== 'INR') throw fail('proposedSalary.currency must be INR');
      const cycle = typeof r.cycleId === 'string' ? store.hrmsRecords.get(r.cycleId) : undefined;
      const revision = insert(access, REVISIONS, {
        employeeId: r.employeeId, employee: employee ? { firstName: employee.firstName ?? '', lastName: employee.lastName ?? '' } : null,
        type: recommendation, cycleId: null, cycle: cycle ? { name: cycle.name } : null, reviewId: r.id,
        currentSalary: employee?.salary ?? null, proposedSalary: { ctc, currency }, currency, effectiveDate: optionalDate(b, 'effectiveDate'), reason: note,
        recommendedBy: me ? { firstName: me.firstName ?? '', lastName: me.lastName ?? '' } : null, reviewNote: null, status: 'draft',
      });
      save(access, r, { recommendation, [move.stamp]: nowIso(), revisionId: revision.id });
    }
    return shownReview(store.hrmsRecords.get(r.id)!);
  });

  // ---- goals ----
  const visibleGoal = (access: OrgAccess, r: HrmsRecord, reach: string) => reach === 'all' || r.employeeId === myEmployeeId(access);
  const changeableGoal = (access: OrgAccess, r: HrmsRecord) => {
    if (manages(access) || (r.employeeId && r.employeeId === myEmployeeId(access))) return;
    if (readReach(access, GOALS) === 'all') throw denied();
    throw notFound('Record not found');
  };
  const shownGoal = (r: HrmsRecord) => {
    const e = typeof r.employeeId === 'string' ? store.hrmsRecords.get(r.employeeId) : undefined;
    return { ...publicRecord(r), employee: e ? { firstName: e.firstName ?? '', lastName: e.lastName ?? '' } : null };
  };
  const numberOr = (v: unknown, key: string, min = 0): number | null => {
    if (v === undefined || v === null || v === '') return null;
    if (typeof v !== 'number' || !Number.isFinite(v) || v < min) throw fail(`${key} must be a number of at least ${min}`);
    return v;
  };

  router.get(GOALS.path, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const reach = requireReach(access, GOALS);
    const cycleId = ctx.query.get('cycleId');
    const employeeId = ctx.query.get('employeeId');
    return inOrg(access.organisation.id, GOALS)
      .filter((r) => visibleGoal(access, r, reach))
      .filter((r) => (!cycleId || r.cycleId === cycleId) && (!employeeId || r.employeeId === employeeId))
      .sort((a, b) => a.createdAt.localeCompare(b.createdAt))
      .map(shownGoal);
  });

  router.post(GOALS.path, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireReach(access, GOALS);
    const b = await objectBody(ctx);
    const org = access.organisation.id;
    const me = ownEmployee(app, access);
    let employee: HrmsRecord;
    if (b.employeeId === undefined || b.employeeId === null || b.employeeId === '' || b.employeeId === me?.id) {
      if (!me) throw badRequest('You have no employee record in this organisation', 'NO_EMPLOYEE_RECORD');
      employee = me;
    } else {
      requireManage(access, GOALS);
      employee = employeeIn(org, b.employeeId, 'employeeId');
    }
    const kind = b.kind ?? 'goal';
    if (typeof kind !== 'string' || !GOAL_KINDS.includes(kind)) throw fail('kind must be goal, okr or kpi');
    const title = requiredText(b, 'title', 200);
    const cycle = cycleIn(access, b.cycleId, false);
    const fields: Record<string, unknown> = {
      employeeId: employee.id, cycleId: cycle?.id ?? null, kind, title, description: optionalText(b, 'description', 5000), targetDate: optionalDate(b, 'targetDate'),
      progress: 0, status: 'on_track',
    };
    if (kind === 'kpi') {
      fields.metric = requiredText(b, 'metric', 200);
      const target = numberOr(b.targetValue, 'targetValue', 0);
      if (target === null || target <= 0) throw fail('targetValue must be a number above 0');
      fields.targetValue = target;
      fields.currentValue = 0;
    }
    if (kind === 'okr') {
      const list = b.keyResults ?? [];
      if (!Array.isArray(list) || list.length > MAX_ITEMS) throw fail(`keyResults must be a list of at most ${MAX_ITEMS}`);
      fields.keyResults = list.map((k, i) => {
        if (!k || typeof k !== 'object') throw fail(`keyResults[${i}] must be an object`);
        const kr = k as Record<string, unknown>;
        return { id: `kr-${randomUUID().slice(0, 8)}`, title: requiredText(kr, 'title', 200), targetValue: numberOr(kr.targetValue, `keyResults[${i}].targetValue`), currentValue: 0, unit: optionalText(kr, 'unit', 40), progress: 0 };
      });
    }
    ctx.res.statusCode = 201;
    return shownGoal(insert(access, GOALS, fields));
  });

  router.patch(`${GOALS.path}/key-results/:id`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireReach(access, GOALS);
    const goal = inOrg(access.organisation.id, GOALS).find((g) => Array.isArray(g.keyResults) && (g.keyResults as Array<{ id: string }>).some((k) => k.id === ctx.params.id));
    if (!goal || !visibleGoal(access, goal, readReach(access, GOALS))) throw notFound('Key result not found');
    changeableGoal(access, goal);
    const b = await objectBody(ctx);
    const current = numberOr(b.currentValue, 'currentValue');
    if (current === null) throw fail('currentValue is required');
    const keyResults = (goal.keyResults as Array<Record<string, unknown>>).map((k) =>
      k.id === ctx.params.id ? { ...k, currentValue: current, progress: k.targetValue ? progressOf(current, k.targetValue as number) : k.progress } : k);
    const progress = Math.round(keyResults.reduce((s, k) => s + Number(k.progress ?? 0), 0) / keyResults.length);
    return shownGoal(save(access, goal, { keyResults, progress }));
  });

  router.patch(`${GOALS.path}/:id`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const reach = requireReach(access, GOALS);
    const goal = recordIn(access, GOALS, ctx.params.id);
    if (!visibleGoal(access, goal, reach)) throw notFound('Record not found');
    changeableGoal(access, goal);
    const b = await objectBody(ctx);
    const keys = ['progress', 'status', 'currentValue'].filter((k) => b[k] !== undefined);
    if (keys.length !== 1) throw fail('Send one of progress, status or currentValue');
    if (keys[0] === 'progress') {
      const p = b.progress;
      if (typeof p !== 'number' || !Number.isFinite(p) || p < 0 || p > 100) throw fail('progress must be a number from 0 to 100');
      return shownGoal(save(access, goal, { progress: Math.round(p) }));
    }
    if (keys[0] === 'status') {
      if (typeof b.status !== 'string' || !GOAL_STATUSES.includes(b.status)) throw fail(`status must be one of ${GOAL_STATUSES.join(', ')}`);
      return shownGoal(save(access, goal, { status: b.status }));
    }
    if (goal.kind !== 'kpi') throw fail('Only a KPI has a current value');
    const current = numberOr(b.currentValue, 'currentValue')!;
    return shownGoal(save(access, goal, { currentValue: current, progress: progressOf(current, goal.targetValue as number) }));
  });

  // ---- improvement plans ----
  const shownPip = (r: HrmsRecord) => {
    const e = typeof r.employeeId === 'string' ? store.hrmsRecords.get(r.employeeId) : undefined;
    return { ...publicRecord(r), employee: nameOf(e) };
  };
  const visiblePip = (access: OrgAccess, id: string) => {
    const reach = requireReach(access, PIPS);
    const r = recordIn(access, PIPS, id);
    if (reach === 'all' || r.employeeId === myEmployeeId(access)) return r;
    throw notFound('Record not found');
  };

  router.get(PIPS.path, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const reach = requireReach(access, PIPS);
    const status = ctx.query.get('status');
    const employeeId = ctx.query.get('employeeId');
    if (status && !PIP_STATUSES.includes(status)) throw fail(`status must be one of ${PIP_STATUSES.join(', ')}`);
    return inOrg(access.organisation.id, PIPS)
      .filter((r) => reach === 'all' || r.employeeId === myEmployeeId(access))
      .filter((r) => (!status || r.status === status) && (!employeeId || r.employeeId === employeeId))
      .sort((a, b) => a.createdAt.localeCompare(b.createdAt))
      .map(shownPip);
  });

  router.post(PIPS.path, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManage(access, PIPS);
    const b = await objectBody(ctx);
    const employee = employeeIn(access.organisation.id, b.employeeId, 'employeeId');
    if (inOrg(access.organisation.id, PIPS).some((p) => p.employeeId === employee.id && p.status === 'active')) throw conflict('This employee already has an active improvement plan', 'PIP_OPEN');
    ctx.res.statusCode = 201;
    return shownPip(insert(access, PIPS, { employeeId: employee.id, endDate: optionalDate(b, 'endDate'), notes: optionalText(b, 'notes', 5000), status: 'active', objectives: objectiveTitles(b.objectives) }));
  });

  router.patch(`${PIPS.path}/:id`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManage(access, PIPS);
    const r = visiblePip(access, ctx.params.id);
    requireStatus(r, talentMove(PIPS.name, 'update')!.from, 'edit an improvement plan');
    const b = await objectBody(ctx);
    const list = b.objectives;
    if (!Array.isArray(list) || list.length > MAX_ITEMS) throw fail(`objectives must be a list of at most ${MAX_ITEMS}`);
    const objectives = list.flatMap((o, i) => {
      if (!o || typeof o !== 'object') throw fail(`objectives[${i}] must be an object`);
      const item = o as Record<string, unknown>;
      const title = optionalText(item, 'title', 200);
      if (!title) return [];
      const status = item.status ?? 'pending';
      if (typeof status !== 'string' || !OBJECTIVE_STATUSES.includes(status)) throw fail(`objectives[${i}].status must be one of ${OBJECTIVE_STATUSES.join(', ')}`);
      return [{ title, dueDate: optionalDate(item, 'dueDate'), status }];
    });
    if (objectives.length === 0) throw fail('An improvement plan needs at least one objective');
    const patch: Record<string, unknown> = { objectives };
    if ('endDate' in b) patch.endDate = optionalDate(b, 'endDate');
    if ('notes' in b) patch.notes = optionalText(b, 'notes', 5000);
    return shownPip(save(access, r, patch));
  });

  router.post(`${PIPS.path}/:id/close`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManage(access, PIPS);
    const r = visiblePip(access, ctx.params.id);
    const b = await objectBody(ctx);
    const move = typeof b.status === 'string' && b.status !== 'update' ? talentMove(PIPS.name, b.status) : undefined;
    if (!move) throw fail('status must be completed or terminated');
    requireStatus(r, move.from, `close an improvement plan`);
    return shownPip(save(access, r, { status: move.to, [move.stamp]: nowIso(), closingNote: optionalText(b, 'note', 5000) }));
  });

  // ---- competencies ----
  router.get(COMPETENCIES.path, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireReach(access, COMPETENCIES);
    return inOrg(access.organisation.id, COMPETENCIES).sort((a, b) => String(a.name).localeCompare(String(b.name))).map(publicRecord);
  });

  const uniqueName = (access: OrgAccess, name: string, except?: string) => {
    if (inOrg(access.organisation.id, COMPETENCIES).some((c) => c.id !== except && String(c.name).toLowerCase() === name.toLowerCase())) throw conflict('A competency of this name exists', 'DUPLICATE_NAME');
  };
  router.post(COMPETENCIES.path, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManage(access, COMPETENCIES);
    const b = await objectBody(ctx);
    const name = requiredText(b, 'name', 120);
    uniqueName(access, name);
    ctx.res.statusCode = 201;
    return publicRecord(insert(access, COMPETENCIES, { name, category: optionalText(b, 'category', 120), description: optionalText(b, 'description', 2000), isActive: true }));
  });

  router.patch(`${COMPETENCIES.path}/:id`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManage(access, COMPETENCIES);
    const r = recordIn(access, COMPETENCIES, ctx.params.id);
    const b = await objectBody(ctx);
    const name = requiredText(b, 'name', 120);
    uniqueName(access, name, r.id);
    const isActive = optionalBoolean(b, 'isActive');
    return publicRecord(save(access, r, {
      name, category: optionalText(b, 'category', 120), description: optionalText(b, 'description', 2000), ...(isActive === null ? {} : { isActive }),
    }));
  });

  // ---- revisions filed by recommendations ----
  router.get(REVISIONS.path, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const reach = requireReach(access, REVISIONS);
    return inOrg(access.organisation.id, REVISIONS)
      .filter((r) => reach === 'all' || r.employeeId === myEmployeeId(access))
      .filter((r) => REVISIONS.filters.every((f) => !ctx.query.get(f) || String(r[f] ?? '') === ctx.query.get(f)))
      .sort((a, b) => b.createdAt.localeCompare(a.createdAt))
      .map(publicRecord);
  });
}

/** Objective titles of a new plan: trimmed, blanks dropped, at least one. */
function objectiveTitles(list: unknown): Array<{ title: string; dueDate: null; status: string }> {
  if (!Array.isArray(list) || list.length > MAX_ITEMS) throw fail(`objectives must be a list of at most ${MAX_ITEMS}`);
  const titles = list.map((o) => (o && typeof o === 'object' && typeof (o as { title?: unknown }).title === 'string' ? (o as { title: string }).title.trim().slice(0, 200) : ''));
  const kept = titles.filter(Boolean);
  if (kept.length === 0) throw fail('An improvement plan needs at least one objective');
  return kept.map((title) => ({ title, dueDate: null, status: 'pending' }));
}
