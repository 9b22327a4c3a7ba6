/**
 * Departments and designations with their employee counts, and the org chart
 * the server builds from the employees' managers. A department or designation
 * that still has employees is not deleted.
 */
import type { App } from '../../core/app.ts';
import { badRequest, conflict, forbidden } from '../../core/http.ts';
import type { Router } from '../../core/router.ts';
import type { OrgAccess } from '../../auth/guard.ts';
import { holdsRight, readable, requireReach } from '../access.ts';
import { familyByName, type Family } from '../families.ts';
import { nowIso, publicRecord, type HrmsRecord } from '../records.ts';
import { announce, hrmsAccess } from '../routes.ts';

const requireRight = (access: OrgAccess, right: string) => {
  if (!holdsRight(access, right)) throw forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
};

const employeesOf = (app: App, org: string) => app.store.hrmsRecords.list((r) => r.family === 'employees' && r.organisationId === org);
const openOffboarding = (app: App, org: string) =>
  new Set(app.store.hrmsRecords.list((r) => r.family === 'offboarding' && r.organisationId === org && (r.status === 'initiated' || r.status === 'in_progress')).map((r) => r.employeeId));

/** The employees still counted: not terminated and not leaving through an open offboarding case. */
export function currentEmployees(app: App, org: string): HrmsRecord[] {
  const leaving = openOffboarding(app, org);
  return employeesOf(app, org).filter((e) => e.status !== 'terminated' && !leaving.has(e.id));
}

const text = (b: Record<string, unknown>, key: string, required: boolean): string | null | undefined => {
  if (!(key in b)) {
    if (required) throw badRequest(`${key} is required`, 'VALIDATION_FAILED');
    return undefined;
  }
  const v = b[key];
  if (v === null || v === '') {
    if (required) throw badRequest(`${key} is required`, 'VALIDATION_FAILED');
    return null;
  }
  if (typeof v !== 'string' || v.length > 1000) throw badRequest(`${key} must be a text`, 'VALIDATION_FAILED');
  const t = v.trim();
  if (required && !t) throw badRequest(`${key} is required`, 'VALIDATION_FAILED');
  return t || null;
};

interface Catalogue {
  family: Family;
  /** The employee field that points at a record of this family. */
  field: 'departmentId' | 'designationId';
  fields: (app: App, access: OrgAccess, b: Record<string, unknown>, creating: boolean) => Record<string, unknown>;
  view: (app: App, r: HrmsRecord, count: number) => Record<string, unknown>;
}

const department: Catalogue = {
  family: familyByName('departments'),
  field: 'departmentId',
  fields: (_app, _access, b, creating) => {
    const out: Record<string, unknown> = {};
    const name = text(b, 'name', creating);
    if (name !== undefined) out.name = name;
    const description = text(b, 'description', false);
    if (description !== undefined) out.description = description;
    if ('isActive' in b) out.isActive = b.isActive !== false;
    return out;
  },
  view: (_app, r, count) => ({ ...publicRecord(r), isActive: r.isActive !== false, memberCount: count }),
};

const designation: Catalogue = {
  family: familyByName('designations'),
  field: 'designationId',
  fields: (app, access, b, creating) => {
    const out: Record<string, unknown> = {};
    const title = text(b, 'title', creating);
    if (title !== undefined) out.title = title;
    const level = text(b, 'level', false);
    if (level !== undefined) out.level = level;
    if ('departmentId' in b) {
      const id = b.departmentId;
      if (id === null || id === '') out.departmentId = null;
      else {
        const dep = typeof id === 'string' ? app.store.hrmsRecords.get(id) : undefined;
        if (!dep || dep.family !== 'departments' || dep.organisationId !== access.organisation.id) throw badRequest('No such department', 'VALIDATION_FAILED');
        out.departmentId = dep.id;
      }
    }
    if ('isActive' in b) out.isActive = b.isActive !== false;
    return out;
  },
  view: (app, r, count) => {
    const dep = r.departmentId ? app.store.hrmsRecords.get(String(r.departmentId)) : undefined;
    return { ...publicRecord(r), title: r.title ?? r.name ?? null, departmentName: dep ? dep.name : null, isActive: r.isActive !== false, memberCount: count };
  },
};

function registerCatalogue(router: Router, app: App, c: Catalogue): void {
  const { family } = c;
  const counts = (org: string) => {
    const out = new Map<string, number>();
    for (const e of currentEmployees(app, org)) {
      const id = e[c.field];
      if (typeof id === 'string') out.set(id, (out.get(id) ?? 0) + 1);
    }
    return out;
  };
  const body = async (ctx: { json(): Promise<unknown> }) => {
    const b = await ctx.json();
    if (!b || typeof b !== 'object' || Array.isArray(b)) throw badRequest('The body must be a JSON object', 'VALIDATION_FAILED');
    return b as Record<string, unknown>;
  };

  router.get(family.path, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireReach(access, family);
    const n = counts(access.organisation.id);
    return app.store.hrmsRecords
      .list((r) => r.family === family.name && r.organisationId === access.organisation.id)
      .sort((a, b) => a.createdAt.localeCompare(b.createdAt))
      .map((r) => c.view(app, r, n.get(r.id) ?? 0));
  });
  router.get(`${family.path}/:id`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const r = readable(app, access, family, ctx.params.id);
    return c.view(app, r, counts(access.organisation.id).get(r.id) ?? 0);
  });
  router.post(family.path, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireRight(access, family.create ?? family.manage);
    const at = nowIso();
    const r = app.store.hrmsRecords.insert({ isActive: true, ...c.fields(app, access, await body(ctx), true), organisationId: access.organisation.id, family: family.name, createdAt: at, updatedAt: at });
    announce(app, access.organisation.id, family.name, r.id);
    ctx.res.statusCode = 201;
    return c.view(app, r, 0);
  });
  router.patch(`${family.path}/:id`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireRight(access, family.manage);
    const r = readable(app, access, family, ctx.params.id);
    const updated = app.store.hrmsRecords.update(r.id, { ...c.fields(app, access, await body(ctx), false), updatedAt: nowIso() })!;
    announce(app, access.organisation.id, family.name, r.id);
    return c.view(app, updated, counts(access.organisation.id).get(r.id) ?? 0);
  });
  router.delete(`${family.path}/:id`, async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireRight(access, family.remove ?? family.manage);
    const r = readable(app, access, family, ctx.params.id);
    const count = counts(access.organisation.id).get(r.id) ?? 0;
    if (count > 0) throw conflict(`Still assigned to ${count} employee(s). Reassign them before deleting it.`, 'IN_USE');
    app.store.hrmsRecords.remove(r.id);
    announce(app, access.organisation.id, family.name, r.id);
    return undefined;
  });
}

export interface OrgNode {
  id: string;
  name: string;
  designation: string | null;
  department: string | null;
  children: OrgNode[];
}

/** The reporting tree: roots are current employees without a current manager; a loop of managers is cut where it closes. */
export function orgChart(app: App, org: string): OrgNode[] {
  const staff = currentEmployees(app, org);
  const ids = new Set(staff.map((e) => e.id));
  const children = new Map<string, HrmsRecord[]>();
  const roots: HrmsRecord[] = [];
  for (const e of staff) {
    const manager = typeof e.managerEmployeeId === 'string' && ids.has(e.managerEmployeeId) && e.managerEmployeeId !== e.id ? e.managerEmployeeId : null;
    if (manager) children.set(manager, [...(children.get(manager) ?? []), e]);
    else roots.push(e);
  }
  const named = (id: unknown, family: string, key: string) => {
    const r = typeof id === 'string' ? app.store.hrmsRecords.get(id) : undefined;
    return r && r.family === family ? String(r[key] ?? r.name ?? '') || null : null;
  };
  const seen = new Set<string>();
  const node = (e: HrmsRecord): OrgNode => {
    seen.add(e.id);
    return {
      id: e.id,
      name: `${e.firstName ?? ''} ${e.lastName ?? ''}`.trim(),
      designation: named(e.designationId, 'designations', 'title'),
      department: named(e.departmentId, 'departments', 'name'),
      children: (children.get(e.id) ?? []).filter((c) => !seen.has(c.id)).map(node),
    };
  };
  const tree = roots.map(node);
  // Employees caught in a loop of managers reach no root: each loop is drawn from its first member.
  for (const e of staff) if (!seen.has(e.id)) tree.push(node(e));
  return tree;
}

export function registerStructureRoutes(router: Router, app: App): void {
  registerCatalogue(router, app, department);
  registerCatalogue(router, app, designation);
  router.get('/hrms/org-chart', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    if (!holdsRight(access, 'hrms.org-chart.view') && !holdsRight(access, 'hrms.employee.view')) throw forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
    return orgChart(app, access.organisation.id);
  });
}
