import { randomUUID } from 'node:crypto';
import type { App } from '../../core/app.ts';
import { authenticate, organisationAccess, type OrgAccess } from '../../auth/guard.ts';
import { badRequest, conflict, forbidden, notFound, type Ctx } from '../../core/http.ts';
import type { Router } from '../../core/router.ts';
import type { Store } from '../../core/store.ts';
import { nowIso, type HrmsRecord } from '../records.ts';
import { assetMoveOf, type Move } from '../transitions.ts';
import { ASSET_ASSIGN, OPS_FAMILIES, holdsAsset } from './families.ts';

const ASSETS = OPS_FAMILIES.assets;
export const ASSET_CATEGORIES = ['laptop', 'desktop', 'monitor', 'phone', 'tablet', 'peripheral', 'furniture', 'vehicle', 'other'] as const;
/** The statuses an editor may give an asset without a holder; `assigned` follows assignment only. */
export const EDITABLE_STATUSES = ['available', 'pending_return', 'maintenance', 'retired'] as const;
export const CONDITIONS = ['good', 'damaged', 'lost'] as const;
export const MAINTENANCE_TYPES = ['service', 'repair', 'inspection'] as const;

const TEXTS: Record<string, number> = { name: 200, assetTag: 100, serialNumber: 100, vendor: 200, description: 2000, notes: 2000 };
const DATES = ['purchaseDate', 'warrantyEnd'] as const;
const CALENDAR_DATE = /^\d{4}-\d{2}-\d{2}$/;

interface Assignment { id: string; assigneeUserId: string; assignedAt: string; returnedAt: string | null; returnCondition: string | null; expectedReturnDate: string | null; notes: string | null }
interface Maintenance { id: string; type: string; description: string | null; cost: number | null; scheduledAt: string | null; status: string; completedAt?: string | null; createdAt: string }
interface AssetEvent { id: string; action: string; note: string | null; createdAt: string; actorUserId: string }

const oneOf = <T extends string>(list: readonly T[], v: unknown): v is T => typeof v === 'string' && (list as readonly string[]).includes(v);
const isDate = (v: string) => CALENDAR_DATE.test(v) && !Number.isNaN(Date.parse(`${v}T00:00:00Z`)) && new Date(`${v}T00:00:00Z`).toISOString().startsWith(v);

/** A body's object, else a 400. */
function objectBody(body: unknown): Record<string, unknown> {
  if (body === undefined || body === null) return {};
  if (typeof body !== 'object' || Array.isArray(body)) throw badRequest('The body must be a JSON object', 'VALIDATION_FAILED');
  return body as Record<string, unknown>;
}

/** An optional text field: absent or empty is none; else trimmed and bounded. */
function optionalText(b: Record<string, unknown>, key: string, max: number, problems: string[]): string | null | undefined {
  if (!(key in b)) return undefined;
  const v = b[key];
  if (v === null || v === '') return null;
  if (typeof v !== 'string') { problems.push(`${key} must be a string`); return undefined; }
  const s = v.trim();
  if (s.length > max) { problems.push(`${key} must be shorter than or equal to ${max} characters`); return undefined; }
  return s || null;
}

function optionalDate(b: Record<string, unknown>, key: string, problems: string[]): string | null | undefined {
  if (!(key in b)) return undefined;
  const v = b[key];
  if (v === null || v === '') return null;
  if (typeof v !== 'string' || !isDate(v)) { problems.push(`${key} must be a date (YYYY-MM-DD)`); return undefined; }
  return v;
}

function optionalCost(b: Record<string, unknown>, key: string, problems: string[]): number | null | undefined {
  if (!(key in b)) return undefined;
  const v = b[key];
  if (v === null || v === '') return null;
  if (typeof v !== 'number' || !Number.isFinite(v) || v < 0 || v > 1e12) { problems.push(`${key} must be a number that is not negative`); return undefined; }
  return Math.round(v * 100) / 100;
}

function fail(problems: string[]): void {
  if (problems.length) throw badRequest(problems.join(', '), 'VALIDATION_FAILED');
}

/**
 * The asset's own fields from a create or edit body: texts trimmed and bounded, dates as calendar
 * dates, the cost not negative, the category and status from their lists. Unknown keys are ignored;
 * `assigned` is never set this way.
 */
export function assetFields(body: unknown, creating: boolean): Record<string, unknown> {
  const b = objectBody(body);
  const problems: string[] = [];
  const out: Record<string, unknown> = {};
  for (const [key, max] of Object.entries(TEXTS)) {
    const v = optionalText(b, key, max, problems);
    if (v !== undefined) out[key] = v;
  }
  if (creating && !out.name) problems.push('name should not be empty');
  if (!creating && 'name' in out && !out.name) problems.push('name should not be empty');
  for (const key of DATES) {
    const v = optionalDate(b, key, problems);
    if (v !== undefined) out[key] = v;
  }
  const cost = optionalCost(b, 'purchaseCost', problems);
  if (cost !== undefined) out.purchaseCost = cost;
  if ('category' in b && b.category !== null && b.category !== '') {
    const c = typeof b.category === 'string' ? b.category.trim().toLowerCase() : b.category;
    if (!oneOf(ASSET_CATEGORIES, c)) problems.push(`category must be one of: ${ASSET_CATEGORIES.join(', ')}`);
    else out.category = c;
  } else if ('category' in b) out.category = null;
  if ('status' in b && b.status !== undefined) {
    if (!oneOf(EDITABLE_STATUSES, b.status)) problems.push(`status must be one of: ${EDITABLE_STATUSES.join(', ')}`);
    else out.status = b.status;
  }
  fail(problems);
  return out;
}

/** The record as the client reads it: the asset with its current assignment, history, maintenance and trail. */
export function shownAsset(a: HrmsRecord): Record<string, unknown> {
  const { organisationId: _o, family: _f, ...rest } = a;
  return { ...rest, assignments: a.assignments ?? [], maintenance: a.maintenance ?? [], events: a.events ?? [], currentAssignment: a.currentAssignment ?? null };
}

/**
 * Company assets under /organisations/{id}/assets: records, assignment, transfer, return by
 * condition, maintenance, and an audit trail of every change. Every answer and move follows the
 * assets rule of the operations families and the asset moves of the state table.
 */
export function registerAssetRoutes(router: Router, app: App): void {
  const { store } = app;
  const base = ASSETS.path;

  const access = async (ctx: Ctx) => organisationAccess(app, ctx, await authenticate(app, ctx), ctx.params.organisationId);
  const need = (a: OrgAccess, right: string) => {
    if (!holdsAsset(a, right)) throw forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
  };
  /** Every asset for the asset viewers and any holder of an asset right; an employee's own otherwise. */
  const reach = (a: OrgAccess): 'all' | 'own' => {
    if ([...ASSETS.view, ASSETS.manage, ASSETS.create!, ASSETS.remove!, ASSET_ASSIGN].some((r) => holdsAsset(a, r))) return 'all';
    if ((ASSETS.own ?? []).some((r) => holdsAsset(a, r))) return 'own';
    throw forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
  };
  const holds = (a: OrgAccess, asset: HrmsRecord) => (asset.currentAssignment as Assignment | null | undefined)?.assigneeUserId === a.user.id;
  const find = (a: OrgAccess, id: string) => {
    const asset = store.hrmsRecords.get(id);
    if (!asset || asset.family !== ASSETS.name || asset.organisationId !== a.organisation.id) throw notFound('Asset not found', 'ASSET_NOT_FOUND');
    return asset;
  };
  /** The asset a change acts on: only those who read every asset change one (a holder's own view is read-only). */
  const forChange = (a: OrgAccess, id: string, right: string) => {
    need(a, right);
    return find(a, id);
  };
  const member = (a: OrgAccess, userId: unknown) => {
    if (typeof userId !== 'string' || !userId) throw badRequest('userId should not be empty', 'VALIDATION_FAILED');
    if (!store.memberships.of(a.organisation.id, userId)) throw badRequest('userId must name a member of this organisation', 'VALIDATION_FAILED');
    return userId;
  };
  const event = (a: OrgAccess, action: string, note: string | null = null): AssetEvent => ({ id: randomUUID(), action, note, createdAt: nowIso(), actorUserId: a.user.id });
  const move = (asset: HrmsRecord, action: string): Move => {
    const m = assetMoveOf(action)!;
    if (!m.from.includes(String(asset.status))) throw conflict(`Cannot ${action.replace(/[:-]/g, ' ')} an asset that is ${String(asset.status).replace(/_/g, ' ')}`, 'INVALID_TRANSITION');
    return m;
  };
  const save = (a: OrgAccess, asset: HrmsRecord, patch: Record<string, unknown>, ...events: AssetEvent[]) => {
    const updated = store.hrmsRecords.update(asset.id, { ...patch, events: [...((asset.events as AssetEvent[]) ?? []), ...events], updatedAt: nowIso() })!;
    app.hub.sync(a.organisation.id, 'assets.updated', asset.id);
    return shownAsset(updated);
  };

  router.get(base, async (ctx) => {
    const a = await access(ctx);
    const all = reach(a) === 'all';
    const q = (k: string) => ctx.query.get(k) ?? '';
    const search = q('search').trim().toLowerCase();
    return store.hrmsRecords
      .list((r) => r.family === ASSETS.name && r.organisationId === a.organisation.id && (all || holds(a, r)))
      .filter((r) => (!q('status') || r.status === q('status')) && (!q('category') || r.category === q('category'))
        && (!q('assigneeUserId') || (r.currentAssignment as Assignment | null)?.assigneeUserId === q('assigneeUserId'))
        && (!search || [r.name, r.assetTag, r.serialNumber, r.category, r.vendor].some((v) => typeof v === 'string' && v.toLowerCase().includes(search))))
      .sort((x, y) => y.createdAt.localeCompare(x.createdAt))
      .map(shownAsset);
  });

  router.get(`${base}/:id`, async (ctx) => {
    const a = await access(ctx);
    const all = reach(a) === 'all';
    const asset = find(a, ctx.params.id);
    if (!all && !holds(a, asset)) throw notFound('Asset not found', 'ASSET_NOT_FOUND');
    return shownAsset(asset);
  });

  router.post(base, async (ctx) => {
    const a = await access(ctx);
    need(a, ASSETS.create!);
    const fields = assetFields(await ctx.json(), true);
    const at = nowIso();
    const asset = store.hrmsRecords.insert({
      organisationId: a.organisation.id, family: ASSETS.name, status: 'available', ...fields,
      currentAssignment: null, assignments: [], maintenance: [], events: [event(a, 'created')], createdAt: at, updatedAt: at,
    });
    app.hub.sync(a.organisation.id, 'assets.created', asset.id);
    ctx.res.statusCode = 201;
    return shownAsset(asset);
  });

  router.patch(`${base}/:id`, async (ctx) => {
    const a = await access(ctx);
    const asset = forChange(a, ctx.params.id, ASSETS.manage);
    const fields = assetFields(await ctx.json(), false);
    if ('status' in fields && asset.currentAssignment && fields.status !== asset.status) {
      throw conflict('The status of an assigned asset follows its assignment: return it first', 'INVALID_TRANSITION');
    }
    if ('status' in fields && asset.currentAssignment) delete fields.status;
    return save(a, asset, fields, event(a, 'updated', Object.keys(fields).join(', ') || null));
  });

  router.delete(`${base}/:id`, async (ctx) => {
    const a = await access(ctx);
    const asset = forChange(a, ctx.params.id, ASSETS.remove!);
    store.hrmsRecords.remove(asset.id);
    app.hub.sync(a.organisation.id, 'assets.deleted', asset.id);
    ctx.res.statusCode = 204;
    return undefined;
  });

  router.post(`${base}/:id/assign`, async (ctx) => {
    const a = await access(ctx);
    const asset = forChange(a, ctx.params.id, ASSET_ASSIGN);
    const b = objectBody(await ctx.json());
    const userId = member(a, b.userId);
    const problems: string[] = [];
    const notes = optionalText(b, 'notes', 2000, problems) ?? null;
    const expectedReturnDate = optionalDate(b, 'expectedReturnDate', problems) ?? null;
    fail(problems);
    const m = move(asset, 'assign');
    const at = nowIso();
    const assignment: Assignment = { id: randomUUID(), assigneeUserId: userId, assignedAt: at, returnedAt: null, returnCondition: null, expectedReturnDate, notes };
    return save(a, asset, {
      status: m.to, [m.stamp]: at, currentAssignment: { assigneeUserId: userId, assignedAt: at, expectedReturnDate, notes },
      assignments: [...((asset.assignments as Assignment[]) ?? []), assignment],
    }, event(a, 'assigned', notes));
  });

  router.post(`${base}/:id/transfer`, async (ctx) => {
    const a = await access(ctx);
    const asset = forChange(a, ctx.params.id, ASSET_ASSIGN);
    const b = objectBody(await ctx.json());
    const userId = member(a, b.userId);
    const problems: string[] = [];
    const condition = b.condition === undefined || b.condition === null || b.condition === '' ? 'good' : b.condition;
    if (!oneOf(CONDITIONS, condition)) problems.push(`condition must be one of: ${CONDITIONS.join(', ')}`);
    const notes = optionalText(b, 'notes', 2000, problems) ?? null;
    const expectedReturnDate = optionalDate(b, 'expectedReturnDate', problems) ?? null;
    fail(problems);
    const m = move(asset, 'transfer');
    const current = asset.currentAssignment as Assignment | null;
    if (current?.assigneeUserId === userId) throw conflict('The asset is already with this member', 'INVALID_TRANSITION');
    const at = nowIso();
    const history = ((asset.assignments as Assignment[]) ?? []).map((x) => (x.returnedAt === null ? { ...x, returnedAt: at, returnCondition: String(condition) } : x));
    const assignment: Assignment = { id: randomUUID(), assigneeUserId: userId, assignedAt: at, returnedAt: null, returnCondition: null, expectedReturnDate, notes };
    return save(a, asset, {
      status: m.to, [m.stamp]: at, currentAssignment: { assigneeUserId: userId, assignedAt: at, expectedReturnDate, notes }, assignments: [...history, assignment],
    }, event(a, 'transferred', `condition ${String(condition)}${notes ? ` — ${notes}` : ''}`));
  });

  router.post(`${base}/:id/return`, async (ctx) => {
    const a = await access(ctx);
    const asset = forChange(a, ctx.params.id, ASSET_ASSIGN);
    const b = objectBody(await ctx.json());
    const problems: string[] = [];
    const condition = b.condition === undefined || b.condition === null || b.condition === '' ? 'good' : b.condition;
    if (!oneOf(CONDITIONS, condition)) problems.push(`condition must be one of: ${CONDITIONS.join(', ')}`);
    const notes = optionalText(b, 'notes', 2000, problems) ?? null;
    fail(problems);
    const m = move(asset, `return:${String(condition)}`);
    const at = nowIso();
    const history = ((asset.assignments as Assignment[]) ?? []).map((x) => (x.returnedAt === null ? { ...x, returnedAt: at, returnCondition: String(condition) } : x));
    const events = [event(a, 'returned', `condition ${String(condition)}${notes ? ` — ${notes}` : ''}`)];
    // A damaged item comes back with a repair booked, so completing it puts the asset back in service.
    const maintenance = [...((asset.maintenance as Maintenance[]) ?? [])];
    if (condition === 'damaged') {
      maintenance.push({ id: randomUUID(), type: 'repair', description: notes ?? 'Returned damaged', cost: null, scheduledAt: null, status: 'scheduled', completedAt: null, createdAt: at });
      events.push(event(a, 'maintenance_scheduled', 'repair'));
    }
    if (condition === 'lost') events.push(event(a, 'retired', 'lost'));
    return save(a, asset, { status: m.to, [m.stamp]: at, currentAssignment: null, assignments: history, maintenance }, ...events);
  });

  router.post(`${base}/:id/maintenance`, async (ctx) => {
    const a = await access(ctx);
    const asset = forChange(a, ctx.params.id, ASSETS.manage);
    const b = objectBody(await ctx.json());
    const problems: string[] = [];
    if (!oneOf(MAINTENANCE_TYPES, b.type)) problems.push(`type must be one of: ${MAINTENANCE_TYPES.join(', ')}`);
    const description = optionalText(b, 'description', 2000, problems) ?? null;
    const cost = optionalCost(b, 'cost', problems) ?? null;
    const scheduledAt = optionalDate(b, 'scheduledAt', problems) ?? null;
    fail(problems);
    const m = move(asset, 'schedule-maintenance');
    const at = nowIso();
    const record: Maintenance = { id: randomUUID(), type: String(b.type), description, cost, scheduledAt, status: 'scheduled', completedAt: null, createdAt: at };
    ctx.res.statusCode = 201;
    return save(a, asset, { status: m.to, [m.stamp]: at, maintenance: [...((asset.maintenance as Maintenance[]) ?? []), record] }, event(a, 'maintenance_scheduled', `${record.type}${description ? ` — ${description}` : ''}`));
  });

  router.post(`${base}/maintenance/:maintenanceId/complete`, async (ctx) => {
    const a = await access(ctx);
    need(a, ASSETS.manage);
    const id = ctx.params.maintenanceId;
    const asset = store.hrmsRecords.find((r) => r.family === ASSETS.name && r.organisationId === a.organisation.id && ((r.maintenance as Maintenance[]) ?? []).some((x) => x.id === id));
    if (!asset) throw notFound('Maintenance record not found', 'MAINTENANCE_NOT_FOUND');
    const list = (asset.maintenance as Maintenance[]).map((x) => ({ ...x }));
    const record = list.find((x) => x.id === id)!;
    if (record.status !== 'scheduled') throw conflict('This maintenance is already completed', 'INVALID_TRANSITION');
    const at = nowIso();
    record.status = 'completed';
    record.completedAt = at;
    // The asset comes back into service when its last open maintenance ends.
    const stillOpen = list.some((x) => x.status === 'scheduled');
    const patch: Record<string, unknown> = { maintenance: list };
    if (!stillOpen && asset.status === 'maintenance') {
      const m = move(asset, 'complete-maintenance');
      Object.assign(patch, { status: m.to, [m.stamp]: at });
    }
    return save(a, asset, patch, event(a, 'maintenance_completed', record.type));
  });
}

/**
 * Each organisation starts with three assets, with dates relative to now: a laptop with its first
 * employee, a monitor on the shelf and a laptop in for a repair.
 */
export function seedAssets(store: Store): void {
  const DAY = 86_400_000;
  const at = (days: number) => new Date(Date.now() + days * DAY).toISOString();
  for (const organisation of store.organisations.list()) {
    const org = organisation.id;
    const first = store.hrmsRecords.find((r) => r.family === 'employees' && r.organisationId === org) as { userId?: string } | undefined;
    const add = (id: string, fields: Record<string, unknown>, createdDays: number) =>
      store.hrmsRecords.insert({ id: `asset-${org.slice(0, 4)}-${id}`, organisationId: org, family: ASSETS.name, currentAssignment: null, assignments: [], maintenance: [], events: [{ id: `${id}-e1`, action: 'created', note: null, createdAt: at(createdDays), actorUserId: 'seed' }], createdAt: at(createdDays), updatedAt: at(createdDays), ...fields });
    const assignment = first?.userId ? { id: `a1-${org.slice(0, 4)}`, assigneeUserId: first.userId, assignedAt: at(-38), returnedAt: null, returnCondition: null, expectedReturnDate: null, notes: null } : null;
    add('1', {
      name: 'MacBook Pro 14', category: 'laptop', assetTag: 'AST-001', serialNumber: 'C02XG0FDH7JY', purchaseDate: at(-40).slice(0, 10), purchaseCost: 189900, vendor: 'Apple',
      status: assignment ? 'assigned' : 'available', ...(assignment ? { currentAssignment: { assigneeUserId: assignment.assigneeUserId, assignedAt: assignment.assignedAt, expectedReturnDate: null, notes: null }, assignments: [assignment] } : {}),
    }, -40);
    add('2', { name: 'Dell U2723 monitor', category: 'monitor', assetTag: 'AST-002', serialNumber: 'CN0DL2723', purchaseCost: 42500, vendor: 'Dell', status: 'available' }, -12);
    add('3', {
      name: 'ThinkPad X1', category: 'laptop', assetTag: 'AST-003', status: 'maintenance',
      maintenance: [{ id: `m1-${org.slice(0, 4)}`, type: 'repair', description: 'Keyboard replacement', cost: 6500, scheduledAt: at(4).slice(0, 10), status: 'scheduled', completedAt: null, createdAt: at(-3) }],
    }, -3);
  }
}
