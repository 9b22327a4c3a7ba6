/** The /code calls of provider connections, the attached repository and pull requests with readiness and AI review. */
import { createHash } from 'node:crypto';
import type { App } from '../core/app.ts';
import { badRequest, conflict, forbidden, notFound } from '../core/http.ts';
import type { Router } from '../core/router.ts';
import { Fields } from '../core/validate.ts';
import type { CodeCollab } from './collab.ts';
import { cleanPath } from './files.ts';
import type { FakeGitProvider } from './git_provider.ts';
import type { CodeGuards } from './guards.ts';
import { isFinal, mergeable, prReadiness, reviewedState, reviewFindings } from './pull_requests.ts';
import { branchNameProblem } from './branch_names.ts';
import { canManage, FINDING_STATUSES, type CodeConnection, type CodePrFinding, type CodePullRequest, type CodeWorkspace, type FindingStatus, type ReviewState } from './records.ts';

const tokenDigest = (token: string) => createHash('sha256').update(token).digest('hex');

export const publicConnection = (c: CodeConnection) => ({ id: c.id, name: c.name, provider: c.provider });

export interface SourceControlDeps {
  git: FakeGitProvider;
  collab: CodeCollab;
  guards: CodeGuards;
  /** Starts the internal CI of a pull request (the configured commands in the sandbox). */
  startCi(workspace: CodeWorkspace, pr: CodePullRequest, userId: string): void;
  /** Posts a notice to the workspace's channel, when it has one. */
  notice(workspace: CodeWorkspace, text: string, actorId?: string): void;
}

export function registerSourceControlRoutes(router: Router, app: App, deps: SourceControlDeps): void {
  const { store } = app;
  const { git, collab } = deps;
  const { now, callerAccess, workspaceOf, requireWrite, requireManage, announce, record } = deps.guards;

  const repoOf = (w: CodeWorkspace) => {
    if (!w.repositoryLink || !git.has(w.repositoryLink.fullName)) throw notFound('This workspace has no repository', 'CODE_NO_REPOSITORY');
    return w.repositoryLink.fullName;
  };
  const branchOf = (value: unknown, name: string) => {
    if (typeof value !== 'string') throw badRequest(`${name} must be a branch name`, 'VALIDATION_FAILED');
    const branch = value.trim();
    const problem = branchNameProblem(branch);
    if (problem) throw badRequest(`${name} must be a branch name git accepts: ${problem}`, 'VALIDATION_FAILED');
    return branch;
  };
  const effectiveBranch = (w: CodeWorkspace) => w.defaultBranch ?? w.repository?.defaultBranch ?? 'main';

  // Connections: the token is checked, kept only as a digest and never answered.
  router.get('/code/connections', async (ctx) => {
    const access = await callerAccess(ctx);
    return store.codeConnections.list((c) => c.organisationId === access.organisation.id).map(publicConnection);
  });

  router.post('/code/connections', async (ctx) => {
    const access = await callerAccess(ctx);
    const body = await ctx.json();
    const f = new Fields(body);
    const name = f.text('name', { max: 120 });
    const token = f.text('token', { max: 500 });
    if (body.provider !== 'github') f.problem('provider must be one of the following values: github');
    f.check();
    const connection = store.codeConnections.insert({
      organisationId: access.organisation.id, name, provider: 'github', tokenDigest: tokenDigest(token), createdBy: access.user.id, createdAt: now(),
    });
    return publicConnection(connection);
  });

  router.get('/code/connections/:connectionId/repositories', async (ctx) => {
    const access = await callerAccess(ctx);
    const connection = store.codeConnections.get(ctx.params.connectionId);
    if (!connection || connection.organisationId !== access.organisation.id) throw notFound('Connection not found', 'CODE_CONNECTION_NOT_FOUND');
    return git.repositories();
  });

  router.post('/code/workspaces/:id/repository', async (ctx) => {
    const { workspace, role, userId, access } = await workspaceOf(ctx);
    requireManage(role);
    const body = await ctx.json();
    const f = new Fields(body);
    const connectionId = f.text('connectionId', { max: 64 });
    const fullName = f.text('repoFullName', { max: 200 });
    f.check();
    const connection = store.codeConnections.get(connectionId);
    if (!connection || connection.organisationId !== access.organisation.id) throw notFound('Connection not found', 'CODE_CONNECTION_NOT_FOUND');
    if (!git.has(fullName)) throw notFound('Repository not found', 'CODE_REPOSITORY_NOT_FOUND');
    store.codeWorkspaces.update(workspace.id, { repositoryId: `${connection.id}:${fullName}`, repository: git.describe(fullName), repositoryLink: { connectionId, fullName } });
    record(workspace, userId, `connected ${fullName}`);
    announce(workspace, 'code.repository.connected');
  });

  router.delete('/code/workspaces/:id/repository', async (ctx) => {
    const { workspace, role, userId } = await workspaceOf(ctx);
    requireManage(role);
    store.codeWorkspaces.update(workspace.id, { repositoryId: undefined, repository: undefined, repositoryLink: undefined });
    record(workspace, userId, 'disconnected the repository');
    announce(workspace, 'code.repository.disconnected');
  });

  router.get('/code/workspaces/:id/repository/branches', async (ctx) => git.branches(repoOf((await workspaceOf(ctx)).workspace)));

  router.get('/code/workspaces/:id/repository/commits', async (ctx) => {
    const { workspace } = await workspaceOf(ctx);
    const repo = repoOf(workspace);
    const ref = ctx.query.get('ref') || effectiveBranch(workspace);
    return git.commits(repo, ref);
  });

  router.get('/code/workspaces/:id/repository/diff', async (ctx) => {
    const { workspace } = await workspaceOf(ctx);
    const diff = git.diff(repoOf(workspace), ctx.query.get('base') ?? '', ctx.query.get('head') ?? '');
    if (!diff) throw notFound('Branch not found', 'CODE_BRANCH_NOT_FOUND');
    return diff;
  });

  router.get('/code/workspaces/:id/repository/file', async (ctx) => {
    const { workspace } = await workspaceOf(ctx);
    const path = cleanPath(ctx.query.get('path'));
    if (!path) throw badRequest('path must be a relative path without empty, "." or ".." segments', 'INVALID_PATH');
    const content = git.file(repoOf(workspace), ctx.query.get('ref') || effectiveBranch(workspace), path);
    if (content === null) throw notFound('File not found', 'CODE_FILE_NOT_FOUND');
    return { content };
  });

  router.post('/code/workspaces/:id/repository/branches', async (ctx) => {
    const { workspace, role, userId } = await workspaceOf(ctx);
    requireWrite(workspace, role);
    const repo = repoOf(workspace);
    const body = await ctx.json();
    const name = branchOf(body.name, 'name');
    const fromRef = body.fromRef === undefined ? effectiveBranch(workspace) : branchOf(body.fromRef, 'fromRef');
    if (git.hasBranch(repo, name)) throw conflict(`Branch ${name} already exists`, 'CODE_BRANCH_EXISTS');
    if (!git.createBranch(repo, name, fromRef)) throw notFound('Branch not found', 'CODE_BRANCH_NOT_FOUND');
    record(workspace, userId, `created branch ${name}`);
    announce(workspace, 'code.repository.synced');
  });

  /** Replaces the workspace files with the tree of a branch; open live files take the new text. */
  router.post('/code/workspaces/:id/repository/pull', async (ctx) => {
    const { workspace, role, userId } = await workspaceOf(ctx);
    requireWrite(workspace, role);
    const repo = repoOf(workspace);
    const body = await ctx.json();
    const branch = body.ref === undefined ? effectiveBranch(workspace) : branchOf(body.ref, 'ref');
    const tree = git.tree(repo, branch);
    if (!tree) throw notFound('Branch not found', 'CODE_BRANCH_NOT_FOUND');
    const existing = store.codeFiles.list((f) => f.workspaceId === workspace.id);
    for (const file of existing) {
      if (file.kind === 'folder' || tree.has(file.path)) continue;
      store.codeFiles.remove(file.id);
      collab.recheck();
    }
    for (const [path, content] of tree) {
      const file = existing.find((f) => f.path === path && f.kind === 'file');
      if (!file) store.codeFiles.insert({ workspaceId: workspace.id, path, kind: 'file', content, version: 1 });
      else if (file.content !== content || collab.liveText(workspace.id, path) !== null) {
        store.codeFiles.update(file.id, { content, version: file.version + 1 });
        collab.replaceLiveText(workspace.id, path, content);
      }
    }
    record(workspace, userId, `pulled ${tree.size} files from ${branch}`);
    announce(workspace, 'code.repository.synced');
    return { branch, imported: tree.size };
  });

  router.post('/code/workspaces/:id/repository/commit', async (ctx) => {
    const { workspace, role, userId, access } = await workspaceOf(ctx);
    requireWrite(workspace, role);
    const repo = repoOf(workspace);
    const body = await ctx.json();
    const f = new Fields(body);
    const message = f.text('message', { max: 2000 });
    f.check();
    const branch = body.branch === undefined ? effectiveBranch(workspace) : branchOf(body.branch, 'branch');
    const files = new Map<string, string>();
    for (const file of store.codeFiles.list((x) => x.workspaceId === workspace.id && x.kind === 'file')) {
      files.set(file.path, collab.liveText(workspace.id, file.path) ?? file.content);
    }
    const author = [access.user.firstName, access.user.lastName].filter(Boolean).join(' ') || access.user.email;
    const commit = git.commit(repo, branch, message, author, files);
    if (!commit) throw notFound('Branch not found', 'CODE_BRANCH_NOT_FOUND');
    record(workspace, userId, `committed ${files.size} files to ${branch}`);
    announce(workspace, 'code.repository.synced');
    // A pull request whose source moved runs its CI again.
    for (const pr of store.codePullRequests.list((p) => p.workspaceId === workspace.id && p.sourceBranch === branch && !isFinal(p.state))) deps.startCi(workspace, pr, userId);
    return { files: files.size, branch, sha: commit.sha };
  });

  // Pull requests.
  const readinessOf = (workspace: CodeWorkspace, pr: CodePullRequest) => {
    const repo = workspace.repositoryLink && git.has(workspace.repositoryLink.fullName) ? workspace.repositoryLink.fullName : null;
    const diff = repo ? git.diff(repo, pr.targetBranch, pr.sourceBranch) : null;
    const ci = workspace.ciCommands ?? {};
    const kinds = (['test', 'lint', 'build'] as const).filter((k) => ci[k]);
    const runs = store.codeExecutions.list((e) => e.pullRequestId === pr.id).sort((a, b) => b.createdAt.localeCompare(a.createdAt));
    const ciRuns = kinds.flatMap((kind) => runs.filter((r) => r.kind === kind).slice(0, 1));
    const openFindings = store.codeFindings.list((x) => x.pullRequestId === pr.id && x.status === 'open');
    return prReadiness({ pr, changedFiles: diff ? diff.length : null, ciRuns, ciConfigured: kinds.length > 0, openFindings });
  };
  const publicPr = (workspace: CodeWorkspace) => (pr: CodePullRequest) => {
    const { workspaceId: _w, taskIds: _t, ...rest } = pr;
    return { ...rest, readiness: { mergeable: mergeable(pr.state, readinessOf(workspace, pr)) } };
  };
  const prOf = (workspace: CodeWorkspace, id: string) => {
    const pr = store.codePullRequests.get(id);
    if (!pr || pr.workspaceId !== workspace.id) throw notFound('Pull request not found', 'CODE_PR_NOT_FOUND');
    return pr;
  };
  const openPr = (workspace: CodeWorkspace, id: string) => {
    const pr = prOf(workspace, id);
    if (isFinal(pr.state)) throw conflict(`This pull request is already ${pr.state}`, 'CODE_PR_FINAL');
    return pr;
  };
  const moveTasks = (pr: CodePullRequest, status: 'in_review' | 'done') => {
    for (const taskId of pr.taskIds) {
      const task = store.tasks.get(taskId);
      if (task && task.status !== 'done') store.tasks.update(taskId, { status, ...(status === 'done' ? { completedAt: now() } : {}), updatedAt: now() });
    }
  };

  router.get('/code/workspaces/:id/pull-requests', async (ctx) => {
    const { workspace } = await workspaceOf(ctx);
    const state = ctx.query.get('state');
    return store.codePullRequests
      .list((p) => p.workspaceId === workspace.id && (!state || p.state === state))
      .sort((a, b) => b.number - a.number)
      .map(publicPr(workspace));
  });

  router.post('/code/workspaces/:id/pull-requests', async (ctx) => {
    const { workspace, role, userId } = await workspaceOf(ctx);
    requireWrite(workspace, role);
    const repo = repoOf(workspace);
    const body = await ctx.json();
    const f = new Fields(body);
    const title = f.text('title', { max: 300 });
    const reviewerIds = f.array('reviewerIds', { max: 50 });
    const taskIds = f.array('taskIds', { max: 50 });
    f.check();
    const sourceBranch = branchOf(body.sourceBranch, 'sourceBranch');
    const targetBranch = branchOf(body.targetBranch, 'targetBranch');
    if (sourceBranch === targetBranch) throw badRequest('The source and target branches must differ', 'VALIDATION_FAILED');
    if (!git.hasBranch(repo, sourceBranch) || !git.hasBranch(repo, targetBranch)) throw notFound('Branch not found', 'CODE_BRANCH_NOT_FOUND');
    const reviewers = [...new Set(reviewerIds.filter((id): id is string => typeof id === 'string' && id !== userId))]
      .filter((id) => workspace.members.some((m) => m.userId === id))
      .map((id) => ({ id: crypto.randomUUID(), userId: id, state: 'pending' as const }));
    const linked = new Set(store.codeTaskLinks.list((l) => l.workspaceId === workspace.id).map((l) => l.taskId));
    const number = store.codePullRequests.count((p) => p.workspaceId === workspace.id) + 1;
    const pr = store.codePullRequests.insert({
      workspaceId: workspace.id, number, title, state: reviewers.length ? 'review_required' : 'open', sourceBranch, targetBranch, authorId: userId, reviewers,
      taskIds: taskIds.filter((id): id is string => typeof id === 'string' && linked.has(id)),
      externalId: `${git.describe(repo).url}/pull/${number}`, createdAt: now(),
    });
    moveTasks(pr, 'in_review');
    record(workspace, userId, `opened pull request #${number} ${title}`);
    announce(workspace, 'code.pr.created', { id: pr.id });
    deps.notice(workspace, `Pull request #${number} opened: ${title}`);
    deps.startCi(workspace, pr, userId);
    return publicPr(workspace)(pr);
  });

  router.post('/code/workspaces/:id/pull-requests/sync', async (ctx) => {
    const { workspace, userId } = await workspaceOf(ctx);
    repoOf(workspace);
    record(workspace, userId, 'synced pull requests from the provider');
    announce(workspace, 'code.pr.updated');
  });

  router.post('/code/workspaces/:id/pull-requests/:prId/review', async (ctx) => {
    const { workspace, userId } = await workspaceOf(ctx);
    const pr = openPr(workspace, ctx.params.prId);
    const body = await ctx.json();
    if (body.decision !== 'approved' && body.decision !== 'changes_requested') throw badRequest('decision must be one of the following values: approved, changes_requested', 'VALIDATION_FAILED');
    if (pr.authorId === userId) throw forbidden('Authors cannot review their own pull request', 'CODE_PR_OWN_REVIEW');
    const decision: ReviewState = body.decision;
    const reviewers = pr.reviewers.some((r) => r.userId === userId)
      ? pr.reviewers.map((r) => (r.userId === userId ? { ...r, state: decision } : r))
      : [...pr.reviewers, { id: crypto.randomUUID(), userId, state: decision }];
    store.codePullRequests.update(pr.id, { reviewers, state: pr.state === 'draft' ? 'draft' : reviewedState(reviewers) });
    record(workspace, userId, `${body.decision === 'approved' ? 'approved' : 'requested changes on'} pull request #${pr.number}`);
    announce(workspace, 'code.pr.reviewed', { id: pr.id });
  });

  router.post('/code/workspaces/:id/pull-requests/:prId/merge', async (ctx) => {
    const { workspace, role, userId, access } = await workspaceOf(ctx);
    requireManage(role);
    const repo = repoOf(workspace);
    const pr = openPr(workspace, ctx.params.prId);
    if (pr.state === 'draft') throw conflict('A draft pull request cannot be merged', 'CODE_PR_DRAFT');
    const readiness = readinessOf(workspace, pr);
    if (readiness.status !== 'ready') throw conflict(`Not ready to merge: ${readiness.blockers.join(' · ') || 'checks pending'}`, 'CODE_PR_NOT_READY');
    const tree = git.tree(repo, pr.sourceBranch);
    const author = [access.user.firstName, access.user.lastName].filter(Boolean).join(' ') || access.user.email;
    if (!tree || !git.commit(repo, pr.targetBranch, `Merge pull request #${pr.number} from ${pr.sourceBranch}`, author, tree)) throw notFound('Branch not found', 'CODE_BRANCH_NOT_FOUND');
    store.codePullRequests.update(pr.id, { state: 'merged' });
    moveTasks(pr, 'done');
    record(workspace, userId, `merged pull request #${pr.number}`);
    announce(workspace, 'code.pr.merged', { id: pr.id });
    deps.notice(workspace, `Pull request #${pr.number} merged: ${pr.title}`);
  });

  router.post('/code/workspaces/:id/pull-requests/:prId/close', async (ctx) => {
    const { workspace, role, userId } = await workspaceOf(ctx);
    const pr = openPr(workspace, ctx.params.prId);
    if (pr.authorId !== userId && !canManage(role)) throw forbidden('Only the author or a manager can close a pull request', 'CODE_PR_FORBIDDEN');
    store.codePullRequests.update(pr.id, { state: 'closed' });
    record(workspace, userId, `closed pull request #${pr.number}`);
    announce(workspace, 'code.pr.closed', { id: pr.id });
  });

  router.post('/code/workspaces/:id/pull-requests/:prId/reviewers', async (ctx) => {
    const { workspace, role, userId } = await workspaceOf(ctx);
    requireWrite(workspace, role);
    const pr = openPr(workspace, ctx.params.prId);
    const body = await ctx.json();
    const f = new Fields(body);
    const ids = f.array('userIds', { max: 50 });
    f.check();
    const adding = ids.filter((id): id is string => typeof id === 'string' && id !== pr.authorId && workspace.members.some((m) => m.userId === id) && !pr.reviewers.some((r) => r.userId === id));
    const reviewers = [...pr.reviewers, ...adding.map((id) => ({ id: crypto.randomUUID(), userId: id, state: 'pending' as const }))];
    store.codePullRequests.update(pr.id, { reviewers, state: pr.state === 'draft' ? 'draft' : reviewedState(reviewers) });
    record(workspace, userId, `asked for reviews on pull request #${pr.number}`);
    announce(workspace, 'code.pr.updated', { id: pr.id });
  });

  router.get('/code/workspaces/:id/pull-requests/:prId/readiness', async (ctx) => {
    const { workspace } = await workspaceOf(ctx);
    return readinessOf(workspace, prOf(workspace, ctx.params.prId));
  });

  const publicFinding = (x: CodePrFinding) => {
    const { workspaceId: _w, pullRequestId: _p, ...rest } = x;
    return rest;
  };

  router.get('/code/workspaces/:id/pull-requests/:prId/findings', async (ctx) => {
    const { workspace } = await workspaceOf(ctx);
    const pr = prOf(workspace, ctx.params.prId);
    const status = ctx.query.get('status');
    return store.codeFindings.list((x) => x.pullRequestId === pr.id && (!status || x.status === status)).map(publicFinding);
  });

  /** The stand-in AI review: open findings are replaced, decided ones stay as they were decided. */
  router.post('/code/workspaces/:id/pull-requests/:prId/ai-review', async (ctx) => {
    const { workspace, userId } = await workspaceOf(ctx);
    const repo = repoOf(workspace);
    const pr = openPr(workspace, ctx.params.prId);
    const diff = git.diff(repo, pr.targetBranch, pr.sourceBranch) ?? [];
    const changed = diff.filter((d) => d.status !== 'removed').map((d) => ({ path: d.path, text: git.file(repo, pr.sourceBranch, d.path) ?? '' }));
    const decided = store.codeFindings.list((x) => x.pullRequestId === pr.id && x.status !== 'open');
    for (const x of store.codeFindings.list((x) => x.pullRequestId === pr.id && x.status === 'open')) store.codeFindings.remove(x.id);
    for (const finding of reviewFindings(changed)) {
      if (decided.some((d) => d.path === finding.path && d.startLine === finding.startLine && d.title === finding.title)) continue;
      store.codeFindings.insert({ ...finding, workspaceId: workspace.id, pullRequestId: pr.id, status: 'open' });
    }
    store.codePullRequests.update(pr.id, { aiReviewedAt: now() });
    record(workspace, userId, `ran the AI review of pull request #${pr.number}`);
    announce(workspace, 'code.ai.review_completed', { id: pr.id });
  });

  const findingOf = (workspace: CodeWorkspace, id: string) => {
    const finding = store.codeFindings.get(id);
    if (!finding || finding.workspaceId !== workspace.id) throw notFound('Finding not found', 'CODE_FINDING_NOT_FOUND');
    return finding;
  };

  router.post('/code/workspaces/:id/findings/:findingId/decision', async (ctx) => {
    const { workspace, role, userId } = await workspaceOf(ctx);
    if (role === 'viewer') throw forbidden('Viewers cannot decide findings', 'CODE_WRITE_FORBIDDEN');
    const finding = findingOf(workspace, ctx.params.findingId);
    const body = await ctx.json();
    if (!FINDING_STATUSES.includes(body.decision as FindingStatus)) throw badRequest(`decision must be one of the following values: ${FINDING_STATUSES.join(', ')}`, 'VALIDATION_FAILED');
    store.codeFindings.update(finding.id, { status: body.decision as FindingStatus });
    record(workspace, userId, `marked a finding ${String(body.decision).replace('_', ' ')}`);
    announce(workspace, 'code.pr.updated', { id: finding.pullRequestId });
  });

  router.post('/code/workspaces/:id/findings/:findingId/suggestion', async (ctx) => {
    const { workspace, userId } = await workspaceOf(ctx);
    const finding = findingOf(workspace, ctx.params.findingId);
    if (!finding.suggestedFix || !finding.path) throw badRequest('This finding has no suggested fix', 'CODE_FINDING_NO_FIX');
    const suggestion = store.codeSuggestions.insert({
      workspaceId: workspace.id, path: finding.path, startLine: finding.startLine, endLine: finding.endLine, proposedText: finding.suggestedFix,
      status: 'open', createdBy: userId, createdAt: now(),
    });
    record(workspace, userId, `suggested the fix of a finding on ${finding.path}`);
    announce(workspace, 'code.suggestion.created', { path: finding.path, id: suggestion.id });
  });
}
