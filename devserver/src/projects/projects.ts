import type { App } from '../core/app.ts';
import { canRead } from '../messaging/channels.ts';
import { canJoinMeeting } from '../meetings/meeting_access.ts';
import { authenticate, organisationAccess, requirePermission, type OrgAccess } from '../auth/guard.ts';
import { type Ctx, forbidden, notFound } from '../core/http.ts';
import { holds, RESTRICTED_CATEGORIES } from '../organisations/roles.ts';
import type { Router } from '../core/router.ts';
import type { Project, Task } from './records.ts';
import { Fields, ID_PATTERN } from '../core/validate.ts';
import { recordActivity } from './activity.ts';
import { isOrganisationClient } from './clients.ts';

const PROJECT_STATUSES = ['active', 'on_hold', 'completed', 'archived'] as const;
export const TASK_STATUSES = ['backlog', 'todo', 'in_progress', 'in_review', 'blocked', 'done'] as const;
export const PRIORITIES = ['low', 'medium', 'high', 'urgent'] as const;
const DATE = /^\d{4}-\d{2}-\d{2}$/;
const MAX_MEMBERS = 500;

/** Members of a project see it; so does every unrestricted member of its organisation. */
export function canSee(access: OrgAccess, project: Project): boolean {
  if (project.organisationId !== access.organisation.id) return false;
  return project.memberIds.includes(access.user.id) || !RESTRICTED_CATEGORIES.includes(access.membership.roleCategory);
}

/** The same rule for any member id, without a request at hand. */
export function canReadProject(app: App, project: Project, userId: string): boolean {
  const membership = app.store.memberships.of(project.organisationId, userId);
  if (!membership) return false;
  return project.memberIds.includes(userId) || !RESTRICTED_CATEGORIES.includes(membership.roleCategory);
}

/** The project's lead and holders of the permission may change or remove it. */
export function canChange(access: OrgAccess, project: Project, permission: string): boolean {
  return project.ownerId === access.user.id || holds(access.role, permission);
}

export function publicProject(project: Project) {
  return {
    id: project.id,
    name: project.name,
    description: project.description ?? null,
    status: project.status ?? 'active',
    archivedAt: project.archivedAt ?? null,
    isTemplate: false,
    clientId: project.clientId ?? null,
    ownerId: project.ownerId ?? project.memberIds[0] ?? null,
    members: project.memberIds.map((userId) => ({ userId })),
    workspaceId: project.workspaceId ?? null,
    startDate: project.startDate ?? null,
    targetDate: project.targetDate ?? null,
    createdAt: project.createdAt ?? null,
    updatedAt: project.updatedAt ?? project.createdAt ?? null,
  };
}

export function publicTask(task: Task) {
  const { sourceMessageId, sourceChannelId, ...rest } = task;
  return { ...rest, milestoneId: rest.milestoneId ?? null, sprintId: rest.sprintId ?? null, updatedAt: rest.updatedAt ?? rest.createdAt, messageId: sourceMessageId, channelId: sourceChannelId };
}

/** An optional client: null or empty for none, else a client of the organisation. */
function clientIdOf(app: App, f: Fields, body: Record<string, unknown>, organisationId: string): string | null {
  const value = body.clientId;
  if (value === undefined || value === null || value === '') return null;
  if (typeof value !== 'string' || !isOrganisationClient(app, organisationId, value)) {
    f.problem('clientId must name a client of the organisation');
    return null;
  }
  return value;
}

/** Checks that an optional field is a calendar date written YYYY-MM-DD. */
export function dateOf(f: Fields, body: Record<string, unknown>, name: string): string | null {
  const value = body[name];
  if (value === undefined || value === null || value === '') return null;
  if (typeof value !== 'string' || !DATE.test(value) || Number.isNaN(Date.parse(`${value}T00:00:00Z`)) || new Date(`${value}T00:00:00Z`).toISOString().slice(0, 10) !== value) {
    f.problem(`${name} must be a date written YYYY-MM-DD`);
    return null;
  }
  return value;
}

/** A milestone or sprint id that must belong to the project; absent, null or empty is none. */
export function planOf(app: App, f: Fields, body: Record<string, unknown>, name: 'milestoneId' | 'sprintId', projectId: string): string | null {
  const value = body[name];
  if (value === undefined || value === null || value === '') return null;
  const collection = name === 'milestoneId' ? app.store.milestones : app.store.sprints;
  const found = typeof value === 'string' && ID_PATTERN.test(value) ? collection.get(value) : undefined;
  if (!found || found.projectId !== projectId) f.problem(`${name} must name a ${name === 'milestoneId' ? 'milestone' : 'sprint'} of the project`);
  return found && found.projectId === projectId ? found.id : null;
}

export function oneOf<T extends string>(f: Fields, body: Record<string, unknown>, name: string, allowed: readonly T[], fallback: T): T {
  const value = body[name];
  if (value === undefined || value === null) return fallback;
  if (typeof value !== 'string' || !allowed.includes(value as T)) {
    f.problem(`${name} must be one of the following values: ${allowed.join(', ')}`);
    return fallback;
  }
  return value as T;
}

/** The caller's organisation access, and the projects they may see (anything else is a 404). */
export function projectGuards(app: App) {
  const callerAccess = async (ctx: Ctx) => organisationAccess(app, ctx, await authenticate(app, ctx));
  const visibleProject = (access: OrgAccess, projectId: unknown): Project => {
    const project = typeof projectId === 'string' && ID_PATTERN.test(projectId) ? app.store.projects.get(projectId) : undefined;
    if (!project || !canSee(access, project)) throw notFound('Project not found', 'PROJECT_NOT_FOUND');
    return project;
  };
  return { callerAccess, visibleProject };
}

/**
 * The rooms a project's events go to: its room, and the personal rooms of its
 * members, so pages that list many projects without joining their rooms still
 * hear of changes (socket.io sends once to a socket in several of them).
 */
export const projectRooms = (project: Project): string[] => [`project:${project.id}`, ...project.memberIds.map((id) => `user:${id}`)];

/** Project events go to the organisation (the project may be new to its room) and to the project's room. */
export function announceProject(app: App, project: Project, event: 'project.created' | 'project.updated' | 'project.deleted') {
  const payload = { ...publicProject(project), projectId: project.id };
  app.hub.toRooms([`organisation:${project.organisationId}`, ...projectRooms(project)], event, payload);
}

/** Projects and their tasks, as far as the client lists them and creates tasks from messages and threads. */
export function registerProjectRoutes(router: Router, app: App): void {
  const { store } = app;
  const { callerAccess, visibleProject } = projectGuards(app);

  const memberIdsOf = (f: Fields, ids: unknown[], organisationId: string): string[] => {
    const unique = [...new Set(ids)];
    if (unique.some((id) => typeof id !== 'string' || !store.memberships.of(organisationId, id))) {
      f.problem('memberIds must name members of the organisation');
      return [];
    }
    return unique as string[];
  };

  const announceTask = (project: Project, task: Task) => {
    app.hub.toRooms(projectRooms(project), 'task.created', publicTask(task));
    recordActivity(app, project.id, task.createdBy, 'task.created', 'task', task.id, { title: task.title });
    app.hub.sync(project.organisationId, 'tasks.created', project.id);
  };

  /** Fields shared by both ways of creating a task. */
  const taskFields = (f: Fields, body: Record<string, unknown>, project: Project, defaultStatus: Task['status']) => {
    const title = f.text('title', { max: 300 });
    const description = f.text('description', { optional: true, max: 20_000 }) || null;
    const status = oneOf(f, body, 'status', TASK_STATUSES, defaultStatus);
    const priority = oneOf(f, body, 'priority', PRIORITIES, 'medium');
    const assigneeId = body.assigneeId === undefined || body.assigneeId === null ? null : body.assigneeId;
    if (assigneeId !== null && (typeof assigneeId !== 'string' || !project.memberIds.includes(assigneeId))) f.problem('assigneeId must name a member of the project');
    const startDate = dateOf(f, body, 'startDate');
    const dueDate = dateOf(f, body, 'dueDate');
    const milestoneId = planOf(app, f, body, 'milestoneId', project.id);
    const sprintId = planOf(app, f, body, 'sprintId', project.id);
    return { title, description, status, priority, assigneeId: assigneeId as string | null, startDate, dueDate, milestoneId, sprintId };
  };

  const insertTask = (project: Project, createdBy: string, fields: ReturnType<typeof taskFields>, source: { messageId: string; channelId: string | null } | null) => {
    const now = new Date().toISOString();
    return store.tasks.insert({
      projectId: project.id, ...fields, updatedAt: now, completedAt: fields.status === 'done' ? now : null,
      sourceMessageId: source?.messageId ?? null, sourceChannelId: source?.channelId ?? null, createdBy, createdAt: now,
    });
  };

  router.get('/projects', async (ctx) => {
    const access = await callerAccess(ctx);
    return store.projects.list((p) => canSee(access, p)).map(publicProject);
  });

  router.post('/projects', async (ctx) => {
    const access = await callerAccess(ctx);
    requirePermission(access, 'collaboration.project.create');
    const body = await ctx.json();
    const f = new Fields(body);
    const name = f.text('name', { max: 120 });
    const description = f.text('description', { optional: true, max: 5000 }) || null;
    const memberIds = body.memberIds === undefined ? [] : memberIdsOf(f, f.array('memberIds', { max: MAX_MEMBERS }), access.organisation.id);
    const workspaceId = typeof body.workspaceId === 'string' ? body.workspaceId : null;
    const clientId = clientIdOf(app, f, body, access.organisation.id);
    const startDate = dateOf(f, body, 'startDate');
    const targetDate = dateOf(f, body, 'targetDate');
    if (startDate && targetDate && targetDate < startDate) f.problem('targetDate must not be before startDate');
    f.check();
    const project = store.projects.insert({
      organisationId: access.organisation.id, name, description, status: 'active', workspaceId, ownerId: access.user.id, clientId, startDate, targetDate,
      memberIds: [access.user.id, ...memberIds.filter((id) => id !== access.user.id)], createdAt: new Date().toISOString(),
    });
    app.hub.sync(project.organisationId, 'projects.created', project.id);
    announceProject(app, project, 'project.created');
    recordActivity(app, project.id, access.user.id, 'project.created', 'project', project.id, { name: project.name });
    ctx.res.statusCode = 201;
    return publicProject(project);
  });

  router.patch('/projects/:projectId', async (ctx) => {
    const access = await callerAccess(ctx);
    const project = visibleProject(access, ctx.params.projectId);
    if (!canChange(access, project, 'collaboration.project.manage')) throw forbidden('Only the project lead or an administrator can change this project', 'INSUFFICIENT_PERMISSIONS');
    const body = await ctx.json();
    const f = new Fields(body);
    const patch: Partial<Project> = {};
    if (body.name !== undefined) patch.name = f.text('name', { max: 120 });
    if (body.description !== undefined) patch.description = body.description === null ? null : f.text('description', { optional: true, max: 5000 }) || null;
    if (body.status !== undefined) {
      patch.status = oneOf(f, body, 'status', PROJECT_STATUSES, project.status ?? 'active');
      patch.archivedAt = patch.status === 'archived' ? project.archivedAt ?? new Date().toISOString() : null;
    }
    if (body.clientId !== undefined) patch.clientId = clientIdOf(app, f, body, project.organisationId);
    if (body.startDate !== undefined) patch.startDate = dateOf(f, body, 'startDate');
    if (body.targetDate !== undefined) patch.targetDate = dateOf(f, body, 'targetDate');
    if (body.memberIds !== undefined) {
      // The owner always stays a member.
      const ids = memberIdsOf(f, f.array('memberIds', { max: MAX_MEMBERS }), project.organisationId);
      const owner = project.ownerId ?? null;
      patch.memberIds = owner && !ids.includes(owner) ? [owner, ...ids] : ids;
    }
    f.check();
    const updated = store.projects.update(project.id, { ...patch, updatedAt: new Date().toISOString() })!;
    app.hub.sync(project.organisationId, 'projects.updated', project.id);
    announceProject(app, updated, 'project.updated');
    recordActivity(app, project.id, access.user.id, 'project.updated', 'project', project.id, { name: updated.name });
    return publicProject(updated);
  });

  router.delete('/projects/:projectId', async (ctx) => {
    const access = await callerAccess(ctx);
    const project = visibleProject(access, ctx.params.projectId);
    if (!canChange(access, project, 'collaboration.project.delete')) throw forbidden('Only the project lead or an administrator can delete this project', 'INSUFFICIENT_PERMISSIONS');
    for (const task of store.tasks.list((t) => t.projectId === project.id)) store.tasks.remove(task.id);
    store.projects.remove(project.id);
    app.hub.sync(project.organisationId, 'projects.deleted', project.id);
    announceProject(app, project, 'project.deleted');
    ctx.res.statusCode = 204;
    return undefined;
  });

  router.get('/projects/:projectId/tasks', async (ctx) => {
    const access = await callerAccess(ctx);
    const project = visibleProject(access, ctx.params.projectId);
    return store.tasks.list((t) => t.projectId === project.id).map(publicTask);
  });

  router.post('/tasks', async (ctx) => {
    const access = await callerAccess(ctx);
    requirePermission(access, 'collaboration.task.create');
    const body = await ctx.json();
    const project = visibleProject(access, body.projectId);
    const f = new Fields(body);
    const fields = taskFields(f, body, project, 'backlog');
    f.check();
    const task = insertTask(project, access.user.id, fields, null);
    announceTask(project, task);
    ctx.res.statusCode = 201;
    return publicTask(task);
  });

  router.post('/tasks/from-message', async (ctx) => {
    const access = await callerAccess(ctx);
    requirePermission(access, 'collaboration.task.create');
    const body = await ctx.json();
    const project = visibleProject(access, body.projectId);
    // The message must be one the caller may read, in the project's organisation; anything else looks absent.
    const messageId = typeof body.messageId === 'string' && ID_PATTERN.test(body.messageId) ? body.messageId : null;
    const message = messageId ? store.messages.get(messageId) : undefined;
    const channel = message && store.channels.get(message.channelId);
    const readable = message && channel && !message.deletedAt && channel.organisationId === project.organisationId && canRead(app, channel, access.user.id);
    // Else a meeting's chat message, from a meeting the caller may open.
    const said = !message && messageId ? store.meetingMessages.get(messageId) : undefined;
    const meeting = said && store.meetings.get(said.meetingId);
    const heard = said && meeting && meeting.organisationId === project.organisationId && canJoinMeeting(app, meeting, access.user.id);
    if (!readable && !heard) throw notFound('Message not found', 'MESSAGE_NOT_FOUND');
    const channelId = readable ? channel.id : null;
    const f = new Fields(body);
    if (body.channelId !== undefined && body.channelId !== null && body.channelId !== channelId) f.problem('channelId must be the channel of the message');
    const fields = taskFields(f, body, project, 'todo');
    f.check();
    const task = insertTask(project, access.user.id, fields, { messageId: messageId!, channelId });
    announceTask(project, task);
    ctx.res.statusCode = 201;
    return publicTask(task);
  });
}
