/** The /code REST calls: workspaces, members, files, review comments and suggestions, activity and tickets. */
import type { App } from '../core/app.ts';
import { codeGuards, publicWorkspace, workspaceRoom } from './guards.ts';
import { badRequest, conflict, type Ctx, forbidden, notFound } from '../core/http.ts';
import { holds, RESTRICTED_CATEGORIES } from '../organisations/roles.ts';
import type { Router } from '../core/router.ts';
import { Fields } from '../core/validate.ts';
import type { CodeCollab } from './collab.ts';
import { applySuggestion, cleanPath, isUnder, languageOf } from './files.ts';
import { canManage, canWrite, CODE_ROLES, roleIn, type CodeComment, type CodeFile, type CodeRole, type CodeSuggestion, type CodeWorkspace } from './records.ts';

export { workspaceRoom, publicWorkspace } from './guards.ts';
const MODES = ['live', 'review'] as const;
const MAX_FILE = 2 * 1024 * 1024;


const publicFile = (f: CodeFile) => ({ path: f.path, kind: f.kind, language: f.kind === 'file' ? languageOf(f.path) : undefined, version: f.version });

function publicComment(c: CodeComment) {
  const { workspaceId: _workspace, ...rest } = c;
  return rest;
}

function publicSuggestion(s: CodeSuggestion) {
  const { workspaceId: _workspace, ...rest } = s;
  return rest;
}


export function registerCodeRoutes(router: Router, app: App, collab: CodeCollab): void {
  const { store } = app;
  const now = () => new Date().toISOString();

  const { callerAccess, workspaceOf, requireWrite, requireManage, announce, record } = codeGuards(app);

  const filesOf = (workspaceId: string) => store.codeFiles.list((f) => f.workspaceId === workspaceId);
  const fileAt = (workspaceId: string, path: string) => store.codeFiles.find((f) => f.workspaceId === workspaceId && f.path === path);
  /** A path is taken by an entry or by a folder implied by the paths below it. */
  const pathTaken = (workspaceId: string, path: string) => filesOf(workspaceId).some((f) => isUnder(f.path, path));
  const pathOf = (value: unknown, name = 'path') => {
    const path = cleanPath(value);
    if (!path) throw badRequest(`${name} must be a relative path without empty, "." or ".." segments`, 'INVALID_PATH');
    return path;
  };
  /** Stores new text of a file as its next version; the same text keeps the version. */
  const storeText = (file: CodeFile, content: string) => {
    if (file.content === content) return file;
    return store.codeFiles.update(file.id, { content, version: file.version + 1 })!;
  };

  router.get('/code/workspaces', async (ctx) => {
    const access = await callerAccess(ctx);
    const search = ctx.query.get('search')?.trim().toLowerCase();
    const status = ctx.query.get('status');
    const projectId = ctx.query.get('projectId');
    return store.codeWorkspaces
      .list((w) => w.organisationId === access.organisation.id && roleIn(w, access.user.id) !== null)
      .filter((w) => (!search || w.name.toLowerCase().includes(search)) && (!status || w.status === status) && (!projectId || w.projectId === projectId))
      .sort((a, b) => b.updatedAt.localeCompare(a.updatedAt))
      .map(publicWorkspace);
  });

  router.post('/code/workspaces', async (ctx) => {
    const access = await callerAccess(ctx);
    if (!holds(access.role, 'collaboration.code.create') && RESTRICTED_CATEGORIES.includes(access.membership.roleCategory)) {
      throw forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
    }
    const body = await ctx.json();
    const f = new Fields(body);
    const name = f.text('name', { max: 120 });
    const description = f.text('description', { optional: true, max: 2000 });
    const mode = body.mode === undefined ? 'live' : body.mode;
    if (!MODES.includes(mode as never)) f.problem('mode must be one of the following values: live, review');
    f.check();
    const w = store.codeWorkspaces.insert({
      organisationId: access.organisation.id, name, ...(description ? { description } : {}), mode: mode as CodeWorkspace['mode'], status: 'active',
      createdBy: access.user.id, updatedAt: now(), members: [{ id: crypto.randomUUID(), userId: access.user.id, role: 'owner' }],
    });
    record(w, access.user.id, `created the workspace ${name}`);
    return publicWorkspace(store.codeWorkspaces.get(w.id)!);
  });

  router.get('/code/workspaces/:id', async (ctx) => publicWorkspace((await workspaceOf(ctx)).workspace));

  router.patch('/code/workspaces/:id', async (ctx) => {
    const { workspace, role, userId } = await workspaceOf(ctx);
    // Members who write check out branches (the default branch), pick the channel and set the CI commands.
    requireWrite(workspace, role);
    const body = await ctx.json();
    const f = new Fields(body);
    const patch: Partial<CodeWorkspace> = {};
    if (body.defaultBranch !== undefined) patch.defaultBranch = f.text('defaultBranch', { max: 200 });
    if (body.channelId !== undefined) patch.channelId = body.channelId === null ? undefined : f.text('channelId', { max: 64 });
    if (body.ciCommands !== undefined) {
      const ci = f.object('ciCommands') ?? {};
      const commands: Record<string, string> = {};
      for (const key of ['test', 'lint', 'build']) {
        if (ci[key] === undefined || ci[key] === '') continue;
        if (typeof ci[key] !== 'string' || (ci[key] as string).length > 500) f.problem(`ciCommands.${key} must be a string`);
        else commands[key] = ci[key] as string;
      }
      patch.ciCommands = commands;
    }
    f.check();
    store.codeWorkspaces.update(workspace.id, patch);
    record(workspace, userId, 'updated the workspace settings');
    announce(workspace, 'code.workspace.updated');
  });

  router.delete('/code/workspaces/:id', async (ctx) => {
    const { workspace, role } = await workspaceOf(ctx);
    requireManage(role);
    for (const c of [store.codeFiles, store.codeComments, store.codeSuggestions, store.codeActivity, store.codePullRequests, store.codeFindings, store.codeExecutions, store.codeAgentRuns, store.codeTaskLinks] as const) {
      for (const item of (c as typeof store.codeFiles).list((x) => x.workspaceId === workspace.id)) c.remove(item.id);
    }
    store.codeWorkspaces.remove(workspace.id);
    collab.recheck();
    announce(workspace, 'code.workspace.updated');
  });

  router.post('/code/workspaces/:id/open', async (ctx) => {
    await workspaceOf(ctx);
  });

  router.post('/code/workspaces/:id/members', async (ctx) => {
    const { workspace, role, userId, access } = await workspaceOf(ctx);
    requireManage(role);
    const body = await ctx.json();
    const f = new Fields(body);
    const memberId = f.text('userId', { max: 64 });
    const newRole = body.role as CodeRole;
    if (!CODE_ROLES.includes(newRole) || newRole === 'owner') f.problem('role must be one of the following values: admin, editor, reviewer, viewer');
    f.check();
    if (!store.memberships.of(access.organisation.id, memberId)) throw badRequest('userId must name a member of the organisation', 'NOT_A_MEMBER');
    if (roleIn(workspace, memberId)) throw conflict('That member is already in the workspace');
    store.codeWorkspaces.update(workspace.id, { members: [...workspace.members, { id: crypto.randomUUID(), userId: memberId, role: newRole }] });
    record(workspace, userId, 'added a member');
    announce(workspace, 'code.workspace.member_added', { userId: memberId });
  });

  const ownerGuard = (workspace: CodeWorkspace, memberId: string) => {
    if (memberId === workspace.createdBy || roleIn(workspace, memberId) === 'owner') throw forbidden("The owner's role cannot be changed", 'CODE_OWNER_FIXED');
    if (!workspace.members.some((m) => m.userId === memberId)) throw notFound('Member not found', 'CODE_MEMBER_NOT_FOUND');
  };

  router.patch('/code/workspaces/:id/members/:userId', async (ctx) => {
    const { workspace, role, userId } = await workspaceOf(ctx);
    requireManage(role);
    const body = await ctx.json();
    const newRole = body.role as CodeRole;
    if (!CODE_ROLES.includes(newRole) || newRole === 'owner') throw badRequest('role must be one of the following values: admin, editor, reviewer, viewer', 'VALIDATION_FAILED');
    ownerGuard(workspace, ctx.params.userId);
    store.codeWorkspaces.update(workspace.id, { members: workspace.members.map((m) => (m.userId === ctx.params.userId ? { ...m, role: newRole } : m)) });
    // Live connections take the new role at once: downgraded to reading, or back to writing.
    collab.recheck();
    record(workspace, userId, 'changed a member role');
    announce(workspace, 'code.workspace.member_role_changed', { userId: ctx.params.userId });
  });

  router.delete('/code/workspaces/:id/members/:userId', async (ctx) => {
    const { workspace, role, userId } = await workspaceOf(ctx);
    requireManage(role);
    ownerGuard(workspace, ctx.params.userId);
    store.codeWorkspaces.update(workspace.id, { members: workspace.members.filter((m) => m.userId !== ctx.params.userId) });
    collab.recheck();
    app.hub.evict(workspaceRoom(workspace.id), (member) => roleIn(store.codeWorkspaces.get(workspace.id)!, member) !== null);
    record(workspace, userId, 'removed a member');
    announce(workspace, 'code.workspace.member_removed', { userId: ctx.params.userId });
  });

  router.get('/code/workspaces/:id/activity', async (ctx) => {
    const { workspace } = await workspaceOf(ctx);
    const take = Math.min(Math.max(Number.parseInt(ctx.query.get('take') ?? '50', 10) || 50, 1), 200);
    return store.codeActivity
      .list((a) => a.workspaceId === workspace.id)
      .reverse()
      .slice(0, take)
      .map(({ workspaceId: _w, ...a }) => a);
  });

  router.get('/code/workspaces/:id/files', async (ctx) => {
    const { workspace } = await workspaceOf(ctx);
    return filesOf(workspace.id).map(publicFile);
  });

  router.get('/code/workspaces/:id/files/content', async (ctx) => {
    const { workspace } = await workspaceOf(ctx);
    const path = pathOf(ctx.query.get('path'));
    const file = fileAt(workspace.id, path);
    if (!file || file.kind !== 'file') throw notFound('File not found', 'CODE_FILE_NOT_FOUND');
    const live = collab.liveText(workspace.id, path);
    const current = live === null ? file : storeText(file, live);
    return { content: current.content, version: current.version, language: languageOf(path) };
  });

  router.put('/code/workspaces/:id/files', async (ctx) => {
    const { workspace, role, userId } = await workspaceOf(ctx);
    requireWrite(workspace, role);
    const body = await ctx.json();
    const path = pathOf(body.path);
    if (body.content !== undefined && (typeof body.content !== 'string' || body.content.length > MAX_FILE)) throw badRequest('content must be a string of at most 2 MB', 'VALIDATION_FAILED');
    const content = (body.content as string | undefined) ?? '';
    if (body.kind !== undefined) {
      // Creating a file or folder.
      if (body.kind !== 'file' && body.kind !== 'folder') throw badRequest('kind must be one of the following values: file, folder', 'VALIDATION_FAILED');
      if (pathTaken(workspace.id, path)) throw conflict('A file or folder with that path already exists');
      const parentFile = filesOf(workspace.id).find((f) => f.kind === 'file' && path.startsWith(`${f.path}/`));
      if (parentFile) throw conflict(`${parentFile.path} is a file, not a folder`);
      const file = store.codeFiles.insert({ workspaceId: workspace.id, path, kind: body.kind, content: body.kind === 'file' ? content : '', version: 1 });
      record(workspace, userId, `created ${path}`);
      announce(workspace, 'code.document.created', { path });
      return { version: file.version };
    }
    const file = fileAt(workspace.id, path);
    if (!file || file.kind !== 'file') throw notFound('File not found', 'CODE_FILE_NOT_FOUND');
    if (typeof body.expectedVersion !== 'number') throw badRequest('expectedVersion must be an integer number', 'VALIDATION_FAILED');
    const live = collab.liveText(workspace.id, path);
    const current = live === null ? file : storeText(file, live);
    if (body.expectedVersion !== current.version) throw conflict(`Version conflict: ${path} changed on the server (version ${current.version})`, 'CODE_VERSION_CONFLICT');
    const saved = storeText(current, content);
    collab.replaceLiveText(workspace.id, path, content);
    record(workspace, userId, `saved ${path}`);
    announce(workspace, 'code.document.synced', { path });
    return { version: saved.version };
  });

  router.post('/code/workspaces/:id/files/rename', async (ctx) => {
    const { workspace, role, userId } = await workspaceOf(ctx);
    requireWrite(workspace, role);
    const body = await ctx.json();
    const from = pathOf(body.from, 'from');
    const to = pathOf(body.to, 'to');
    if (from === to) return;
    if (isUnder(to, from)) throw badRequest('A folder cannot move into itself', 'INVALID_PATH');
    const moving = filesOf(workspace.id).filter((f) => isUnder(f.path, from));
    if (moving.length === 0) throw notFound('File not found', 'CODE_FILE_NOT_FOUND');
    if (pathTaken(workspace.id, to)) throw conflict('A file or folder with that path already exists');
    const moved = (p: string) => (isUnder(p, from) ? to + p.slice(from.length) : p);
    for (const f of moving) store.codeFiles.update(f.id, { path: moved(f.path) });
    for (const c of store.codeComments.list((c) => c.workspaceId === workspace.id && isUnder(c.path, from))) store.codeComments.update(c.id, { path: moved(c.path) });
    for (const s of store.codeSuggestions.list((s) => s.workspaceId === workspace.id && isUnder(s.path, from))) store.codeSuggestions.update(s.id, { path: moved(s.path) });
    // Live rooms belong to the file records, so they follow the rename by themselves.
    record(workspace, userId, `renamed ${from} to ${to}`);
    announce(workspace, 'code.document.moved', { path: to, from });
  });

  router.delete('/code/workspaces/:id/files', async (ctx) => {
    const { workspace, role, userId } = await workspaceOf(ctx);
    requireWrite(workspace, role);
    const path = pathOf(ctx.query.get('path'));
    const removing = filesOf(workspace.id).filter((f) => isUnder(f.path, path));
    if (removing.length === 0) throw notFound('File not found', 'CODE_FILE_NOT_FOUND');
    for (const f of removing) store.codeFiles.remove(f.id);
    collab.recheck();
    record(workspace, userId, `deleted ${path}`);
    announce(workspace, 'code.document.deleted', { path });
  });

  router.post('/code/workspaces/:id/collab-token', async (ctx) => {
    const { workspace, userId } = await workspaceOf(ctx);
    return { token: collab.issueTicket(workspace.id, userId) };
  });

  // Review: everyone who opens the workspace comments and suggests; deciding takes write access.
  const listFiltered = <T extends { path: string; status: string }>(items: T[], ctx: Ctx) => {
    const path = ctx.query.get('path');
    const status = ctx.query.get('status');
    return items.filter((i) => (!path || i.path === path) && (!status || i.status === status));
  };
  const rangeOf = (f: Fields, body: Record<string, unknown>) => {
    const startLine = f.integer('startLine', { min: 1 });
    const endLine = f.integer('endLine', { min: 1 });
    if (endLine < startLine) f.problem('endLine must not be less than startLine');
    return { startLine, endLine };
  };
  const optionalText = (f: Fields, body: Record<string, unknown>, name: string, max: number) => {
    const value = body[name];
    if (value === undefined || value === null || value === '') return undefined;
    if (typeof value !== 'string' || value.length > max) {
      f.problem(`${name} must be a string`);
      return undefined;
    }
    return value;
  };

  router.get('/code/workspaces/:id/comments', async (ctx) => {
    const { workspace } = await workspaceOf(ctx);
    return listFiltered(store.codeComments.list((c) => c.workspaceId === workspace.id), ctx).map(publicComment);
  });

  router.post('/code/workspaces/:id/comments', async (ctx) => {
    const { workspace, userId } = await workspaceOf(ctx);
    const body = await ctx.json();
    const path = pathOf(body.path);
    const f = new Fields(body);
    const range = rangeOf(f, body);
    const text = f.text('body', { max: 10_000 });
    const anchorStart = optionalText(f, body, 'anchorStart', 1000);
    const anchorEnd = optionalText(f, body, 'anchorEnd', 1000);
    const parentId = optionalText(f, body, 'parentId', 64);
    f.check();
    let threadId: string | undefined;
    if (parentId) {
      const parent = store.codeComments.get(parentId);
      if (!parent || parent.workspaceId !== workspace.id) throw notFound('Comment not found', 'CODE_COMMENT_NOT_FOUND');
      threadId = parent.threadId ?? parent.id;
    }
    const comment = store.codeComments.insert({
      workspaceId: workspace.id, path, ...range, body: text, ...(anchorStart && anchorEnd ? { anchorStart, anchorEnd } : {}),
      ...(parentId ? { parentId, threadId } : {}), status: 'open', createdBy: userId, createdAt: now(),
    });
    record(workspace, userId, `commented on ${path}`);
    announce(workspace, 'code.comment.created', { path, id: comment.id });
    return publicComment(comment);
  });

  const commentOf = (workspace: CodeWorkspace, id: string) => {
    const comment = store.codeComments.get(id);
    if (!comment || comment.workspaceId !== workspace.id) throw notFound('Comment not found', 'CODE_COMMENT_NOT_FOUND');
    return comment;
  };

  router.patch('/code/workspaces/:id/comments/:commentId', async (ctx) => {
    const { workspace, role, userId } = await workspaceOf(ctx);
    const comment = commentOf(workspace, ctx.params.commentId);
    const body = await ctx.json();
    const f = new Fields(body);
    const patch: Partial<CodeComment> = {};
    if (body.body !== undefined) {
      if (comment.createdBy !== userId) throw forbidden('Only the author can edit a comment', 'CODE_COMMENT_FORBIDDEN');
      patch.body = f.text('body', { max: 10_000 });
    }
    if (body.status !== undefined) {
      if (body.status !== 'open' && body.status !== 'resolved') f.problem('status must be one of the following values: open, resolved');
      // Threads are resolved by their author or by anyone who can write.
      else if (comment.createdBy !== userId && !canWrite(workspace, role) && role !== 'reviewer') throw forbidden('You cannot resolve this thread', 'CODE_COMMENT_FORBIDDEN');
      else patch.status = body.status;
    }
    f.check();
    const updated = store.codeComments.update(comment.id, patch)!;
    record(workspace, userId, `updated a comment on ${comment.path}`);
    const event = patch.status === undefined || patch.status === comment.status ? 'code.comment.updated' : patch.status === 'resolved' ? 'code.comment.resolved' : 'code.comment.reopened';
    announce(workspace, event, { path: comment.path, id: comment.id });
    return publicComment(updated);
  });

  router.delete('/code/workspaces/:id/comments/:commentId', async (ctx) => {
    const { workspace, role, userId } = await workspaceOf(ctx);
    const comment = commentOf(workspace, ctx.params.commentId);
    if (comment.createdBy !== userId && !canManage(role)) throw forbidden('Only the author can delete a comment', 'CODE_COMMENT_FORBIDDEN');
    store.codeComments.remove(comment.id);
    // A thread goes with its root.
    if (!comment.parentId) for (const reply of store.codeComments.list((c) => c.threadId === comment.id)) store.codeComments.remove(reply.id);
    announce(workspace, 'code.comment.deleted', { path: comment.path, id: comment.id });
  });

  router.get('/code/workspaces/:id/suggestions', async (ctx) => {
    const { workspace } = await workspaceOf(ctx);
    return listFiltered(store.codeSuggestions.list((s) => s.workspaceId === workspace.id), ctx).map(publicSuggestion);
  });

  router.post('/code/workspaces/:id/suggestions', async (ctx) => {
    const { workspace, userId } = await workspaceOf(ctx);
    const body = await ctx.json();
    const path = pathOf(body.path);
    const f = new Fields(body);
    const range = rangeOf(f, body);
    if (typeof body.proposedText !== 'string' || body.proposedText.length > MAX_FILE) f.problem('proposedText must be a string');
    const originalText = optionalText(f, body, 'originalText', MAX_FILE);
    f.check();
    const suggestion = store.codeSuggestions.insert({
      workspaceId: workspace.id, path, ...range, proposedText: body.proposedText as string, ...(originalText ? { originalText } : {}),
      status: 'open', createdBy: userId, createdAt: now(),
    });
    record(workspace, userId, `suggested a change to ${path}`);
    announce(workspace, 'code.suggestion.created', { path, id: suggestion.id });
    return publicSuggestion(suggestion);
  });

  const openSuggestion = (workspace: CodeWorkspace, id: string) => {
    const suggestion = store.codeSuggestions.get(id);
    if (!suggestion || suggestion.workspaceId !== workspace.id) throw notFound('Suggestion not found', 'CODE_SUGGESTION_NOT_FOUND');
    if (suggestion.status !== 'open') throw conflict('This suggestion was already decided');
    return suggestion;
  };

  router.post('/code/workspaces/:id/suggestions/:suggestionId/accept', async (ctx) => {
    const { workspace, role, userId } = await workspaceOf(ctx);
    requireWrite(workspace, role);
    const suggestion = openSuggestion(workspace, ctx.params.suggestionId);
    const file = fileAt(workspace.id, suggestion.path);
    if (!file || file.kind !== 'file') throw notFound('File not found', 'CODE_FILE_NOT_FOUND');
    const live = collab.liveText(workspace.id, suggestion.path);
    const current = live === null ? file : storeText(file, live);
    const next = applySuggestion(current.content, suggestion.startLine, suggestion.endLine, suggestion.proposedText, suggestion.originalText);
    if (next === null) throw conflict('The suggested lines changed since the suggestion was made', 'CODE_SUGGESTION_STALE');
    storeText(current, next);
    // A live file takes the change in its shared document, so every member sees it at once.
    collab.replaceLiveText(workspace.id, suggestion.path, next);
    store.codeSuggestions.update(suggestion.id, { status: 'accepted' });
    record(workspace, userId, `accepted a suggestion on ${suggestion.path}`);
    announce(workspace, 'code.suggestion.accepted', { path: suggestion.path, id: suggestion.id });
  });

  router.post('/code/workspaces/:id/suggestions/:suggestionId/reject', async (ctx) => {
    const { workspace, role, userId } = await workspaceOf(ctx);
    requireWrite(workspace, role);
    const suggestion = openSuggestion(workspace, ctx.params.suggestionId);
    store.codeSuggestions.update(suggestion.id, { status: 'rejected' });
    record(workspace, userId, `rejected a suggestion on ${suggestion.path}`);
    announce(workspace, 'code.suggestion.rejected', { path: suggestion.path, id: suggestion.id });
  });
}
