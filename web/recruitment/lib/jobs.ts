/** The job board's logic: applicants per job, counters, filters, row texts, status actions and apply links. */
import type { Candidate, JobOpening } from '../types';

const DAY_MS = 86_400_000;
export const WEEK_MS = 7 * DAY_MS;

/** Every application of every candidate counts for its job; names in that order. */
export function applicantsByJob(candidates: readonly Candidate[]): Map<string, string[]> {
  const out = new Map<string, string[]>();
  for (const candidate of candidates) {
    for (const application of candidate.applications ?? []) {
      const list = out.get(application.jobOpeningId) ?? [];
      list.push(candidate.name);
      out.set(application.jobOpeningId, list);
    }
  }
  return out;
}

/** How many records were created within the last 7 × 24 h. */
export const newThisWeek = (rows: ReadonlyArray<{ createdAt?: string | null }>, now: number): number =>
  rows.filter((r) => {
    const t = r.createdAt ? Date.parse(r.createdAt) : NaN;
    return !Number.isNaN(t) && now - t <= WEEK_MS && now - t >= 0;
  }).length;

/** The comma-separated places of a location, trimmed, empties dropped. */
export const locationParts = (location: string | null | undefined): string[] =>
  (location ?? '').split(',').map((p) => p.trim()).filter(Boolean);

/** The distinct places of all jobs' locations, in first-seen order. */
export function distinctPlaces(jobs: readonly JobOpening[]): string[] {
  return [...new Set(jobs.flatMap((j) => locationParts(j.location)))];
}

export const distinctValues = (values: ReadonlyArray<string | null | undefined>): string[] => [...new Set(values.filter((v): v is string => Boolean(v)))];

export interface JobFilters {
  search: string;
  department: string;
  location: string;
  type: string;
  status: string;
}

export const NO_JOB_FILTERS: JobFilters = { search: '', department: '', location: '', type: '', status: '' };

export function filterJobs(jobs: readonly JobOpening[], f: JobFilters): JobOpening[] {
  const q = f.search.trim().toLowerCase();
  return jobs.filter((j) => {
    if (q && ![j.title, j.id, j.departmentName, j.location, j.workplaceType].some((v) => (v ?? '').toLowerCase().includes(q))) return false;
    if (f.department && j.departmentName !== f.department) return false;
    if (f.location && !locationParts(j.location).includes(f.location)) return false;
    if (f.type && j.employmentType !== f.type) return false;
    if (f.status && j.status !== f.status) return false;
    return true;
  });
}

/** The remote icon: the workplace type or the whole location is "remote", in any case. */
export const isRemote = (job: Pick<JobOpening, 'workplaceType' | 'location'>): boolean =>
  (job.workplaceType ?? '').trim().toLowerCase() === 'remote' || (job.location ?? '').trim().toLowerCase() === 'remote';

/** The age under "Posted On". */
export function postedAge(createdAt: string | null | undefined, now: number): string {
  const t = createdAt ? Date.parse(createdAt) : NaN;
  if (Number.isNaN(t)) return '';
  const days = Math.floor((now - t) / DAY_MS);
  if (days <= 0) return 'today';
  if (days === 1) return '1 day ago';
  if (days < 30) return `${days} days ago`;
  if (days < 365) return `${Math.floor(days / 30)} mo ago`;
  return `${Math.floor(days / 365)} yr ago`;
}

export interface JobStatusAction {
  label: string;
  status: string;
}

/** A draft offers "Publish"; other jobs every other status of the three. */
export function jobStatusActions(status: string): JobStatusAction[] {
  if (status === 'draft') return [{ label: 'Publish', status: 'open' }];
  return [
    { label: 'Mark as Open', status: 'open' },
    { label: 'Put On Hold', status: 'on_hold' },
    { label: 'Close Position', status: 'closed' },
  ].filter((a) => a.status !== status);
}

export interface ApplyLinkContext {
  careersSite: string;
  organisation: { id: string; slug?: string | null } | null;
}

/** The public apply link of an open job: by slugs when both exist, else the /apply/ form by ids. */
export function jobApplyLink(job: Pick<JobOpening, 'id' | 'slug' | 'status'>, context: ApplyLinkContext): string | null {
  if (!context.organisation || job.status !== 'open') return null;
  const site = context.careersSite.replace(/\/+$/, '');
  const enc = encodeURIComponent;
  if (context.organisation.slug && job.slug) return `${site}/${enc(context.organisation.slug)}/${enc(job.slug)}`;
  return `${site}/apply/${enc(context.organisation.id)}/${enc(job.id)}`;
}
