/** The talent pool: counters, tabs, search and location filter, table or grid, export, résumé control, screening and decisions. */
import { useMemo, useRef, useState } from 'react';
import { Download, LayoutGrid, List, Pencil, Star, Trash2, Upload } from 'lucide-react';
import { csvBlob, ListPage, Pager, StatTile, useConfirm, useListPage } from '@zentrova-one/kit';
import { Badge, Button, EmptyState, Input, PageHeader, toast, cn } from '@zentrova-one/ui';
import { humanizeError } from '../../app/api';
import { downloadFileToDisk, saveBlobToDisk } from '../../app/files';
import { usePermissions } from '../../app/permissions';
import { useFile } from '../../app/query';
import { initialsOf } from '../lib/labels';
import { newThisWeek } from '../lib/jobs';
import { RESUME_ACCEPT, TALENT_TABS, talentCsv, talentRow, talentSearchFields, type TalentRow, type TalentTab } from '../lib/talent';
import { useAttachCandidateResume, useCandidates, useJobOpenings, useRemoveCandidateResume } from '../queries';
import type { Candidate } from '../types';
import { AddCandidateDialog, EditCandidateDialog } from './candidate_dialogs';
import { selectClass } from './form_parts';
import { DecisionDialog, ScreeningDialog } from './screening_dialogs';

export const TALENT_TEXT = {
  title: 'Talent Pool', subtitle: 'Discover, organize and engage top talent for future opportunities.', add: 'Add Candidate', total: 'Total Talent', newWeek: 'new this week',
  shortlisted: 'Shortlisted', shortlistedNote: 'across all jobs', interview: 'In Interview', interviewNote: 'interview · evaluation · offer', rejected: 'Rejected / Archived',
  rejectedNote: 'out of the running', search: 'Search talent...', location: 'Location', allLocation: 'All Location', export: 'Export', table: 'Table view', grid: 'Grid view',
  loadFailed: "Couldn't load candidates", empty: 'No candidates match', emptyText: 'Try a different search or filter.', edit: 'Edit candidate', screen: 'Screen',
  needResume: 'Upload a resume for this candidate first', decide: 'Decide', onHold: 'On hold', resume: 'Resume', download: 'Download resume', downloadFailed: "Couldn't download the resume",
  replace: 'Replace resume', remove: 'Delete resume', removeAsk: 'Delete this resume?', removed: 'Resume deleted', upload: 'Upload', uploading: 'Uploading',
  summary: (a: number, b: number, n: number) => `Showing ${a}–${b} of ${n} candidates`,
};
const T = TALENT_TEXT;

export function TalentPool() {
  const query = useCandidates();
  const jobs = useJobOpenings().data ?? [];
  const can = usePermissions().can;
  const [tab, setTab] = useState<TalentTab>('active');
  const [search, setSearch] = useState('');
  const [location, setLocation] = useState('');
  const [view, setView] = useState<'table' | 'grid'>('table');
  const now = Date.now();
  const all = useMemo(() => (query.data ?? []).map((c) => talentRow(c, now)), [query.data]); // eslint-disable-line react-hooks/exhaustive-deps
  const locations = useMemo(() => [...new Set((query.data ?? []).map((c) => c.location).filter((l): l is string => Boolean(l)))], [query.data]);
  const q = search.trim().toLowerCase();
  const filtered = useMemo(
    () => all.filter((r) => (!location || r.candidate.location === location) && (!q || talentSearchFields(r).some((f) => (f ?? '').toLowerCase().includes(q)))),
    [all, location, q],
  );
  const tabTest = TALENT_TABS.find((t) => t.id === tab)!.test;
  const rows = useMemo(() => filtered.filter(tabTest), [filtered, tabTest]);
  const exportCsv = () => void saveBlobToDisk(csvBlob(talentCsv(rows)), 'talent-pool.csv');

  const columns = [
    {
      key: 'candidate', header: 'Candidate', cell: (r: TalentRow) => (
        <div className="flex items-center gap-2">
          <span className="flex size-8 items-center justify-center rounded-full bg-primary/10 text-xs text-primary">{initialsOf(r.candidate.name)}</span>
          <div>
            <p className="flex items-center gap-1 font-medium">{r.candidate.name}{r.shortlisted ? <Star className="size-3 fill-warning text-warning" aria-label="Shortlisted" /> : null}</p>
            <p className="text-xs text-text-secondary">{r.candidate.email}</p>
          </div>
        </div>
      ),
    },
    { key: 'role', header: 'Current Role', cell: (r: TalentRow) => <RoleCell row={r} /> },
    { key: 'skills', header: 'Skills', cell: (r: TalentRow) => <Skills skills={r.skills} /> },
    { key: 'tenure', header: 'In Pool', cell: (r: TalentRow) => r.tenure },
    { key: 'location', header: 'Location', cell: (r: TalentRow) => r.candidate.location || '—' },
    { key: 'engagement', header: 'Engagement', cell: (r: TalentRow) => <Badge variant={r.engagement === 'High' ? 'success' : r.engagement === 'Medium' ? 'warning' : 'secondary'}>{r.engagement}</Badge> },
    { key: 'actions', header: 'Actions', cell: (r: TalentRow) => <RowActions row={r} jobs={jobs} can={can} /> },
  ];

  return (
    <div className="flex flex-col gap-4">
      <PageHeader title={<div><h1 className="text-xl font-semibold">{T.title}</h1><p className="text-sm font-normal text-text-secondary">{T.subtitle}</p></div>}>
        {can('interview.candidate.create') ? <AddCandidateDialog jobs={jobs} trigger={<Button>{T.add}</Button>} /> : null}
      </PageHeader>
      <div className="grid grid-cols-2 gap-3 lg:grid-cols-4">
        <StatTile label={T.total} value={all.length} note={<><span className="text-success">+{newThisWeek(all.map((r) => r.candidate), now)}</span> {T.newWeek}</>} />
        <StatTile label={T.shortlisted} value={all.filter((r) => r.shortlisted).length} note={T.shortlistedNote} />
        <StatTile label={T.interview} value={all.filter((r) => r.interviewing).length} note={T.interviewNote} />
        <StatTile label={T.rejected} value={all.filter((r) => r.rejected).length} note={T.rejectedNote} />
      </div>
      <div role="tablist" className="flex flex-wrap gap-1 border-b border-border">
        {TALENT_TABS.map((t) => (
          <button key={t.id} role="tab" aria-selected={tab === t.id} onClick={() => setTab(t.id)} className={cn('px-3 py-2 text-sm', tab === t.id ? 'border-b-2 border-primary font-medium text-primary' : 'text-text-secondary')}>
            {`${t.label} (${filtered.filter(t.test).length})`}
          </button>
        ))}
      </div>
      {view === 'table' ? (
        <ListPage<TalentRow>
          label={T.title}
          rows={rows}
          rowKey={(r) => r.candidate.id}
          pager="all-or-seven"
          summary={T.summary}
          perPageOptions={[10, 25, 50]}
          resetKey={[tab, q, location]}
          loading={query.isPending && query.fetchStatus !== 'idle'}
          error={query.isError ? { message: T.loadFailed, onRetry: () => void query.refetch() } : null}
          empty={<EmptyState title={T.empty} description={T.emptyText} />}
          toolbar={<Toolbar {...{ search, setSearch, location, setLocation, locations, view, setView, exportCsv }} />}
          columns={columns}
        />
      ) : (
        <>
          <Toolbar {...{ search, setSearch, location, setLocation, locations, view, setView, exportCsv }} />
          <TalentGrid rows={rows} resetKey={[tab, q, location]} render={(r) => (
            <div className="flex flex-col gap-2 rounded-lg border border-border p-3">
              {columns[0]!.cell(r)}
              <RoleCell row={r} />
              <Skills skills={r.skills} />
              <p className="text-xs text-text-secondary">{r.tenure} · {r.candidate.location || '—'} · {r.engagement}</p>
              <RowActions row={r} jobs={jobs} can={can} />
            </div>
          )} />
        </>
      )}
    </div>
  );
}

function Toolbar(p: { search: string; setSearch: (s: string) => void; location: string; setLocation: (s: string) => void; locations: string[]; view: string; setView: (v: 'table' | 'grid') => void; exportCsv: () => void }) {
  return (
    <div className="mb-3 flex flex-wrap items-center gap-2">
      <Input aria-label={T.search} placeholder={T.search} value={p.search} onChange={(e) => p.setSearch(e.target.value)} className="w-56" />
      <select aria-label={p.location ? `${T.location}: ${p.location}` : T.location} className={selectClass} value={p.location} onChange={(e) => p.setLocation(e.target.value)}>
        <option value="">{T.allLocation}</option>
        {p.locations.map((l) => <option key={l} value={l}>{l}</option>)}
      </select>
      <Button variant="secondary" size="sm" onClick={p.exportCsv}><Download className="size-4" aria-hidden /> {T.export}</Button>
      <Button variant={p.view === 'table' ? 'default' : 'ghost'} size="icon" className="size-8" aria-label={T.table} onClick={() => p.setView('table')}><List className="size-4" /></Button>
      <Button variant={p.view === 'grid' ? 'default' : 'ghost'} size="icon" className="size-8" aria-label={T.grid} onClick={() => p.setView('grid')}><LayoutGrid className="size-4" /></Button>
    </div>
  );
}

function TalentGrid({ rows, resetKey, render }: { rows: TalentRow[]; resetKey: unknown; render: (r: TalentRow) => React.ReactNode }) {
  const list = useListPage(rows, { resetKey, form: 'all-or-seven' });
  if (!rows.length) return <EmptyState title={T.empty} description={T.emptyText} />;
  return (
    <>
      <div className="grid grid-cols-1 gap-3 md:grid-cols-2 xl:grid-cols-3">{list.view.rows.map((r) => <div key={r.candidate.id}>{render(r)}</div>)}</div>
      <Pager view={list.view} onPage={list.setPage} summary={T.summary} perPage={list.perPage} perPageOptions={[10, 25, 50]} onPerPage={list.setPerPage} />
    </>
  );
}

const RoleCell = ({ row }: { row: TalentRow }) => (
  <div>
    <p>{row.role || '—'}</p>
    <p className="text-xs text-text-secondary">{row.stageLabel || row.candidate.status}</p>
    {row.onHold ? <Badge variant="warning" className="mt-1">{row.holdReason ? `${T.onHold}: ${row.holdReason}` : T.onHold}</Badge> : null}
  </div>
);

const Skills = ({ skills }: { skills: string[] }) => (
  <div className="flex flex-wrap gap-1">
    {skills.slice(0, 3).map((s) => <Badge key={s} variant="secondary">{s}</Badge>)}
    {skills.length > 3 ? <span className="text-xs text-text-secondary">+{skills.length - 3}</span> : null}
  </div>
);

function RowActions({ row, jobs, can }: { row: TalentRow; jobs: ReturnType<typeof useJobOpenings>['data'] & object; can: (p: string) => boolean }) {
  const [screening, setScreening] = useState(false);
  const [deciding, setDeciding] = useState(false);
  const c = row.candidate;
  const hasResume = Boolean(c.resumeFileId || c.resumeText);
  return (
    <div className="flex flex-wrap items-center gap-1">
      {can('interview.candidate.edit') ? (
        <EditCandidateDialog candidate={c} jobs={jobs} trigger={<Button variant="ghost" size="icon" className="size-8" title={T.edit} aria-label={T.edit}><Pencil className="size-4" /></Button>} />
      ) : null}
      <ResumeControl candidate={c} canEdit={can('interview.candidate.edit')} />
      {can('interview.screening.run') && row.latest ? (
        <Button size="sm" variant="secondary" disabled={!hasResume} title={hasResume ? undefined : T.needResume} onClick={() => setScreening(true)}>{T.screen}</Button>
      ) : null}
      {can('interview.decision.make') && row.latest ? <Button size="sm" variant="secondary" onClick={() => setDeciding(true)}>{T.decide}</Button> : null}
      {row.latest && screening ? <ScreeningDialog applicationId={row.latest.id} open={screening} onOpenChange={setScreening} /> : null}
      {row.latest ? <DecisionDialog applicationId={row.latest.id} candidateName={c.name} open={deciding} onOpenChange={setDeciding} /> : null}
    </div>
  );
}

function ResumeControl({ candidate, canEdit }: { candidate: Candidate; canEdit: boolean }) {
  const picker = useRef<HTMLInputElement>(null);
  const attach = useAttachCandidateResume();
  const remove = useRemoveCandidateResume();
  const { confirm, dialog } = useConfirm();
  const file = useFile(candidate.resumeFileId).data;
  const pick = (
    <input
      ref={picker}
      type="file"
      hidden
      accept={RESUME_ACCEPT}
      aria-label={T.upload}
      onChange={(e) => {
        const chosen = e.target.files?.[0];
        e.target.value = '';
        if (chosen) attach.mutate({ candidateId: candidate.id, file: chosen }, { onError: (error) => toast.error(humanizeError(error)) });
      }}
    />
  );
  if (!candidate.resumeFileId) {
    return canEdit ? (
      <>
        {pick}
        <Button size="sm" variant="ghost" disabled={attach.isPending} onClick={() => picker.current?.click()}><Upload className="size-4" aria-hidden /> {attach.isPending ? T.uploading : T.upload}</Button>
      </>
    ) : null;
  }
  const name = file?.originalName || candidate.resumeFileName || T.resume;
  return (
    <div className="flex items-center gap-0.5">
      {pick}
      <span className="max-w-28 truncate text-xs text-text-secondary" title={name}>{name}</span>
      <Button size="icon" variant="ghost" className="size-7" title={T.download} aria-label={T.download}
        onClick={() => void downloadFileToDisk(candidate.resumeFileId!, file?.originalName || 'resume').catch(() => toast.error(T.downloadFailed))}>
        <Download className="size-3.5" />
      </Button>
      {canEdit ? (
        <>
          <Button size="icon" variant="ghost" className="size-7" title={T.replace} aria-label={T.replace} onClick={() => picker.current?.click()}><Upload className="size-3.5" /></Button>
          <Button size="icon" variant="ghost" className="size-7" title={T.remove} aria-label={T.remove}
            onClick={async () => {
              if (!(await confirm({ message: T.removeAsk, confirmLabel: 'Delete' }))) return;
              remove.mutate({ candidateId: candidate.id, fileId: candidate.resumeFileId! }, { onSuccess: () => toast.success(T.removed), onError: (e) => toast.error(humanizeError(e)) });
            }}>
            <Trash2 className="size-3.5" />
          </Button>
        </>
      ) : null}
      {dialog}
    </div>
  );
}
