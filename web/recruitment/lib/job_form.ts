/** The job editor's form: defaults, loading a job, validation, the body sent, and the AI assistant's inputs. */
import type { JobOpening } from '../types';
import { plainText } from './rich_text';

export const BUILT_IN_DEPARTMENTS = ['Engineering', 'Product', 'Design', 'Marketing', 'Sales', 'Human Resources', 'Finance', 'Operations', 'Customer Support', 'Security', 'Other'];
export const WORKPLACE_TYPES = ['On-site', 'Remote', 'Hybrid'];
export const EMPLOYMENT_TYPES = ['Full-time', 'Part-time', 'Contract', 'Internship', 'Temporary'];
export const CURRENCIES = ['INR', 'USD', 'EUR', 'GBP', 'AUD', 'CAD', 'SGD', 'AED', 'JPY'];
export const PRIORITIES = [
  { value: 'low', label: 'Low' },
  { value: 'medium', label: 'Medium' },
  { value: 'high', label: 'High' },
  { value: 'urgent', label: 'Urgent' },
];
export const BENEFIT_SUGGESTIONS = ['Remote working', 'Flexible hours', 'Health insurance', 'Learning budget', 'Paid leave', 'Performance incentives'];
export const SKILL_SUGGESTIONS = [
  'JavaScript', 'TypeScript', 'React', 'Node.js', 'Python', 'Java', 'Go', 'Rust', 'GraphQL', 'REST APIs', 'PostgreSQL', 'MongoDB', 'AWS', 'GCP', 'Azure', 'Docker',
  'Kubernetes', 'CI/CD', 'Terraform', 'Figma', 'SQL', 'Excel', 'Communication', 'Leadership', 'Project management', 'Agile', 'Scrum', 'System design', 'Machine learning',
];
export const QUALIFICATION_SUGGESTIONS = ["Bachelor's degree", "Master's degree", 'MBA', 'PhD', 'Certification', 'Diploma'];

export interface JobForm {
  title: string;
  departmentChoice: string;
  customDepartment: string;
  location: string;
  workplaceType: string;
  employmentType: string;
  entryLevel: boolean;
  minExp: string;
  maxExp: string;
  salaryMin: string;
  salaryMax: string;
  salaryCurrency: string;
  salaryPeriod: 'annual' | 'monthly';
  hideSalary: boolean;
  requiredSkills: string[];
  preferredSkills: string[];
  qualifications: string[];
  certifications: string[];
  benefits: string[];
  vacancies: string;
  priority: string;
  closingDate: string;
  recruiterId: string;
  hiringManagerId: string;
  publish: boolean;
}

export const emptyJobForm = (): JobForm => ({
  title: '', departmentChoice: '', customDepartment: '', location: '', workplaceType: '', employmentType: '', entryLevel: false, minExp: '', maxExp: '',
  salaryMin: '', salaryMax: '', salaryCurrency: 'INR', salaryPeriod: 'annual', hideSalary: false, requiredSkills: [], preferredSkills: [], qualifications: [],
  certifications: [], benefits: [], vacancies: '1', priority: 'medium', closingDate: '', recruiterId: '', hiringManagerId: '', publish: true,
});

const numText = (n: number | null | undefined) => (n === null || n === undefined ? '' : String(n));

/** A job loaded into the form for editing. */
export function loadJob(job: JobOpening): JobForm {
  const name = job.departmentName ?? '';
  const builtIn = BUILT_IN_DEPARTMENTS.find((d) => d.toLowerCase() === name.toLowerCase());
  return {
    ...emptyJobForm(),
    title: job.title ?? '',
    departmentChoice: job.departmentId ? `id:${job.departmentId}` : builtIn ? `name:${builtIn}` : name ? 'custom' : '',
    customDepartment: job.departmentId || builtIn ? '' : name,
    location: job.location ?? '',
    workplaceType: job.workplaceType ?? '',
    employmentType: job.employmentType ?? '',
    entryLevel: Boolean(job.entryLevel),
    minExp: numText(job.minExperienceYears),
    maxExp: numText(job.maxExperienceYears),
    salaryMin: numText(job.salaryMin),
    salaryMax: numText(job.salaryMax),
    salaryCurrency: job.salaryCurrency || 'INR',
    salaryPeriod: job.salaryPeriod === 'monthly' ? 'monthly' : 'annual',
    hideSalary: Boolean(job.hideSalary),
    requiredSkills: [...(job.requiredSkills ?? [])],
    preferredSkills: [...(job.preferredSkills ?? [])],
    qualifications: [...(job.qualifications ?? [])],
    certifications: [...(job.certifications ?? [])],
    benefits: [...(job.benefits ?? [])],
    vacancies: numText(job.vacancies) || '1',
    priority: job.priority || 'medium',
    closingDate: (job.closingDate ?? '').slice(0, 10),
    recruiterId: job.recruiterId ?? '',
    hiringManagerId: job.hiringManagerId ?? '',
    publish: job.status === 'open',
  };
}

/** A trimmed empty text is null; otherwise the number without its fraction, or null when not finite. */
export function wholeOrNull(text: string): number | null {
  const t = text.trim();
  if (!t) return null;
  const n = Number(t);
  return Number.isFinite(n) ? Math.trunc(n) : null;
}

export type JobFormErrors = Partial<Record<'title' | 'department' | 'location' | 'workplaceType' | 'employmentType' | 'description' | 'requirements' | 'salary' | 'experience' | 'vacancies' | 'closingDate', string>>;

const validDate = (text: string) => /^\d{4}-\d{2}-\d{2}$/.test(text) && !Number.isNaN(new Date(`${text}T00:00:00`).getTime());

/** Each message under its field; `publishing` asks for the description and requirements too. */
export function validateJob(form: JobForm, html: { description: string | null; requirements: string | null }, publishing: boolean): JobFormErrors {
  const e: JobFormErrors = {};
  if (!form.title.trim()) e.title = 'Job title is required';
  if (!form.departmentChoice || (form.departmentChoice === 'custom' && !form.customDepartment.trim())) e.department = 'Department is required';
  if (!form.location.trim()) e.location = 'Location is required';
  if (!form.workplaceType) e.workplaceType = 'Workplace type is required';
  if (!form.employmentType) e.employmentType = 'Employment type is required';
  if (publishing && !html.description) e.description = 'Job description is required to publish';
  if (publishing && !html.requirements) e.requirements = 'Requirements are required to publish';
  const sMin = wholeOrNull(form.salaryMin);
  const sMax = wholeOrNull(form.salaryMax);
  if (sMin !== null && sMax !== null && sMin > sMax) e.salary = 'Minimum salary cannot exceed maximum';
  const eMin = wholeOrNull(form.minExp);
  const eMax = wholeOrNull(form.maxExp);
  if (!form.entryLevel && eMin !== null && eMax !== null && eMin > eMax) e.experience = 'Minimum experience cannot exceed maximum';
  const vacancies = wholeOrNull(form.vacancies);
  if (vacancies === null || vacancies < 1) e.vacancies = 'At least one vacancy is required';
  if (form.closingDate && !validDate(form.closingDate)) e.closingDate = 'Enter a valid date';
  return e;
}

/** The chosen day at 23:59:59 local time, as an ISO time. */
export function closingInstant(day: string): string | null {
  if (!validDate(day)) return null;
  const [y, m, d] = day.split('-').map(Number) as [number, number, number];
  return new Date(y, m - 1, d, 23, 59, 59).toISOString();
}

export interface BodyContext {
  mode: 'create' | 'edit';
  status: string;
  departments: ReadonlyArray<{ id: string; name: string }>;
  description: string | null;
  requirements: string | null;
}

/** The body of a create or an update. Creating leaves out missing department parts and an empty recruiter; editing sends them as null. */
export function jobBody(form: JobForm, ctx: BodyContext): Record<string, unknown> {
  let departmentId: string | null = null;
  let departmentName: string | null = null;
  if (form.departmentChoice.startsWith('id:')) {
    departmentId = form.departmentChoice.slice(3);
    departmentName = ctx.departments.find((d) => d.id === departmentId)?.name ?? null;
  } else if (form.departmentChoice.startsWith('name:')) departmentName = form.departmentChoice.slice(5);
  else if (form.departmentChoice === 'custom') departmentName = form.customDepartment.trim() || null;
  const creating = ctx.mode === 'create';
  const body: Record<string, unknown> = { title: form.title.trim() };
  if (departmentId !== null || !creating) body.departmentId = departmentId;
  if (departmentName !== null || !creating) body.departmentName = departmentName;
  Object.assign(body, {
    location: form.location.trim() || null,
    workplaceType: form.workplaceType || null,
    employmentType: form.employmentType || null,
    description: ctx.description,
    requirements: ctx.requirements,
    status: ctx.status,
    entryLevel: form.entryLevel,
    minExperienceYears: form.entryLevel ? null : wholeOrNull(form.minExp),
    maxExperienceYears: form.entryLevel ? null : wholeOrNull(form.maxExp),
    salaryMin: wholeOrNull(form.salaryMin),
    salaryMax: wholeOrNull(form.salaryMax),
    salaryCurrency: form.salaryCurrency || null,
    salaryPeriod: form.salaryPeriod,
    hideSalary: form.hideSalary,
    requiredSkills: form.requiredSkills,
    preferredSkills: form.preferredSkills,
    qualifications: form.qualifications,
    certifications: form.certifications,
    benefits: form.benefits,
    vacancies: wholeOrNull(form.vacancies) ?? 1,
    priority: form.priority || null,
    closingDate: form.closingDate ? closingInstant(form.closingDate) : null,
    hiringManagerId: form.hiringManagerId || null,
  });
  if (form.recruiterId || !creating) body.recruiterId = form.recruiterId || null;
  return body;
}

/**
 * The status a save sends. "Save as Draft" and an unchecked publish box save a draft; a checked box
 * opens the job. An edited job that is on hold or closed, saved without publishing, keeps its status:
 * unchecking "Publish" on a paused job should not turn it back into a draft nobody sees.
 */
export function saveStatus(button: 'draft' | 'main', form: JobForm, current: string | null): string {
  if (button === 'draft') return 'draft';
  if (form.publish) return 'open';
  if (current === 'on_hold' || current === 'closed') return current;
  return 'draft';
}

/** The job summary the AI assistant receives. */
export function jobSummary(form: JobForm, departmentName: string | null, descriptionHtml: string | null): Record<string, unknown> {
  const summary: Record<string, unknown> = {
    title: form.title.trim() || 'Untitled role',
    departmentName,
    workplaceType: form.workplaceType || null,
    employmentType: form.employmentType || null,
  };
  if (form.entryLevel) summary.experienceLevel = 'Entry-level / fresher';
  else if (form.minExp.trim() || form.maxExp.trim()) summary.experienceLevel = `${form.minExp.trim() || '0'}–${form.maxExp.trim() || '∞'} years`;
  if (form.requiredSkills.length) summary.skills = form.requiredSkills;
  summary.summary = plainText(descriptionHtml);
  return summary;
}

/** "Add skills": the suggestions parsed, added when not present (ignoring case), at most 40 kept. */
export function addSuggestedSkills(current: readonly string[], text: string): { skills: string[]; suggested: number } {
  const suggestions = text
    .split(/[\n,]/)
    .map((s) => s.replace(/^[\s\-*•\d.()[\]]+/, '').trim())
    .filter(Boolean)
    .slice(0, 30);
  const skills = [...current];
  const have = new Set(skills.map((s) => s.toLowerCase()));
  for (const s of suggestions) {
    if (have.has(s.toLowerCase())) continue;
    have.add(s.toLowerCase());
    skills.push(s);
  }
  return { skills: skills.slice(0, 40), suggested: suggestions.length };
}

/** A chip input's Enter or ",": the text without trailing commas, unless already there (ignoring case). */
export function addChip(chips: readonly string[], typed: string): string[] {
  const text = typed.replace(/,+$/, '').trim();
  if (!text || chips.some((c) => c.toLowerCase() === text.toLowerCase())) return [...chips];
  return [...chips, text];
}
