import type { Area } from '../core/app.ts';
import { ackOf, asId } from '../core/realtime.ts';
import { CodeCollab } from './collab.ts';
import { seedCode } from './fixtures.ts';
import { registerCollections, roleIn } from './records.ts';
import { registerCodeRoutes, workspaceRoom } from './workspaces.ts';
import { FakeGitProvider } from './git_provider.ts';
import { codeGuards } from './guards.ts';
import { createRuns } from './runs.ts';
import { registerSourceControlRoutes } from './source_control.ts';
import type { CodeWorkspace } from './records.ts';
import { postNotice } from './notices.ts';

/** Code workspaces: their REST calls, the workspace rooms and the live-file collaboration sockets. */
export const codeArea: Area = {
  name: 'code',
  collections: registerCollections,
  seed: seedCode,
  register({ app, router, onSocket, onReset }) {
    const { store } = app;
    const collab = new CodeCollab(store, app.collab);
    registerCodeRoutes(router, app, collab);
    const guards = codeGuards(app);
    const git = new FakeGitProvider();
    const notice = (workspace: CodeWorkspace, text: string, actorId?: string) => postNotice(app, workspace, text, actorId);
    const runs = createRuns(app, {
      git, collab, guards, notice,
      openAgentPr: (workspace, run, userId) => {
        const target = workspace.defaultBranch ?? workspace.repository?.defaultBranch ?? 'main';
        if (!run.branch) return null;
        const number = store.codePullRequests.count((p) => p.workspaceId === workspace.id) + 1;
        const pr = store.codePullRequests.insert({
          workspaceId: workspace.id, number, title: `Agent: ${run.prompt.slice(0, 60)}`, state: 'open', sourceBranch: run.branch, targetBranch: target,
          authorId: userId, reviewers: [], taskIds: run.taskId ? [run.taskId] : [], externalId: `${workspace.repository?.url}/pull/${number}`, createdAt: new Date().toISOString(),
        });
        guards.announce(workspace, 'code.pr.created', { id: pr.id });
        return pr.id;
      },
    });
    registerSourceControlRoutes(router, app, { git, collab, guards, notice, startCi: runs.startCi });
    runs.register(router);
    onReset(() => {
      collab.reset();
      runs.reset();
      git.reset();
    });
    onSocket(({ socket, data, join }) => {
      socket.on('join-code-workspace', (...args: unknown[]) => {
        const workspace = asId(args[0]) ? store.codeWorkspaces.get(args[0] as string) : undefined;
        const member = workspace ? store.memberships.of(workspace.organisationId, data.userId) : undefined;
        join(workspace ? workspaceRoom(workspace.id) : null, Boolean(workspace && member && roleIn(workspace, data.userId)), ackOf(args));
      });
      socket.on('leave-code-workspace', (id: unknown) => {
        if (asId(id)) socket.leave(workspaceRoom(id as string));
      });
    });
  },
};
