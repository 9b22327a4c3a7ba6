/** The /code calls of sandbox executions, AI assistance and agent runs, task links and channel sharing. */
import type { App } from '../core/app.ts';
import { badRequest, conflict, forbidden, notFound } from '../core/http.ts';
import type { Router } from '../core/router.ts';
import { Fields } from '../core/validate.ts';
import type { CodeCollab } from './collab.ts';
import { cleanPath } from './files.ts';
import type { FakeGitProvider } from './git_provider.ts';
import type { CodeGuards } from './guards.ts';
import { codeImpact, codeIndex, assistAnswer } from './code_ai.ts';
import { EXECUTION_KINDS, type AgentStatus, type CodeAgentRun, type CodeExecution, type CodePullRequest, type CodeWorkspace, type ExecutionKind } from './records.ts';
import { cannedScript, sandboxClock, SandboxRunner } from './sandbox.ts';

const SESSION = /^[A-Za-z0-9_-]{1,64}$/;
const ACTIVE_AGENT: readonly AgentStatus[] = ['queued', 'planning', 'editing', 'verifying', 'opening_pr'];

export interface RunsDeps {
  git: FakeGitProvider;
  collab: CodeCollab;
  guards: CodeGuards;
  notice(workspace: CodeWorkspace, text: string, actorId?: string): void;
  /** Opens a pull request for an agent's branch; the answer is its id. */
  openAgentPr(workspace: CodeWorkspace, run: CodeAgentRun, userId: string): string | null;
}

export function createRuns(app: App, deps: RunsDeps) {
  const { store } = app;
  const { now, announce, record } = deps.guards;

  const executionOwner = (id: string) => {
    const e = store.codeExecutions.get(id);
    return e ? { execution: e, workspace: store.codeWorkspaces.get(e.workspaceId) } : null;
  };
  const runner = new SandboxRunner({
    output(executionId, chunk) {
      const found = executionOwner(executionId);
      if (!found) return;
      const seq = (found.execution.chunks.at(-1)?.seq ?? 0) + 1;
      store.codeExecutions.update(executionId, { chunks: [...found.execution.chunks, { seq, chunk }] });
      app.hub.toRoom(`code-workspace:${found.execution.workspaceId}`, 'code.execution.output', { workspaceId: found.execution.workspaceId, executionId, seq, chunk });
    },
    status(executionId, status, exitCode) {
      const found = executionOwner(executionId);
      if (!found?.workspace) return;
      store.codeExecutions.update(executionId, { status, exitCode });
      const event = status === 'running' ? 'code.execution.started' : 'code.execution.completed';
      announce(found.workspace, event, { executionId, status });
      // A finished CI run changes its pull request's readiness.
      if (status !== 'running' && found.execution.pullRequestId) announce(found.workspace, 'code.pr.updated', { id: found.execution.pullRequestId });
    },
  });

  const topLevel = (workspaceId: string) =>
    [...new Set(store.codeFiles.list((f) => f.workspaceId === workspaceId).map((f) => f.path.split('/')[0]!))].sort();

  const startExecution = (workspace: CodeWorkspace, input: { kind: ExecutionKind; command: string; sessionId: string; userId: string; pullRequestId?: string }) => {
    const execution = store.codeExecutions.insert({
      workspaceId: workspace.id, sessionId: input.sessionId, kind: input.kind, command: input.command, status: 'queued', exitCode: null,
      startedBy: input.userId, createdAt: now(), chunks: [], ...(input.pullRequestId ? { pullRequestId: input.pullRequestId } : {}),
    });
    runner.start(execution.id, cannedScript(input.kind, input.command, topLevel(workspace.id)));
    return execution;
  };

  const startCi = (workspace: CodeWorkspace, pr: CodePullRequest, userId: string) => {
    const ci = store.codeWorkspaces.get(workspace.id)?.ciCommands ?? {};
    for (const kind of ['test', 'lint', 'build'] as const) {
      const command = ci[kind];
      if (command) startExecution(workspace, { kind, command, sessionId: `ci-${pr.id}`, userId, pullRequestId: pr.id });
    }
  };

  // Agent runs move one stage per few ticks of the clock.
  const agentTimers = new Map<string, NodeJS.Timeout>();
  const STAGES: Array<{ status: AgentStatus; title: string; detail: (run: CodeAgentRun) => string }> = [
    { status: 'planning', title: 'Plan the change', detail: (r) => `Read the workspace and planned: ${r.prompt.slice(0, 80)}` },
    { status: 'editing', title: 'Edit files', detail: () => 'Wrote AGENT_NOTES.md' },
    { status: 'verifying', title: 'Run checks', detail: () => 'Tests passed in the sandbox' },
    { status: 'opening_pr', title: 'Open pull request', detail: (r) => `Opened a pull request from ${r.branch}` },
  ];
  const advance = (runId: string, stage: number) => {
    agentTimers.delete(runId);
    const run = store.codeAgentRuns.get(runId);
    const workspace = run && store.codeWorkspaces.get(run.workspaceId);
    if (!run || !workspace || !ACTIVE_AGENT.includes(run.status)) return;
    const steps = run.steps.map((s) => (s.status === 'running' ? { ...s, status: 'done' as const } : s));
    const plan = STAGES.filter((s) => s.status !== 'opening_pr' || (run.createPr && run.branch));
    if (/\bimpossible\b/i.test(run.prompt) && stage === 2) {
      store.codeAgentRuns.update(runId, { status: 'failed', error: 'The checks failed after the edit; nothing was pushed.', steps: [...steps.slice(0, -1), { ...steps.at(-1)!, status: 'failed' }] });
      record(workspace, run.createdBy, 'an agent run failed');
      return;
    }
    if (stage >= plan.length) {
      const summary = `Changed ${run.filesChanged} file${run.filesChanged === 1 ? '' : 's'}${run.pullRequestId ? ' and opened a pull request' : ''}.`;
      store.codeAgentRuns.update(runId, { status: 'completed', steps, summary });
      record(workspace, run.createdBy, 'an agent run completed');
      deps.notice(workspace, `Agent run completed: ${run.prompt.slice(0, 80)}`);
      return;
    }
    const next = plan[stage]!;
    const patch: Partial<CodeAgentRun> = { status: next.status };
    if (next.status === 'editing') {
      patch.filesChanged = 1;
      if (run.branch && workspace.repositoryLink) {
        const tree = new Map(deps.git.tree(workspace.repositoryLink.fullName, run.branch) ?? []);
        tree.set('AGENT_NOTES.md', `# Agent notes\n\n${run.prompt}\n`);
        deps.git.commit(workspace.repositoryLink.fullName, run.branch, `Agent: ${run.prompt.slice(0, 60)}`, 'Zentrova agent', tree);
      }
    }
    if (next.status === 'opening_pr') patch.pullRequestId = deps.openAgentPr(workspace, { ...run, ...patch }, run.createdBy);
    patch.steps = [...steps, { id: crypto.randomUUID(), title: next.title, detail: next.detail(run), status: 'running', metadata: next.status === 'editing' ? { path: 'AGENT_NOTES.md' } : {} }];
    store.codeAgentRuns.update(runId, patch);
    agentTimers.set(runId, setTimeout(() => advance(runId, stage + 1), sandboxClock.stepMs * 2));
  };

  const reset = () => {
    runner.reset();
    for (const t of agentTimers.values()) clearTimeout(t);
    agentTimers.clear();
  };

  function register(router: Router) {
    const { workspaceOf, requireWrite } = deps.guards;

    const executionOf = (workspace: CodeWorkspace, id: string) => {
      const e = store.codeExecutions.get(id);
      if (!e || e.workspaceId !== workspace.id) throw notFound('Execution not found', 'CODE_EXECUTION_NOT_FOUND');
      return e;
    };
    const publicExecution = (e: CodeExecution) => {
      const { workspaceId: _w, chunks: _c, pullRequestId: _p, ...rest } = e;
      return rest;
    };

    router.get('/code/workspaces/:id/executions', async (ctx) => {
      const { workspace } = await workspaceOf(ctx);
      const take = Math.min(Math.max(Number(ctx.query.get('take')) || 50, 1), 200);
      const sessionId = ctx.query.get('sessionId');
      return store.codeExecutions
        .list((e) => e.workspaceId === workspace.id && (!sessionId || e.sessionId === sessionId))
        .sort((a, b) => b.createdAt.localeCompare(a.createdAt))
        .slice(0, take)
        .map(publicExecution);
    });

    /** Records the run and hands it to the stand-in sandbox, which never runs the command. */
    router.post('/code/workspaces/:id/executions', async (ctx) => {
      const { workspace, role, userId } = await workspaceOf(ctx);
      requireWrite(workspace, role);
      const body = await ctx.json();
      const f = new Fields(body);
      const command = f.text('command', { max: 4000 });
      const sessionId = f.text('sessionId', { max: 64 });
      if (!EXECUTION_KINDS.includes(body.kind as ExecutionKind)) f.problem(`kind must be one of the following values: ${EXECUTION_KINDS.join(', ')}`);
      if (sessionId && !SESSION.test(sessionId)) f.problem('sessionId must be an id');
      f.check();
      const execution = startExecution(workspace, { kind: body.kind as ExecutionKind, command, sessionId, userId });
      record(workspace, userId, `ran ${command.slice(0, 80)}`);
      return publicExecution(execution);
    });

    router.get('/code/workspaces/:id/executions/:executionId/logs', async (ctx) => {
      const { workspace } = await workspaceOf(ctx);
      const after = Number(ctx.query.get('afterSeq') ?? 0) || 0;
      return executionOf(workspace, ctx.params.executionId).chunks.filter((c) => c.seq > after);
    });

    router.post('/code/workspaces/:id/executions/:executionId/cancel', async (ctx) => {
      const { workspace, role, userId } = await workspaceOf(ctx);
      requireWrite(workspace, role);
      const e = executionOf(workspace, ctx.params.executionId);
      if (!runner.cancel(e.id)) throw conflict('This run has already finished', 'CODE_EXECUTION_FINISHED');
      record(workspace, userId, `cancelled ${e.command.slice(0, 80)}`);
    });

    router.post('/code/workspaces/:id/executions/:executionId/input', async (ctx) => {
      const { workspace, role } = await workspaceOf(ctx);
      requireWrite(workspace, role);
      const e = executionOf(workspace, ctx.params.executionId);
      const body = await ctx.json();
      if (typeof body.data !== 'string' || body.data.length === 0 || body.data.length > 10_000) throw badRequest('data must be a string', 'VALIDATION_FAILED');
      if (!runner.input(e.id, body.data)) throw conflict('This run has already finished', 'CODE_EXECUTION_FINISHED');
    });

    // AI: the index, answers and impact come from the workspace files; the model is a stand-in.
    const textsOf = (workspace: CodeWorkspace) =>
      store.codeFiles.list((f) => f.workspaceId === workspace.id && f.kind === 'file').map((f) => ({ path: f.path, text: deps.collab.liveText(workspace.id, f.path) ?? f.content }));

    router.get('/code/workspaces/:id/index', async (ctx) => {
      const { workspace } = await workspaceOf(ctx);
      const index = store.codeIndexes.get(workspace.id);
      return index ? { fileCount: index.fileCount, symbolCount: index.symbolCount } : null;
    });

    router.post('/code/workspaces/:id/index', async (ctx) => {
      const { workspace, userId } = await workspaceOf(ctx);
      const figures = codeIndex(textsOf(workspace));
      if (store.codeIndexes.has(workspace.id)) store.codeIndexes.update(workspace.id, figures);
      else store.codeIndexes.insert({ id: workspace.id, ...figures });
      record(workspace, userId, 'indexed the workspace');
    });

    router.post('/code/workspaces/:id/ai', async (ctx) => {
      const { workspace, userId } = await workspaceOf(ctx);
      const body = await ctx.json();
      const f = new Fields(body);
      const action = f.text('action', { max: 40 });
      const prompt = f.text('prompt', { optional: true, max: 8000 });
      f.check();
      if (!['ask', 'explain', 'fix', 'refactor', 'tests', 'bugs', 'optimize', 'document'].includes(action)) throw badRequest('action is not known', 'VALIDATION_FAILED');
      const path = body.path === undefined || body.path === null ? null : cleanPath(body.path);
      if (body.path !== undefined && body.path !== null && !path) throw badRequest('path must be a relative path', 'INVALID_PATH');
      if (action !== 'ask' && !path && !prompt) throw badRequest('Open a file or write a question first', 'VALIDATION_FAILED');
      record(workspace, userId, `asked the AI to ${action}${path ? ` ${path}` : ''}`);
      return assistAnswer(action, path, prompt, textsOf(workspace));
    });

    router.get('/code/workspaces/:id/impact', async (ctx) => {
      const { workspace } = await workspaceOf(ctx);
      const path = ctx.query.get('path');
      const symbol = ctx.query.get('symbol');
      if (!path && !symbol) throw badRequest('path or symbol is required', 'VALIDATION_FAILED');
      return codeImpact(textsOf(workspace), path ? { path } : { symbol: symbol! });
    });

    // Agent runs.
    const publicRun = (r: CodeAgentRun) => {
      const { workspaceId: _w, createdBy: _c, createPr: _p, taskId: _t, ...rest } = r;
      return rest;
    };
    const runOf = (workspace: CodeWorkspace, id: string) => {
      const r = store.codeAgentRuns.get(id);
      if (!r || r.workspaceId !== workspace.id) throw notFound('Agent run not found', 'CODE_AGENT_RUN_NOT_FOUND');
      return r;
    };
    router.get('/code/workspaces/:id/agent-runs', async (ctx) => {
      const { workspace } = await workspaceOf(ctx);
      const take = Math.min(Math.max(Number(ctx.query.get('take')) || 20, 1), 100);
      return store.codeAgentRuns.list((r) => r.workspaceId === workspace.id).sort((a, b) => b.createdAt.localeCompare(a.createdAt)).slice(0, take).map(publicRun);
    });
    router.get('/code/workspaces/:id/agent-runs/:runId', async (ctx) => {
      const { workspace } = await workspaceOf(ctx);
      return publicRun(runOf(workspace, ctx.params.runId));
    });
    router.post('/code/workspaces/:id/agent-runs', async (ctx) => {
      const { workspace, role, userId } = await workspaceOf(ctx);
      requireWrite(workspace, role);
      const body = await ctx.json();
      const f = new Fields(body);
      const prompt = f.text('prompt', { max: 8000 });
      const taskId = f.text('taskId', { optional: true, max: 64 });
      const createPr = body.createPr === undefined ? true : f.boolean('createPr');
      f.check();
      let branch: string | null = null;
      const repo = workspace.repositoryLink?.fullName;
      if (createPr && repo && deps.git.has(repo)) {
        branch = `agent/${prompt.toLowerCase().replace(/[^a-z0-9]+/g, '-').replace(/^-|-$/g, '').slice(0, 40) || 'change'}-${Date.now().toString(36)}`;
        const from = workspace.defaultBranch ?? workspace.repository?.defaultBranch ?? 'main';
        if (!deps.git.createBranch(repo, branch, from)) branch = null;
      }
      const run = store.codeAgentRuns.insert({
        workspaceId: workspace.id, prompt, ...(taskId ? { taskId } : {}), createPr: createPr !== false, status: 'queued', branch, filesChanged: 0, pullRequestId: null,
        error: null, summary: null, steps: [], createdBy: userId, createdAt: now(),
      });
      agentTimers.set(run.id, setTimeout(() => advance(run.id, 0), sandboxClock.stepMs));
      record(workspace, userId, `started an agent run: ${prompt.slice(0, 80)}`);
      return publicRun(run);
    });
    router.post('/code/workspaces/:id/agent-runs/:runId/cancel', async (ctx) => {
      const { workspace, role, userId } = await workspaceOf(ctx);
      requireWrite(workspace, role);
      const run = runOf(workspace, ctx.params.runId);
      if (!ACTIVE_AGENT.includes(run.status)) throw conflict('This agent run has already finished', 'CODE_AGENT_RUN_FINISHED');
      clearTimeout(agentTimers.get(run.id));
      agentTimers.delete(run.id);
      store.codeAgentRuns.update(run.id, { status: 'cancelled', steps: run.steps.map((s) => (s.status === 'running' ? { ...s, status: 'skipped' as const } : s)) });
      record(workspace, userId, 'cancelled an agent run');
    });

    // Task links and sharing.
    router.get('/code/workspaces/:id/task-links', async (ctx) => {
      const { workspace } = await workspaceOf(ctx);
      return store.codeTaskLinks.list((l) => l.workspaceId === workspace.id).map((l) => {
        const task = store.tasks.get(l.taskId);
        return { id: l.id, taskId: l.taskId, taskTitle: task?.title ?? null, taskStatus: task?.status ?? null };
      });
    });
    router.post('/code/workspaces/:id/task-links', async (ctx) => {
      const { workspace, role, userId } = await workspaceOf(ctx);
      requireWrite(workspace, role);
      const body = await ctx.json();
      const f = new Fields(body);
      const taskId = f.text('taskId', { max: 64 });
      f.check();
      const task = store.tasks.get(taskId);
      const project = task && store.projects.get(task.projectId);
      if (!task || !project || project.organisationId !== workspace.organisationId) throw notFound('Task not found', 'TASK_NOT_FOUND');
      if (store.codeTaskLinks.find((l) => l.workspaceId === workspace.id && l.taskId === taskId)) throw conflict('This task is already linked');
      store.codeTaskLinks.insert({ workspaceId: workspace.id, taskId });
      record(workspace, userId, `linked the task ${task.title}`);
    });
    router.delete('/code/workspaces/:id/task-links/:taskId', async (ctx) => {
      const { workspace, role, userId } = await workspaceOf(ctx);
      requireWrite(workspace, role);
      const link = store.codeTaskLinks.find((l) => l.workspaceId === workspace.id && l.taskId === ctx.params.taskId);
      if (!link) throw notFound('Task link not found', 'CODE_TASK_LINK_NOT_FOUND');
      store.codeTaskLinks.remove(link.id);
      record(workspace, userId, 'unlinked a task');
    });
    router.post('/code/workspaces/:id/share', async (ctx) => {
      const { workspace, userId } = await workspaceOf(ctx);
      const body = await ctx.json();
      const channelId = typeof body.channelId === 'string' ? body.channelId : workspace.channelId;
      if (!channelId) throw badRequest('Choose a channel first', 'VALIDATION_FAILED');
      const channel = store.channels.get(channelId);
      if (!channel || channel.organisationId !== workspace.organisationId) throw notFound('Channel not found', 'CHANNEL_NOT_FOUND');
      if (channel.type !== 'public' && !channel.memberIds.includes(userId)) throw forbidden('You are not in that channel', 'CHANNEL_FORBIDDEN');
      deps.notice({ ...workspace, channelId }, `Shared the code workspace ${workspace.name}`, userId);
      record(workspace, userId, 'shared the workspace to a channel');
    });
  }

  return { register, startCi, reset };
}
