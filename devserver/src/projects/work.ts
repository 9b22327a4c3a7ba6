import type { App } from '../core/app.ts';
import { requirePermission, type OrgAccess } from '../auth/guard.ts';
import { conflict, forbidden, notFound } from '../core/http.ts';
import type { Router } from '../core/router.ts';
import { Fields, ID_PATTERN } from '../core/validate.ts';
import { canReadFile } from '../files/files.ts';
import { holds } from '../organisations/roles.ts';
import { cursorPage, recordActivity } from './activity.ts';
import { canChange, dateOf, projectRooms, oneOf, planOf, PRIORITIES, projectGuards, publicTask, TASK_STATUSES } from './projects.ts';
import type { Activity, Approval, Attachment, Project, ProjectComment, Task } from './records.ts';

let commentSeq = 0;

const publicComment = ({ seq: _seq, ...comment }: ProjectComment) => comment;
const publicActivity = ({ seq: _seq, ...entry }: Activity) => entry;
const publicApproval = ({ decidedBy: _by, decisionMessage: _message, ...approval }: Approval) => approval;
const publicAttachment = (attachment: Attachment) => ({ id: attachment.id, fileId: attachment.fileId, createdAt: attachment.createdAt });

/**
 * The work inside a project: task changes, milestones, sprints, dependencies,
 * attachments, the discussion, approval requests and the activity the server
 * writes. Every change is told to the project's room with its `projectId`.
 */
export function registerProjectWorkRoutes(router: Router, app: App): void {
  const { store } = app;
  const { callerAccess, visibleProject } = projectGuards(app);

  const tell = (project: Project, event: string, payload: Record<string, unknown>) =>
    app.hub.toRooms(projectRooms(project), event, { ...payload, projectId: project.id });

  /** A task of a project the caller may see; anything else is a 404. */
  const visibleTask = (access: OrgAccess, taskId: string): { task: Task; project: Project } => {
    const task = ID_PATTERN.test(taskId) ? store.tasks.get(taskId) : undefined;
    if (!task) throw notFound('Task not found', 'TASK_NOT_FOUND');
    try {
      return { task, project: visibleProject(access, task.projectId) };
    } catch {
      throw notFound('Task not found', 'TASK_NOT_FOUND');
    }
  };

  /** A stored file the caller may read in the project's organisation. */
  const readableFile = (access: OrgAccess, project: Project, f: Fields, fileId: unknown) => {
    const file = typeof fileId === 'string' && ID_PATTERN.test(fileId) ? store.files.get(fileId) : undefined;
    if (!file || file.organisationId !== project.organisationId || !canReadFile(app, file, access.user.id)) {
      f.problem('fileId must name a file you can read');
      return null;
    }
    return file;
  };

  router.patch('/tasks/:taskId', async (ctx) => {
    const access = await callerAccess(ctx);
    requirePermission(access, 'collaboration.task.edit');
    const { task, project } = visibleTask(access, ctx.params.taskId);
    const body = await ctx.json();
    const f = new Fields(body);
    const patch: Partial<Task> = {};
    if (body.title !== undefined) patch.title = f.text('title', { max: 300 });
    if (body.description !== undefined) patch.description = body.description === null ? null : f.text('description', { optional: true, max: 20_000 }) || null;
    if (body.status !== undefined) patch.status = oneOf(f, body, 'status', TASK_STATUSES, task.status);
    if (body.priority !== undefined) patch.priority = oneOf(f, body, 'priority', PRIORITIES, task.priority);
    if (body.assigneeId !== undefined) {
      if (body.assigneeId !== null && (typeof body.assigneeId !== 'string' || !project.memberIds.includes(body.assigneeId))) f.problem('assigneeId must name a member of the project');
      else patch.assigneeId = body.assigneeId as string | null;
    }
    if (body.startDate !== undefined) patch.startDate = dateOf(f, body, 'startDate');
    if (body.dueDate !== undefined) patch.dueDate = dateOf(f, body, 'dueDate');
    if (body.milestoneId !== undefined) patch.milestoneId = planOf(app, f, body, 'milestoneId', project.id);
    if (body.sprintId !== undefined) patch.sprintId = planOf(app, f, body, 'sprintId', project.id);
    if (body.position !== undefined) patch.position = f.integer('position', { min: 0, max: 1_000_000 });
    f.check();
    const now = new Date().toISOString();
    if (patch.status !== undefined && patch.status !== task.status) patch.completedAt = patch.status === 'done' ? now : null;
    const updated = store.tasks.update(task.id, { ...patch, updatedAt: now })!;
    const completed = patch.status === 'done' && task.status !== 'done';
    const event = completed ? 'task.completed' : 'task.updated';
    tell(project, event, publicTask(updated));
    recordActivity(app, project.id, access.user.id, event, 'task', task.id, { title: updated.title, ...(patch.status ? { status: patch.status } : {}) });
    return publicTask(updated);
  });

  router.delete('/tasks/:taskId', async (ctx) => {
    const access = await callerAccess(ctx);
    requirePermission(access, 'collaboration.task.delete');
    const { task, project } = visibleTask(access, ctx.params.taskId);
    store.tasks.remove(task.id);
    for (const dependency of store.taskDependencies.list((d) => d.taskId === task.id || d.dependsOnTaskId === task.id)) store.taskDependencies.remove(dependency.id);
    for (const attachment of store.projectAttachments.list((a) => a.taskId === task.id)) store.projectAttachments.remove(attachment.id);
    recordActivity(app, project.id, access.user.id, 'task.deleted', 'task', task.id, { title: task.title });
    ctx.res.statusCode = 204;
    return undefined;
  });

  router.get('/projects/:projectId/milestones', async (ctx) => {
    const project = visibleProject(await callerAccess(ctx), ctx.params.projectId);
    return store.milestones.list((m) => m.projectId === project.id);
  });

  router.get('/projects/:projectId/sprints', async (ctx) => {
    const project = visibleProject(await callerAccess(ctx), ctx.params.projectId);
    return store.sprints.list((s) => s.projectId === project.id).sort((a, b) => a.startDate.localeCompare(b.startDate));
  });

  router.post('/projects/:projectId/sprints', async (ctx) => {
    const access = await callerAccess(ctx);
    const project = visibleProject(access, ctx.params.projectId);
    requirePermission(access, 'collaboration.task.create');
    const body = await ctx.json();
    const f = new Fields(body);
    const name = f.text('name', { max: 120 });
    const goal = f.text('goal', { optional: true, max: 2000 }) || null;
    const startDate = dateOf(f, body, 'startDate');
    const endDate = dateOf(f, body, 'endDate');
    if (!startDate || !endDate) f.problem('startDate and endDate are required');
    else if (endDate < startDate) f.problem('endDate must not be before startDate');
    f.check();
    const sprint = store.sprints.insert({ projectId: project.id, name, goal, startDate: startDate!, endDate: endDate!, createdAt: new Date().toISOString() });
    recordActivity(app, project.id, access.user.id, 'sprint.created', 'sprint', sprint.id, { name });
    ctx.res.statusCode = 201;
    return sprint;
  });

  router.get('/tasks/:taskId/dependencies', async (ctx) => {
    const { task } = visibleTask(await callerAccess(ctx), ctx.params.taskId);
    const brief = (id: string) => {
      const other = store.tasks.get(id);
      return { title: other?.title ?? '', status: other?.status ?? 'todo' };
    };
    return {
      dependencies: store.taskDependencies.list((d) => d.taskId === task.id).map((d) => ({ id: d.id, dependsOnTaskId: d.dependsOnTaskId, dependsOnTask: brief(d.dependsOnTaskId) })),
      blockedBy: store.taskDependencies.list((d) => d.dependsOnTaskId === task.id).map((d) => ({ id: d.id, taskId: d.taskId, task: brief(d.taskId) })),
    };
  });

  router.get('/tasks/:taskId/attachments', async (ctx) => {
    const { task } = visibleTask(await callerAccess(ctx), ctx.params.taskId);
    return store.projectAttachments.list((a) => a.taskId === task.id).map(publicAttachment);
  });

  router.post('/tasks/:taskId/attachments', async (ctx) => {
    const access = await callerAccess(ctx);
    requirePermission(access, 'collaboration.task.edit');
    const { task, project } = visibleTask(access, ctx.params.taskId);
    const body = await ctx.json();
    const f = new Fields(body);
    const file = readableFile(access, project, f, body.fileId);
    f.check();
    const existing = store.projectAttachments.find((a) => a.taskId === task.id && a.fileId === file!.id);
    if (existing) return publicAttachment(existing);
    const attachment = store.projectAttachments.insert({ projectId: project.id, taskId: task.id, fileId: file!.id, addedBy: access.user.id, createdAt: new Date().toISOString() });
    recordActivity(app, project.id, access.user.id, 'task.attachment.added', 'task', task.id, { title: task.title, name: file!.originalName });
    tell(project, 'task.updated', publicTask(task));
    ctx.res.statusCode = 201;
    return publicAttachment(attachment);
  });

  router.delete('/tasks/:taskId/attachments/:fileId', async (ctx) => {
    const access = await callerAccess(ctx);
    requirePermission(access, 'collaboration.task.edit');
    const { task, project } = visibleTask(access, ctx.params.taskId);
    const attachment = store.projectAttachments.find((a) => a.taskId === task.id && a.fileId === ctx.params.fileId);
    if (!attachment) throw notFound('Attachment not found', 'ATTACHMENT_NOT_FOUND');
    store.projectAttachments.remove(attachment.id);
    recordActivity(app, project.id, access.user.id, 'task.attachment.removed', 'task', task.id, { title: task.title });
    ctx.res.statusCode = 204;
    return undefined;
  });

  router.get('/projects/:projectId/attachments', async (ctx) => {
    const project = visibleProject(await callerAccess(ctx), ctx.params.projectId);
    return store.projectAttachments.list((a) => a.projectId === project.id && a.taskId === null).map(publicAttachment);
  });

  router.post('/projects/:projectId/attachments', async (ctx) => {
    const access = await callerAccess(ctx);
    const project = visibleProject(access, ctx.params.projectId);
    requirePermission(access, 'collaboration.file.upload');
    const body = await ctx.json();
    const f = new Fields(body);
    const file = readableFile(access, project, f, body.fileId);
    f.check();
    const existing = store.projectAttachments.find((a) => a.projectId === project.id && a.taskId === null && a.fileId === file!.id);
    if (existing) return publicAttachment(existing);
    const attachment = store.projectAttachments.insert({ projectId: project.id, taskId: null, fileId: file!.id, addedBy: access.user.id, createdAt: new Date().toISOString() });
    recordActivity(app, project.id, access.user.id, 'project.attachment.added', 'file', file!.id, { name: file!.originalName });
    tell(project, 'project.attachment.added', publicAttachment(attachment));
    ctx.res.statusCode = 201;
    return publicAttachment(attachment);
  });

  router.delete('/projects/:projectId/attachments/:fileId', async (ctx) => {
    const access = await callerAccess(ctx);
    const project = visibleProject(access, ctx.params.projectId);
    const attachment = store.projectAttachments.find((a) => a.projectId === project.id && a.taskId === null && a.fileId === ctx.params.fileId);
    if (!attachment) throw notFound('Attachment not found', 'ATTACHMENT_NOT_FOUND');
    if (attachment.addedBy !== access.user.id && !canChange(access, project, 'collaboration.project.manage')) throw forbidden('Only who added the file or a project manager can remove it', 'INSUFFICIENT_PERMISSIONS');
    store.projectAttachments.remove(attachment.id);
    recordActivity(app, project.id, access.user.id, 'project.attachment.removed', 'file', attachment.fileId, {});
    tell(project, 'project.attachment.removed', publicAttachment(attachment));
    ctx.res.statusCode = 204;
    return undefined;
  });

  router.get('/projects/:projectId/comments', async (ctx) => {
    const project = visibleProject(await callerAccess(ctx), ctx.params.projectId);
    const page = cursorPage(store.projectComments.list((c) => c.projectId === project.id), ctx.query.get('cursor'), false);
    return { ...page, items: page.items.map(publicComment) };
  });

  router.post('/projects/:projectId/comments', async (ctx) => {
    const access = await callerAccess(ctx);
    const project = visibleProject(access, ctx.params.projectId);
    const body = await ctx.json();
    const f = new Fields(body);
    const content = typeof body.content === 'string' ? body.content.trim() : '';
    if (typeof body.content !== 'string' && body.content !== undefined) f.problem('content must be text');
    if (content.length > 10_000) f.problem('content must be at most 10000 characters');
    const attachments: ProjectComment['attachments'] = [];
    for (const item of (body.attachments === undefined ? [] : f.array('attachments', { max: 10 }))) {
      const file = readableFile(access, project, f, (item as { fileId?: unknown } | null)?.fileId);
      if (file) attachments.push({ fileId: file.id, name: file.originalName, mimeType: file.mimeType, size: file.size });
    }
    if (!content && attachments.length === 0) f.problem('A comment needs text or a file');
    f.check();
    const comment = store.projectComments.insert({ projectId: project.id, authorId: access.user.id, content, attachments, deletedAt: null, createdAt: new Date().toISOString(), seq: ++commentSeq });
    recordActivity(app, project.id, access.user.id, 'project.comment.created', 'comment', comment.id, {});
    tell(project, 'project.comment.created', publicComment(comment));
    ctx.res.statusCode = 201;
    return publicComment(comment);
  });

  /** A live comment of a visible project. */
  const visibleComment = (access: OrgAccess, commentId: string) => {
    const comment = ID_PATTERN.test(commentId) ? store.projectComments.get(commentId) : undefined;
    if (!comment) throw notFound('Comment not found', 'COMMENT_NOT_FOUND');
    const project = visibleProject(access, comment.projectId);
    if (comment.deletedAt) throw conflict('The comment was deleted', 'COMMENT_DELETED');
    return { comment, project };
  };

  router.patch('/project-comments/:commentId', async (ctx) => {
    const access = await callerAccess(ctx);
    const { comment, project } = visibleComment(access, ctx.params.commentId);
    if (comment.authorId !== access.user.id) throw forbidden('Only the author can edit a comment', 'INSUFFICIENT_PERMISSIONS');
    const body = await ctx.json();
    const f = new Fields(body);
    const content = f.text('content', { max: 10_000 });
    f.check();
    const updated = store.projectComments.update(comment.id, { content })!;
    tell(project, 'project.comment.updated', publicComment(updated));
    return publicComment(updated);
  });

  router.delete('/project-comments/:commentId', async (ctx) => {
    const access = await callerAccess(ctx);
    const { comment, project } = visibleComment(access, ctx.params.commentId);
    if (comment.authorId !== access.user.id && !canChange(access, project, 'collaboration.project.manage')) throw forbidden('Only the author can delete a comment', 'INSUFFICIENT_PERMISSIONS');
    // The entry stays in the list, without its text and files.
    const updated = store.projectComments.update(comment.id, { deletedAt: new Date().toISOString(), content: '', attachments: [] })!;
    tell(project, 'project.comment.deleted', publicComment(updated));
    ctx.res.statusCode = 204;
    return undefined;
  });

  router.get('/projects/:projectId/activity', async (ctx) => {
    const project = visibleProject(await callerAccess(ctx), ctx.params.projectId);
    const page = cursorPage(store.projectActivity.list((a) => a.projectId === project.id), ctx.query.get('cursor'), true);
    return { ...page, items: page.items.map(publicActivity) };
  });

  router.get('/approvals', async (ctx) => {
    const access = await callerAccess(ctx);
    const projectId = ctx.query.get('projectId');
    const status = ctx.query.get('status');
    const projects = projectId ? [visibleProject(access, projectId)] : store.projects.list((p) => p.organisationId === access.organisation.id).filter((p) => {
      try {
        return Boolean(visibleProject(access, p.id));
      } catch {
        return false;
      }
    });
    const ids = new Set(projects.map((p) => p.id));
    return store.approvals
      .list((a) => ids.has(a.projectId) && (!status || a.status === status))
      .sort((a, b) => b.createdAt.localeCompare(a.createdAt))
      .map(publicApproval);
  });

  router.post('/approvals', async (ctx) => {
    const access = await callerAccess(ctx);
    const body = await ctx.json();
    const project = visibleProject(access, body.projectId);
    const f = new Fields(body);
    const resourceType = oneOf(f, body, 'resourceType', ['task'] as const, 'task');
    const task = typeof body.resourceId === 'string' && ID_PATTERN.test(body.resourceId) ? store.tasks.get(body.resourceId) : undefined;
    if (!task || task.projectId !== project.id) f.problem('resourceId must name a task of the project');
    const message = f.text('message', { optional: true, max: 2000 }) || null;
    f.check();
    const approval = store.approvals.insert({
      projectId: project.id, resourceType, resourceId: task!.id, status: 'pending', requestedBy: access.user.id, message, decidedBy: null, decisionMessage: null,
      createdAt: new Date().toISOString(),
    });
    recordActivity(app, project.id, access.user.id, 'approval.created', 'task', task!.id, { title: task!.title });
    tell(project, 'approval.created', publicApproval(approval));
    ctx.res.statusCode = 201;
    return publicApproval(approval);
  });

  router.patch('/approvals/:approvalId', async (ctx) => {
    const access = await callerAccess(ctx);
    const approval = ID_PATTERN.test(ctx.params.approvalId) ? store.approvals.get(ctx.params.approvalId) : undefined;
    if (!approval) throw notFound('Approval not found', 'APPROVAL_NOT_FOUND');
    const project = visibleProject(access, approval.projectId);
    // A request is decided by someone else: its requester never approves their own.
    if (approval.requestedBy === access.user.id) throw forbidden('You cannot decide your own approval request', 'APPROVAL_SELF_DECISION');
    if (!project.memberIds.includes(access.user.id) && !holds(access.role, 'collaboration.project.manage')) {
      throw forbidden('Only members of the project can decide approval requests', 'INSUFFICIENT_PERMISSIONS');
    }
    const body = await ctx.json();
    const f = new Fields(body);
    const status = oneOf(f, body, 'status', ['approved', 'rejected'] as const, 'approved');
    if (body.status === undefined) f.problem('status is required');
    const message = typeof body.message === 'string' ? body.message.trim().slice(0, 2000) || null : null;
    f.check();
    if (approval.status !== 'pending') throw conflict('This request has already been decided', 'APPROVAL_DECIDED');
    const updated = store.approvals.update(approval.id, { status, decidedBy: access.user.id, decisionMessage: message })!;
    const task = store.tasks.get(approval.resourceId);
    recordActivity(app, project.id, access.user.id, `approval.${status}`, approval.resourceType, approval.resourceId, { title: task?.title });
    tell(project, `approval.${status}`, publicApproval(updated));
    return publicApproval(updated);
  });

}
