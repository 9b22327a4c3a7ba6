/** The job board: counters, filters, the paged table of job openings with their status menu and apply link. */
import { useMemo, useState } from 'react';
import { Globe, MoreHorizontal, Pencil } from 'lucide-react';
import { ListPage, StatTile } from '@zentrova-one/kit';
import {
  Badge, Button, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuSeparator, DropdownMenuTrigger, EmptyState, Input, PageHeader, toast, type BadgeVariant,
} from '@zentrova-one/ui';
import { humanizeError } from '../../app/api';
import { copyToClipboard, openExternalUrl } from '../../app/bridge';
import { usePermissions } from '../../app/permissions';
import { useActiveOrganisation, useOrganisations } from '../../app/query';
import { CAREERS_SITE_URL } from '../lib/careers_site';
import {
  applicantsByJob, distinctPlaces, distinctValues, filterJobs, isRemote, jobApplyLink, jobStatusActions, locationParts, newThisWeek, NO_JOB_FILTERS, postedAge, type JobFilters,
} from '../lib/jobs';
import { initialsOf, JOB_STATUS_LABELS, labelFrom } from '../lib/labels';
import { useCandidates, useJobOpenings, useUpdateJobOpening } from '../queries';
import type { JobOpening } from '../types';
import { selectClass } from './form_parts';
import { JobEditor } from './job_editor';

export const JOB_BOARD_TEXT = {
  title: 'Job Openings', create: 'Create New Job', total: 'Total Jobs', newWeek: 'new this week', open: 'Open', openNote: 'accepting applications', onHold: 'On Hold',
  onHoldNote: 'paused hiring', closed: 'Closed', closedNote: 'filled or cancelled', search: 'Search jobs...', department: 'Department', location: 'Location', type: 'Job Type',
  status: 'Status', clear: 'Clear Filters', edit: 'Edit job', copy: 'Copy apply link', copied: 'Apply link copied', copyFailed: "Couldn't copy the link", openPage: 'Open apply page',
  empty: 'No jobs found', emptyText: 'Create a job or change the filters.', loadFailed: "Couldn't load job openings", actions: 'Job actions',
  summary: (a: number, b: number, n: number) => `Showing ${a}–${b} of ${n} jobs`,
};
const T = JOB_BOARD_TEXT;
const STATUS_LOOK: Record<string, BadgeVariant> = { open: 'success', draft: 'secondary', on_hold: 'warning', closed: 'error' };
const MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];
const shortDate = (iso?: string) => {
  const d = iso ? new Date(iso) : null;
  return d && !Number.isNaN(d.getTime()) ? `${MONTHS[d.getMonth()]} ${d.getDate()}, ${d.getFullYear()}` : '—';
};

export function JobBoard() {
  const jobsQuery = useJobOpenings();
  const candidatesData = useCandidates().data;
  const can = usePermissions().can;
  const [filters, setFilters] = useState<JobFilters>(NO_JOB_FILTERS);
  const jobs = useMemo(() => jobsQuery.data ?? [], [jobsQuery.data]);
  const applicants = useMemo(() => applicantsByJob(candidatesData ?? []), [candidatesData]);
  const rows = useMemo(() => filterJobs(jobs, filters), [jobs, filters]);
  const now = Date.now();
  const count = (status: string) => jobs.filter((j) => j.status === status).length;
  const set = (key: keyof JobFilters) => (value: string) => setFilters((f) => ({ ...f, [key]: value }));
  const organisationId = useActiveOrganisation().id;
  const organisation = (useOrganisations().data ?? []).find((o) => o.id === organisationId) ?? (organisationId ? { id: organisationId, slug: null } : null);

  const filterSelect = (label: string, key: keyof JobFilters, options: Array<{ value: string; label: string }>) => (
    <select aria-label={label} className={selectClass} value={filters[key]} onChange={(e) => set(key)(e.target.value)}>
      <option value="">{label}</option>
      {options.map((o) => <option key={o.value} value={o.value}>{o.label}</option>)}
    </select>
  );
  const values = (list: string[]) => list.map((v) => ({ value: v, label: v }));

  return (
    <div className="flex flex-col gap-4">
      <PageHeader title={T.title}>{can('interview.job.create') ? <JobEditor mode="create" trigger={<Button>{T.create}</Button>} /> : null}</PageHeader>
      <div className="grid grid-cols-2 gap-3 lg:grid-cols-4">
        <StatTile label={T.total} value={jobs.length} note={<><span className="text-success">+{newThisWeek(jobs, now)}</span> {T.newWeek}</>} />
        <StatTile label={T.open} value={count('open')} note={T.openNote} />
        <StatTile label={T.onHold} value={count('on_hold')} note={T.onHoldNote} />
        <StatTile label={T.closed} value={count('closed')} note={T.closedNote} />
      </div>
      <ListPage<JobOpening>
        label={T.title}
        rows={rows}
        rowKey={(j) => j.id}
        pager="all-or-seven"
        summary={T.summary}
        perPageOptions={[10, 25, 50]}
        resetKey={filters}
        loading={jobsQuery.isPending && jobsQuery.fetchStatus !== 'idle'}
        error={jobsQuery.isError ? { message: T.loadFailed, onRetry: () => void jobsQuery.refetch() } : null}
        empty={<EmptyState title={T.empty} description={T.emptyText} />}
        toolbar={
          <div className="mb-3 flex flex-wrap items-center gap-2">
            <Input aria-label={T.search} placeholder={T.search} value={filters.search} onChange={(e) => set('search')(e.target.value)} className="w-56" />
            {filterSelect(T.department, 'department', values(distinctValues(jobs.map((j) => j.departmentName))))}
            {filterSelect(T.location, 'location', values(distinctPlaces(jobs)))}
            {filterSelect(T.type, 'type', values(distinctValues(jobs.map((j) => j.employmentType))))}
            {filterSelect(T.status, 'status', Object.entries(JOB_STATUS_LABELS).map(([value, label]) => ({ value, label })))}
            <Button variant="ghost" size="sm" onClick={() => setFilters(NO_JOB_FILTERS)}>{T.clear}</Button>
          </div>
        }
        columns={[
          { key: 'title', header: 'Job Title', cell: (j) => <div><p className="font-medium">{j.title}</p><p className="text-xs text-text-secondary">#{j.id.slice(0, 8)}</p></div> },
          { key: 'department', header: 'Department', cell: (j) => j.departmentName || '—' },
          {
            key: 'location', header: 'Location', cell: (j) => (
              <div>
                <p className="flex items-center gap-1">{locationParts(j.location).join(', ') || '—'}{isRemote(j) ? <Globe className="size-3 text-primary" aria-label="Remote" /> : null}</p>
                <p className="text-xs text-text-secondary">{j.workplaceType}</p>
              </div>
            ),
          },
          { key: 'type', header: 'Job Type', cell: (j) => j.employmentType || '—' },
          {
            key: 'applicants', header: 'Applicants', cell: (j) => {
              const names = applicants.get(j.id) ?? [];
              return (
                <div className="flex items-center gap-1">
                  <span className="tabular-nums">{names.length}</span>
                  {names.slice(0, 3).map((n, i) => <span key={`${n}-${i}`} title={n} className="flex size-6 items-center justify-center rounded-full bg-primary/10 text-[10px] text-primary">{initialsOf(n)}</span>)}
                  {names.length > 3 ? <span className="text-xs text-text-secondary">+{names.length - 3}</span> : null}
                </div>
              );
            },
          },
          { key: 'status', header: 'Status', cell: (j) => <Badge variant={STATUS_LOOK[j.status] ?? 'default'}>{labelFrom(JOB_STATUS_LABELS, j.status)}</Badge> },
          { key: 'posted', header: 'Posted On', cell: (j) => <div><p>{shortDate(j.createdAt)}</p><p className="text-xs text-text-secondary">{postedAge(j.createdAt, now)}</p></div> },
          { key: 'actions', header: 'Actions', cell: (j) => (can('interview.job.edit') ? <JobRowActions job={j} link={jobApplyLink(j, { careersSite: CAREERS_SITE_URL, organisation })} /> : null) },
        ]}
      />
    </div>
  );
}

function JobRowActions({ job, link }: { job: JobOpening; link: string | null }) {
  const update = useUpdateJobOpening();
  const move = async (status: string) => {
    try {
      await update.mutateAsync({ id: job.id, body: { status } });
    } catch (error) {
      toast.error(humanizeError(error));
    }
  };
  return (
    <div className="flex items-center gap-1">
      <JobEditor mode="edit" job={job} trigger={<Button variant="ghost" size="icon" className="size-8" title={T.edit} aria-label={T.edit}><Pencil className="size-4" /></Button>} />
      <DropdownMenu>
        <DropdownMenuTrigger asChild>
          <Button variant="ghost" size="icon" className="size-8" aria-label={T.actions}><MoreHorizontal className="size-4" /></Button>
        </DropdownMenuTrigger>
        <DropdownMenuContent align="end">
          {jobStatusActions(job.status).map((a) => (
            <DropdownMenuItem key={a.status} disabled={update.isPending} onSelect={() => void move(a.status)}>{a.label}</DropdownMenuItem>
          ))}
          {job.status === 'open' && link ? (
            <>
              <DropdownMenuSeparator />
              <DropdownMenuItem onSelect={() => void copyToClipboard(link).then(() => toast.success(T.copied), () => toast.error(T.copyFailed))}>{T.copy}</DropdownMenuItem>
              <DropdownMenuItem onSelect={() => void openExternalUrl(link)}>{T.openPage}</DropdownMenuItem>
            </>
          ) : null}
        </DropdownMenuContent>
      </DropdownMenu>
    </div>
  );
}
