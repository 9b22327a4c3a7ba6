/** The interviews page: counters, status tabs, filters, the session table, today's schedule and the interviewers' load. */
import { useMemo, useState } from 'react';
import { ClipboardCheck, Download, Users, Video } from 'lucide-react';
import { csvBlob, ListPage, StatTile } from '@zentrova-one/kit';
import { Badge, Button, Card, EmptyState, Input, PageHeader, cn, type BadgeVariant } from '@zentrova-one/ui';
import { saveBlobToDisk } from '../../app/files';
import { usePeople } from '../../app/members';
import { setActiveView } from '../../app/navigation';
import { usePermissions } from '../../app/permissions';
import { initialsOf, labelFrom, RESULT_LABELS, SESSION_STATUS_LABELS } from '../lib/labels';
import { newThisWeek } from '../lib/jobs';
import { DATE_FILTERS, inDateFilter, sessionsCsv, sessionTimeText, sortSessions, workload, type DateFilter } from '../lib/sessions';
import { useCandidates, useInterviewSessions, useJobOpenings } from '../queries';
import type { InterviewSession } from '../types';
import { selectClass } from './form_parts';
import { ResultDialog, ScheduleInterviewDialog } from './session_dialogs';

export const SESSIONS_TEXT = {
  title: 'Interviews', subtitle: 'Schedule, conduct and track interviews with ease.', schedule: 'Schedule Interview', total: 'Total Interviews', newWeek: 'new this week',
  scheduled: 'Scheduled', scheduledNote: 'upcoming', inProgress: 'In Progress', inProgressNote: 'live now', completed: 'Completed', completedNote: 'all time',
  search: 'Search candidate, role...', type: 'Type', export: 'Export', empty: 'No interviews found.', loadFailed: "Couldn't load interview sessions",
  ai: 'AI interview', record: 'Record interview result', today: "Today's Schedule", interviews: (n: number) => `${n} interviews`, nothingToday: 'Nothing scheduled for today.',
  upcoming: 'Upcoming', open: 'Open interview', workload: 'Interviewer Workload', allSessions: 'all sessions', noInterviewers: 'No interviewers assigned yet.',
  assistant: 'AI Interview Assistant', beta: 'Beta', assistantText: 'Get AI-powered question suggestions, feedback summaries and candidate insights.', openAssistant: 'Open AI Assistant',
  summary: (a: number, b: number, n: number) => `Showing ${a}–${b} of ${n} interviews`,
};
const T = SESSIONS_TEXT;
const STATUS_TABS = ['all', 'scheduled', 'in_progress', 'completed', 'cancelled'] as const;
const LOOK: Record<string, BadgeVariant> = { scheduled: 'default', in_progress: 'warning', completed: 'success', cancelled: 'error' };
const openRoom = (id: string) => setActiveView('ai-interview', { interviewSessionId: id });

export function SessionsPage() {
  const query = useInterviewSessions();
  const candidates = useCandidates().data ?? [];
  const jobs = useJobOpenings().data ?? [];
  const can = usePermissions().can;
  const [status, setStatus] = useState<(typeof STATUS_TABS)[number]>('all');
  const [search, setSearch] = useState('');
  const [date, setDate] = useState<DateFilter>('all');
  const [type, setType] = useState('');
  const sessions = useMemo(() => sortSessions(query.data ?? []), [query.data]);
  const now = new Date();
  const q = search.trim().toLowerCase();
  const filtered = sessions.filter(
    (s) => inDateFilter(s, date, now) && (!type || s.interviewType === type) && (!q || [s.candidate?.name, s.candidate?.email, s.jobOpening?.title, s.interviewType].some((v) => (v ?? '').toLowerCase().includes(q))),
  );
  const rows = status === 'all' ? filtered : filtered.filter((s) => s.status === status);
  const count = (st: string) => sessions.filter((s) => s.status === st).length;
  const busy = sessions.filter((s) => s.status === 'scheduled' || s.status === 'in_progress').map((s) => s.candidateId);
  const today = sessions.filter((s) => inDateFilter(s, 'today', now));
  const load = workload(sessions);
  const people = usePeople(load.map((l) => l.userId));
  const types = [...new Set(sessions.map((s) => s.interviewType).filter((t): t is string => Boolean(t)))];

  return (
    <div className="flex flex-col gap-4">
      <PageHeader title={<div><h1 className="text-xl font-semibold">{T.title}</h1><p className="text-sm font-normal text-text-secondary">{T.subtitle}</p></div>}>
        {can('interview.interview.schedule') ? <ScheduleInterviewDialog candidates={candidates} jobs={jobs} excludeCandidateIds={busy} trigger={<Button>{T.schedule}</Button>} /> : null}
      </PageHeader>
      <div className="grid grid-cols-2 gap-3 lg:grid-cols-4">
        <StatTile label={T.total} value={sessions.length} note={<><span className="text-success">+{newThisWeek(sessions, now.getTime())}</span> {T.newWeek}</>} />
        <StatTile label={T.scheduled} value={count('scheduled')} note={T.scheduledNote} />
        <StatTile label={T.inProgress} value={count('in_progress')} note={T.inProgressNote} />
        <StatTile label={T.completed} value={count('completed')} note={T.completedNote} />
      </div>
      <div className="flex flex-col gap-4 2xl:flex-row">
        <div className="min-w-0 flex-1">
          <div role="tablist" className="mb-3 flex flex-wrap gap-1 border-b border-border">
            {STATUS_TABS.map((t) => (
              <button key={t} role="tab" aria-selected={status === t} onClick={() => setStatus(t)} className={cn('px-3 py-2 text-sm', status === t ? 'border-b-2 border-primary font-medium text-primary' : 'text-text-secondary')}>
                {`${t === 'all' ? 'All' : SESSION_STATUS_LABELS[t]} (${t === 'all' ? filtered.length : filtered.filter((s) => s.status === t).length})`}
              </button>
            ))}
          </div>
          <ListPage<InterviewSession>
            label={T.title}
            rows={rows}
            rowKey={(s) => s.id}
            pager="all-or-seven"
            summary={T.summary}
            perPageOptions={[10, 25, 50]}
            resetKey={[status, q, date, type]}
            loading={query.isPending && query.fetchStatus !== 'idle'}
            error={query.isError ? { message: T.loadFailed, onRetry: () => void query.refetch() } : null}
            empty={<EmptyState title={T.empty} />}
            toolbar={
              <div className="mb-3 flex flex-wrap items-center gap-2">
                <Input aria-label={T.search} placeholder={T.search} value={search} onChange={(e) => setSearch(e.target.value)} className="w-56" />
                <select aria-label="Date" className={selectClass} value={date} onChange={(e) => setDate(e.target.value as DateFilter)}>
                  {DATE_FILTERS.map((d) => <option key={d.value} value={d.value}>{d.label}</option>)}
                </select>
                <select aria-label={T.type} className={selectClass} value={type} onChange={(e) => setType(e.target.value)}>
                  <option value="">{T.type}</option>
                  {types.map((t) => <option key={t} value={t}>{t}</option>)}
                </select>
                <Button variant="secondary" size="sm" onClick={() => void saveBlobToDisk(csvBlob(sessionsCsv(rows)), 'interviews.csv')}><Download className="size-4" aria-hidden /> {T.export}</Button>
              </div>
            }
            columns={[
              {
                key: 'candidate', header: 'Candidate', cell: (s) => (
                  <div className="flex items-center gap-2">
                    <span className="flex size-8 items-center justify-center rounded-full bg-primary/10 text-xs text-primary">{initialsOf(s.candidate?.name)}</span>
                    <div><p className="font-medium">{s.candidate?.name || 'Interview'}</p><p className="text-xs text-text-secondary">{s.candidate?.email || '—'}</p></div>
                  </div>
                ),
              },
              { key: 'job', header: 'Job Role', cell: (s) => <div><p>{s.jobOpening?.title || '—'}</p>{s.jobOpening ? <p className="text-xs text-text-secondary">#{s.jobOpening.id.slice(0, 8)}</p> : null}</div> },
              {
                key: 'type', header: 'Type', cell: (s) => (
                  <span className="flex items-center gap-1">
                    {(s.interviewType ?? '').includes('video') ? <Video className="size-3.5" aria-hidden /> : null}
                    {(s.interviewType ?? '').includes('panel') ? <Users className="size-3.5" aria-hidden /> : null}
                    {(s.interviewType ?? '').replace(/_/g, ' ')}
                  </span>
                ),
              },
              { key: 'when', header: 'Date & Time', cell: (s) => { const t = sessionTimeText(s); return <div><p>{t.date}</p><p className="text-xs text-text-secondary">{t.time}</p></div>; } },
              {
                key: 'status', header: 'Status', cell: (s) => (
                  <div className="flex flex-wrap items-center gap-1">
                    <Badge variant={LOOK[s.status] ?? 'default'}>{labelFrom(SESSION_STATUS_LABELS, s.status)}</Badge>
                    {s.result ? <Badge variant="secondary" title={s.resultNotes ?? undefined}>{labelFrom(RESULT_LABELS, s.result)}</Badge> : null}
                  </div>
                ),
              },
              { key: 'actions', header: 'Actions', cell: (s) => <SessionActions session={s} can={can} /> },
            ]}
          />
        </div>
        <aside className="grid w-full gap-3 md:grid-cols-3 2xl:flex 2xl:w-80 2xl:flex-col">
          <Card className="p-4">
            <h2 className="font-semibold">{T.today}</h2>
            <p className="text-xs text-text-secondary">{T.interviews(today.length)}</p>
            {today.length ? (
              <ul className="mt-2 flex flex-col gap-2">
                {today.map((s) => (
                  <li key={s.id} className="flex items-center gap-2 text-sm">
                    <span className="w-20 text-xs text-text-secondary">{sessionTimeText(s).time.split(' – ')[0]}</span>
                    <span className="flex size-7 items-center justify-center rounded-full bg-primary/10 text-[10px] text-primary">{initialsOf(s.candidate?.name)}</span>
                    <div className="min-w-0 flex-1"><p className="truncate font-medium">{s.candidate?.name || 'Interview'}</p><p className="truncate text-xs text-text-secondary">{s.jobOpening?.title || s.interviewType}</p></div>
                    <Badge variant={s.status === 'in_progress' ? 'warning' : 'secondary'}>{s.status === 'in_progress' ? T.inProgress : T.upcoming}</Badge>
                    {can('interview.interview.conduct') ? <Button size="sm" variant="ghost" onClick={() => openRoom(s.id)}>{T.open}</Button> : null}
                  </li>
                ))}
              </ul>
            ) : <p className="mt-2 text-sm text-text-secondary">{T.nothingToday}</p>}
          </Card>
          <Card className="p-4">
            <h2 className="font-semibold">{T.workload}</h2>
            <p className="text-xs text-text-secondary">{T.allSessions}</p>
            {load.length ? (
              <ul className="mt-2 flex flex-col gap-2">
                {load.map((l) => (
                  <li key={l.userId} className="text-sm">
                    <div className="flex justify-between"><span>{people.name(l.userId) || people.email(l.userId) || 'Interviewer'}</span><span className="tabular-nums">{l.count}</span></div>
                    <div className="h-1.5 rounded bg-surface"><div className="h-1.5 rounded bg-primary" style={{ width: `${(l.count / load[0]!.count) * 100}%` }} /></div>
                  </li>
                ))}
              </ul>
            ) : <p className="mt-2 text-sm text-text-secondary">{T.noInterviewers}</p>}
          </Card>
          <Card className="p-4">
            <h2 className="flex items-center gap-2 font-semibold">{T.assistant} <Badge variant="secondary">{T.beta}</Badge></h2>
            <p className="mt-1 text-sm text-text-secondary">{T.assistantText}</p>
            <Button size="sm" variant="secondary" className="mt-2" onClick={() => setActiveView('ai')}>{T.openAssistant}</Button>
          </Card>
        </aside>
      </div>
    </div>
  );
}

function SessionActions({ session, can }: { session: InterviewSession; can: (p: string) => boolean }) {
  const [recording, setRecording] = useState(false);
  return (
    <div className="flex items-center gap-1">
      {can('interview.interview.conduct') && (session.status === 'scheduled' || session.status === 'in_progress') ? (
        <Button size="sm" variant="ghost" onClick={() => openRoom(session.id)}><Video className="size-4" aria-hidden /> {T.ai}</Button>
      ) : null}
      {can('interview.interview.schedule') && session.status !== 'cancelled' ? (
        <Button size="icon" variant="ghost" className="size-8" title={T.record} aria-label={T.record} onClick={() => setRecording(true)}><ClipboardCheck className="size-4" /></Button>
      ) : null}
      {recording ? <ResultDialog session={session} open={recording} onOpenChange={setRecording} /> : null}
    </div>
  );
}
