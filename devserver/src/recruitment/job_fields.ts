/** The fields of a job opening a create or an update may set, checked one by one. */
import { Fields } from '../core/validate.ts';
import type { Body } from '../core/http.ts';

export const JOB_STATUSES = ['draft', 'open', 'on_hold', 'closed'] as const;
const WORKPLACE = ['On-site', 'Remote', 'Hybrid'];
const EMPLOYMENT = ['Full-time', 'Part-time', 'Contract', 'Internship', 'Temporary'];
const PRIORITIES = ['low', 'medium', 'high', 'urgent'];
const LISTS = ['requiredSkills', 'preferredSkills', 'qualifications', 'certifications', 'benefits'] as const;
const MAX_HTML = 50_000;

/**
 * The job fields present in the body, checked. On create the title is required and the defaults
 * are filled in; on update only the fields given are changed, and null clears a field.
 */
export function jobFields(body: Body, creating: boolean): Record<string, unknown> {
  const f = new Fields(body);
  const out: Record<string, unknown> = {};
  const has = (key: string) => Object.prototype.hasOwnProperty.call(body, key);
  const nullableText = (key: string, max: number) => {
    if (!has(key)) return;
    const value = body[key];
    if (value === null || value === '') out[key] = null;
    else if (typeof value !== 'string') f.problem(`${key} must be a string`);
    else if (value.length > max) f.problem(`${key} must be shorter than or equal to ${max} characters`);
    else out[key] = value.trim();
  };
  const oneOf = (key: string, values: readonly string[], nullable = true) => {
    if (!has(key)) return;
    const value = body[key];
    if (value === null && nullable) out[key] = null;
    else if (typeof value !== 'string' || !values.includes(value)) f.problem(`${key} must be one of ${values.join(', ')}`);
    else out[key] = value;
  };
  const wholeNumber = (key: string, min: number, max: number) => {
    if (!has(key)) return;
    const value = body[key];
    if (value === null) out[key] = null;
    else if (typeof value !== 'number' || !Number.isSafeInteger(value) || value < min || value > max) f.problem(`${key} must be a whole number from ${min} to ${max}`);
    else out[key] = value;
  };

  if (creating || has('title')) out.title = f.text('title', { max: 200 });
  nullableText('departmentId', 64);
  nullableText('departmentName', 120);
  nullableText('location', 300);
  oneOf('workplaceType', WORKPLACE);
  oneOf('employmentType', EMPLOYMENT);
  nullableText('description', MAX_HTML);
  nullableText('requirements', MAX_HTML);
  oneOf('status', JOB_STATUSES, false);
  if (has('entryLevel')) out.entryLevel = f.boolean('entryLevel');
  wholeNumber('minExperienceYears', 0, 50);
  wholeNumber('maxExperienceYears', 0, 50);
  wholeNumber('salaryMin', 0, 1_000_000_000);
  wholeNumber('salaryMax', 0, 1_000_000_000);
  if (has('salaryCurrency')) {
    const value = body.salaryCurrency;
    if (value === null) out.salaryCurrency = 'INR';
    else if (typeof value !== 'string' || !/^[A-Z]{3}$/.test(value)) f.problem('salaryCurrency must be a three-letter code');
    else out.salaryCurrency = value;
  }
  oneOf('salaryPeriod', ['annual', 'monthly'], false);
  if (has('hideSalary')) out.hideSalary = f.boolean('hideSalary');
  for (const key of LISTS) {
    if (!has(key)) continue;
    const list = f.array(key, { max: 60 });
    if (list.some((x) => typeof x !== 'string' || x.length > 120)) f.problem(`${key} must hold texts of at most 120 characters`);
    else out[key] = list.map((x) => String(x).trim()).filter(Boolean);
  }
  wholeNumber('vacancies', 1, 500);
  oneOf('priority', PRIORITIES);
  if (has('closingDate')) {
    const value = body.closingDate;
    if (value === null || value === '') out.closingDate = null;
    else if (typeof value !== 'string' || Number.isNaN(Date.parse(value))) f.problem('closingDate must be a date');
    else out.closingDate = new Date(value).toISOString();
  }
  nullableText('hiringManagerId', 64);
  nullableText('recruiterId', 64);
  const min = (out.salaryMin ?? body.salaryMin) as unknown;
  const max = (out.salaryMax ?? body.salaryMax) as unknown;
  if (typeof min === 'number' && typeof max === 'number' && min > max) f.problem('Minimum salary cannot exceed maximum');
  f.check();
  if (out.entryLevel === true) Object.assign(out, { minExperienceYears: null, maxExperienceYears: null });
  if (creating) {
    return {
      slug: null, status: 'draft', departmentId: null, departmentName: null, location: null, workplaceType: null, employmentType: null,
      description: null, requirements: null, entryLevel: false, minExperienceYears: null, maxExperienceYears: null, salaryMin: null,
      salaryMax: null, salaryCurrency: 'INR', salaryPeriod: 'annual', hideSalary: false, requiredSkills: [], preferredSkills: [],
      qualifications: [], certifications: [], benefits: [], vacancies: 1, priority: 'medium', closingDate: null, hiringManagerId: null,
      recruiterId: null, ...out,
    };
  }
  return out;
}

/** A job's part of its apply link: the title in lower case, words joined by hyphens, and a short tail of its id. */
export function slugOf(title: string, id: string): string {
  const words = title.toLowerCase().normalize('NFKD').replace(/[^a-z0-9]+/g, '-').replace(/^-+|-+$/g, '').slice(0, 60);
  return `${words || 'job'}-${id.slice(0, 6)}`;
}
