/** The timeline tab: a project picker over a Gantt chart of one project's tasks, with filters, zoom, a hover card and a side panel. */
import { useEffect, useMemo, useRef, useState } from 'react';
import { useQueries } from '@tanstack/react-query';
import { ChevronDown, ChevronRight, Circle, CircleCheck, Diamond, Filter, Loader } from 'lucide-react';
import { Button, EmptyState, UserAvatar, cn, formatDate, toastError } from '@zentrova-one/ui';
import type { Member } from '../../app/members';
import type { User } from '../../app/api';
import { saveBlobToDisk } from '../../app/files';
import { getUserDisplayName } from '../../app/lib';
import * as api from '../api';
import { projectKeys } from '../keys';
import { addDays, daysBetween, dependencyPath, isTaskOverdue, isoWeekNumber, parseTaskDate, timelineCsv, timelineFileName, timelineProgress } from '../lib/timeline';
import {
  TIMELINE_DEPENDENCY_LIMIT,
  TIMELINE_LABEL_WIDTH,
  TIMELINE_PAN_DAYS,
  TIMELINE_ROW_HEIGHT,
  TIMELINE_ZOOM_LEVELS,
  PHASE_COLORS,
  dayRuns,
  fitDayWidth,
  headerHeight,
  timelineGroups,
  timelineLines,
  timelineRange,
  timelineRows,
  zoomIn,
  zoomOut,
  type TimelineZoom,
} from '../lib/timeline_layout';
import { useMilestones } from '../queries';
import { TASK_STATUSES, TASK_STATUS_LABELS, type Project, type Task, type TaskStatus } from '../types';
import { NewTaskDialog } from './new_task_dialog';
import { TimelineTaskPanel, cardDate } from './timeline_task_panel';

export const TIMELINE_TEXT = {
  empty: ['Timelines', 'Project timelines will appear here once your projects have scheduled tasks.'],
  select: 'Select project',
  addTask: 'Add task',
  export: 'Export',
  today: 'Today',
  earlier: 'Earlier',
  later: 'Later',
  filter: 'Filter',
  statusFilter: 'Status:',
  assigneeFilter: 'Assignee:',
  allAssignees: 'All assignees',
  clearFilters: 'Clear filters',
  groupPhases: 'Group: Phases',
  groupStatus: 'Group: Status',
  zoomOut: 'Zoom out',
  zoomIn: 'Zoom in',
  fit: 'Fit',
  noRows: 'No tasks match the current filters.',
  tasks: ' tasks',
  assignee: 'Assignee',
  startDate: 'Start Date',
  dueDate: 'Due Date',
  status: 'Status',
  progress: 'Progress',
  viewDetails: 'View details',
} as const;
const T = TIMELINE_TEXT;
const ROW = TIMELINE_ROW_HEIGHT;
const WEEKDAY_LETTERS = ['S', 'M', 'T', 'W', 'T', 'F', 'S'];
/** A bar's title cut to what its width holds (about 6.5 px a character at this size). */
const fitTitle = (title: string, width: number) => {
  const room = Math.floor(width / 6.5);
  return title.length <= room ? title : room > 1 ? `${title.slice(0, room - 1)}…` : '';
};

export interface TimelinesTabProps {
  projects: readonly Project[];
  tasksByProject: ReadonlyMap<string, Task[]>;
  members: readonly Member[];
  usersById: ReadonlyMap<string, User>;
  canEditTask: boolean;
  canCreateTask: boolean;
  onEditTask(task: Task): void;
}

/** Picks a project that has something to draw; the chart keeps its zoom and filters across projects. */
export function TimelinesTab(props: TimelinesTabProps) {
  const candidates = props.projects.filter((p) => (props.tasksByProject.get(p.id)?.length ?? 0) > 0 || p.startDate || p.targetDate);
  const [chosen, setChosen] = useState<string | null>(null);
  const [adding, setAdding] = useState(false);
  const project = candidates.find((p) => p.id === chosen) ?? candidates[0];
  if (!project) return <EmptyState title={T.empty[0]} description={T.empty[1]} />;
  return (
    <div className="flex flex-col gap-3" data-testid="project-timeline">
      <div className="flex items-center gap-2">
        <select className="h-9 rounded-md border border-border bg-surface px-2 text-sm" aria-label={T.select} value={project.id} onChange={(e) => setChosen(e.target.value)}>
          {candidates.map((p) => <option key={p.id} value={p.id}>{p.name}</option>)}
        </select>
        {(project.startDate || project.targetDate) && (
          <span className="rounded-full bg-surface-elevated px-2 py-0.5 text-xs text-text-muted">{formatDate(project.startDate)} – {formatDate(project.targetDate)}</span>
        )}
        {props.canCreateTask && <Button className="ml-auto" size="sm" onClick={() => setAdding(true)}>{T.addTask}</Button>}
      </div>
      <ProjectTimeline project={project} tasks={props.tasksByProject.get(project.id) ?? []} usersById={props.usersById} canEditTask={props.canEditTask} onEditTask={props.onEditTask} />
      <NewTaskDialog open={adding} onOpenChange={setAdding} projectId={project.id} members={props.members} usersById={props.usersById} />
    </div>
  );
}

export interface ProjectTimelineProps {
  project: Project;
  tasks: readonly Task[];
  usersById: ReadonlyMap<string, User>;
  canEditTask: boolean;
  onEditTask(task: Task): void;
}

/** The width of an element, followed as it changes (0 until measured). */
function useMeasuredWidth() {
  const ref = useRef<HTMLDivElement>(null);
  const [width, setWidth] = useState(0);
  useEffect(() => {
    const node = ref.current;
    if (!node) return;
    setWidth(node.clientWidth);
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(() => setWidth(node.clientWidth));
    observer.observe(node);
    return () => observer.disconnect();
  }, []);
  return { ref, width };
}

export function ProjectTimeline({ project, tasks, usersById, canEditTask, onEditTask }: ProjectTimelineProps) {
  const milestonesData = useMilestones(project.id).data;
  const milestones = useMemo(() => milestonesData ?? [], [milestonesData]);
  const [zoom, setZoom] = useState<TimelineZoom | null>('month');
  const [dayWidthChoice, setDayWidth] = useState(12);
  const [pan, setPan] = useState(0);
  const [filterOpen, setFilterOpen] = useState(false);
  const [statuses, setStatuses] = useState<ReadonlySet<TaskStatus>>(new Set());
  const [assigneeId, setAssigneeId] = useState('');
  const [collapsed, setCollapsed] = useState<ReadonlySet<string>>(new Set());
  const [grouping, setGrouping] = useState<'phase' | 'status' | null>(null);
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [card, setCard] = useState<{ taskId: string; x: number; y: number } | null>(null);
  const { ref: scrollRef, width: measured } = useMeasuredWidth();
  const today = useMemo(() => {
    const now = new Date();
    return new Date(now.getFullYear(), now.getMonth(), now.getDate());
  }, []);

  const filterSet = statuses.size > 0 || assigneeId !== '';
  const rows = useMemo(() => timelineRows(tasks, { statuses, assigneeId }), [tasks, statuses, assigneeId]);
  const byPhase = grouping ? grouping === 'phase' : milestones.length > 0;
  const groups = useMemo(() => timelineGroups(rows, milestones, byPhase), [rows, milestones, byPhase]);
  const lines = useMemo(() => timelineLines(groups, collapsed), [groups, collapsed]);
  const { first, total } = useMemo(() => timelineRange(project, rows, today, pan), [project, rows, today, pan]);
  const dayWidth = measured > 0 ? Math.max(dayWidthChoice, (measured - TIMELINE_LABEL_WIDTH) / total) : dayWidthChoice;
  const chartWidth = total * dayWidth;
  const header = headerHeight(zoom);
  const bodyHeight = Math.max(ROW, lines.length * ROW);
  const col = (d: Date) => Math.min(total - 1, Math.max(0, daysBetween(first, d)));

  const months = useMemo(() => dayRuns(first, total, (d) => `${d.getFullYear()}-${d.getMonth()}`), [first, total]);
  const weeks = useMemo(() => (zoom === 'week' ? dayRuns(first, total, (d) => `${isoWeekNumber(d)}`) : []), [first, total, zoom]);
  const weekends = useMemo(() => Array.from({ length: total }, (_, i) => i).filter((i) => [0, 6].includes(addDays(first, i).getDay())), [first, total]);

  const place = new Map<string, { x1: number; x2: number; y: number; top: number }>();
  for (const line of lines) {
    if (line.kind !== 'task' || !line.row.start || !line.row.end) continue;
    place.set(line.row.task.id, { x1: col(line.row.start) * dayWidth, x2: (col(line.row.end) + 1) * dayWidth - 2, y: line.top + ROW / 2, top: line.top });
  }

  // Every task's dependencies for a small project; only the selected task's for a large one.
  const depTasks = tasks.length <= TIMELINE_DEPENDENCY_LIMIT ? tasks : tasks.filter((t) => t.id === selectedId);
  const deps = useQueries({
    queries: depTasks.map((t) => ({ queryKey: projectKeys.taskDependencies(t.id), queryFn: () => api.getTaskDependencies(t.id), staleTime: 60_000 })),
  });
  const arrows = depTasks.flatMap((t, i) =>
    (deps[i]?.data?.dependencies ?? []).flatMap((d) => {
      const from = place.get(d.dependsOnTaskId);
      const to = place.get(t.id);
      return from && to ? [{ id: d.id, path: dependencyPath(from.x2, from.y, to.x1, to.y) }] : [];
    }),
  );

  const assignees = useMemo(() => {
    const ids = [...new Set(tasks.map((t) => t.assigneeId).filter((id): id is string => !!id))];
    return ids.map((id) => ({ id, name: getUserDisplayName(usersById.get(id)) })).sort((a, b) => a.name.localeCompare(b.name));
  }, [tasks, usersById]);
  const selected = tasks.find((t) => t.id === selectedId);
  const milestoneIndex = selected?.milestoneId ? milestones.findIndex((m) => m.id === selected.milestoneId) : -1;
  const cardLine = card ? lines.find((l) => l.kind === 'task' && l.row.task.id === card.taskId) : undefined;

  const name = (id: string) => getUserDisplayName(usersById.get(id), '');
  const exportCsv = () =>
    void saveBlobToDisk(new Blob([timelineCsv(tasks, name)], { type: 'text/csv' }), timelineFileName(project.name)).catch((error) => toastError(error));
  const openCard = (taskId: string) => {
    const p = place.get(taskId);
    const line = lines.find((l) => l.kind === 'task' && l.row.task.id === taskId);
    if (!line) return;
    const right = p ? p.x2 : 0;
    const width = Math.max(measured, TIMELINE_LABEL_WIDTH + chartWidth);
    const x = Math.max(4, Math.min(TIMELINE_LABEL_WIDTH + right + 6, width - 264));
    const y = Math.min(Math.max(header, line.top + 43), Math.max(header, bodyHeight - 200));
    setCard({ taskId, x, y });
  };
  const toggleGroup = (key: string) =>
    setCollapsed((c) => {
      const next = new Set(c);
      if (next.has(key)) next.delete(key);
      else next.add(key);
      return next;
    });

  return (
    <div className="flex gap-3">
      <div className="flex min-w-0 flex-1 flex-col gap-2">
        <div className="flex flex-wrap items-center gap-2" role="toolbar" aria-label="Timeline">
          <Button size="sm" variant="secondary" onClick={() => setPan((p) => p - TIMELINE_PAN_DAYS)}>{T.earlier}</Button>
          <Button size="sm" variant="secondary" onClick={() => setPan(0)}>{T.today}</Button>
          <Button size="sm" variant="secondary" onClick={() => setPan((p) => p + TIMELINE_PAN_DAYS)}>{T.later}</Button>
          <div className="flex rounded-md border border-border" role="group" aria-label="Zoom">
            {TIMELINE_ZOOM_LEVELS.map((z) => (
              <button key={z.id} type="button" aria-pressed={zoom === z.id} className={cn('px-2 py-1 text-xs', zoom === z.id && 'bg-primary text-white')} onClick={() => { setZoom(z.id); setDayWidth(z.dayWidth); }}>
                {z.label}
              </button>
            ))}
          </div>
          {milestones.length > 0 && (
            <select className="h-8 rounded-md border border-border bg-surface px-2 text-xs" aria-label="Grouping" value={byPhase ? 'phase' : 'status'} onChange={(e) => setGrouping(e.target.value as 'phase' | 'status')}>
              <option value="phase">{T.groupPhases}</option>
              <option value="status">{T.groupStatus}</option>
            </select>
          )}
          <Button size="sm" variant={filterOpen || filterSet ? 'default' : 'secondary'} aria-expanded={filterOpen} onClick={() => setFilterOpen((o) => !o)}>
            <Filter aria-hidden />
            {T.filter}
          </Button>
          <Button className="ml-auto" size="sm" variant="secondary" onClick={exportCsv}>{T.export}</Button>
        </div>
        {filterOpen && (
          <div className="flex flex-wrap items-center gap-2 text-xs" data-testid="timeline-filters">
            <span>{T.statusFilter}</span>
            {TASK_STATUSES.map((s) => (
              <button
                key={s}
                type="button"
                aria-pressed={statuses.has(s)}
                className={cn('rounded-full border border-border px-2 py-0.5', statuses.has(s) && 'border-primary bg-primary/15')}
                onClick={() => setStatuses((set) => { const next = new Set(set); if (next.has(s)) next.delete(s); else next.add(s); return next; })}
              >
                {TASK_STATUS_LABELS[s]}
              </button>
            ))}
            <label className="flex items-center gap-1">
              {T.assigneeFilter}
              <select className="h-7 rounded-md border border-border bg-surface px-1" value={assigneeId} onChange={(e) => setAssigneeId(e.target.value)}>
                <option value="">{T.allAssignees}</option>
                {assignees.map((a) => <option key={a.id} value={a.id}>{a.name}</option>)}
              </select>
            </label>
            {filterSet && <Button size="sm" variant="ghost" onClick={() => { setStatuses(new Set()); setAssigneeId(''); }}>{T.clearFilters}</Button>}
          </div>
        )}
        <div className="relative">
          <div ref={scrollRef} className="relative flex overflow-x-auto rounded-md border border-border" onClick={() => setCard(null)} data-testid="timeline-chart">
            <div className="sticky left-0 z-10 shrink-0 border-r border-border bg-surface" style={{ width: TIMELINE_LABEL_WIDTH }}>
              <div className="border-b border-border" style={{ height: header }} />
              {lines.length === 0 && <div className="px-2 text-sm leading-[39px] text-text-muted">{T.noRows}</div>}
              {lines.map((line) =>
                line.kind === 'group' ? (
                  <button key={line.group.key} type="button" className="flex w-full items-center gap-2 px-2 text-left text-xs font-medium" style={{ height: ROW }} aria-expanded={!collapsed.has(line.group.key)} onClick={(e) => { e.stopPropagation(); toggleGroup(line.group.key); }}>
                    {collapsed.has(line.group.key) ? <ChevronRight className="size-3" /> : <ChevronDown className="size-3" />}
                    <span className="size-2 rounded-full" style={{ background: line.group.color }} />
                    <span className="min-w-0 flex-1 truncate">{line.group.label}</span>
                    <span className="text-text-muted">{line.group.rows.length}{T.tasks}</span>
                  </button>
                ) : (
                  <button key={line.row.task.id} type="button" className={cn('flex w-full items-center gap-2 truncate px-4 text-left text-sm', selectedId === line.row.task.id && 'bg-primary/10')} style={{ height: ROW }} onClick={(e) => { e.stopPropagation(); setSelectedId(line.row.task.id); }}>
                    <RowIcon milestone={line.row.milestone} status={line.row.task.status} />
                    <span className="truncate">{line.row.task.title}</span>
                  </button>
                ),
              )}
            </div>
            <div className="relative shrink-0" style={{ width: chartWidth }}>
              <div className="relative border-b border-border text-[10px] text-text-muted" style={{ height: header }}>
                {months.map((m) => (
                  <span key={m.start} className="absolute top-0 h-[22px] truncate border-l border-border px-1 leading-[22px]" style={{ left: m.start * dayWidth, width: m.length * dayWidth }}>
                    {m.firstDay.toLocaleDateString(undefined, { month: 'short', year: 'numeric' })}
                  </span>
                ))}
                {weeks.map((w) => (
                  <span key={w.start} className="absolute top-[22px] h-[23px] truncate border-l border-border px-1 leading-[23px]" style={{ left: w.start * dayWidth, width: w.length * dayWidth }}>
                    W{isoWeekNumber(w.firstDay)} {w.firstDay.getDate()}–{w.lastDay.getDate()}
                  </span>
                ))}
                {Array.from({ length: total }, (_, i) => addDays(first, i)).map((d, i) => {
                  const text = zoom === 'week' ? WEEKDAY_LETTERS[d.getDay()] : dayWidth >= 10 || d.getDate() === 1 ? String(d.getDate()) : '';
                  return text ? <span key={i} className="absolute bottom-1 text-center" style={{ left: i * dayWidth, width: dayWidth }}>{text}</span> : null;
                })}
              </div>
              <svg width={chartWidth} height={bodyHeight} role="img" aria-label={project.name} className="block">
                <defs>
                  <pattern id="timeline-days" width={dayWidth} height={bodyHeight} patternUnits="userSpaceOnUse">
                    <line x1={0} x2={0} y1={0} y2={bodyHeight} className="stroke-border" strokeWidth={0.5} />
                  </pattern>
                  <marker id="timeline-arrow" markerWidth="6" markerHeight="6" refX="5" refY="3" orient="auto">
                    <path d="M0,0 L6,3 L0,6 Z" className="fill-primary" />
                  </marker>
                </defs>
                {weekends.map((i) => <rect key={i} x={i * dayWidth} y={0} width={dayWidth} height={bodyHeight} fill="var(--color-text-muted)" opacity={0.08} />)}
                <rect x={0} y={0} width={chartWidth} height={bodyHeight} fill="url(#timeline-days)" />
                {daysBetween(first, today) >= 0 && daysBetween(first, today) < total && (
                  <g>
                    <line x1={col(today) * dayWidth + dayWidth / 2} x2={col(today) * dayWidth + dayWidth / 2} y1={0} y2={bodyHeight} className="stroke-primary" strokeDasharray="4 3" />
                    <text x={col(today) * dayWidth + dayWidth / 2 + 3} y={10} className="fill-primary text-[10px]">{T.today}</text>
                  </g>
                )}
                {lines.map((line) => {
                  if (line.kind === 'group') {
                    const dated = line.group.rows.filter((r) => r.start && r.end);
                    if (dated.length === 0) return null;
                    const start = Math.min(...dated.map((r) => col(r.start!)));
                    const end = Math.max(...dated.map((r) => col(r.end!)));
                    return <rect key={line.group.key} x={start * dayWidth} y={line.top + 15} width={Math.max(1, end - start + 1) * dayWidth} height={9} rx={4} fill={line.group.color} opacity={0.25} />;
                  }
                  const p = place.get(line.row.task.id);
                  const t = line.row.task;
                  const open = (e: React.MouseEvent) => { e.stopPropagation(); openCard(t.id); };
                  // The whole row opens the card, not only its bar.
                  const row = <rect x={0} y={line.top} width={chartWidth} height={ROW} fill="transparent" onClick={open} />;
                  if (!p) return <g key={t.id}>{row}</g>;
                  if (line.row.milestone) {
                    const cx = p.x1 + dayWidth / 2;
                    return (
                      <g key={t.id}>
                      {row}
                      <rect data-task-bar={t.id} x={cx - 7} y={p.y - 7} width={14} height={14} transform={`rotate(45 ${cx} ${p.y})`} fill={line.group.color} onClick={open} className="cursor-pointer">
                        <title>{`${t.title} · ${TASK_STATUS_LABELS[t.status]} · due ${formatDate(t.dueDate)}`}</title>
                      </rect>
                      </g>
                    );
                  }
                  const progress = timelineProgress(t, today);
                  const width = Math.max(dayWidth, p.x2 - p.x1);
                  const colour = isTaskOverdue(t, today) ? 'var(--color-error)' : line.group.color;
                  return (
                    <g key={t.id}>
                    {row}
                    <g data-task-bar={t.id} onClick={open} className="cursor-pointer">
                      <title>{`${t.title} · ${TASK_STATUS_LABELS[t.status]} · ${t.priority ?? ''}`}</title>
                      <rect x={p.x1} y={line.top + 9} width={width} height={21} rx={4} fill={colour} opacity={0.35} />
                      {progress > 0 && <rect x={p.x1} y={line.top + 9} width={Math.max(3, (width * progress) / 100)} height={21} rx={4} fill={colour} />}
                      {dayWidth >= 16 && <text x={p.x1 + 4} y={p.y + 4} className="fill-text text-[11px]">{fitTitle(t.title, width - 8)}</text>}
                      {progress > 0 && <text x={p.x1 + width + 4} y={p.y + 4} className="fill-text-muted text-[10px]">{progress}%</text>}
                    </g>
                    </g>
                  );
                })}
                {arrows.map((a) => <path key={a.id} d={a.path} data-dependency={a.id} fill="none" strokeWidth={1.5} className="stroke-primary" markerEnd="url(#timeline-arrow)" />)}
              </svg>
            </div>
          </div>
          <div className="absolute bottom-2 right-2 z-20 flex gap-1 rounded-md border border-border bg-surface p-0.5">
            <Button size="sm" variant="ghost" aria-label={T.zoomOut} onClick={() => { setZoom(null); setDayWidth(zoomOut(Math.round(dayWidth))); }}>−</Button>
            <Button size="sm" variant="ghost" aria-label={T.zoomIn} onClick={() => { setZoom(null); setDayWidth(zoomIn(Math.round(dayWidth))); }}>+</Button>
            <Button size="sm" variant="ghost" onClick={() => { setZoom(null); setDayWidth(fitDayWidth(measured, total)); }}>{T.fit}</Button>
          </div>
          {card && cardLine?.kind === 'task' && (
            <HoverCard
              task={cardLine.row.task}
              color={cardLine.group.color}
              today={today}
              usersById={usersById}
              style={{ left: card.x, top: card.y }}
              onDetails={() => { setSelectedId(cardLine.row.task.id); setCard(null); }}
            />
          )}
        </div>
      </div>
      {selected && (
        <TimelineTaskPanel
          task={selected}
          tasks={tasks}
          start={parseTaskDate(selected.startDate)}
          due={parseTaskDate(selected.dueDate)}
          today={today}
          phase={milestoneIndex >= 0 ? { name: milestones[milestoneIndex]!.name, color: PHASE_COLORS[milestoneIndex % PHASE_COLORS.length]! } : null}
          usersById={usersById}
          canEditTask={canEditTask}
          onEdit={onEditTask}
          onClose={() => setSelectedId(null)}
          onSelect={setSelectedId}
        />
      )}
    </div>
  );
}

function RowIcon({ milestone, status }: { milestone: boolean; status: TaskStatus }) {
  if (milestone) return <Diamond className="size-3 shrink-0 text-warning" aria-hidden />;
  if (status === 'done') return <CircleCheck className="size-3 shrink-0 text-success" aria-hidden />;
  if (status === 'in_progress') return <Loader className="size-3 shrink-0 text-info" aria-hidden />;
  return <Circle className="size-3 shrink-0 text-text-muted" aria-hidden />;
}

function HoverCard(props: { task: Task; color: string; today: Date; usersById: ReadonlyMap<string, User>; style: React.CSSProperties; onDetails(): void }) {
  const assignee = props.task.assigneeId ? props.usersById.get(props.task.assigneeId) : undefined;
  const progress = timelineProgress(props.task, props.today);
  return (
    <div className="absolute z-30 flex w-64 flex-col gap-2 rounded-md border border-border bg-surface p-3 text-xs shadow-lg" style={props.style} role="dialog" aria-label={props.task.title} onClick={(e) => e.stopPropagation()}>
      <strong className="text-sm">{props.task.title}</strong>
      <div className="flex items-center justify-between">
        <span className="text-text-muted">{T.assignee}</span>
        {assignee ? <span className="flex items-center gap-1"><UserAvatar user={assignee} className="size-5" />{getUserDisplayName(assignee)}</span> : '—'}
      </div>
      <div className="flex justify-between"><span className="text-text-muted">{T.startDate}</span>{cardDate(parseTaskDate(props.task.startDate))}</div>
      <div className="flex justify-between"><span className="text-text-muted">{T.dueDate}</span>{cardDate(parseTaskDate(props.task.dueDate))}</div>
      <div className="flex justify-between"><span className="text-text-muted">{T.status}</span>{TASK_STATUS_LABELS[props.task.status]}</div>
      <div className="flex items-center gap-2">
        <span className="text-text-muted">{T.progress}</span>
        <span className="h-1.5 flex-1 overflow-hidden rounded bg-border"><span className="block h-full" style={{ width: `${progress}%`, background: props.color }} /></span>
        {progress}%
      </div>
      <Button size="sm" variant="secondary" onClick={props.onDetails}>{T.viewDetails}</Button>
    </div>
  );
}
