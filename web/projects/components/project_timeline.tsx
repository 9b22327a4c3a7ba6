import { useMemo, useState } from 'react';
import { useQueries } from '@tanstack/react-query';
import { Button, EmptyState, formatDate, toastError } from '@zentrova-one/ui';
import type { User } from '../../app/api';
import { saveBlobToDisk } from '../../app/files';
import { getUserDisplayName } from '../../app/lib';
import * as api from '../api';
import { projectKeys } from '../keys';
import { addDays, daysBetween, dependencyPath, isTaskOverdue, isoWeekNumber, timelineCsv, timelineFileName, timelineProgress, timelineRowExtent } from '../lib/timeline';
import { TASK_STATUS_LABELS, type Project, type Task } from '../types';

const ROW = 39;
const LABEL = 240;
const DAY = 12;
const DEPENDENCY_LIMIT = 60;

export const TIMELINE_TEXT = {
  empty: ['Timelines', 'Project timelines will appear here once your projects have scheduled tasks.'],
  select: 'Select project',
  export: 'Export',
  today: 'Today',
} as const;

/** A project's dated tasks as bars over their days, with the dependencies between them drawn as curves. */
export function ProjectTimeline(props: { projects: Project[]; tasksByProject: ReadonlyMap<string, Task[]>; usersById: ReadonlyMap<string, User> }) {
  const candidates = props.projects.filter((p) => (props.tasksByProject.get(p.id)?.length ?? 0) > 0 || p.startDate || p.targetDate);
  const [chosen, setChosen] = useState<string | null>(null);
  const project = candidates.find((p) => p.id === chosen) ?? candidates[0];
  const tasks = useMemo(() => (project ? props.tasksByProject.get(project.id) ?? [] : []), [project, props.tasksByProject]);
  const deps = useQueries({
    queries: (tasks.length <= DEPENDENCY_LIMIT ? tasks : []).map((t) => ({
      queryKey: projectKeys.taskDependencies(t.id),
      queryFn: () => api.getTaskDependencies(t.id),
      staleTime: 60_000,
    })),
  });
  const today = useMemo(() => {
    const now = new Date();
    return new Date(now.getFullYear(), now.getMonth(), now.getDate());
  }, []);

  if (!project) return <EmptyState title={TIMELINE_TEXT.empty[0]} description={TIMELINE_TEXT.empty[1]} />;

  const rows = tasks
    .map((task) => ({ task, ...timelineRowExtent(task) }))
    .filter((r) => r.start && r.end)
    .sort((a, b) => a.start!.getTime() - b.start!.getTime());
  const bounds = rows.flatMap((r) => [r.start!, r.end!]).concat(today);
  const first = addDays(new Date(Math.min(...bounds.map((d) => d.getTime()))), -3);
  const last = addDays(new Date(Math.max(...bounds.map((d) => d.getTime()))), 7);
  const total = Math.max(1, daysBetween(first, last) + 1);
  const col = (d: Date) => Math.min(total - 1, Math.max(0, daysBetween(first, d)));
  const place = new Map(rows.map((r, i) => [r.task.id, { x1: col(r.start!) * DAY, x2: (col(r.end!) + 1) * DAY - 2, y: i * ROW + ROW / 2 }]));
  const arrows = tasks.flatMap((t, i) =>
    (deps[i]?.data?.dependencies ?? []).flatMap((d) => {
      const from = place.get(d.dependsOnTaskId);
      const to = place.get(t.id);
      return from && to ? [{ id: d.id, path: dependencyPath(from.x2, from.y, to.x1, to.y) }] : [];
    }),
  );
  const weeks = Array.from({ length: total }, (_, i) => addDays(first, i)).filter((d) => d.getDay() === 1);
  const name = (id: string) => getUserDisplayName(props.usersById.get(id), '');
  const exportCsv = () =>
    void saveBlobToDisk(new Blob([timelineCsv(tasks, name)], { type: 'text/csv' }), timelineFileName(project.name)).catch((error) => toastError(error));

  return (
    <div className="flex flex-col gap-3" data-testid="project-timeline">
      <div className="flex items-center gap-2">
        <select className="h-9 rounded-md border border-border bg-surface px-2 text-sm" aria-label={TIMELINE_TEXT.select} value={project.id} onChange={(e) => setChosen(e.target.value)}>
          {candidates.map((p) => <option key={p.id} value={p.id}>{p.name}</option>)}
        </select>
        {(project.startDate || project.targetDate) && <span className="text-xs text-text-muted">{formatDate(project.startDate)} – {formatDate(project.targetDate)}</span>}
        <Button className="ml-auto" size="sm" variant="secondary" onClick={exportCsv}>{TIMELINE_TEXT.export}</Button>
      </div>
      <div className="flex overflow-x-auto rounded-md border border-border">
        <div className="shrink-0 border-r border-border" style={{ width: LABEL }}>
          <div className="h-6 border-b border-border" />
          {rows.map((r) => (
            <div key={r.task.id} className="truncate px-2 text-sm leading-[39px]" style={{ height: ROW }}>{r.task.title}</div>
          ))}
        </div>
        <div className="relative">
          <div className="relative h-6 border-b border-border text-[10px] text-text-muted" style={{ width: total * DAY }}>
            {weeks.map((d) => <span key={d.getTime()} className="absolute top-1" style={{ left: col(d) * DAY }}>W{isoWeekNumber(d)}</span>)}
          </div>
          <svg width={total * DAY} height={Math.max(ROW, rows.length * ROW)} role="img" aria-label={project.name}>
            <line x1={col(today) * DAY + DAY / 2} x2={col(today) * DAY + DAY / 2} y1={0} y2={rows.length * ROW} className="stroke-primary" strokeDasharray="4 3" />
            {rows.map((r, i) => {
              const p = place.get(r.task.id)!;
              const overdue = isTaskOverdue(r.task, today);
              const progress = timelineProgress(r.task, today);
              const width = Math.max(DAY, p.x2 - p.x1);
              return r.milestone ? (
                <rect key={r.task.id} x={p.x1 + DAY / 2 - 7} y={p.y - 7} width={14} height={14} transform={`rotate(45 ${p.x1 + DAY / 2} ${p.y})`} className="fill-warning">
                  <title>{`${r.task.title} · ${TASK_STATUS_LABELS[r.task.status]} · due ${formatDate(r.task.dueDate)}`}</title>
                </rect>
              ) : (
                <g key={r.task.id} data-task-bar={r.task.id}>
                  <rect x={p.x1} y={i * ROW + 9} width={width} height={21} rx={4} className={overdue ? 'fill-error/70' : 'fill-primary/30'}>
                    <title>{`${r.task.title} · ${TASK_STATUS_LABELS[r.task.status]} · ${r.task.priority ?? ''}`}</title>
                  </rect>
                  {progress > 0 && <rect x={p.x1} y={i * ROW + 9} width={Math.max(3, (width * progress) / 100)} height={21} rx={4} className="fill-primary" />}
                  {progress > 0 && <text x={p.x1 + width + 4} y={p.y + 4} className="fill-text-muted text-[10px]">{progress}%</text>}
                </g>
              );
            })}
            <defs>
              <marker id="timeline-arrow" markerWidth="6" markerHeight="6" refX="5" refY="3" orient="auto">
                <path d="M0,0 L6,3 L0,6 Z" className="fill-primary" />
              </marker>
            </defs>
            {arrows.map((a) => <path key={a.id} d={a.path} data-dependency={a.id} fill="none" strokeWidth={1.5} className="stroke-primary" markerEnd="url(#timeline-arrow)" />)}
          </svg>
        </div>
      </div>
    </div>
  );
}
