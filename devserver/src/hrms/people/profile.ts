/**
 * An employee's profile sub-records: addresses, contacts, family, education,
 * experience, bank accounts, the statutory profile and skills. The employee,
 * a holder of `hrms.employee.edit` and a holder of `hrms.payroll.manage` may
 * change them. Bank and statutory data are left out for viewers who may not
 * see them and masked for all but payroll managers; a masked value is never
 * stored back.
 */
import type { App } from '../../core/app.ts';
import { badRequest, forbidden, notFound } from '../../core/http.ts';
import type { Router } from '../../core/router.ts';
import type { OrgAccess } from '../../auth/guard.ts';
import { holdsRight, readable } from '../access.ts';
import { familyByName } from '../families.ts';
import { nowIso, publicRecord, type HrmsRecord } from '../records.ts';
import { announce, hrmsAccess } from '../routes.ts';
import { CURRENCIES } from './employee_rules.ts';

const MASK = '•';

interface Kind {
  path: string;
  family: string;
  required: string[];
  texts: string[];
  numbers?: string[];
  booleans?: string[];
  enums?: Record<string, string[]>;
  /** Bank data: hidden from viewers who may not see it. */
  sensitive?: boolean;
}

export const PROFILE_KINDS: readonly Kind[] = [
  { path: 'addresses', family: 'employee-addresses', required: ['line1'], texts: ['line1', 'line2', 'city', 'state', 'postalCode', 'country'], booleans: ['isPrimary'], enums: { type: ['home', 'current', 'permanent', 'work', 'other'] } },
  { path: 'emergency-contacts', family: 'employee-emergency-contacts', required: ['name', 'phone'], texts: ['name', 'relationship', 'phone', 'email'], booleans: ['isPrimary'] },
  { path: 'family-members', family: 'employee-family-members', required: ['name'], texts: ['name', 'relationship', 'dateOfBirth'] },
  { path: 'educations', family: 'employee-educations', required: [], texts: ['schoolName', 'degree', 'fieldOfStudy', 'notes'], numbers: ['completionYear'] },
  { path: 'work-experiences', family: 'employee-work-experiences', required: ['occupation'], texts: ['occupation', 'company', 'summary'], numbers: ['durationYears'], booleans: ['isCurrent'] },
  {
    path: 'bank-accounts', family: 'employee-bank-accounts', required: ['bankName'], texts: ['accountHolderName', 'bankName', 'accountNumber', 'branch', 'ifsc', 'swift'],
    booleans: ['isPrimary'], enums: { accountType: ['savings', 'current', 'salary', 'other'], currency: CURRENCIES, status: ['active', 'inactive'] }, sensitive: true,
  },
];

const STATUTORY_FIELDS = ['taxId', 'taxRegime', 'pfNumber', 'esiNumber', 'aadhaarNumber', 'passportNumber', 'ptState'];

/** Who may see bank and statutory data at all: the employee, HR editors and pay viewers. */
const seesSensitive = (access: OrgAccess, employee: HrmsRecord) =>
  employee.userId === access.user.id || holdsRight(access, 'hrms.employee.edit') || holdsRight(access, 'hrms.payroll.view') || holdsRight(access, 'hrms.payroll.manage');
/** Who sees them unmasked: payroll managers. */
const seesClear = (access: OrgAccess) => holdsRight(access, 'hrms.payroll.manage');

/** "••••••1234": all but the last four characters hidden. */
export const masked = (value: unknown): unknown => (typeof value === 'string' && value.length > 0 ? MASK.repeat(Math.max(value.length - 4, 4)) + value.slice(-4) : value);

const mayEdit = (access: OrgAccess, employee: HrmsRecord) =>
  employee.userId === access.user.id || holdsRight(access, 'hrms.employee.edit') || holdsRight(access, 'hrms.payroll.manage');

/** The employee the caller reads: HR readers any of the organisation, everyone else only their own. */
function employeeFor(app: App, access: OrgAccess, id: string): HrmsRecord {
  const record = app.store.hrmsRecords.get(id);
  if (!record || record.family !== 'employees' || record.organisationId !== access.organisation.id) throw notFound('Record not found');
  if (record.userId === access.user.id || holdsRight(access, 'hrms.payroll.manage')) return record;
  return readable(app, access, familyByName('employees'), id);
}

function editable(app: App, access: OrgAccess, id: string): HrmsRecord {
  const employee = employeeFor(app, access, id);
  if (!mayEdit(access, employee)) throw forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
  return employee;
}

function fieldsOf(kind: Kind, body: unknown, creating: boolean): Record<string, unknown> {
  if (!body || typeof body !== 'object' || Array.isArray(body)) throw badRequest('The body must be a JSON object', 'VALIDATION_FAILED');
  const b = body as Record<string, unknown>;
  const out: Record<string, unknown> = {};
  for (const key of kind.texts) {
    if (!(key in b)) continue;
    const v = b[key];
    if (v === null || v === '') out[key] = null;
    else if (typeof v === 'string' && v.length <= 1000) out[key] = v.trim();
    else throw badRequest(`${key} must be a text`, 'VALIDATION_FAILED');
  }
  for (const key of kind.numbers ?? []) {
    if (!(key in b)) continue;
    const v = b[key];
    if (v === null) out[key] = null;
    else if (typeof v === 'number' && Number.isFinite(v) && v >= 0) out[key] = v;
    else throw badRequest(`${key} must be a number of at least 0`, 'VALIDATION_FAILED');
  }
  for (const key of kind.booleans ?? []) if (key in b) out[key] = b[key] === true;
  for (const [key, allowed] of Object.entries(kind.enums ?? {})) {
    if (!(key in b)) continue;
    if (typeof b[key] !== 'string' || !allowed.includes(b[key] as string)) throw badRequest(`${key} must be one of ${allowed.join(', ')}`, 'VALIDATION_FAILED');
    out[key] = b[key];
  }
  for (const key of kind.required) if ((creating || key in out) && !out[key]) throw badRequest(`${key} is required`, 'VALIDATION_FAILED');
  if (kind.path === 'educations' && creating && !out.schoolName && !out.degree) throw badRequest('A school or a degree is required', 'VALIDATION_FAILED');
  if (kind.sensitive) {
    if (creating && !out.accountNumber) throw badRequest('accountNumber is required', 'VALIDATION_FAILED');
    if (typeof out.accountNumber === 'string' && out.accountNumber.includes(MASK)) throw badRequest('accountNumber must be the full number', 'VALIDATION_FAILED');
    if (!creating && out.accountNumber === null) delete out.accountNumber;
  }
  return out;
}

function showSub(access: OrgAccess, kind: Kind, record: HrmsRecord) {
  const { employeeId: _e, createdAt: _c, updatedAt: _u, ...rest } = publicRecord(record);
  if (kind.sensitive && !seesClear(access)) rest.accountNumber = masked(rest.accountNumber);
  return rest;
}

function skillView(app: App, record: HrmsRecord) {
  const skill = app.store.hrmsRecords.get(String(record.skillId));
  return { id: record.id, skill: skill ? { id: skill.id, name: skill.name } : null, proficiency: record.proficiency ?? null, yearsExperience: record.yearsExperience ?? null, certifiedAt: record.certifiedAt ?? null, notes: record.notes ?? null };
}

export function registerProfileRoutes(router: Router, app: App): void {
  const { store } = app;
  const subs = (org: string, family: string, employeeId: string) => store.hrmsRecords.list((r) => r.organisationId === org && r.family === family && r.employeeId === employeeId);

  router.get('/hrms/employees/:id/profile', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const employee = employeeFor(app, access, ctx.params.id);
    const org = access.organisation.id;
    const list = (path: string) => {
      const kind = PROFILE_KINDS.find((k) => k.path === path)!;
      return subs(org, kind.family, employee.id).map((r) => showSub(access, kind, r));
    };
    const profile: Record<string, unknown> = {
      addresses: list('addresses'), emergencyContacts: list('emergency-contacts'), familyMembers: list('family-members'), educations: list('educations'),
      workExperiences: list('work-experiences'), skills: subs(org, 'employee-skills', employee.id).map((r) => skillView(app, r)),
    };
    if (seesSensitive(access, employee)) {
      profile.bankAccounts = list('bank-accounts');
      const statutory = subs(org, 'employee-statutory', employee.id)[0];
      if (!statutory) profile.statutoryProfile = null;
      else {
        const clear = seesClear(access);
        profile.statutoryProfile = Object.fromEntries(['countryCode', ...STATUTORY_FIELDS].map((k) => [k, clear || k === 'countryCode' || k === 'taxRegime' || k === 'ptState' ? (statutory[k] ?? null) : masked(statutory[k] ?? null)]));
      }
    }
    return profile;
  });

  for (const kind of PROFILE_KINDS) {
    const guardKind = (access: OrgAccess, employee: HrmsRecord) => {
      if (kind.sensitive && !seesSensitive(access, employee)) throw forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
    };
    const own = (access: OrgAccess, employee: HrmsRecord, id: string) => {
      const record = store.hrmsRecords.get(id);
      if (!record || record.family !== kind.family || record.employeeId !== employee.id || record.organisationId !== access.organisation.id) throw notFound('Record not found');
      return record;
    };
    router.post(`/hrms/employees/:id/${kind.path}`, async (ctx) => {
      const access = await hrmsAccess(app, ctx);
      const employee = editable(app, access, ctx.params.id);
      guardKind(access, employee);
      const fields = fieldsOf(kind, await ctx.json(), true);
      const at = nowIso();
      const record = store.hrmsRecords.insert({ ...(kind.path === 'addresses' ? { type: 'home' } : {}), ...fields, organisationId: access.organisation.id, family: kind.family, employeeId: employee.id, createdAt: at, updatedAt: at });
      announce(app, access.organisation.id, 'employees', employee.id);
      ctx.res.statusCode = 201;
      return showSub(access, kind, record);
    });
    router.patch(`/hrms/employees/:id/${kind.path}/:subId`, async (ctx) => {
      const access = await hrmsAccess(app, ctx);
      const employee = editable(app, access, ctx.params.id);
      guardKind(access, employee);
      const record = own(access, employee, ctx.params.subId);
      const updated = store.hrmsRecords.update(record.id, { ...fieldsOf(kind, await ctx.json(), false), updatedAt: nowIso() })!;
      announce(app, access.organisation.id, 'employees', employee.id);
      return showSub(access, kind, updated);
    });
    router.delete(`/hrms/employees/:id/${kind.path}/:subId`, async (ctx) => {
      const access = await hrmsAccess(app, ctx);
      const employee = editable(app, access, ctx.params.id);
      guardKind(access, employee);
      store.hrmsRecords.remove(own(access, employee, ctx.params.subId).id);
      announce(app, access.organisation.id, 'employees', employee.id);
      return undefined;
    });
  }

  router.put('/hrms/employees/:id/statutory', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const employee = editable(app, access, ctx.params.id);
    if (!seesSensitive(access, employee)) throw forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
    const body = (await ctx.json()) as Record<string, unknown>;
    const countryCode = typeof body.countryCode === 'string' ? body.countryCode.trim().toUpperCase() : '';
    if (!/^[A-Z]{2}$/.test(countryCode)) throw badRequest('countryCode must be a two-letter country code', 'VALIDATION_FAILED');
    const fields: Record<string, unknown> = { countryCode };
    for (const key of STATUTORY_FIELDS) {
      const v = body[key];
      if (v === undefined || v === null || v === '') fields[key] = null;
      else if (typeof v === 'string' && v.length <= 100 && !v.includes(MASK)) fields[key] = v.trim() || null;
      else throw badRequest(`${key} must be the full value`, 'VALIDATION_FAILED');
    }
    const existing = subs(access.organisation.id, 'employee-statutory', employee.id)[0];
    const at = nowIso();
    const record = existing
      ? store.hrmsRecords.update(existing.id, { ...fields, updatedAt: at })!
      : store.hrmsRecords.insert({ ...fields, organisationId: access.organisation.id, family: 'employee-statutory', employeeId: employee.id, createdAt: at, updatedAt: at });
    announce(app, access.organisation.id, 'employees', employee.id);
    const clear = seesClear(access);
    return Object.fromEntries(['countryCode', ...STATUTORY_FIELDS].map((k) => [k, clear || ['countryCode', 'taxRegime', 'ptState'].includes(k) ? (record[k] ?? null) : masked(record[k] ?? null)]));
  });

  router.get('/hrms/employees/:id/skills', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const employee = employeeFor(app, access, ctx.params.id);
    return subs(access.organisation.id, 'employee-skills', employee.id).map((r) => skillView(app, r));
  });

  const PROFICIENCY = ['beginner', 'intermediate', 'advanced', 'expert'];
  const skillFields = (b: Record<string, unknown>) => {
    const out: Record<string, unknown> = {};
    if ('proficiency' in b) {
      if (b.proficiency !== null && !PROFICIENCY.includes(b.proficiency as string)) throw badRequest(`proficiency must be one of ${PROFICIENCY.join(', ')}`, 'VALIDATION_FAILED');
      out.proficiency = b.proficiency;
    }
    if ('yearsExperience' in b) {
      const v = b.yearsExperience;
      if (v !== null && (typeof v !== 'number' || !Number.isFinite(v) || v < 0 || v > 80)) throw badRequest('yearsExperience must be a number from 0 to 80', 'VALIDATION_FAILED');
      out.yearsExperience = v;
    }
    if ('certifiedAt' in b) {
      const v = b.certifiedAt;
      if (v !== null && (typeof v !== 'string' || Number.isNaN(Date.parse(v)))) throw badRequest('certifiedAt must be a date', 'VALIDATION_FAILED');
      out.certifiedAt = v;
    }
    return out;
  };

  /** A skill by name: linked to the catalogue entry of that name, which is made when new. */
  router.post('/hrms/employees/:id/skills', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const employee = editable(app, access, ctx.params.id);
    const body = (await ctx.json()) as Record<string, unknown>;
    const name = typeof body.skillName === 'string' ? body.skillName.trim() : '';
    if (!name || name.length > 100) throw badRequest('skillName is required', 'VALIDATION_FAILED');
    const org = access.organisation.id;
    const at = nowIso();
    const skill =
      store.hrmsRecords.find((r) => r.family === 'skills' && r.organisationId === org && String(r.name).trim().toLowerCase() === name.toLowerCase()) ??
      store.hrmsRecords.insert({ organisationId: org, family: 'skills', name, category: null, description: null, isActive: true, status: 'active', createdAt: at, updatedAt: at });
    if (subs(org, 'employee-skills', employee.id).some((r) => r.skillId === skill.id)) throw badRequest('The employee already has this skill', 'DUPLICATE');
    const record = store.hrmsRecords.insert({ proficiency: 'intermediate', ...skillFields(body), skillId: skill.id, organisationId: org, family: 'employee-skills', employeeId: employee.id, createdAt: at, updatedAt: at });
    announce(app, org, 'employees', employee.id);
    ctx.res.statusCode = 201;
    return skillView(app, record);
  });

  router.patch('/hrms/employees/:id/skills/:subId', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const employee = editable(app, access, ctx.params.id);
    const record = store.hrmsRecords.get(ctx.params.subId);
    if (!record || record.family !== 'employee-skills' || record.employeeId !== employee.id) throw notFound('Record not found');
    const updated = store.hrmsRecords.update(record.id, { ...skillFields((await ctx.json()) as Record<string, unknown>), updatedAt: nowIso() })!;
    return skillView(app, updated);
  });

  router.delete('/hrms/employees/:id/skills/:subId', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const employee = editable(app, access, ctx.params.id);
    const record = store.hrmsRecords.get(ctx.params.subId);
    if (!record || record.family !== 'employee-skills' || record.employeeId !== employee.id) throw notFound('Record not found');
    store.hrmsRecords.remove(record.id);
    return undefined;
  });
}
