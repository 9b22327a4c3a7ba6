import { useMemo, useState } from 'react';
import { ArrowDown, ArrowUp, MoreHorizontal } from 'lucide-react';
import { humanizeError } from '../../../app/api';
import { usePermissions } from '../../../app/permissions';
import {
  Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger, EmptyState, cn,
} from '@zentrova-one/ui';
import { EMPTY, ListPage, StatTile, formatCalendarDate, initials, type ListColumn } from '@zentrova-one/kit';
import type { AlumniProfile } from '../../types';
import { useAlumniProfiles, useUpdateAlumniProfile } from '../../queries';
import {
  ALUMNI_TABS, alumniCounters, alumniEmail, alumniMatches, alumniName, alumniStatus, byExitDate, employmentPeriod, exitTypeLabel, exitTypesOf, inAlumniTab, mayChangeEligibility,
  type AlumniTab,
} from '../../lib/lifecycle/alumni';

const field = 'h-9 rounded-md border border-border bg-surface px-2 text-sm';
const TONE = { success: 'bg-success/10 text-success', error: 'bg-error/10 text-error', muted: 'bg-surface text-text-secondary' } as const;

/** Former employees: counters, tabs by rehire eligibility, search and exit-type filter, and HR's notes and eligibility. */
export function AlumniPage() {
  const { can } = usePermissions();
  const canView = can('hrms.alumni.view');
  const canManage = can('hrms.alumni.manage');
  const alumni = useAlumniProfiles(canView);
  const update = useUpdateAlumniProfile();
  const [tab, setTab] = useState<AlumniTab>('all');
  const [search, setSearch] = useState('');
  const [exitType, setExitType] = useState<string | null>(null);
  const [ascending, setAscending] = useState(false);
  const [noting, setNoting] = useState<AlumniProfile | null>(null);
  const all = useMemo(() => alumni.data ?? [], [alumni.data]);
  const rows = useMemo(
    () => byExitDate(all.filter((a) => inAlumniTab(a, tab) && alumniMatches(a, search) && (exitType === null || (a.exitType ?? '') === exitType)), ascending),
    [all, tab, search, exitType, ascending],
  );
  const counters = alumniCounters(all);

  if (!canView) return <EmptyState title="You don't have access to alumni" description="Alumni records require the hrms.alumni.view permission." />;

  const setEligible = (a: AlumniProfile, eligibleForRehire: boolean) => update.mutate({ id: a.id, body: { eligibleForRehire } });
  const columns: ListColumn<AlumniProfile>[] = [
    {
      key: 'employee', header: 'Employee', cell: (a) => (
        <span className="flex items-center gap-2">
          <span aria-hidden className="flex size-8 shrink-0 items-center justify-center rounded-full bg-primary/10 text-xs font-semibold text-primary">{initials(alumniName(a))}</span>
          <span className="flex min-w-0 flex-col">
            <span className="font-medium">{alumniName(a) || EMPTY}</span>
            <span className="text-xs text-text-secondary">{alumniEmail(a) ?? EMPTY}</span>
          </span>
        </span>
      ),
    },
    { key: 'designation', header: 'Last Designation', cell: (a) => a.designationName || EMPTY },
    { key: 'department', header: 'Department', cell: (a) => a.departmentName || EMPTY },
    { key: 'period', header: 'Employment Period', cell: (a) => employmentPeriod(a.exitDate, a.tenureDays) },
    {
      key: 'exit',
      header: (
        <button type="button" className="inline-flex items-center gap-1 uppercase" onClick={() => setAscending(!ascending)}>
          Exit Date {ascending ? <ArrowUp aria-hidden className="size-3" /> : <ArrowDown aria-hidden className="size-3" />}
        </button>
      ),
      cell: (a) => formatCalendarDate(a.exitDate),
    },
    {
      key: 'rehire', header: 'Eligible for Rehire', cell: (a) => (
        <input
          type="checkbox" role="switch" aria-label={`Eligible for rehire: ${alumniName(a)}`} checked={a.eligibleForRehire}
          disabled={!mayChangeEligibility(a, canManage, update.isPending)} onChange={(e) => setEligible(a, e.target.checked)}
        />
      ),
    },
    {
      key: 'status', header: 'Status', cell: (a) => {
        const s = alumniStatus(a);
        return <span className={cn('rounded-full px-2 py-0.5 text-xs font-medium whitespace-nowrap', TONE[s.tone])}>{s.label}</span>;
      },
    },
    {
      key: 'actions', header: 'Actions', cell: (a) => canManage ? (
        <DropdownMenu>
          <DropdownMenuTrigger asChild>
            <Button variant="ghost" size="icon" className="size-8" aria-label="Alumni actions"><MoreHorizontal aria-hidden className="size-4" /></Button>
          </DropdownMenuTrigger>
          <DropdownMenuContent align="end">
            <DropdownMenuItem onSelect={() => setNoting(a)}>{a.notes ? 'Edit notes' : 'Add notes'}</DropdownMenuItem>
            {a.status === 'active' && (
              <DropdownMenuItem disabled={update.isPending} onSelect={() => setEligible(a, !a.eligibleForRehire)}>
                {a.eligibleForRehire ? 'Mark not eligible' : 'Mark eligible for rehire'}
              </DropdownMenuItem>
            )}
          </DropdownMenuContent>
        </DropdownMenu>
      ) : null,
    },
  ];
  const types = exitTypesOf(all);
  const countOf = (t: AlumniTab) => all.filter((a) => inAlumniTab(a, t)).length;

  return (
    <div className="flex flex-col gap-4" data-testid="alumni-page">
      <header>
        <h1 className="text-2xl font-semibold text-text">Alumni</h1>
        <p className="text-sm text-text-secondary">Ex-employee records. Once offboarding completes, separated employees show up here.</p>
      </header>
      <div className="grid grid-cols-2 gap-3 lg:grid-cols-4">
        <StatTile label="Total Alumni" value={counters.total} note="alumni records" />
        <StatTile label="Eligible for Rehire" value={counters.eligible} note={`${counters.eligiblePct}% of alumni`} />
        <StatTile label="Not Eligible" value={counters.notEligible} note={`${counters.notEligiblePct}% of alumni`} />
        <StatTile label="Average Tenure" value={counters.averageTenure} note="of alumni" />
      </div>
      <ListPage
        rows={rows}
        columns={columns}
        rowKey={(a) => a.id}
        label="Alumni"
        perPage={10}
        perPageOptions={[10, 25, 50]}
        resetKey={[tab, search, exitType]}
        loading={alumni.isPending}
        error={alumni.isError ? { message: humanizeError(alumni.error), onRetry: () => void alumni.refetch() } : null}
        toolbar={
          <div className="mb-3 flex flex-wrap items-center justify-between gap-2">
            <div role="tablist" aria-label="Alumni tabs" className="flex gap-1">
              {ALUMNI_TABS.map((t) => (
                <button
                  key={t.id} type="button" role="tab" aria-selected={tab === t.id} onClick={() => setTab(t.id)}
                  className={cn('rounded-md px-3 py-1.5 text-sm', tab === t.id ? 'bg-primary text-primary-foreground' : 'text-text-secondary hover:bg-surface')}
                >
                  {`${t.label} (${countOf(t.id)})`}
                </button>
              ))}
            </div>
            <div className="flex gap-2">
              <input aria-label="Search alumni" placeholder="Search by name, email, department..." value={search} onChange={(e) => setSearch(e.target.value)} className={`${field} w-64`} />
              <label className="flex items-center gap-1 text-sm text-text-secondary">Exit type:{' '}
                <select className={field} value={exitType ?? '*'} onChange={(e) => setExitType(e.target.value === '*' ? null : e.target.value)}>
                  <option value="*">All types</option>
                  {types.map((t) => <option key={t} value={t}>{exitTypeLabel(t)}</option>)}
                </select>
              </label>
            </div>
          </div>
        }
        empty={
          all.length === 0
            ? <EmptyState title="No alumni yet" description="Separated employees appear here once their offboarding completes." />
            : <EmptyState title="No alumni match this filter" description="Try a different search, tab, or exit-type filter." />
        }
      />
      {noting && <NotesDialog alumnus={noting} onClose={() => setNoting(null)} />}
    </div>
  );
}

function NotesDialog({ alumnus, onClose }: { alumnus: AlumniProfile; onClose: () => void }) {
  const update = useUpdateAlumniProfile();
  const [notes, setNotes] = useState(alumnus.notes ?? '');
  const save = () => update.mutate({ id: alumnus.id, body: { notes: notes.trim() || null } }, { onSuccess: onClose });
  return (
    <Dialog open onOpenChange={(o) => !o && onClose()}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>Alumni notes</DialogTitle>
          <DialogDescription>{alumniName(alumnus) || EMPTY}</DialogDescription>
        </DialogHeader>
        <div className="flex flex-col gap-3">
          <label className="flex flex-col gap-1 text-sm">Notes
            <textarea className="min-h-24 rounded-md border border-border bg-surface p-2 text-sm" placeholder="Rehire conditions, exit interview summary…" value={notes} onChange={(e) => setNotes(e.target.value)} />
          </label>
          {update.isError && <p role="alert" className="text-sm text-error">{humanizeError(update.error)}</p>}
          <div className="flex justify-end gap-2">
            <Button variant="secondary" onClick={onClose}>Cancel</Button>
            <Button disabled={update.isPending} onClick={save}>Save</Button>
          </div>
        </div>
      </DialogContent>
    </Dialog>
  );
}
