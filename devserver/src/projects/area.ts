import type { Area } from '../core/app.ts';
import { sectionOf } from '../core/seed.ts';
import { ackOf, asId } from '../core/realtime.ts';
import { canReadProject, registerProjectRoutes } from './projects.ts';
import { registerProjectWorkRoutes } from './work.ts';
import { registerClientRoutes } from './clients.ts';
import { registerCollections, type Project, type Task } from './records.ts';

interface SeedTask {
  id: string;
  projectId: string;
  title: string;
  status?: Task['status'];
  priority?: Task['priority'];
  assignee?: string;
  /** Days from the seeding day. */
  startInDays?: number;
  dueInDays?: number;
  milestoneId?: string;
  sprintId?: string;
  dependsOn?: string[];
}

interface SeedPlan {
  id: string;
  projectId: string;
  name: string;
  status?: string;
  goal?: string;
  startInDays?: number;
  endInDays?: number;
  dueInDays?: number;
}

/** The calendar date `days` from `now`, as YYYY-MM-DD. */
const dayFrom = (now: string, days: number) => new Date(Date.parse(now) + days * 86_400_000).toISOString().slice(0, 10);

interface SeedProject {
  id: string;
  organisationId: string;
  name?: string;
  members?: string[];
  description?: string;
  status?: Project['status'];
  clientId?: string;
}

interface SeedClient {
  id: string;
  organisationId: string;
  name: string;
  email?: string;
}

/** Projects and tasks, and the project rooms. */
export const projectsArea: Area = {
  name: 'projects',
  collections: registerCollections,
  seed(store, { seed, userId, now }) {
    for (const c of sectionOf<SeedClient>(seed, 'clients')) {
      store.clients.insert({ id: c.id, organisationId: c.organisationId, name: c.name, email: c.email ?? null, createdAt: now });
    }
    for (const p of sectionOf<SeedProject>(seed, 'projects')) {
      const memberIds = (p.members ?? []).map(userId);
      store.projects.insert({
        id: p.id, organisationId: p.organisationId, name: p.name ?? '', memberIds, description: p.description ?? null,
        status: p.status ?? 'active', ownerId: memberIds[0] ?? null, clientId: p.clientId ?? null, createdAt: now,
      });
    }
    for (const m of sectionOf<SeedPlan>(seed, 'milestones')) {
      store.milestones.insert({ id: m.id, projectId: m.projectId, name: m.name, status: m.status ?? 'pending', dueDate: m.dueInDays === undefined ? null : dayFrom(now, m.dueInDays) });
    }
    for (const s of sectionOf<SeedPlan>(seed, 'sprints')) {
      store.sprints.insert({ id: s.id, projectId: s.projectId, name: s.name, goal: s.goal ?? null, startDate: dayFrom(now, s.startInDays ?? 0), endDate: dayFrom(now, s.endInDays ?? 14), createdAt: now });
    }
    const tasks = sectionOf<SeedTask>(seed, 'tasks');
    for (const t of tasks) {
      const status = t.status ?? 'todo';
      store.tasks.insert({
        id: t.id, projectId: t.projectId, title: t.title, description: null, status, priority: t.priority ?? 'medium',
        assigneeId: t.assignee ? userId(t.assignee) : null, startDate: t.startInDays === undefined ? null : dayFrom(now, t.startInDays),
        dueDate: t.dueInDays === undefined ? null : dayFrom(now, t.dueInDays), milestoneId: t.milestoneId ?? null, sprintId: t.sprintId ?? null,
        completedAt: status === 'done' ? now : null, updatedAt: now, sourceMessageId: null, sourceChannelId: null,
        createdBy: t.assignee ? userId(t.assignee) : '', createdAt: now,
      });
    }
    for (const t of tasks) for (const other of t.dependsOn ?? []) store.taskDependencies.insert({ projectId: t.projectId, taskId: t.id, dependsOnTaskId: other });
  },
  register({ app, router, onSocket }) {
    registerProjectRoutes(router, app);
    registerProjectWorkRoutes(router, app);
    registerClientRoutes(router, app);
    onSocket(({ socket, data, join }) => {
      socket.on('join-project', (...args: unknown[]) => {
        const project = asId(args[0]) ? app.store.projects.get(args[0] as string) : undefined;
        join(project ? `project:${project.id}` : null, Boolean(project && canReadProject(app, project, data.userId)), ackOf(args));
      });
    });
  },
};
