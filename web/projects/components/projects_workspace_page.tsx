import { memo, useEffect, useMemo, useState } from 'react';
import { Briefcase, CircleCheck, Clock, FolderKanban, TrendingUp, Bug } from 'lucide-react';
import { useQueries, type UseQueryResult } from '@tanstack/react-query';
import { Badge, Button, Card, EmptyState, ErrorState, Input, ListSkeleton, PageHeader, cn, formatDate } from '@zentrova-one/ui';
import { useMembers } from '../../app/members';
import type { User } from '../../app/api';
import { setActiveView, useAppStore } from '../../app/navigation';
import { usePermissions } from '../../app/permissions';
import { useMe, useUsers } from '../../app/query';
import * as api from '../api';
import { projectKeys } from '../keys';
import { listedProjects } from '../lib/project_rules';
import { byDueDate, describeProjectActivity, formatLoggedTime, formatTimeAgo, projectAccent, projectHealth, projectProgress, startOfWeek, type ProjectHealth } from '../lib/workspace';
import { QA_OPEN_STATUSES, useMyQaBugs } from '../qa';
import { useTimeEntries } from '../../hr';
import { useProjects, useUpdateTask } from '../queries';
import type { Milestone, Project, ProjectActivity, Sprint, Task, UpdateTaskInput } from '../types';
import { ProjectDialog } from './project_page';
import { TimelinesTab } from './project_timeline';
import { SprintBoard } from './sprint_board';
import { TaskBoard } from './task_board';
import { TaskDetailDrawer } from './task_detail_drawer';

type Tab = 'projects' | 'tasks' | 'timeline' | 'sprints' | 'milestones';

export const WORKSPACE_TEXT = {
  titles: {
    projects: ['My Projects', 'Your work, your impact. Everything you need to stay aligned and deliver results.'],
    tasks: ['My Tasks', 'Plan, prioritize, and track all work across your projects.'],
    timeline: ['Project Timeline', 'Plan schedules, dependencies, and delivery dates in one place.'],
    sprints: ['Sprints', 'Track active, upcoming, and completed sprints across your projects.'],
  },
  stats: ['Active Projects', 'My Open Tasks', 'Open Bugs', 'Average Progress', 'Logged This Week'],
  healthFilter: ['All Statuses', 'On Track', 'At Risk', 'On Hold', 'Completed'],
  newProject: 'New Project',
  search: 'Search projects...',
  listView: 'List view',
  gridView: 'Grid view',
  noDescription: 'No description yet.',
  noProjects: "You're not a member of any projects yet.",
  noneFound: 'No projects found.',
  progress: 'Progress',
  recentBugs: 'Recent Bug Reports',
  noBugs: 'No open bugs in your projects.',
  milestones: 'Upcoming Milestones',
  viewAll: 'View All',
  noMilestones: 'No upcoming milestones.',
  activity: 'Project Activity',
  noActivity: 'No recent activity.',
  milestonesEmpty: ['Milestones', 'Project milestones will appear here once they are created.'],
  project: 'Project',
} as const;
const T = WORKSPACE_TEXT;

const HEALTH_BADGE: Record<ProjectHealth, 'success' | 'warning' | 'secondary' | 'error'> = {
  'On Track': 'success',
  'At Risk': 'error',
  'On Hold': 'warning',
  Completed: 'secondary',
  Archived: 'secondary',
};
const ACCENTS = ['from-sky-500 to-indigo-500', 'from-emerald-500 to-teal-500', 'from-amber-500 to-orange-500', 'from-rose-500 to-pink-500', 'from-violet-500 to-purple-500', 'from-cyan-500 to-blue-500'];

function tabOf(view: string, projectsTab: string | null): Tab {
  if (view === 'my-tasks') return 'tasks';
  if (view === 'project-timeline') return 'timeline';
  if (view === 'project-sprints') return 'sprints';
  return projectsTab === 'milestones' ? 'milestones' : 'projects';
}

const MINUTE = 60_000;

/** Every project of the member with its tasks, milestones, sprints and latest activity; no project rooms are joined. */
/**
 * One list of answers per kind of query. Kept outside the component: with the same function from
 * render to render, the query library hands back the same combined value until an answer changes,
 * so the page's lists and sums are not worked out again on every render.
 */
function combine<T>(results: UseQueryResult<T>[]) {
  return { data: results.map((r) => r.data), loaded: results.every((r) => !r.isPending) };
}

function useProjectData(projects: readonly Project[]) {
  const ids = projects.map((p) => p.id);
  const tasks = useQueries({ queries: ids.map((id) => ({ queryKey: projectKeys.tasks(id), queryFn: () => api.getTasks(id), staleTime: MINUTE })), combine });
  const milestones = useQueries({ queries: ids.map((id) => ({ queryKey: projectKeys.milestones(id), queryFn: () => api.getMilestones(id), staleTime: MINUTE })), combine });
  const sprints = useQueries({ queries: ids.map((id) => ({ queryKey: projectKeys.sprints(id), queryFn: () => api.getSprints(id), staleTime: MINUTE })), combine });
  const activity = useQueries({
    queries: ids.map((id) => ({ queryKey: ['project-activity-page', id], queryFn: () => api.getProjectActivity(id), staleTime: MINUTE })),
    combine,
  });
  return { tasks, milestones, sprints, activity };
}

/** The page of "My Projects", "My Tasks", "Timeline" and "Sprints". */
export function ProjectsWorkspacePage() {
  const view = useAppStore((s) => s.activeView);
  const projectsTab = useAppStore((s) => s.projectsTab);
  const pendingTaskId = useAppStore((s) => s.pendingTaskId);
  const setPendingTaskId = useAppStore((s) => s.setPendingTaskId);
  const tab = tabOf(view, projectsTab);
  const { can } = usePermissions();
  const me = useMe().data;
  const projectsQuery = useProjects();
  const projects = useMemo(() => listedProjects(projectsQuery.data), [projectsQuery.data]);
  const data = useProjectData(projects);
  const membersData = useMembers().data;
  const members = useMemo(() => membersData ?? [], [membersData]);
  const bugsData = useMyQaBugs().data;
  const bugs = useMemo(() => bugsData?.items ?? [], [bugsData]);
  const [weekStart] = useState(() => startOfWeek(new Date()));
  const week = useTimeEntries({ from: weekStart.toISOString(), to: new Date(weekStart.getTime() + 7 * 86_400_000).toISOString() }).data ?? [];
  const [openTask, setOpenTask] = useState<Task | null>(null);
  const update = useUpdateTask();

  const tasksByProject = useMemo(() => new Map(projects.map((p, i) => [p.id, data.tasks.data[i] ?? []])), [projects, data.tasks.data]);
  const allTasks = useMemo(() => projects.flatMap((p) => tasksByProject.get(p.id) ?? []), [projects, tasksByProject]);
  const boardTasks = useMemo(() => byDueDate(allTasks), [allTasks]);
  const projectsById = useMemo(() => new Map(projects.map((p) => [p.id, p])), [projects]);
  const activity: ProjectActivity[] = useMemo(
    () => data.activity.data.flatMap((page) => page?.items ?? []).sort((a, b) => b.createdAt.localeCompare(a.createdAt)).slice(0, 6),
    [data.activity.data],
  );
  const milestones = useMemo(() => {
    const all = data.milestones.data.flatMap((list) => list ?? []);
    const byDue = (a: Milestone, b: Milestone) => (a.dueDate ?? '9999').localeCompare(b.dueDate ?? '9999');
    return [...all.filter((m) => m.status !== 'completed').sort(byDue), ...all.filter((m) => m.status === 'completed').sort(byDue)];
  }, [data.milestones.data]);
  const sprints: Sprint[] = useMemo(() => data.sprints.data.flatMap((list) => list ?? []), [data.sprints.data]);
  const openBugs = useMemo(
    () => bugs.filter((b) => (QA_OPEN_STATUSES as readonly string[]).includes(b.status)).sort((a, b) => b.createdAt.localeCompare(a.createdAt)),
    [bugs],
  );

  const peopleIds = useMemo(() => {
    const ids = new Set<string>();
    for (const p of projects) for (const m of p.members) ids.add(m.userId);
    for (const t of allTasks) if (t.assigneeId) ids.add(t.assigneeId);
    for (const a of activity) ids.add(a.actorId);
    for (const b of openBugs) for (const id of [b.reporterId, b.assigneeId]) if (id) ids.add(id);
    for (const m of members) ids.add(m.userId);
    return [...ids].sort();
  }, [projects, allTasks, activity, openBugs, members]);
  const users = useUsers(peopleIds).data;
  const usersById = useMemo(() => new Map((users ?? []).map((u) => [u.id, u])), [users]);

  // A task named by a link opens in the drawer once found; when every list has loaded without it, the project page tries.
  useEffect(() => {
    if (tab !== 'tasks' || !pendingTaskId) return;
    const found = allTasks.find((t) => t.id === pendingTaskId);
    if (found) {
      setOpenTask(found);
      setPendingTaskId(null);
    } else if (projectsQuery.isSuccess && data.tasks.loaded) {
      const activeProjectId = useAppStore.getState().activeProjectId;
      setActiveView('project', { ...(activeProjectId ? { projectId: activeProjectId } : {}), taskId: pendingTaskId });
    }
  }, [tab, pendingTaskId, allTasks, projectsQuery.isSuccess, data.tasks.loaded, setPendingTaskId]);

  const [title, subtitle] = T.titles[tab === 'milestones' ? 'projects' : tab];
  if (projectsQuery.isPending) {
    return (
      <div className="flex flex-col gap-4 p-6" data-tour="screen-my-projects">
        <PageHeader title={title} />
        <ListSkeleton rows={8} />
      </div>
    );
  }
  if (projectsQuery.isError) {
    return (
      <div className="flex flex-col gap-4 p-6" data-tour="screen-my-projects">
        <PageHeader title={title} />
        <ErrorState onRetry={() => void projectsQuery.refetch()} />
      </div>
    );
  }

  const save = (task: Task, body: UpdateTaskInput) =>
    update.mutateAsync({ taskId: task.id, projectId: task.projectId, body }).then(() => setOpenTask(null));

  return (
    <div className="flex flex-col gap-4 p-6" data-tour="screen-my-projects">
      <PageHeader title={title} />
      <p className="-mt-3 text-sm text-text-muted">{subtitle}</p>
      {(tab === 'projects' || tab === 'milestones') && (
        <ProjectsTab
          tab={tab}
          projects={projects}
          tasksByProject={tasksByProject}
          myOpenTasks={allTasks.filter((t) => t.assigneeId === me?.id && t.status !== 'done').length}
          openBugs={openBugs}
          loggedMinutes={week.reduce((sum, entry) => sum + (entry.minutes || 0), 0)}
          milestones={milestones}
          activity={activity}
          usersById={usersById}
          projectsById={projectsById}
          canCreate={can('collaboration.project.create')}
        />
      )}
      {tab === 'tasks' && (
        <TaskBoard
          tasks={boardTasks}
          projects={projects}
          projectsById={projectsById}
          usersById={usersById}
          userId={me?.id ?? null}
          canEdit={can('collaboration.task.edit')}
          canCreate={can('collaboration.task.create')}
          onOpenTask={setOpenTask}
        />
      )}
      {tab === 'sprints' && <SprintBoard sprints={sprints} tasks={allTasks} projects={projects} projectsById={projectsById} usersById={usersById} />}
      {tab === 'timeline' && (
        <TimelinesTab
          projects={projects}
          tasksByProject={tasksByProject}
          members={members}
          usersById={usersById}
          canEditTask={can('collaboration.task.edit')}
          canCreateTask={can('collaboration.task.create')}
          onEditTask={(task) => setActiveView('project', { projectId: task.projectId, taskId: task.id })}
        />
      )}
      <TaskDetailDrawer
        task={openTask}
        projectName={openTask ? projectsById.get(openTask.projectId)?.name : undefined}
        members={members}
        usersById={usersById}
        onClose={() => setOpenTask(null)}
        onSave={save}
      />
    </div>
  );
}

interface ProjectsTabProps {
  tab: 'projects' | 'milestones';
  projects: Project[];
  tasksByProject: ReadonlyMap<string, Task[]>;
  myOpenTasks: number;
  openBugs: Array<{ id: string; bugKey: string; title: string; severity: string; projectName?: string; assigneeId: string | null; createdAt: string }>;
  loggedMinutes: number;
  milestones: Milestone[];
  activity: ProjectActivity[];
  usersById: ReadonlyMap<string, User>;
  projectsById: ReadonlyMap<string, Project>;
  canCreate: boolean;
}

function ProjectsTab(props: ProjectsTabProps) {
  const [creating, setCreating] = useState(false);
  const [health, setHealth] = useState<string>(T.healthFilter[0]);
  const [search, setSearch] = useState('');
  const [grid, setGrid] = useState(true);
  const now = Date.now();
  const progress = (p: Project) => projectProgress(props.tasksByProject.get(p.id) ?? []);
  const average = props.projects.length === 0 ? 0 : Math.round(props.projects.reduce((sum, p) => sum + progress(p), 0) / props.projects.length);
  const needle = search.trim().toLowerCase();
  const shown = props.projects.filter(
    (p) =>
      (!needle || p.name.toLowerCase().includes(needle) || (p.description ?? '').toLowerCase().includes(needle)) &&
      (health === T.healthFilter[0] || projectHealth(p, now) === health),
  );
  const stats = [props.projects.filter((p) => p.status === 'active').length, props.myOpenTasks, props.openBugs.length, `${average}%`, formatLoggedTime(props.loggedMinutes)];
  const name = (id: string | null | undefined) => {
    const user = id ? props.usersById.get(id) : undefined;
    return user ? `${user.firstName ?? ''} ${user.lastName ?? ''}`.trim() || user.email : '';
  };

  if (props.tab === 'milestones') {
    return props.milestones.length === 0 ? (
      <EmptyState title={T.milestonesEmpty[0]} description={T.milestonesEmpty[1]} />
    ) : (
      <ul className="flex flex-col gap-2">
        {props.milestones.map((m) => (
          <MilestoneRow key={m.id} milestone={m} projectName={props.projectsById.get(m.projectId)?.name} withStatus />
        ))}
      </ul>
    );
  }

  return (
    <div className="flex flex-col gap-4">
      {props.canCreate && (
        <div className="flex justify-end">
          <Button size="sm" onClick={() => setCreating(true)}>{T.newProject}</Button>
        </div>
      )}
      {creating && <ProjectDialog mode="create" project={null} usersById={props.usersById} onClose={() => setCreating(false)} />}
      <div className="grid grid-cols-2 gap-3 lg:grid-cols-5">
        {T.stats.map((label, i) => (
          <Card key={label} className="p-4">
            <div className="text-xs text-text-muted">{label}</div>
            <div className="text-xl font-semibold">{stats[i]}</div>
          </Card>
        ))}
      </div>
      <div className="flex flex-wrap items-center gap-2">
        <select className="h-9 rounded-md border border-border bg-surface px-2 text-sm" value={health} onChange={(e) => setHealth(e.target.value)} aria-label={T.healthFilter[0]}>
          {T.healthFilter.map((h) => <option key={h} value={h}>{h}</option>)}
        </select>
        <Input className="max-w-xs" value={search} placeholder={T.search} onChange={(e) => setSearch(e.target.value)} aria-label={T.search} />
        <Button size="sm" variant={grid ? 'ghost' : 'secondary'} onClick={() => setGrid(false)}>{T.listView}</Button>
        <Button size="sm" variant={grid ? 'secondary' : 'ghost'} onClick={() => setGrid(true)}>{T.gridView}</Button>
      </div>
      {props.projects.length === 0 ? (
        <EmptyState icon={Briefcase} title={T.noProjects} />
      ) : shown.length === 0 ? (
        <EmptyState icon={Briefcase} title={T.noneFound} />
      ) : (
        <div className={cn(grid ? 'grid grid-cols-1 gap-3 md:grid-cols-2 xl:grid-cols-3' : 'flex flex-col gap-2')}>
          {shown.map((p) => (
            <ProjectCard key={p.id} project={p} health={projectHealth(p, now)} progress={progress(p)} grid={grid} />
          ))}
        </div>
      )}
      <div className="grid grid-cols-1 gap-3 lg:grid-cols-3">
        <Card className="p-4">
          <h3 className="mb-2 flex items-center gap-2 font-medium"><Bug className="size-4" />{T.recentBugs}</h3>
          {props.openBugs.length === 0 ? <p className="text-sm text-text-muted">{T.noBugs}</p> : (
            <ul className="flex flex-col gap-2 text-sm">
              {props.openBugs.slice(0, 5).map((b) => (
                <li key={b.id}>
                  <Badge variant="warning">{b.severity}</Badge> <span className="text-text-muted">{b.bugKey}</span> {b.title}
                  <div className="text-xs text-text-muted">{b.projectName}{name(b.assigneeId) && ` · ${name(b.assigneeId)}`} · {formatTimeAgo(b.createdAt, now)}</div>
                </li>
              ))}
            </ul>
          )}
        </Card>
        <Card className="p-4">
          <h3 className="mb-2 flex items-center justify-between font-medium">
            <span className="flex items-center gap-2"><TrendingUp className="size-4" />{T.milestones}</span>
            <button type="button" className="text-xs text-primary hover:underline" onClick={() => useAppStore.getState().setProjectsTab('milestones')}>{T.viewAll}</button>
          </h3>
          {props.milestones.filter((m) => m.status !== 'completed').length === 0 ? <p className="text-sm text-text-muted">{T.noMilestones}</p> : (
            <ul className="flex flex-col gap-2">
              {props.milestones.filter((m) => m.status !== 'completed').slice(0, 4).map((m) => <MilestoneRow key={m.id} milestone={m} projectName={props.projectsById.get(m.projectId)?.name} />)}
            </ul>
          )}
        </Card>
        <Card className="p-4">
          <h3 className="mb-2 flex items-center gap-2 font-medium"><Clock className="size-4" />{T.activity}</h3>
          {props.activity.length === 0 ? <p className="text-sm text-text-muted">{T.noActivity}</p> : (
            <ul className="flex flex-col gap-2 text-sm">
              {props.activity.map((a) => {
                const project = props.projectsById.get(a.projectId)?.name;
                return (
                  <li key={a.id} className="flex gap-2">
                    {a.action.startsWith('task.completed') ? <CircleCheck className="size-4 text-success" /> : <Clock className="size-4 text-text-muted" />}
                    <span>
                      <span className="font-medium">{name(a.actorId) || '…'}</span> {describeProjectActivity(a)}
                      {project && <> in {project}</>}
                      <span className="block text-xs text-text-muted">{formatTimeAgo(a.createdAt, now)}</span>
                    </span>
                  </li>
                );
              })}
            </ul>
          )}
        </Card>
      </div>
    </div>
  );
}

const openProject = (project: Project) => setActiveView('project', { projectId: project.id });

/**
 * One project in the grid or the list. Drawn again only when its figures change: the page renders
 * once per batch of answers while about 200 queries come in, and most batches touch a few projects.
 */
const ProjectCard = memo(function ProjectCard({ project: p, health: h, progress: pct, grid }: { project: Project; health: ProjectHealth; progress: number; grid: boolean }) {
  return (
    <Card className="cursor-pointer overflow-hidden p-0 hover:border-primary" onClick={() => openProject(p)} data-project-id={p.id}>
      {grid && <div className={cn('flex h-14 items-center justify-between bg-gradient-to-r px-4 text-white', ACCENTS[projectAccent(p.id)])}><FolderKanban className="size-5" /><Badge variant={HEALTH_BADGE[h]}>{h}</Badge></div>}
      <div className="flex flex-col gap-2 p-4">
        <div className="flex items-center gap-2">
          <span className="font-semibold">{p.name}</span>
          {!grid && <Badge variant={HEALTH_BADGE[h]}>{h}</Badge>}
        </div>
        <p className="line-clamp-2 text-sm text-text-muted">{p.description || T.noDescription}</p>
        <div className="flex items-center gap-2 text-xs">
          <span>{T.progress}</span>
          <div className="h-1.5 flex-1 rounded bg-border"><div className={cn('h-full rounded', h === 'At Risk' ? 'bg-error' : 'bg-primary')} style={{ width: `${pct}%` }} /></div>
          <span>{pct}%</span>
        </div>
        {grid && <div className="text-xs text-text-muted">{formatDate(p.startDate)} – {formatDate(p.targetDate)}</div>}
      </div>
    </Card>
  );
});

function MilestoneRow({ milestone, projectName, withStatus = false }: { milestone: Milestone; projectName: string | undefined; withStatus?: boolean }) {
  return (
    <li className="flex items-center gap-2 text-sm">
      <span className="w-24 text-xs text-text-muted">{formatDate(milestone.dueDate)}</span>
      <span className={cn('size-2 rounded-full', milestone.status === 'completed' ? 'bg-success' : 'bg-primary')} />
      <span className="font-medium">{milestone.name}</span>
      <span className="text-text-muted">
        {projectName ?? T.project}
        {withStatus && ` · ${milestone.status.replace('_', ' ')}`}
      </span>
    </li>
  );
}
