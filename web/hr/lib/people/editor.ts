/**
 * The employee editor's rules: the form made from a record, draft or nothing;
 * the salary a pay viewer's form makes; and the bodies of create and edit
 * (pay sent only when it changed, cleared fields sent as null).
 */
import type { Designation, Employee, EmployeeSalary } from '../../types';

export interface EmployeeForm {
  userId: string;
  membershipId: string;
  firstName: string;
  lastName: string;
  workEmail: string;
  personalEmail: string;
  phone: string;
  avatarFileId: string;
  dateOfBirth: string;
  departmentId: string;
  designationId: string;
  joiningDate: string;
  employmentType: string;
  employeeNumber: string;
  gender: string;
  address: string;
  emergencyContactName: string;
  emergencyContactPhone: string;
  managerEmployeeId: string;
  status: string;
  base: string;
  currency: string;
  hra: string;
  specialAllowance: string;
  otherAllowances: string;
  professionalTax: string;
  annualTaxableDeductions: string;
  pfEnabled: boolean;
  esiEnabled: boolean;
  startOnboarding: boolean;
}

const text = (v: unknown) => (v === null || v === undefined ? '' : String(v));
const day = (v: string | null | undefined) => (v ? v.slice(0, 10) : '');

export function emptyForm(): EmployeeForm {
  return {
    userId: '', membershipId: '', firstName: '', lastName: '', workEmail: '', personalEmail: '', phone: '', avatarFileId: '', dateOfBirth: '',
    departmentId: '', designationId: '', joiningDate: '', employmentType: 'full_time', employeeNumber: '', gender: '', address: '',
    emergencyContactName: '', emergencyContactPhone: '', managerEmployeeId: '', status: 'active', base: '', currency: 'INR', hra: '',
    specialAllowance: '', otherAllowances: '', professionalTax: '', annualTaxableDeductions: '', pfEnabled: true, esiEnabled: true, startOnboarding: false,
  };
}

export function formOf(employee: Employee): EmployeeForm {
  const s = employee.salary;
  return {
    ...emptyForm(),
    userId: text(employee.userId), membershipId: text(employee.membershipId), firstName: text(employee.firstName), lastName: text(employee.lastName),
    workEmail: text(employee.workEmail), personalEmail: text(employee.personalEmail), phone: text(employee.phone), avatarFileId: text(employee.avatarFileId),
    dateOfBirth: day(employee.dateOfBirth), departmentId: text(employee.departmentId), designationId: text(employee.designationId),
    joiningDate: day(employee.joiningDate), employmentType: text(employee.employmentType), employeeNumber: text(employee.employeeNumber),
    gender: text(employee.gender), address: text(employee.address), emergencyContactName: text(employee.emergencyContactName),
    emergencyContactPhone: text(employee.emergencyContactPhone), managerEmployeeId: text(employee.managerEmployeeId), status: text(employee.status),
    base: text(s?.base), currency: s?.currency ?? 'INR', hra: text(s?.hra), specialAllowance: text(s?.specialAllowance), otherAllowances: text(s?.otherAllowances),
    professionalTax: text(s?.professionalTax), annualTaxableDeductions: text(s?.annualTaxableDeductions), pfEnabled: s?.pfEnabled ?? true, esiEnabled: s?.esiEnabled ?? true,
  };
}

const EXTRAS = ['hra', 'specialAllowance', 'otherAllowances', 'professionalTax', 'annualTaxableDeductions'] as const;

/** A finite number from a field, else null (blank and other input). */
const numberOf = (value: string): number | null => {
  if (value.trim() === '') return null;
  const n = Number(value);
  return Number.isFinite(n) ? n : null;
};

/** The salary of a pay viewer's form: only with a base above 0; amounts below 0 or unreadable are dropped. */
export function salaryOf(form: EmployeeForm, payViewer: boolean): EmployeeSalary | null {
  if (!payViewer) return null;
  const base = numberOf(form.base);
  if (base === null || base <= 0) return null;
  const salary: EmployeeSalary = { base };
  for (const key of EXTRAS) {
    const n = numberOf(form[key]);
    if (n !== null && n >= 0) salary[key] = n;
  }
  salary.pfEnabled = form.pfEnabled;
  salary.esiEnabled = form.esiEnabled;
  salary.currency = form.currency || 'INR';
  return salary;
}

/** JSON text with null members dropped and keys sorted, so two salaries compare by what they say. */
export function canonicalSalary(salary: EmployeeSalary | null | undefined): string {
  if (!salary) return 'null';
  const entries = Object.entries(salary).filter(([, v]) => v !== null && v !== undefined);
  entries.sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));
  return JSON.stringify(Object.fromEntries(entries));
}

/** The `salary` member of an edit: absent when unchanged or not a pay viewer; null when the base was removed. */
export function salaryChange(before: EmployeeSalary | null | undefined, form: EmployeeForm, payViewer: boolean): { salary?: EmployeeSalary | null } {
  if (!payViewer) return {};
  const after = salaryOf(form, true);
  if (canonicalSalary(before ?? null) === canonicalSalary(after)) return {};
  return { salary: after };
}

const PLAIN = [
  'personalEmail', 'phone', 'avatarFileId', 'dateOfBirth', 'departmentId', 'designationId', 'joiningDate', 'employeeNumber', 'gender', 'address',
  'emergencyContactName', 'emergencyContactPhone', 'managerEmployeeId',
] as const;

/** The create body: trimmed names, filled fields only, active, pay when made, onboarding unless asked. */
export function createBody(form: EmployeeForm, payViewer: boolean): Record<string, unknown> {
  const body: Record<string, unknown> = { firstName: form.firstName.trim(), lastName: form.lastName.trim() };
  for (const key of ['userId', 'membershipId', 'workEmail', 'employmentType', ...PLAIN] as const) {
    const value = form[key].trim();
    if (value) body[key] = value;
  }
  body.status = 'active';
  const salary = salaryOf(form, payViewer);
  if (salary) body.salary = salary;
  body.suppressLifecycleAutomation = !form.startOnboarding;
  return body;
}

/** The edit body: trimmed names and work e-mail, cleared fields as null, ids and codes only when set, pay only when changed. */
export function editBody(form: EmployeeForm, before: Employee, payViewer: boolean): Record<string, unknown> {
  const body: Record<string, unknown> = { firstName: form.firstName.trim(), lastName: form.lastName.trim(), workEmail: form.workEmail.trim() || null };
  for (const key of PLAIN) body[key] = form[key].trim() || null;
  if (form.userId) body.userId = form.userId;
  if (form.membershipId) body.membershipId = form.membershipId;
  if (form.employmentType) body.employmentType = form.employmentType;
  if (form.status) body.status = form.status;
  return { ...body, ...salaryChange(before.salary, form, payViewer) };
}

/** Designations offered for a department: those without one and those of it; all when none is chosen. */
export function designationsFor(designations: readonly Designation[], departmentId: string): Designation[] {
  if (!departmentId) return [...designations];
  return designations.filter((d) => !d.departmentId || d.departmentId === departmentId);
}

/** A department change keeps the designation only when it has no department or the new one. */
export function designationAfterDepartment(designations: readonly Designation[], designationId: string, departmentId: string): string {
  if (!designationId) return '';
  const chosen = designations.find((d) => d.id === designationId);
  if (!chosen || !chosen.departmentId || !departmentId || chosen.departmentId === departmentId) return designationId;
  return '';
}
