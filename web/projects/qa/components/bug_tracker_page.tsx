import { useEffect, useMemo, useRef, useState } from 'react';
import { useQueries, useQueryClient } from '@tanstack/react-query';
import { AlertOctagon, Bug, CheckCircle2, Filter, Loader, X } from 'lucide-react';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, cn, toast } from '@zentrova-one/ui';
import { copyToClipboard } from '../../../app/bridge';
import { getUserDisplayName } from '../../../app/lib';
import { useAppStore } from '../../../app/navigation';
import { useMe, useMyContext, useUsers } from '../../../app/query';
import type { User } from '../../../app/api';
import { useMilestones, useProjects, useProjectTasks, useSprints } from '../../queries';
import * as api from '../api';
import { qaKeys } from '../keys';
import { useMyQaBugs, useQaMembers, useQaModuleStatus, useQaWorkflow } from '../queries';
import { qaStatusLabel } from '../rules';
import { QA_OPEN_STATUSES, QA_PRIORITIES, QA_SEVERITIES, type QaModule } from '../types';
import { activeCard, groupSelectionByProject, occurringProjects, occurringStatuses, splitTables, toggleCardFilter, trackerCounts, type QaSortKey } from '../lib/tracker';
import { BugDetailView } from './bug_detail_view';
import { QaBugTable, type PeopleView, type TableView, type TrackerRow } from './bug_table';
import { ReportBugDialog } from './report_bug_dialog';
import { TRACKER_TEXT as T } from './qa_text';

const NO_ROWS: TrackerRow[] = [];
const fieldClass = 'h-8 rounded-md border border-border bg-surface px-2 text-sm text-text';

export function QaStatCard({ icon: Icon, value, label, active, onClick }: { icon: typeof Bug; value: number; label: string; active: boolean; onClick(): void }) {
  return (
    <button type="button" aria-pressed={active} onClick={onClick} className={cn('flex items-center gap-3 rounded-lg border bg-surface-elevated p-3 text-left', active ? 'border-primary ring-1 ring-primary' : 'border-border hover:border-primary/60')}>
      <Icon aria-hidden className="size-5 text-primary" />
      <span className="flex flex-col"><span className="text-xl font-semibold text-text">{value}</span><span className="text-xs text-text-muted">{label}</span></span>
    </button>
  );
}

export function QaStatusFilter({ options, selected, onToggle }: { options: string[]; selected: ReadonlySet<string>; onToggle(status: string): void }) {
  const [open, setOpen] = useState(false);
  const box = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!open) return;
    const close = (e: MouseEvent) => box.current && !box.current.contains(e.target as Node) && setOpen(false);
    document.addEventListener('mousedown', close);
    return () => document.removeEventListener('mousedown', close);
  }, [open]);
  const chosen = options.filter((s) => selected.has(s)).concat([...selected].filter((s) => !options.includes(s)));
  return (
    <div ref={box} className="relative">
      <button type="button" className={fieldClass} aria-expanded={open} onClick={() => setOpen(!open)}>{chosen.length ? T.statusSome(chosen.map(qaStatusLabel)) : T.statusAll}</button>
      {open && (
        <div className="absolute z-20 mt-1 flex min-w-48 flex-col gap-1 rounded-md border border-border bg-surface-elevated p-2 shadow-lg">
          {options.map((s) => (
            <label key={s} className="flex items-center gap-2 text-sm text-text"><input type="checkbox" checked={selected.has(s)} onChange={() => onToggle(s)} />{qaStatusLabel(s)}</label>
          ))}
        </div>
      )}
    </div>
  );
}

/** While the picker is open: the module of each of the member's projects, and which have QA on. */
function usePickerProjects(open: boolean, projects: ReadonlyArray<{ id: string; name: string }>) {
  const results = useQueries({
    queries: projects.map((p) => ({ queryKey: qaKeys.module(p.id), queryFn: () => api.getQaModuleStatus(p.id), enabled: open, staleTime: 30_000, retry: false })),
  });
  const checking = open && results.some((r) => r.isLoading);
  const enabled = projects.filter((_p, i) => results[i]?.data?.enabled);
  return { checking, enabled };
}

const LOADING_DETAIL_MODULE: QaModule = { enabled: false, capability: null, external: true, permissions: [] };
const LOADING_REPORT_MODULE: QaModule = { enabled: false, capability: null, external: false, permissions: [] };

/** The "QA" page: the member's bugs across projects, counted, filtered, sorted, changed in bulk, opened and reported. */
export function BugTracker() {
  const client = useQueryClient();
  const bugsQuery = useMyQaBugs();
  const rows = bugsQuery.data?.items ?? NO_ROWS;
  const projects = useProjects().data;
  const me = useMe().data;
  const meId = me?.id ?? null;
  const external = useMyContext().data?.roleCategory === 'external';

  const [search, setSearch] = useState('');
  const [projectId, setProjectId] = useState('');
  const [statuses, setStatuses] = useState<Set<string>>(new Set());
  const [assignee, setAssignee] = useState('');
  const [priority, setPriority] = useState('');
  const [filtersShown, setFiltersShown] = useState(true);
  const [openSort, setOpenSort] = useState<QaSortKey>('priority');
  const [closedSort, setClosedSort] = useState<QaSortKey>('updatedAt');
  const [openView, setOpenView] = useState<TableView>('list');
  const [closedView, setClosedView] = useState<TableView>('list');
  const [selection, setSelection] = useState<Set<string>>(new Set());
  const [bulkAction, setBulkAction] = useState<'priority' | 'severity' | 'assign'>('priority');
  const [bulkValue, setBulkValue] = useState('high');
  const [applying, setApplying] = useState(false);
  const [pickerOpen, setPickerOpen] = useState(false);
  const [reportOpen, setReportOpen] = useState(false);
  const [picked, setPicked] = useState('');
  const [openBug, setOpenBug] = useState<{ projectId: string; bugId: string } | null>(null);

  // A bug link: open it once both halves are known, then forget it.
  const pendingBug = useAppStore((s) => s.pendingQaBugId);
  const activeProjectId = useAppStore((s) => s.activeProjectId);
  const setPendingQaBugId = useAppStore((s) => s.setPendingQaBugId);
  useEffect(() => {
    if (pendingBug && activeProjectId) {
      setOpenBug({ projectId: activeProjectId, bugId: pendingBug });
      setPendingQaBugId(null);
    }
  }, [pendingBug, activeProjectId, setPendingQaBugId]);

  const counts = useMemo(() => trackerCounts(rows, Date.now()), [rows]);
  const filter = useMemo(() => ({ search, projectId, statuses, assignee, priority }), [search, projectId, statuses, assignee, priority]);
  const tables = useMemo(() => splitTables(rows, filter, meId, openSort, closedSort), [rows, filter, meId, openSort, closedSort]);
  const statusOptions = useMemo(() => occurringStatuses(rows), [rows]);
  const projectOptions = useMemo(() => occurringProjects(rows), [rows]);
  const lit = activeCard(statuses, counts);

  // Picker and report dialog.
  const memberProjects = useMemo(() => (projects ?? []).map((p) => ({ id: p.id, name: p.name })), [projects]);
  const picker = usePickerProjects(pickerOpen, memberProjects);
  const pickerProject = picker.enabled.some((p) => p.id === picked) ? picked : picker.enabled[0]?.id ?? '';
  const reportProject = reportOpen ? picked : null;
  const reportModule = useQaModuleStatus(reportProject);
  const reportMembers = useQaMembers(reportProject);
  const reportTasks = useProjectTasks(reportProject);
  const reportSprints = useSprints(reportProject);
  const reportMilestones = useMilestones(reportProject);

  // The open bug's project.
  const detailProject = openBug?.projectId ?? null;
  const detailModule = useQaModuleStatus(detailProject);
  const detailWorkflow = useQaWorkflow(detailProject);
  const detailMembers = useQaMembers(detailProject);
  const detailTasks = useProjectTasks(detailProject);

  const userIds = useMemo(() => {
    const ids = new Set<string>();
    for (const r of rows) for (const id of [r.reporterId, r.assigneeId, r.qaOwnerId]) if (id) ids.add(id);
    for (const m of detailMembers.data ?? []) ids.add(m.userId);
    if (reportOpen) for (const m of reportMembers.data ?? []) ids.add(m.userId);
    return [...ids].sort();
  }, [rows, detailMembers.data, reportMembers.data, reportOpen]);
  const usersQuery = useUsers(userIds);
  const users = useMemo(() => new Map<string, User>((usersQuery.data ?? []).map((u) => [u.id, u])), [usersQuery.data]);
  const people: PeopleView = useMemo(
    () => ({ meId, users, statusText: external ? (row: TrackerRow) => row.externalStatus ?? undefined : undefined }),
    [meId, users, external],
  );
  const assigneeOptions = useMemo(() => {
    const seen = new Set<string>();
    for (const r of rows) if (r.assigneeId && r.assigneeId !== meId) seen.add(r.assigneeId);
    return [...seen];
  }, [rows, meId]);

  const select = (ids: string[], on: boolean) =>
    setSelection((current) => {
      const next = new Set(current);
      for (const id of ids) on ? next.add(id) : next.delete(id);
      return next;
    });

  const anyFilter = search !== '' || projectId !== '' || statuses.size > 0 || assignee !== '' || priority !== '';
  const resetFilters = () => {
    setSearch('');
    setProjectId('');
    setStatuses(new Set());
    setAssignee('');
    setPriority('');
  };

  const chooseAction = (action: typeof bulkAction) => {
    setBulkAction(action);
    setBulkValue(action === 'priority' ? 'high' : action === 'severity' ? 'major' : '');
  };

  const applyBulk = async () => {
    setApplying(true);
    try {
      let failed = 0;
      for (const group of groupSelectionByProject(rows, selection)) {
        const answer = await api.qaBugBulkAction(group.projectId, { bugIds: group.bugIds, action: bulkAction, value: bulkAction === 'assign' ? meId : bulkValue });
        failed += answer.results.filter((r) => !r.ok).length;
      }
      if (failed > 0) toast.error(T.bulkFailed(failed));
      else toast.success(T.bulkDone);
      setSelection(new Set());
    } catch {
      toast.error(T.bulkError);
    } finally {
      setApplying(false);
      void client.invalidateQueries({ queryKey: qaKeys.myBugsAll() });
    }
  };

  const open = (row: TrackerRow) => setOpenBug({ projectId: row.projectId, bugId: row.id });
  const copy = (row: TrackerRow) => void copyToClipboard(row.bugKey);
  const card = (set: readonly string[]) => () => setStatuses((current) => toggleCardFilter(current, set));

  return (
    <div className="flex h-full flex-col gap-4 overflow-y-auto p-6 pb-24">
      <header className="flex items-start justify-between gap-4">
        <div>
          <h1 className="text-xl font-semibold text-text">{T.title}</h1>
          <p className="text-sm text-text-muted">{T.subtitle}</p>
        </div>
        {(projects?.length ?? 0) > 0 && (
          <Button onClick={() => { setPicked(''); setPickerOpen(true); }}><Bug aria-hidden className="size-4" />{T.report}</Button>
        )}
      </header>

      <div className="grid grid-cols-2 gap-3 md:grid-cols-4">
        <QaStatCard icon={Bug} value={counts.open} label={T.cards.open} active={lit === 'open'} onClick={card(QA_OPEN_STATUSES)} />
        <QaStatCard icon={Loader} value={counts.inProgress} label={T.cards.inProgress} active={lit === 'in_progress'} onClick={card(['in_progress'])} />
        <QaStatCard icon={AlertOctagon} value={counts.blocked} label={T.cards.blocked} active={lit === 'blocked'} onClick={card(['blocked'])} />
        <QaStatCard icon={CheckCircle2} value={counts.resolved30} label={T.cards.resolved} active={lit === 'resolved'} onClick={card(counts.closedStatuses)} />
      </div>

      <div className="flex flex-wrap items-center gap-2">
        <input type="search" placeholder={T.search} aria-label={T.search} value={search} onChange={(e) => setSearch(e.target.value)} className={cn(fieldClass, 'w-64')} />
        {filtersShown ? (
          <>
            <select aria-label={T.allProjects} value={projectId} onChange={(e) => setProjectId(e.target.value)} className={fieldClass}>
              <option value="">{T.allProjects}</option>
              {projectOptions.map((p) => <option key={p.id} value={p.id}>{p.name}</option>)}
            </select>
            <QaStatusFilter options={statusOptions} selected={statuses} onToggle={(s) => setStatuses((cur) => { const next = new Set(cur); if (next.has(s)) next.delete(s); else next.add(s); return next; })} />
            <select aria-label={T.allAssignees} value={assignee} onChange={(e) => setAssignee(e.target.value)} className={fieldClass}>
              <option value="">{T.allAssignees}</option>
              {meId && <option value="me">{T.you}</option>}
              {assigneeOptions.map((id) => <option key={id} value={id}>{getUserDisplayName(users.get(id))}</option>)}
            </select>
            <select aria-label={T.allPriorities} value={priority} onChange={(e) => setPriority(e.target.value)} className={fieldClass}>
              <option value="">{T.allPriorities}</option>
              {QA_PRIORITIES.map((p) => <option key={p} value={p}>{p}</option>)}
            </select>
            {anyFilter && <Button variant="ghost" size="sm" onClick={resetFilters}>{T.reset}</Button>}
          </>
        ) : (
          <span className="text-sm text-text-muted">{T.shownOf(tables.passing, rows.length)}</span>
        )}
        <Button variant="secondary" size="sm" className="ml-auto" aria-pressed={filtersShown} onClick={() => setFiltersShown(!filtersShown)}><Filter aria-hidden className="size-4" />{T.filters}</Button>
      </div>

      <QaBugTable title={T.openTable} rows={tables.open} selection={selection} onSelect={select} sort={openSort} onSort={setOpenSort} view={openView} onView={setOpenView} onOpen={open} onCopy={copy} people={people} />
      <QaBugTable title={T.closedTable} rows={tables.closed} selection={selection} onSelect={select} sort={closedSort} onSort={setClosedSort} view={closedView} onView={setClosedView} onOpen={open} onCopy={copy} people={people} />

      {selection.size > 0 && (
        <div role="region" aria-label={T.selected(selection.size)} className="fixed bottom-6 left-1/2 z-30 flex -translate-x-1/2 items-center gap-2 rounded-lg border border-border bg-surface-elevated px-4 py-2 shadow-xl">
          <span className="text-sm font-medium text-text">{T.selected(selection.size)}</span>
          <select aria-label="Bulk action" value={bulkAction} onChange={(e) => chooseAction(e.target.value as typeof bulkAction)} className={fieldClass}>
            {(['priority', 'severity', 'assign'] as const).map((a) => <option key={a} value={a}>{T.actions[a]}</option>)}
          </select>
          {bulkAction !== 'assign' && (
            <select aria-label="Bulk value" value={bulkValue} onChange={(e) => setBulkValue(e.target.value)} className={fieldClass}>
              {(bulkAction === 'priority' ? QA_PRIORITIES : QA_SEVERITIES).map((v) => <option key={v} value={v}>{v}</option>)}
            </select>
          )}
          <Button size="sm" disabled={applying || (bulkAction !== 'assign' && !bulkValue)} onClick={() => void applyBulk()}>{applying ? T.applying : T.apply}</Button>
          <button type="button" aria-label={T.clearSelection} onClick={() => setSelection(new Set())} className="rounded p-1 text-text-muted hover:bg-border/60"><X className="size-4" /></button>
        </div>
      )}

      <Dialog open={pickerOpen} onOpenChange={setPickerOpen}>
        <DialogContent className="max-w-md">
          <DialogHeader>
            <DialogTitle>{T.report}</DialogTitle>
            <DialogDescription>{T.pickerText}</DialogDescription>
          </DialogHeader>
          {picker.checking ? (
            <p className="text-sm text-text-muted">{T.checking}</p>
          ) : picker.enabled.length === 0 ? (
            <p className="text-sm text-text-muted">{T.noQaProjects}</p>
          ) : (
            <select aria-label={T.project} value={pickerProject} onChange={(e) => setPicked(e.target.value)} className={cn(fieldClass, 'w-full')}>
              {picker.enabled.map((p) => <option key={p.id} value={p.id}>{p.name}</option>)}
            </select>
          )}
          <div className="mt-4 flex justify-end gap-2">
            <Button variant="ghost" onClick={() => setPickerOpen(false)}>{T.cancel}</Button>
            <Button disabled={!pickerProject || picker.checking} onClick={() => { setPicked(pickerProject); setPickerOpen(false); setReportOpen(true); }}>{T.continue}</Button>
          </div>
        </DialogContent>
      </Dialog>

      {(
        <ReportBugDialog
          open={reportOpen}
          onOpenChange={setReportOpen}
          projectId={picked}
          module={reportModule.data ?? LOADING_REPORT_MODULE}
          members={reportMembers.data ?? []}
          users={users}
          tasks={reportTasks.data ?? []}
          sprints={reportSprints.data ?? []}
          milestones={reportMilestones.data ?? []}
        />
      )}

      {openBug && (
        <BugDetailView
          open
          onOpenChange={(next) => !next && setOpenBug(null)}
          projectId={openBug.projectId}
          bugId={openBug.bugId}
          module={detailModule.data ?? LOADING_DETAIL_MODULE}
          users={users}
          members={detailMembers.data ?? []}
          tasks={detailTasks.data ?? []}
          workflow={detailWorkflow.data ?? null}
          projectName={projects?.find((p) => p.id === openBug.projectId)?.name ?? rows.find((r) => r.projectId === openBug.projectId)?.projectName}
        />
      )}
    </div>
  );
}
