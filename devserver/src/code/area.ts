import type { Area } from '../core/app.ts';
import { ackOf, asId } from '../core/realtime.ts';
import { CodeCollab } from './collab.ts';
import { seedCode } from './fixtures.ts';
import { canWrite, registerCollections, roleIn } from './records.ts';
import { registerCodeRoutes, workspaceRoom } from './workspaces.ts';

/** Code workspaces: their REST calls, the workspace rooms and the live-file collaboration sockets. */
export const codeArea: Area = {
  name: 'code',
  collections: registerCollections,
  seed: seedCode,
  register({ app, router, onSocket, onUpgrade, onReset }) {
    const { store } = app;
    const collab = new CodeCollab({
      read: (workspaceId, path) => {
        const file = store.codeFiles.find((f) => f.workspaceId === workspaceId && f.path === path && f.kind === 'file');
        return file ? file.content : null;
      },
      write: (workspaceId, path, content) => {
        const file = store.codeFiles.find((f) => f.workspaceId === workspaceId && f.path === path);
        if (file && file.content !== content) store.codeFiles.update(file.id, { content, version: file.version + 1 });
      },
      access: (workspaceId, userId) => {
        const workspace = store.codeWorkspaces.get(workspaceId);
        const role = workspace ? roleIn(workspace, userId) : null;
        return { read: role !== null, write: Boolean(workspace && canWrite(workspace, role)) };
      },
    });
    registerCodeRoutes(router, app, collab);
    onUpgrade((req, socket, head, path) => collab.upgrade(req, socket, head, path));
    onReset(() => collab.reset());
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
