/**
 * Workspaces of an organisation and the organisation's workspace events: what happened, who did it
 * and to what. Areas record an event with `recordEvent` when they write; the audit feed reads them
 * newest first, filtered and paged.
 */
import type { App } from '../core/app.ts';
import type { Ctx } from '../core/http.ts';
import { conflict } from '../core/http.ts';
import type { Router } from '../core/router.ts';
import type { Store } from '../core/store.ts';
import { Fields } from '../core/validate.ts';
import { authenticate, organisationAccess, type OrgAccess } from '../auth/guard.ts';
import { requireFamily } from './access.ts';

export interface WorkspaceRecord {
  id: string;
  organisationId: string;
  name: string;
  createdAt: string;
  createdBy: string;
}

export interface WorkspaceEvent {
  id: string;
  organisationId: string;
  /** "zentrova-one." + module + "." + action. */
  eventType: string;
  subject: string;
  actorId: string | null;
  resourceType: string;
  resourceId: string;
  timestamp: string;
  storedAt: string;
  payload: Record<string, unknown>;
}

export const EVENT_PREFIX = 'zentrova-one.';
const PAGE_MAX = 200;

/** Records one workspace event; `type` is module and action ("workspace.created"). */
export function recordEvent(
  store: Store,
  event: { organisationId: string; type: string; actorId: string | null; resourceType: string; resourceId: string; subject: string; payload?: Record<string, unknown>; at?: string },
): WorkspaceEvent {
  const at = event.at ?? new Date().toISOString();
  return store.workspaceEvents.insert({
    organisationId: event.organisationId, eventType: `${EVENT_PREFIX}${event.type}`, subject: event.subject, actorId: event.actorId,
    resourceType: event.resourceType, resourceId: event.resourceId, timestamp: at, storedAt: at, payload: event.payload ?? {},
  });
}

/** The module of an event type: after the prefix, up to the first dot. */
export const moduleOf = (eventType: string) => eventType.replace(EVENT_PREFIX, '').split('.')[0]!;

function instant(query: URLSearchParams, name: string, f: Fields): number | null {
  const text = query.get(name);
  if (!text) return null;
  const ms = Date.parse(text);
  if (Number.isNaN(ms)) f.problem(`${name} must be a valid ISO 8601 date string`);
  return Number.isNaN(ms) ? null : ms;
}

function count(query: URLSearchParams, name: string, fallback: number, max: number, f: Fields): number {
  const text = query.get(name);
  if (text === null || text === '') return fallback;
  const n = Number(text);
  if (!Number.isSafeInteger(n) || n < 0 || n > max) {
    f.problem(`${name} must be a whole number from 0 to ${max}`);
    return fallback;
  }
  return n;
}

/** The events of the caller's organisation that pass the query's filters, newest first, one page. */
export function eventPage(store: Store, organisationId: string, query: URLSearchParams): WorkspaceEvent[] {
  const f = new Fields({});
  const from = instant(query, 'from', f);
  const to = instant(query, 'to', f);
  const take = count(query, 'take', 50, PAGE_MAX, f);
  const skip = count(query, 'skip', 0, Number.MAX_SAFE_INTEGER, f);
  f.check();
  const module = query.get('module') || null;
  const actorId = query.get('actorId') || null;
  const resourceType = query.get('resourceType')?.trim().toLowerCase() || null;
  const when = (e: WorkspaceEvent) => Date.parse(e.timestamp);
  return store.workspaceEvents
    .list((e) =>
      e.organisationId === organisationId &&
      (!module || moduleOf(e.eventType) === module) &&
      (!actorId || e.actorId === actorId) &&
      (!resourceType || e.resourceType.toLowerCase() === resourceType) &&
      (from === null || when(e) >= from) &&
      (to === null || when(e) <= to))
    .sort((a, b) => when(b) - when(a) || b.id.localeCompare(a.id))
    .slice(skip, skip + take);
}

const publicEvent = ({ organisationId: _org, ...rest }: WorkspaceEvent) => rest;
const publicWorkspace = ({ organisationId: _org, createdBy: _by, ...rest }: WorkspaceRecord) => rest;

export function registerWorkspaceRoutes(router: Router, app: App): void {
  const { store } = app;
  const inPath = async (ctx: Ctx): Promise<OrgAccess> => organisationAccess(app, ctx, await authenticate(app, ctx), ctx.params.organisationId);

  router.get('/organisations/:organisationId/workspaces', async (ctx) => {
    const access = await inPath(ctx);
    requireFamily(access, 'workspaces', 'read');
    return store.workspaces
      .list((w) => w.organisationId === access.organisation.id)
      .sort((a, b) => a.createdAt.localeCompare(b.createdAt))
      .map(publicWorkspace);
  });

  router.post('/organisations/:organisationId/workspaces', async (ctx) => {
    const access = await inPath(ctx);
    requireFamily(access, 'workspaces', 'manage');
    const f = new Fields(await ctx.json());
    const name = f.text('name', { max: 100 });
    f.check();
    const org = access.organisation.id;
    if (store.workspaces.find((w) => w.organisationId === org && w.name.toLowerCase() === name.toLowerCase())) {
      throw conflict('A workspace with this name already exists', 'WORKSPACE_EXISTS');
    }
    const workspace = store.workspaces.insert({ organisationId: org, name, createdAt: new Date().toISOString(), createdBy: access.user.id });
    recordEvent(store, { organisationId: org, type: 'workspace.created', actorId: access.user.id, resourceType: 'workspace', resourceId: workspace.id, subject: name });
    app.hub.sync(org, 'workspace', workspace.id);
    ctx.res.statusCode = 201;
    return publicWorkspace(workspace);
  });

  // The organisation is the one the request's organisation header names.
  router.get('/audit/events', async (ctx) => {
    const access = organisationAccess(app, ctx, await authenticate(app, ctx));
    requireFamily(access, 'auditEvents', 'read');
    return eventPage(store, access.organisation.id, ctx.query).map(publicEvent);
  });
}
