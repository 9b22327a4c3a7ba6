import type { App } from '../../core/app.ts';
import { badRequest, conflict, forbidden } from '../../core/http.ts';
import type { Router } from '../../core/router.ts';
import type { OrgAccess } from '../../auth/guard.ts';
import { holdsRight, isOwnRecord, ownEmployee, readable, requireReach } from '../access.ts';
import { familyByName } from '../families.ts';
import { nowIso, publicRecord, type HrmsRecord } from '../records.ts';
import { announce, hrmsAccess } from '../routes.ts';

const TRIPS = familyByName('travel-requests');
const DATE = /^\d{4}-\d{2}-\d{2}$/;
const isDate = (v: unknown): v is string => typeof v === 'string' && DATE.test(v) && !Number.isNaN(Date.parse(`${v}T00:00:00Z`));
const optionalAmount = (v: unknown) => v === undefined || v === null || (typeof v === 'number' && Number.isFinite(v) && v >= 0);

/** The moves of a trip after review: who may make them and from where. The traveller starts and completes their own trip. */
export const TRIP_MOVES: Readonly<Record<string, { from: readonly string[]; traveller: boolean }>> = {
  in_progress: { from: ['booked'], traveller: true },
  completed: { from: ['in_progress'], traveller: true },
};
const SETTLEABLE = ['booked', 'in_progress', 'completed'];

/**
 * Travel requests: filed by the traveller, reviewed, booked (with the advance paid out or not) and
 * settled by a travel manager against the trip's expense claims (payable = expenses − advance).
 */
export function registerTravelRoutes(router: Router, app: App): void {
  const { store } = app;
  const manage = (access: OrgAccess) => holdsRight(access, TRIPS.manage);
  const expensesOf = (trip: HrmsRecord) =>
    store.hrmsRecords.list((r) => r.organisationId === trip.organisationId && r.family === 'expense-claims' && r.travelRequestId === trip.id)
      .map((c) => ({ id: c.id, title: c.title, expenseDate: c.expenseDate, amount: c.amount, status: c.status }));
  const shown = (trip: HrmsRecord) => {
    const e = store.hrmsRecords.get(String(trip.employeeId));
    return { ...publicRecord(trip), employee: e ? { id: e.id, firstName: e.firstName ?? '', lastName: e.lastName ?? '' } : null, expenses: expensesOf(trip) };
  };
  const save = (access: OrgAccess, trip: HrmsRecord, patch: Record<string, unknown>) => {
    const updated = store.hrmsRecords.update(trip.id, { ...patch, updatedAt: nowIso() })!;
    announce(app, access.organisation.id, TRIPS.name, trip.id);
    return shown(updated);
  };
  const from = (trip: HrmsRecord, allowed: readonly string[], action: string) => {
    if (!allowed.includes(String(trip.status))) throw conflict(`Cannot ${action} a trip that is ${String(trip.status)}`, 'INVALID_TRANSITION');
  };
  const requireManager = (access: OrgAccess) => {
    if (!manage(access)) throw forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
  };

  router.get(TRIPS.path, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const reach = requireReach(access, TRIPS);
    const q = (k: string) => ctx.query.get(k);
    return store.hrmsRecords
      .list((r) => r.organisationId === access.organisation.id && r.family === TRIPS.name)
      .filter((r) => reach === 'all' || isOwnRecord(app, access, r))
      .filter((r) => (!q('status') || r.status === q('status')) && (!q('employeeId') || r.employeeId === q('employeeId')))
      .sort((a, b) => b.createdAt.localeCompare(a.createdAt))
      .map(shown);
  });

  router.get(`${TRIPS.path}/:id`, async (ctx) => shown(readable(app, await hrmsAccess(app, ctx), TRIPS, ctx.params.id)));

  router.post(TRIPS.path, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireReach(access, TRIPS);
    const me = ownEmployee(app, access);
    if (!me) throw badRequest('You have no employee record in this organisation', 'NO_EMPLOYEE_RECORD');
    const b = await ctx.json();
    const destination = typeof b.destination === 'string' ? b.destination.trim() : '';
    if (!destination || destination.length > 200) throw badRequest('destination is required (at most 200 characters)', 'VALIDATION_FAILED');
    if (!isDate(b.startDate) || !isDate(b.endDate)) throw badRequest('startDate and endDate must be dates', 'VALIDATION_FAILED');
    if (b.endDate < b.startDate) throw badRequest('The trip must end on or after its start', 'VALIDATION_FAILED');
    if (!optionalAmount(b.estimatedCost) || !optionalAmount(b.advanceAmount)) throw badRequest('Amounts must be at least 0', 'VALIDATION_FAILED');
    const at = nowIso();
    const advance = typeof b.advanceAmount === 'number' ? b.advanceAmount : null;
    const trip = store.hrmsRecords.insert({
      organisationId: access.organisation.id, family: TRIPS.name, employeeId: me.id, destination,
      purpose: typeof b.purpose === 'string' && b.purpose.trim() ? b.purpose.trim().slice(0, 2000) : null, startDate: b.startDate, endDate: b.endDate,
      estimatedCost: b.estimatedCost ?? null, advanceAmount: advance, advanceStatus: advance && advance > 0 ? 'requested' : null,
      bookingRef: null, bookedAt: null, status: 'submitted', reviewNote: null, settlement: null, createdAt: at, updatedAt: at,
    });
    announce(app, access.organisation.id, TRIPS.name, trip.id);
    ctx.res.statusCode = 201;
    return shown(trip);
  });

  /** A travel manager decides a submitted request, their own included. */
  router.post(`${TRIPS.path}/:id/review`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const b = await ctx.json();
    if (b.action !== 'approved' && b.action !== 'rejected') throw badRequest('action must be approved or rejected', 'VALIDATION_FAILED');
    requireManager(access);
    const trip = readable(app, access, TRIPS, ctx.params.id);
    from(trip, ['submitted'], 'review');
    const note = typeof b.reviewNote === 'string' ? b.reviewNote.slice(0, 1000) : trip.reviewNote;
    return save(access, trip, { status: b.action, reviewNote: note ?? null, reviewedBy: access.user.id, reviewedAt: nowIso() });
  });

  router.post(`${TRIPS.path}/:id/book`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManager(access);
    const trip = readable(app, access, TRIPS, ctx.params.id);
    from(trip, ['approved'], 'book');
    const b = await ctx.json();
    const ref = typeof b.bookingRef === 'string' && b.bookingRef.trim() ? b.bookingRef.trim().slice(0, 200) : null;
    const paidOut = b.advanceDisbursed === true && Number(trip.advanceAmount ?? 0) > 0;
    return save(access, trip, { status: 'booked', bookingRef: ref, bookedAt: nowIso(), ...(paidOut ? { advanceStatus: 'disbursed' } : {}) });
  });

  router.post(`${TRIPS.path}/:id/transition`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const b = await ctx.json();
    const rule = TRIP_MOVES[String(b.status)];
    if (!rule) throw badRequest('status must be in_progress or completed', 'VALIDATION_FAILED');
    const trip = readable(app, access, TRIPS, ctx.params.id);
    if (!manage(access) && !(rule.traveller && isOwnRecord(app, access, trip))) throw forbidden('Only the traveller or a travel manager may do this', 'NOT_OWNER');
    from(trip, rule.from, `move to ${String(b.status)}`);
    return save(access, trip, { status: b.status, ...(b.status === 'completed' ? { completedAt: nowIso() } : { startedAt: nowIso() }) });
  });

  /** Settles the trip: the claims filed for it (without rejected and cancelled ones) against the advance paid out. */
  router.post(`${TRIPS.path}/:id/settle`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManager(access);
    const trip = readable(app, access, TRIPS, ctx.params.id);
    from(trip, SETTLEABLE, 'settle');
    const totalExpenses = Math.round(expensesOf(trip).filter((c) => c.status !== 'rejected' && c.status !== 'cancelled').reduce((s, c) => s + (typeof c.amount === 'number' ? c.amount : 0), 0) * 100) / 100;
    const advanceAmount = trip.advanceStatus === 'disbursed' ? Number(trip.advanceAmount ?? 0) : 0;
    const settledAt = nowIso();
    return save(access, trip, {
      status: 'settled', settlement: { settledAt, totalExpenses, advanceAmount, payableAmount: Math.round((totalExpenses - advanceAmount) * 100) / 100 },
      ...(trip.advanceStatus ? { advanceStatus: 'settled' } : {}),
    });
  });
}
