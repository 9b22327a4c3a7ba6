import { useMemo, useState } from 'react';
import { Badge, Button, Card, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, Input, UserAvatar, cn, formatDate } from '@zentrova-one/ui';
import type { User } from '../../app/api';
import { getUserDisplayName } from '../../app/lib';
import { setActiveView } from '../../app/navigation';
import { dueTime } from '../lib/board';
import { sprintCompletion, sprintState } from '../lib/sprints';
import { useCreateSprint } from '../queries';
import { TASK_STATUSES, type Project, type Sprint, type Task } from '../types';

export const SPRINT_TEXT = {
  states: [['all', 'All Sprints'], ['active', 'Active'], ['upcoming', 'Upcoming'], ['completed', 'Completed']] as const,
  create: 'Create Sprint',
  stats: ['Total Sprints', 'Active Sprints', 'Tasks in Sprints', 'Sprint Completion', 'Overdue Tasks'],
  tabs: ['Tasks', 'Backlog', 'Sprint Board', 'Burndown', 'Velocity', 'Sprint Settings'],
  headers: ['Task', 'Status', 'Priority', 'Assignee', 'Due date'],
  grouped: 'Grouped by status',
  noTasks: 'No tasks in this view.',
  unassigned: 'Unassigned',
  details: 'Sprint details',
  open: 'Open project sprint',
  emptyTitle: 'No sprint tasks',
  emptyText: 'Create a sprint to begin planning tasks.',
  emptyDetails: 'Select or create a sprint to view its details.',
  dialogText: 'Set up a focused iteration for one of your projects.',
} as const;
const T = SPRINT_TEXT;

const priorityLabel = (p: string | undefined) => (p === 'urgent' ? 'Critical' : p ? p.charAt(0).toUpperCase() + p.slice(1) : '—');

/** Sprints of all the member's projects with their state, figures, tasks and backlog, and the dialog that creates one. */
export function SprintBoard(props: { sprints: Sprint[]; tasks: Task[]; projects: Project[]; projectsById: ReadonlyMap<string, Project>; usersById: ReadonlyMap<string, User> }) {
  const [selected, setSelected] = useState<string | null>(null);
  const [tab, setTab] = useState(0);
  const [filter, setFilter] = useState('all');
  const [creating, setCreating] = useState(false);
  const now = Date.now();
  const sorted = useMemo(() => [...props.sprints].sort((a, b) => a.startDate.localeCompare(b.startDate)), [props.sprints]);
  const shown = sorted.filter((s) => filter === 'all' || sprintState(s, now).toLowerCase() === filter);
  const current = sorted.find((s) => s.id === selected) ?? shown[0] ?? sorted[0];
  const sprintTasks = current ? props.tasks.filter((t) => t.sprintId === current.id) : [];
  const done = sprintTasks.filter((t) => t.status === 'done').length;
  const rows = tab === 1 && current ? props.tasks.filter((t) => t.projectId === current.projectId && !t.sprintId) : sprintTasks;
  const grouped = TASK_STATUSES.flatMap((s) => rows.filter((t) => t.status === s));
  const stats = [
    sorted.length,
    sorted.filter((s) => sprintState(s, now) === 'Active').length,
    props.tasks.filter((t) => t.sprintId).length,
    `${sprintCompletion(done, sprintTasks.length)}%`,
    props.tasks.filter((t) => t.status !== 'done' && t.dueDate && dueTime(t.dueDate) < now).length,
  ];
  const team = [...new Set(sprintTasks.map((t) => t.assigneeId).filter((id): id is string => !!id))].slice(0, 6);

  return (
    <div className="flex flex-col gap-4" data-testid="sprint-board">
      <div className="flex gap-2">
        <select className="h-9 rounded-md border border-border bg-surface px-2 text-sm" aria-label={T.states[0][1]} value={filter} disabled={sorted.length === 0} onChange={(e) => setFilter(e.target.value)}>
          {T.states.map(([value, label]) => <option key={value} value={value}>{label}</option>)}
        </select>
        <Button size="sm" onClick={() => setCreating(true)}>{T.create}</Button>
      </div>
      <div className="grid grid-cols-2 gap-3 lg:grid-cols-5">
        {T.stats.map((label, i) => (
          <Card key={label} className="p-4"><div className="text-xs text-text-muted">{sorted.length === 0 && i === 2 ? 'Tasks in Sprint' : label}</div><div className="text-xl font-semibold">{sorted.length === 0 ? '0' : stats[i]}</div></Card>
        ))}
      </div>
      <div className="grid grid-cols-1 gap-3 md:grid-cols-3">
        {shown.map((s) => {
          const own = props.tasks.filter((t) => t.sprintId === s.id);
          const pct = sprintCompletion(own.filter((t) => t.status === 'done').length, own.length);
          const state = sprintState(s, now);
          return (
            <Card key={s.id} data-sprint-id={s.id} className={cn('cursor-pointer p-4', current?.id === s.id && 'ring-2 ring-primary')} onClick={() => setSelected(s.id)}>
              <div className="flex items-center justify-between"><span className="font-semibold">{s.name}</span><Badge variant={state === 'Active' ? 'success' : 'secondary'}>{state}</Badge></div>
              <div className="text-xs text-text-muted">{props.projectsById.get(s.projectId)?.name ?? 'Project'}</div>
              <div className="text-xs text-text-muted">{formatDate(s.startDate)} — {formatDate(s.endDate)}</div>
              <div className="mt-2 flex items-center gap-2 text-xs"><div className="h-1.5 flex-1 rounded bg-border"><div className="h-full rounded bg-primary" style={{ width: `${pct}%` }} /></div>{pct}%</div>
            </Card>
          );
        })}
      </div>
      <div className="grid gap-3 lg:grid-cols-[1fr_300px]">
        <Card className="p-3">
          <div role="tablist" className="mb-2 flex flex-wrap gap-1 border-b border-border">
            {T.tabs.map((label, i) => (
              <button key={label} role="tab" aria-selected={tab === i} className={cn('px-2 py-1 text-sm', tab === i ? 'border-b-2 border-primary font-medium' : 'text-text-muted')} onClick={() => setTab(i)}>
                {i === 0 ? `${label} (${sprintTasks.length})` : i === 1 && !current ? `${label} (0)` : label}
              </button>
            ))}
          </div>
          {!current ? (
            <div className="p-6 text-center"><div className="font-medium">{T.emptyTitle}</div><div className="text-sm text-text-muted">{T.emptyText}</div></div>
          ) : grouped.length === 0 ? <p className="p-4 text-sm text-text-muted">{T.noTasks}</p> : (
            <table className="w-full text-left text-sm">
              <caption className="text-left text-xs text-text-muted">{T.grouped}</caption>
              <thead className="text-xs text-text-muted"><tr><th />{T.headers.map((h) => <th key={h} className="px-2 py-1">{h}</th>)}</tr></thead>
              <tbody>
                {grouped.map((t) => {
                  const user = t.assigneeId ? props.usersById.get(t.assigneeId) : undefined;
                  return (
                    <tr key={t.id} className="cursor-pointer border-t border-border" onClick={() => setActiveView('project', { projectId: t.projectId })}>
                      <td className="px-2"><input type="checkbox" aria-label={t.title} onClick={(e) => e.stopPropagation()} /></td>
                      <td className="px-2 py-2">{t.title}</td>
                      <td className="px-2">{t.status.replace(/_/g, ' ')}</td>
                      <td className="px-2"><Badge variant="secondary">{priorityLabel(t.priority)}</Badge></td>
                      <td className="px-2">{user ? <span className="flex items-center gap-1"><UserAvatar user={user} className="size-5" />{getUserDisplayName(user)}</span> : T.unassigned}</td>
                      <td className="px-2">{t.dueDate ? formatDate(t.dueDate) : '—'}</td>
                    </tr>
                  );
                })}
              </tbody>
            </table>
          )}
        </Card>
        <Card className="flex flex-col gap-2 p-4">
          {!current ? <><h3 className="font-medium">Sprint Details</h3><p className="text-sm text-text-muted">{T.emptyDetails}</p></> : (
            <>
              <h3 className="font-medium">{T.details}</h3>
              <div className="flex items-center justify-between"><span className="font-semibold">{current.name}</span><Badge variant="secondary">{sprintState(current, now)}</Badge></div>
              <div className="text-xs text-text-muted">{formatDate(current.startDate)} — {formatDate(current.endDate)}</div>
              {current.goal && <p className="text-sm">{current.goal}</p>}
              <div className="text-sm">{sprintCompletion(done, sprintTasks.length)}% complete</div>
              <div className="grid grid-cols-3 gap-2 text-center text-xs">
                {[['Total', sprintTasks.length], ['Completed', done], ['Remaining', sprintTasks.length - done]].map(([k, v]) => <div key={k} className="rounded-md border border-border p-2"><div className="text-lg font-semibold">{v}</div>{k}</div>)}
              </div>
              <div className="flex items-center gap-1 text-xs">Team {team.map((id) => <UserAvatar key={id} user={props.usersById.get(id)} className="size-6" />)}</div>
              <Button size="sm" variant="secondary" onClick={() => setActiveView('project', { projectId: current.projectId })}>{T.open}</Button>
            </>
          )}
        </Card>
      </div>
      {creating && <CreateSprintDialog projects={props.projects} onClose={() => setCreating(false)} />}
    </div>
  );
}

function CreateSprintDialog({ projects, onClose }: { projects: Project[]; onClose(): void }) {
  const [projectId, setProjectId] = useState(projects[0]?.id ?? '');
  const [name, setName] = useState('');
  const [goal, setGoal] = useState('');
  const [startDate, setStartDate] = useState('');
  const [endDate, setEndDate] = useState('');
  const create = useCreateSprint();
  const ready = !!projectId && !!name.trim() && !!startDate && !!endDate && !create.isPending;
  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>{T.create}</DialogTitle>
          <DialogDescription>{T.dialogText}</DialogDescription>
        </DialogHeader>
        <form className="flex flex-col gap-2 text-sm" onSubmit={(e) => {
          e.preventDefault();
          if (!ready) return;
          create.mutate({ projectId, body: { name: name.trim(), ...(goal.trim() ? { goal: goal.trim() } : {}), startDate, endDate } }, { onSuccess: onClose });
        }}>
          <label className="flex flex-col gap-1">Project
            <select className="h-9 rounded-md border border-border bg-surface px-2" value={projectId} onChange={(e) => setProjectId(e.target.value)}>
              <option value="">Select project</option>
              {projects.map((p) => <option key={p.id} value={p.id}>{p.name}</option>)}
            </select>
          </label>
          <label className="flex flex-col gap-1">Sprint name<Input value={name} placeholder="Sprint name" onChange={(e) => setName(e.target.value)} /></label>
          <label className="flex flex-col gap-1">Sprint goal<Input value={goal} placeholder="What should the team deliver?" onChange={(e) => setGoal(e.target.value)} /></label>
          <div className="grid grid-cols-2 gap-2">
            <label className="flex flex-col gap-1">Start date<Input type="date" value={startDate} onChange={(e) => setStartDate(e.target.value)} /></label>
            <label className="flex flex-col gap-1">End date<Input type="date" value={endDate} onChange={(e) => setEndDate(e.target.value)} /></label>
          </div>
          <div className="flex justify-end gap-2">
            <Button type="button" variant="ghost" onClick={onClose}>Cancel</Button>
            <Button type="submit" disabled={!ready}>{T.create}</Button>
          </div>
        </form>
      </DialogContent>
    </Dialog>
  );
}
