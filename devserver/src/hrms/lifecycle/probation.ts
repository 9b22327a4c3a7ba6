import type { App } from '../../core/app.ts';
import { badRequest, conflict, forbidden, notFound } from '../../core/http.ts';
import type { Router } from '../../core/router.ts';
import type { OrgAccess } from '../../auth/guard.ts';
import { holdsRight, ownEmployee, readReach, requireManage } from '../access.ts';
import { familyByName } from '../families.ts';
import { nowIso, publicRecord, todayInZone, type HrmsRecord } from '../records.ts';
import { announce, hrmsAccess } from '../routes.ts';
import { addDays, optionalDate, optionalInteger, optionalText, requireStatus } from './checks.ts';

const RECORDS = familyByName('probation');
const STATUSES = ['active', 'extended', 'confirmed', 'terminated'];
const OPEN = ['active', 'extended'];
const DECISIONS = ['confirmed', 'extended', 'terminated'];
const DEFAULT_DAYS = 90;
const DEFAULT_EXTENSION = 30;

export interface ProbationReview {
  id: string;
  kind: string;
  reviewerEmployeeId: string | null;
  dueAt: string;
  completedAt: string | null;
  rating: number | null;
  recommendation: string | null;
  comments: string | null;
}

/** The reviews of a new period: at 30 and 60 days when the period runs longer, and a final one at its end. */
export function reviewSchedule(recordId: string, startDate: string, durationDays: number, reviewer: string | null): ProbationReview[] {
  const marks = [30, 60].filter((d) => d < durationDays).map((d) => ({ kind: `${d}-day`, day: d }));
  return [...marks, { kind: 'Final', day: durationDays }].map((m, i) => ({
    id: `${recordId}-r${i + 1}`, kind: m.kind, reviewerEmployeeId: reviewer, dueAt: `${addDays(startDate, m.day)}T00:00:00.000Z`,
    completedAt: null, rating: null, recommendation: null, comments: null,
  }));
}

const reviewsOf = (r: HrmsRecord): ProbationReview[] => (Array.isArray(r.reviews) ? (r.reviews as ProbationReview[]) : []);

/**
 * Probation: HR starts a period by hand (one open period per employee) with its review schedule,
 * reviewers complete their reviews on open records, and HR confirms, extends or ends the period.
 * Probation viewers read every record; a reviewer reads the records they review.
 */
export function registerProbationRoutes(router: Router, app: App): void {
  const { store } = app;
  const inOrg = (org: string) => store.hrmsRecords.list((r) => r.organisationId === org && r.family === RECORDS.name);
  const isReviewer = (access: OrgAccess, r: HrmsRecord) => {
    const me = ownEmployee(app, access);
    return Boolean(me && reviewsOf(r).some((v) => v.reviewerEmployeeId === me.id));
  };
  /** The record if the caller may see it: a viewer of the family or one of its reviewers; else 404 (or 403 without any HR right). */
  const visible = (access: OrgAccess, id: string) => {
    const r = store.hrmsRecords.get(id);
    if (!r || r.family !== RECORDS.name || r.organisationId !== access.organisation.id) throw notFound('Record not found');
    if (readReach(access, RECORDS) === 'all' || isReviewer(access, r)) return r;
    if (!holdsRight(access, 'hrms.access')) throw forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
    throw notFound('Record not found');
  };
  const shown = (r: HrmsRecord) => {
    const e = typeof r.employeeId === 'string' ? store.hrmsRecords.get(r.employeeId) : undefined;
    return { ...publicRecord(r), employee: e ? { firstName: e.firstName ?? '', lastName: e.lastName ?? '' } : null };
  };
  const save = (access: OrgAccess, r: HrmsRecord, patch: Record<string, unknown>) => {
    const updated = store.hrmsRecords.update(r.id, { ...patch, updatedAt: nowIso() })!;
    announce(app, access.organisation.id, RECORDS.name, r.id);
    return shown(updated);
  };

  router.get(RECORDS.path, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const all = readReach(access, RECORDS) === 'all';
    if (!all && !holdsRight(access, 'hrms.access')) throw forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
    const status = ctx.query.get('status');
    const employeeId = ctx.query.get('employeeId');
    if (status && !STATUSES.includes(status)) throw badRequest(`status must be one of ${STATUSES.join(', ')}`, 'VALIDATION_FAILED');
    return inOrg(access.organisation.id)
      .filter((r) => all || isReviewer(access, r))
      .filter((r) => (!status || r.status === status) && (!employeeId || r.employeeId === employeeId))
      .sort((a, b) => String(a.startDate).localeCompare(String(b.startDate)))
      .map(shown);
  });

  router.get(`${RECORDS.path}/:id`, async (ctx) => shown(visible(await hrmsAccess(app, ctx), ctx.params.id)));

  router.post(RECORDS.path, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManage(access, RECORDS);
    const b = await ctx.json();
    const org = access.organisation.id;
    const employeeOf = (key: string) => {
      const id = optionalText(b, key, 100);
      if (!id) return null;
      const e = store.hrmsRecords.get(id);
      if (!e || e.family !== 'employees' || e.organisationId !== org || e.status === 'terminated') throw badRequest(`${key} must name a current employee of this organisation`, 'VALIDATION_FAILED');
      return e;
    };
    const employee = employeeOf('employeeId');
    if (!employee) throw badRequest('employeeId is required', 'VALIDATION_FAILED');
    const reviewer = employeeOf('reviewerEmployeeId');
    if (reviewer?.id === employee.id) throw badRequest('An employee cannot review their own probation', 'VALIDATION_FAILED');
    if (inOrg(org).some((r) => r.employeeId === employee.id && OPEN.includes(String(r.status)))) throw conflict('This employee is already on probation', 'PROBATION_OPEN');
    const startDate = optionalDate(b, 'startDate') ?? todayInZone();
    const durationDays = optionalInteger(b, 'durationDays', 1, 730) ?? DEFAULT_DAYS;
    const reviewerId = reviewer?.id ?? (typeof employee.managerEmployeeId === 'string' ? employee.managerEmployeeId : null);
    const at = nowIso();
    const r = store.hrmsRecords.insert({
      organisationId: org, family: RECORDS.name, employeeId: employee.id, startDate, endDate: addDays(startDate, durationDays), durationDays,
      extendedEndDate: null, status: 'active', reviews: [], decision: null, createdAt: at, updatedAt: at,
    });
    store.hrmsRecords.update(r.id, { reviews: reviewSchedule(r.id, startDate, durationDays, reviewerId) });
    announce(app, org, RECORDS.name, r.id);
    ctx.res.statusCode = 201;
    return shown(store.hrmsRecords.get(r.id)!);
  });

  /** Whoever may see the record completes a review, once, while the period is open. */
  router.post(`${RECORDS.path}/:id/reviews/:reviewId/complete`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const r = visible(access, ctx.params.id);
    const reviews = reviewsOf(r);
    const review = reviews.find((v) => v.id === ctx.params.reviewId);
    if (!review) throw notFound('Review not found');
    requireStatus(r, OPEN, 'complete a review of a probation');
    if (review.completedAt) throw conflict('This review is already completed', 'REVIEW_COMPLETED');
    const b = await ctx.json();
    const rating = optionalInteger(b, 'rating', 1, 5);
    const comments = optionalText(b, 'comments', 5000);
    const recommendation = optionalText(b, 'recommendation', 200);
    const at = nowIso();
    return save(access, r, { reviews: reviews.map((v) => (v.id === review.id ? { ...v, completedAt: at, completedBy: access.user.id, rating, comments, recommendation } : v)) });
  });

  router.post(`${RECORDS.path}/:id/decision`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManage(access, RECORDS);
    const r = visible(access, ctx.params.id);
    requireStatus(r, OPEN, 'decide a probation');
    const b = await ctx.json();
    const decision = b.decision;
    if (typeof decision !== 'string' || !DECISIONS.includes(decision)) throw badRequest(`decision must be one of ${DECISIONS.join(', ')}`, 'VALIDATION_FAILED');
    const reason = optionalText(b, 'reason');
    const at = nowIso();
    const record = { decision, reason, decidedAt: at, decidedBy: access.user.id };
    if (decision === 'extended') {
      const days = optionalInteger(b, 'extensionDays', 1, 365) ?? DEFAULT_EXTENSION;
      const end = typeof r.extendedEndDate === 'string' ? r.extendedEndDate : String(r.endDate);
      return save(access, r, { status: 'extended', extendedEndDate: addDays(end, days), decision: { ...record, extensionDays: days } });
    }
    if (decision === 'confirmed' && typeof r.employeeId === 'string' && store.hrmsRecords.get(r.employeeId)) {
      store.hrmsRecords.update(r.employeeId, { confirmationDate: todayInZone(), updatedAt: at });
      announce(app, access.organisation.id, 'employees', r.employeeId);
    }
    return save(access, r, { status: decision, decision: record });
  });
}
