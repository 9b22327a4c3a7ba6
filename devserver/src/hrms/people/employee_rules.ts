/**
 * The employee record as the server checks and answers it: the fields a body
 * may carry and their forms, the salary (only pay viewers send or read it),
 * and the joined names (department, designation, manager, open offboarding).
 */
import { badRequest, forbidden } from '../../core/http.ts';
import type { App } from '../../core/app.ts';
import type { OrgAccess } from '../../auth/guard.ts';
import { holdsRight } from '../access.ts';
import { publicRecord, type HrmsRecord } from '../records.ts';

export const PAY_VIEW = 'hrms.payroll.view';
const EMPLOYMENT_TYPES = ['full_time', 'part_time', 'contract', 'intern', 'consultant'];
const STATUSES = ['active', 'inactive', 'terminated'];
const GENDERS = ['male', 'female', 'other', 'prefer_not_to_say'];
export const CURRENCIES = ['INR', 'USD', 'EUR', 'GBP', 'AED', 'SGD', 'AUD', 'CAD'];
const TEXTS = [
  'firstName', 'lastName', 'workEmail', 'personalEmail', 'phone', 'employeeNumber', 'address', 'emergencyContactName', 'emergencyContactPhone',
] as const;
const DATES = ['joiningDate', 'confirmationDate', 'dateOfBirth'] as const;
const IDS = ['userId', 'membershipId', 'avatarFileId', 'departmentId', 'designationId', 'managerEmployeeId', 'locationId', 'gradeId', 'businessUnitId'] as const;
const SALARY_AMOUNTS = ['hra', 'specialAllowance', 'otherAllowances', 'professionalTax', 'annualTaxableDeductions'] as const;
const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;
const DATE = /^\d{4}-\d{2}-\d{2}/;

const inOrg = (app: App, org: string, family: string, id: string) => {
  const r = app.store.hrmsRecords.get(id);
  return r && r.organisationId === org && r.family === family ? r : undefined;
};

/** The salary of a body: null clears it; otherwise a base above 0 and amounts of at least 0. */
export function checkSalary(value: unknown): Record<string, unknown> | null {
  if (value === null) return null;
  if (!value || typeof value !== 'object' || Array.isArray(value)) throw badRequest('salary must be an object or null', 'VALIDATION_FAILED');
  const s = value as Record<string, unknown>;
  if (typeof s.base !== 'number' || !Number.isFinite(s.base) || s.base <= 0) throw badRequest('salary.base must be a number above 0', 'VALIDATION_FAILED');
  const out: Record<string, unknown> = { base: s.base };
  for (const key of SALARY_AMOUNTS) {
    const v = s[key];
    if (v === undefined || v === null) continue;
    if (typeof v !== 'number' || !Number.isFinite(v) || v < 0) throw badRequest(`salary.${key} must be a number of at least 0`, 'VALIDATION_FAILED');
    out[key] = v;
  }
  out.pfEnabled = s.pfEnabled === undefined ? true : s.pfEnabled === true;
  out.esiEnabled = s.esiEnabled === undefined ? true : s.esiEnabled === true;
  const currency = s.currency ?? 'INR';
  if (typeof currency !== 'string' || !CURRENCIES.includes(currency)) throw badRequest(`salary.currency must be one of ${CURRENCIES.join(', ')}`, 'VALIDATION_FAILED');
  out.currency = currency;
  return out;
}

/**
 * The fields of a create or edit body, checked against the organisation. A
 * `salary` member from a caller who may not see pay is refused outright: the
 * editor of a member without pay rights never sends one.
 */
export function employeeFields(app: App, access: OrgAccess, body: unknown, creating: boolean): Record<string, unknown> {
  if (!body || typeof body !== 'object' || Array.isArray(body)) throw badRequest('The body must be a JSON object', 'VALIDATION_FAILED');
  const b = body as Record<string, unknown>;
  const org = access.organisation.id;
  const out: Record<string, unknown> = {};
  for (const key of TEXTS) {
    if (!(key in b)) continue;
    const v = b[key];
    if (v === null || v === '') {
      if (key === 'firstName' || key === 'lastName') throw badRequest(`${key} is required`, 'VALIDATION_FAILED');
      out[key] = null;
      continue;
    }
    if (typeof v !== 'string' || v.length > 500) throw badRequest(`${key} must be a text of at most 500 characters`, 'VALIDATION_FAILED');
    const text = v.trim();
    if ((key === 'firstName' || key === 'lastName') && !text) throw badRequest(`${key} is required`, 'VALIDATION_FAILED');
    if ((key === 'workEmail' || key === 'personalEmail') && text && !EMAIL.test(text)) throw badRequest(`${key} must be an email`, 'VALIDATION_FAILED');
    out[key] = key.endsWith('Email') ? text.toLowerCase() : text;
  }
  if (creating && (!out.firstName || !out.lastName)) throw badRequest('firstName and lastName are required', 'VALIDATION_FAILED');
  for (const key of DATES) {
    if (!(key in b)) continue;
    const v = b[key];
    if (v === null || v === '') out[key] = null;
    else if (typeof v === 'string' && DATE.test(v) && !Number.isNaN(Date.parse(v.slice(0, 10)))) out[key] = v.slice(0, 10);
    else throw badRequest(`${key} must be a date (YYYY-MM-DD)`, 'VALIDATION_FAILED');
  }
  for (const key of IDS) {
    if (!(key in b)) continue;
    const v = b[key];
    if (v === null || v === '') out[key] = null;
    else if (typeof v === 'string' && v.length <= 100) out[key] = v;
    else throw badRequest(`${key} must be an id`, 'VALIDATION_FAILED');
  }
  const enumOf = (key: string, allowed: string[]) => {
    if (!(key in b)) return;
    const v = b[key];
    if (v === null && key === 'gender') out[key] = null;
    else if (typeof v === 'string' && allowed.includes(v)) out[key] = v;
    else throw badRequest(`${key} must be one of ${allowed.join(', ')}`, 'VALIDATION_FAILED');
  };
  enumOf('employmentType', EMPLOYMENT_TYPES);
  enumOf('status', STATUSES);
  enumOf('gender', GENDERS);
  if (out.departmentId && !inOrg(app, org, 'departments', String(out.departmentId))) throw badRequest('No such department', 'VALIDATION_FAILED');
  if (out.designationId && !inOrg(app, org, 'designations', String(out.designationId))) throw badRequest('No such designation', 'VALIDATION_FAILED');
  if (out.managerEmployeeId && !inOrg(app, org, 'employees', String(out.managerEmployeeId))) throw badRequest('No such manager', 'VALIDATION_FAILED');
  if ('salary' in b) {
    if (!holdsRight(access, PAY_VIEW)) throw forbidden('You may not set pay', 'INSUFFICIENT_PERMISSIONS');
    out.salary = checkSalary(b.salary);
  }
  return out;
}

/** The names an employee carries beside its ids, made from the current records. */
export function joinedNames(app: App, record: HrmsRecord): Record<string, unknown> {
  const org = record.organisationId;
  const department = record.departmentId ? inOrg(app, org, 'departments', String(record.departmentId)) : undefined;
  const designation = record.designationId ? inOrg(app, org, 'designations', String(record.designationId)) : undefined;
  const manager = record.managerEmployeeId ? inOrg(app, org, 'employees', String(record.managerEmployeeId)) : undefined;
  return {
    department: department ? { name: department.name } : null,
    departmentName: department ? department.name : null,
    designation: designation ? { title: designation.title ?? designation.name } : null,
    designationName: designation ? (designation.title ?? designation.name) : null,
    manager: manager ? { firstName: manager.firstName, lastName: manager.lastName } : null,
  };
}

/** An employee as the caller sees it: pay only for pay viewers, offboarding cases joined. */
export function employeeView(app: App, access: OrgAccess, record: HrmsRecord): Record<string, unknown> {
  const out = { ...publicRecord(record), ...joinedNames(app, record) };
  if (!holdsRight(access, PAY_VIEW)) delete out.salary;
  else out.salary = record.salary ?? null;
  out.offboardingCases = app.store.hrmsRecords
    .list((r) => r.family === 'offboarding' && r.organisationId === record.organisationId && r.employeeId === record.id)
    .map((r) => ({ id: r.id, status: r.status }));
  return out;
}
