/** The QA calls under /projects/:projectId/qa and /qa/my-bugs. */
import type { App } from '../core/app.ts';
import { badRequest, conflict, forbidden, notFound, type Ctx } from '../core/http.ts';
import type { Router } from '../core/router.ts';
import { Fields, ID_PATTERN } from '../core/validate.ts';
import { cursorPage } from '../projects/activity.ts';
import { canSee, canChange, oneOf, projectGuards } from '../projects/projects.ts';
import type { Project } from '../projects/records.ts';
import { mayDiscuss, qaCaller, qaMemberIds, requireQa, type QaCaller } from './access.ts';
import { aiAnswer, AI_ACTIONS } from './ai.ts';
import { bugFields, INTERNAL_FIELDS } from './bugs.ts';
import { PRIORITIES, SEVERITIES, VISIBILITIES, type Bug, type BugComment } from './records.ts';
import {
  BUG_KEY_PATTERN, DUPLICATE_LIMIT, DUPLICATE_THRESHOLD, OPEN_STATUSES, STATUSES, TRANSITIONS, externalStatusOf, keyPrefix, slaFlags, titleSimilarity,
  transitionAllowed,
} from './rules.ts';

const MAX_BULK = 500;
const MAX_LIST = 1000;
let seq = 0;

/** A bug as the caller may read it: external users get the client's view and nothing internal. */
export function publicBug(bug: Bug, external: boolean, projectName?: string) {
  const { deletedAt: _deleted, deletedBy: _by, ...rest } = bug;
  const shown = { ...rest, externalStatus: externalStatusOf(bug.status), ...slaFlags(bug, Date.now()), ...(projectName === undefined ? {} : { projectName }) };
  if (!external) return shown;
  return {
    ...shown,
    // The client reads where the bug stands from its external status; the internal one stays coarse.
    status: OPEN_STATUSES.has(bug.status) ? 'new' : 'closed',
    category: null, classification: null, labels: [], components: [], assigneeId: null, qaOwnerId: null, taskId: null, sprintId: null,
    milestoneId: null, releaseName: null, dueDate: null, parentBugId: null, slaResponseBreached: false, slaResolutionBreached: false,
  };
}

const publicComment = (comment: BugComment, app: App) => {
  const author = app.store.users.get(comment.authorId);
  const authorName = author ? `${author.firstName ?? ''} ${author.lastName ?? ''}`.trim() || undefined : undefined;
  return { id: comment.id, authorId: comment.authorId, ...(authorName ? { authorName } : {}), content: comment.content, visibility: comment.visibility, createdAt: comment.createdAt };
};

export function registerQaRoutes(router: Router, app: App): void {
  const { store } = app;
  const { callerAccess, visibleProject } = projectGuards(app);

  const enabled = (projectId: string) => store.qaSettings.get(projectId)?.enabled === true;

  /** The project, the caller's standing in it, and a refusal when QA is off. */
  const qaProject = async (ctx: Ctx) => {
    const access = await callerAccess(ctx);
    const project = visibleProject(access, ctx.params.projectId);
    if (!enabled(project.id)) throw conflict('QA is not enabled for this project', 'QA_DISABLED');
    return { access, project, caller: qaCaller(access, project) };
  };

  /** A bug of the project by id or key; external users find only what the client may see. */
  const findBug = (project: Project, caller: QaCaller, ref: string): Bug => {
    const bug = ID_PATTERN.test(ref) ? store.qaBugs.get(ref) : BUG_KEY_PATTERN.test(ref) ? store.qaBugs.find((b) => b.bugKey === ref && b.projectId === project.id) : undefined;
    if (!bug || bug.projectId !== project.id || bug.deletedAt || (caller.external && bug.visibility !== 'client_visible')) throw notFound('Bug not found', 'QA_BUG_NOT_FOUND');
    return bug;
  };

  const log = (bugId: string, actorId: string, action: string, change?: { field: string; oldValue: unknown; newValue: unknown }) => {
    const text = (v: unknown) => (v === null || v === undefined ? undefined : Array.isArray(v) ? v.join(', ') : String(v));
    store.qaActivity.insert({
      bugId, action, actorId, createdAt: new Date().toISOString(), seq: ++seq,
      ...(change ? { field: change.field, oldValue: text(change.oldValue), newValue: text(change.newValue) } : {}),
    });
  };

  /** Sharing a security bug with the client must be asked for in so many words. */
  const checkSecurityShare = (bug: Pick<Bug, 'type' | 'classification'>, visibility: string | undefined, body: Record<string, unknown>) => {
    if (visibility === 'client_visible' && (bug.type === 'security' || bug.classification === 'security') && body.confirmSecurityShare !== true) {
      throw badRequest('Sharing a security bug with the client needs confirmSecurityShare', 'QA_SECURITY_SHARE_UNCONFIRMED');
    }
  };

  const isSharedSecurityBug = (bug: Pick<Bug, 'type' | 'classification' | 'visibility'>) =>
    bug.visibility === 'client_visible' && (bug.type === 'security' || bug.classification === 'security');

  /** Whether making `parentId` the parent of a bug would close a loop: the parent is the bug or lies below it. */
  const formsCycle = (bugId: string, parentId: string): boolean => {
    const seen = new Set<string>();
    for (let id: string | null = parentId; id && !seen.has(id); id = store.qaBugs.get(id)?.parentBugId ?? null) {
      if (id === bugId) return true;
      seen.add(id);
    }
    return false;
  };

  const touch = (bug: Bug, patch: Partial<Bug>) => store.qaBugs.update(bug.id, { ...patch, updatedAt: new Date().toISOString() })!;

  router.get('/qa/my-bugs', async (ctx) => {
    const access = await callerAccess(ctx);
    const projects = store.projects.list((p) => canSee(access, p) && enabled(p.id));
    const items = projects.flatMap((project) => {
      const caller = qaCaller(access, project);
      const mine = (b: Bug) => b.assigneeId === access.user.id || b.reporterId === access.user.id;
      const inProject = caller.capability !== null || project.memberIds.includes(access.user.id);
      return store.qaBugs
        .list((b) => b.projectId === project.id && !b.deletedAt && (inProject || mine(b)) && (!caller.external || b.visibility === 'client_visible'))
        .map((b) => publicBug(b, caller.external, project.name));
    });
    return { items: items.sort((a, b) => b.createdAt.localeCompare(a.createdAt)) };
  });

  router.get('/projects/:projectId/qa', async (ctx) => {
    const access = await callerAccess(ctx);
    const project = visibleProject(access, ctx.params.projectId);
    const caller = qaCaller(access, project);
    return { enabled: enabled(project.id), capability: caller.capability, external: caller.external, permissions: [...caller.permissions] };
  });

  router.patch('/projects/:projectId/qa/settings', async (ctx) => {
    const access = await callerAccess(ctx);
    const project = visibleProject(access, ctx.params.projectId);
    const caller = qaCaller(access, project);
    if (!(caller.can('qa.manage_project_settings') && !caller.external) && !canChange(access, project, 'collaboration.project.manage')) {
      throw forbidden('Only the project lead or an administrator can change QA settings', 'QA_FORBIDDEN');
    }
    const body = await ctx.json();
    const f = new Fields(body);
    const on = f.boolean('enabled');
    if (on === undefined) f.problem('enabled must be a boolean value');
    f.check();
    const current = store.qaSettings.get(project.id);
    if (current) store.qaSettings.update(project.id, { enabled: on! });
    else store.qaSettings.insert({ id: project.id, enabled: on!, issued: 0 });
    ctx.res.statusCode = 204;
    return undefined;
  });

  router.get('/projects/:projectId/qa/workflow', async (ctx) => {
    await qaProject(ctx);
    return { statuses: STATUSES, transitions: TRANSITIONS };
  });

  router.get('/projects/:projectId/qa/members', async (ctx) => {
    const { project, caller } = await qaProject(ctx);
    if (caller.external) return [];
    return qaMemberIds(app, project).map((userId) => ({ userId }));
  });

  router.get('/projects/:projectId/qa/bugs', async (ctx) => {
    const { project, caller } = await qaProject(ctx);
    const q = ctx.query;
    const search = (q.get('search') ?? '').trim().toLowerCase();
    const limitText = q.get('limit');
    const limit = limitText && /^\d{1,4}$/.test(limitText) ? Math.min(Number(limitText), MAX_LIST) : MAX_LIST;
    const wanted = (name: string, value: string | null) => !q.get(name) || q.get(name) === value;
    const items = store.qaBugs
      .list((b) => b.projectId === project.id && !b.deletedAt && (!caller.external || b.visibility === 'client_visible'))
      .filter((b) => wanted('status', b.status) && wanted('severity', b.severity) && wanted('priority', b.priority) && wanted('assigneeId', b.assigneeId) && wanted('parentBugId', b.parentBugId))
      .filter((b) => !search || `${b.bugKey} ${b.title}`.toLowerCase().includes(search))
      .sort((a, b) => b.createdAt.localeCompare(a.createdAt))
      .slice(0, limit);
    return { items: items.map((b) => publicBug(b, caller.external)) };
  });

  router.post('/projects/:projectId/qa/bugs/duplicates', async (ctx) => {
    const { project, caller } = await qaProject(ctx);
    requireQa(caller, 'qa.create', 'look for duplicates');
    const body = await ctx.json();
    const f = new Fields(body);
    const title = f.text('title', { max: 300 });
    f.check();
    const exclude = typeof body.excludeBugId === 'string' ? body.excludeBugId : null;
    const items = store.qaBugs
      .list((b) => b.projectId === project.id && !b.deletedAt && b.id !== exclude)
      .map((b) => ({ bugKey: b.bugKey, title: b.title, score: Math.round(titleSimilarity(title, b.title) * 100) / 100 }))
      .filter((c) => c.score >= DUPLICATE_THRESHOLD)
      .sort((a, b) => b.score - a.score)
      .slice(0, DUPLICATE_LIMIT);
    return { items };
  });

  router.post('/projects/:projectId/qa/bugs', async (ctx) => {
    const { access, project, caller } = await qaProject(ctx);
    requireQa(caller, 'qa.create', 'report bugs', false);
    const body = await ctx.json();
    if (caller.external) {
      const internal = INTERNAL_FIELDS.filter((name) => body[name] !== undefined && body[name] !== null && body[name] !== '');
      if (internal.length) throw badRequest(`External reporters cannot set ${internal.join(', ')}`, 'QA_EXTERNAL_FIELDS');
    }
    const fields = bugFields(app, project, body, qaMemberIds(app, project), false);
    // What the client's people report is theirs to follow.
    const visibility = caller.external ? 'client_visible' : fields.visibility ?? 'internal';
    const classification = fields.type === 'security' ? 'security' : null;
    if (!caller.external) checkSecurityShare({ type: fields.type!, classification }, visibility, body);
    if (fields.visibility === 'client_visible' && !caller.can('qa.manage_visibility')) throw forbidden('You do not have permission to share bugs with the client', 'QA_FORBIDDEN');
    const settings = store.qaSettings.get(project.id)!;
    const number = settings.issued + 1;
    store.qaSettings.update(project.id, { issued: number });
    const now = new Date().toISOString();
    const bug = store.qaBugs.insert({
      projectId: project.id, bugKey: `${keyPrefix(project.name)}-${number}`, title: fields.title!,
      description: null, stepsToReproduce: null, expectedResult: null, actualResult: null, environment: null, platform: null, browser: null, os: null,
      appVersion: null, reproductionRate: null, category: null, labels: [], components: [], assigneeId: null, qaOwnerId: null, taskId: null,
      sprintId: null, milestoneId: null, releaseName: null, dueDate: null, parentBugId: null,
      ...fields,
      severity: fields.severity!, priority: fields.priority!, type: fields.type!, classification, status: 'new', visibility,
      reporterId: access.user.id, reporterExternalName: caller.external ? `${access.user.firstName ?? ''} ${access.user.lastName ?? ''}`.trim() || null : null,
      createdAt: now, updatedAt: now, resolvedAt: null, closedAt: null, deletedAt: null, deletedBy: null,
    });
    log(bug.id, access.user.id, 'bug.created');
    ctx.res.statusCode = 201;
    return publicBug(bug, caller.external);
  });

  router.get('/projects/:projectId/qa/bugs/:bug', async (ctx) => {
    const { project, caller } = await qaProject(ctx);
    return publicBug(findBug(project, caller, ctx.params.bug!), caller.external);
  });

  router.patch('/projects/:projectId/qa/bugs/:bug', async (ctx) => {
    const { access, project, caller } = await qaProject(ctx);
    requireQa(caller, 'qa.edit', 'edit this bug');
    const bug = findBug(project, caller, ctx.params.bug!);
    const body = await ctx.json();
    const patch = bugFields(app, project, body, qaMemberIds(app, project), true);
    // A bug typed as a security bug is classified as one, as at its creation.
    if (patch.type === 'security' && bug.classification !== 'security') patch.classification = 'security';
    if (patch.visibility !== undefined && patch.visibility !== bug.visibility) requireQa(caller, 'qa.manage_visibility', 'change who sees this bug');
    // Whatever makes a client-visible security bug (sharing it, or retyping a shared bug) is sharing it.
    const after = { ...bug, ...patch };
    if (isSharedSecurityBug(after) && !isSharedSecurityBug(bug)) {
      requireQa(caller, 'qa.manage_visibility', 'share a security bug with the client');
      checkSecurityShare(after, after.visibility, body);
    }
    if (patch.parentBugId && formsCycle(bug.id, patch.parentBugId)) throw badRequest('parentBugId must not be this bug or one of its subtasks', 'VALIDATION_FAILED');
    if ((patch.assigneeId !== undefined || patch.qaOwnerId !== undefined) && !caller.can('qa.assign')) throw forbidden('You do not have permission to assign this bug', 'QA_FORBIDDEN');
    const changed = Object.entries(patch).filter(([field, value]) => JSON.stringify(value) !== JSON.stringify(bug[field as keyof Bug]));
    if (changed.length) {
      touch(bug, patch);
      for (const [field, value] of changed) log(bug.id, access.user.id, 'bug.updated', { field, oldValue: bug[field as keyof Bug], newValue: value });
    }
    ctx.res.statusCode = 204;
    return undefined;
  });

  router.delete('/projects/:projectId/qa/bugs/:bug', async (ctx) => {
    const { access, project, caller } = await qaProject(ctx);
    requireQa(caller, 'qa.delete', 'delete this bug');
    const bug = findBug(project, caller, ctx.params.bug!);
    store.qaBugs.update(bug.id, { deletedAt: new Date().toISOString(), deletedBy: access.user.id });
    log(bug.id, access.user.id, 'bug.deleted');
    ctx.res.statusCode = 204;
    return undefined;
  });

  router.post('/projects/:projectId/qa/bugs/:bug/status', async (ctx) => {
    const { access, project, caller } = await qaProject(ctx);
    requireQa(caller, 'qa.change_status', 'change the status of this bug');
    const bug = findBug(project, caller, ctx.params.bug!);
    const body = await ctx.json();
    const f = new Fields(body);
    const status = f.text('status', { max: 40 });
    if (body.comment !== undefined && body.comment !== null && typeof body.comment !== 'string') f.problem('comment must be a string');
    f.check();
    if (!transitionAllowed(bug, status, caller.capability, access.user.id)) {
      throw conflict(`The workflow does not allow moving this bug from ${bug.status.replace(/_/g, ' ')} to ${status.replace(/_/g, ' ')}`, 'QA_TRANSITION_NOT_ALLOWED');
    }
    const now = new Date().toISOString();
    touch(bug, {
      status,
      resolvedAt: status === 'resolved' || status === 'verified' ? now : OPEN_STATUSES.has(status) ? null : bug.resolvedAt,
      closedAt: OPEN_STATUSES.has(status) ? null : status === 'resolved' || status === 'verified' ? bug.closedAt : now,
    });
    log(bug.id, access.user.id, 'status.changed', { field: 'status', oldValue: bug.status, newValue: status });
    const comment = typeof body.comment === 'string' ? body.comment.trim().slice(0, 10_000) : '';
    if (comment) store.qaComments.insert({ bugId: bug.id, authorId: access.user.id, content: comment, visibility: 'internal', createdAt: now, seq: ++seq });
    ctx.res.statusCode = 204;
    return undefined;
  });

  router.post('/projects/:projectId/qa/bugs/:bug/assign', async (ctx) => {
    const { access, project, caller } = await qaProject(ctx);
    requireQa(caller, 'qa.assign', 'assign this bug');
    const bug = findBug(project, caller, ctx.params.bug!);
    const body = await ctx.json();
    const keys = (['assigneeId', 'qaOwnerId'] as const).filter((k) => body[k] !== undefined);
    if (keys.length !== 1) throw badRequest('Send either assigneeId or qaOwnerId', 'VALIDATION_FAILED');
    const patch = bugFields(app, project, { [keys[0]!]: body[keys[0]!] }, qaMemberIds(app, project), true);
    const field = keys[0]!;
    touch(bug, patch);
    log(bug.id, access.user.id, 'bug.assigned', { field, oldValue: bug[field], newValue: patch[field] });
    ctx.res.statusCode = 204;
    return undefined;
  });

  router.post('/projects/:projectId/qa/bulk', async (ctx) => {
    const { access, project, caller } = await qaProject(ctx);
    const body = await ctx.json();
    const f = new Fields(body);
    const ids = f.array('bugIds', { max: MAX_BULK });
    const action = oneOf(f, body, 'action', ['priority', 'severity', 'assign'] as const, 'priority');
    if (body.action === undefined) f.problem('action should not be empty');
    f.check();
    const members = qaMemberIds(app, project);
    const value = body.value;
    const valueOk = action === 'priority' ? (PRIORITIES as readonly unknown[]).includes(value)
      : action === 'severity' ? (SEVERITIES as readonly unknown[]).includes(value)
      : value === null || (typeof value === 'string' && members.includes(value));
    const allowed = !caller.external && caller.can(action === 'assign' ? 'qa.assign' : 'qa.edit');
    // One answer per bug in the order sent: a bug that is missing, elsewhere or not the caller's to change fails alone.
    const results = ids.map((id) => {
      const bug = typeof id === 'string' && ID_PATTERN.test(id) ? store.qaBugs.get(id) : undefined;
      if (!allowed || !valueOk || !bug || bug.projectId !== project.id || bug.deletedAt) return { ok: false };
      const field = action === 'assign' ? 'assigneeId' : action;
      if (bug[field] !== value) {
        touch(bug, { [field]: value } as Partial<Bug>);
        log(bug.id, access.user.id, 'bug.updated', { field, oldValue: bug[field], newValue: value });
      }
      return { ok: true };
    });
    return { results };
  });

  router.post('/projects/:projectId/qa/bugs/:bug/link-task', async (ctx) => {
    const { access, project, caller } = await qaProject(ctx);
    requireQa(caller, 'qa.edit', 'link tasks to this bug');
    const bug = findBug(project, caller, ctx.params.bug!);
    const body = await ctx.json();
    if (typeof body.taskId !== 'string' || !body.taskId) throw badRequest('taskId should not be empty', 'VALIDATION_FAILED');
    const patch = bugFields(app, project, { taskId: body.taskId }, [], true);
    touch(bug, patch);
    log(bug.id, access.user.id, 'task.linked', { field: 'taskId', oldValue: bug.taskId, newValue: patch.taskId });
    ctx.res.statusCode = 204;
    return undefined;
  });

  router.get('/projects/:projectId/qa/bugs/:bug/comments', async (ctx) => {
    const { project, caller } = await qaProject(ctx);
    const bug = findBug(project, caller, ctx.params.bug!);
    const page = cursorPage(store.qaComments.list((c) => c.bugId === bug.id && (!caller.external || c.visibility === 'client_visible')), ctx.query.get('cursor'), true);
    return { ...page, items: page.items.map((c) => publicComment(c, app)) };
  });

  router.post('/projects/:projectId/qa/bugs/:bug/comments', async (ctx) => {
    const { access, project, caller } = await qaProject(ctx);
    if (!mayDiscuss(caller)) throw forbidden('You do not have permission to comment on this bug', 'QA_FORBIDDEN');
    const bug = findBug(project, caller, ctx.params.bug!);
    const body = await ctx.json();
    const f = new Fields(body);
    const content = f.text('content', { max: 10_000 });
    const visibility = oneOf(f, body, 'visibility', VISIBILITIES, 'internal');
    f.check();
    store.qaComments.insert({ bugId: bug.id, authorId: access.user.id, content, visibility: caller.external ? 'client_visible' : visibility, createdAt: new Date().toISOString(), seq: ++seq });
    log(bug.id, access.user.id, 'comment.added');
    ctx.res.statusCode = 204;
    return undefined;
  });

  router.get('/projects/:projectId/qa/bugs/:bug/attachments', async (ctx) => {
    const { project, caller } = await qaProject(ctx);
    const bug = findBug(project, caller, ctx.params.bug!);
    return store.qaAttachments
      .list((a) => a.bugId === bug.id && (!caller.external || a.visibility === 'client_visible'))
      .sort((a, b) => a.createdAt.localeCompare(b.createdAt))
      .map((a) => ({ id: a.id, fileId: a.fileId, visibility: a.visibility }));
  });

  router.post('/projects/:projectId/qa/bugs/:bug/attachments', async (ctx) => {
    const { access, project, caller } = await qaProject(ctx);
    if (!mayDiscuss(caller)) throw forbidden('You do not have permission to attach files to this bug', 'QA_FORBIDDEN');
    const bug = findBug(project, caller, ctx.params.bug!);
    const body = await ctx.json();
    const f = new Fields(body);
    const visibility = oneOf(f, body, 'visibility', VISIBILITIES, 'internal');
    const file = typeof body.fileId === 'string' && ID_PATTERN.test(body.fileId) ? store.files.get(body.fileId) : undefined;
    if (!file || file.organisationId !== project.organisationId || file.uploaderId !== access.user.id) f.problem('fileId must name a file you uploaded');
    f.check();
    store.qaAttachments.insert({ bugId: bug.id, fileId: file!.id, visibility: caller.external ? 'client_visible' : visibility, addedBy: access.user.id, createdAt: new Date().toISOString() });
    log(bug.id, access.user.id, 'attachment.added');
    ctx.res.statusCode = 204;
    return undefined;
  });

  router.get('/projects/:projectId/qa/bugs/:bug/activity', async (ctx) => {
    const { project, caller } = await qaProject(ctx);
    const bug = findBug(project, caller, ctx.params.bug!);
    // The history names internal states and people: the client's users get none of it.
    if (caller.external) return { items: [] };
    const page = cursorPage(store.qaActivity.list((a) => a.bugId === bug.id), ctx.query.get('cursor'), true);
    return { ...page, items: page.items.map(({ seq: _seq, bugId: _bug, ...entry }) => entry) };
  });

  const assist = async (ctx: Ctx, withBug: boolean) => {
    const { project, caller } = await qaProject(ctx);
    requireQa(caller, 'qa.ai_use', 'use AI assistance');
    const bug = withBug ? findBug(project, caller, ctx.params.bug!) : null;
    const body = await ctx.json();
    const f = new Fields(body);
    const action = oneOf(f, body, 'action', AI_ACTIONS, 'summarize');
    if (body.action === undefined) f.problem('action should not be empty');
    f.check();
    return { result: aiAnswer(action, bug) };
  };
  router.post('/projects/:projectId/qa/bugs/:bug/ai', (ctx) => assist(ctx, true));
  router.post('/projects/:projectId/qa/ai', (ctx) => assist(ctx, false));
}

