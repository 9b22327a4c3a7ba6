/** What every /code route needs: the caller's workspace and role, the rights checks, room events and the activity log. */
import type { App } from '../core/app.ts';
import { authenticate, organisationAccess, type OrgAccess } from '../auth/guard.ts';
import { type Ctx, forbidden, notFound } from '../core/http.ts';
import { holds } from '../organisations/roles.ts';
import { canManage, canWrite, roleIn, type CodeRole, type CodeWorkspace } from './records.ts';

export const workspaceRoom = (id: string) => `code-workspace:${id}`;

/** The workspace as the client reads it: without its organisation or the connection behind its repository. */
export function publicWorkspace(w: CodeWorkspace) {
  const { organisationId: _organisation, repositoryLink: _link, ...rest } = w;
  return rest;
}

/** Everyone with a workspace role opens it; the organisation must let them see code at all. */
const mayUseCode = (access: OrgAccess) => holds(access.role, 'collaboration.code.view') || holds(access.role, 'collaboration.access');

export type CodeGuards = ReturnType<typeof codeGuards>;

export function codeGuards(app: App) {
  const { store } = app;
  const now = () => new Date().toISOString();

  const callerAccess = async (ctx: Ctx) => {
    const access = organisationAccess(app, ctx, await authenticate(app, ctx));
    if (!mayUseCode(access)) throw forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
    return access;
  };

  /** The workspace of the path with the caller's role; a workspace they have no role in is a 404. */
  const workspaceOf = async (ctx: Ctx) => {
    const access = await callerAccess(ctx);
    const workspace = store.codeWorkspaces.get(ctx.params.id);
    const role = workspace && workspace.organisationId === access.organisation.id ? roleIn(workspace, access.user.id) : null;
    if (!workspace || !role) throw notFound('Workspace not found', 'CODE_WORKSPACE_NOT_FOUND');
    return { access, workspace, role, userId: access.user.id };
  };
  const requireWrite = (w: CodeWorkspace, role: CodeRole) => {
    if (!canWrite(w, role)) throw forbidden('You cannot edit this workspace', 'CODE_WRITE_FORBIDDEN');
  };
  const requireManage = (role: CodeRole) => {
    if (!canManage(role)) throw forbidden('Only owners and admins can manage this workspace', 'CODE_MANAGE_FORBIDDEN');
  };

  const announce = (w: CodeWorkspace, event: string, payload: Record<string, unknown> = {}) => app.hub.toRoom(workspaceRoom(w.id), event, { workspaceId: w.id, ...payload });
  const record = (w: CodeWorkspace, actorId: string | undefined, summary: string) => {
    store.codeActivity.insert({ workspaceId: w.id, actorId, summary, createdAt: now() });
    store.codeWorkspaces.update(w.id, { updatedAt: now() });
  };
  return { now, callerAccess, workspaceOf, requireWrite, requireManage, announce, record };
}
