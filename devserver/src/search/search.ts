import type { App } from '../core/app.ts';
import { canRead } from '../messaging/channels.ts';
import { badRequest, type Ctx } from '../core/http.ts';
import { authenticate, organisationAccess, type OrgAccess } from '../auth/guard.ts';
import { RESTRICTED_CATEGORIES } from '../organisations/roles.ts';
import type { Router } from '../core/router.ts';
import { ID_PATTERN } from '../core/validate.ts';

const MAX_QUERY = 200;
const MAX_RESULTS = 50;
const SEARCH_TYPES = ['message', 'channel', 'project', 'user'] as const;
type SearchType = (typeof SEARCH_TYPES)[number];

export interface SearchResult {
  id: string;
  resourceType: SearchType;
  resourceId: string;
  title: string | null;
  content: string | null;
  metadata: { channelId?: string; projectId?: string } | null;
  updatedAt: string | null;
}

interface SearchQuery {
  needle: string;
  types: Set<SearchType>;
  workspaceId: string | null;
  authorId: string | null;
  from: number;
  to: number;
}

function timeParam(ctx: Ctx, name: 'from' | 'to', problems: string[]): number {
  const text = ctx.query.get(name);
  if (!text) return name === 'from' ? -Infinity : Infinity;
  const time = Date.parse(text);
  if (Number.isNaN(time)) problems.push(`${name} must be an ISO 8601 date`);
  return time;
}

/** The request's query, checked: known types only, real dates, ids shaped as ids. */
export function searchQueryOf(ctx: Ctx): SearchQuery {
  const problems: string[] = [];
  const q = ctx.query.get('q') ?? '';
  if (q.length > MAX_QUERY) problems.push(`q must be at most ${MAX_QUERY} characters`);
  const asked = ctx.query.getAll('type');
  for (const t of asked) if (!(SEARCH_TYPES as readonly string[]).includes(t)) problems.push(`type must be one of: ${SEARCH_TYPES.join(', ')}`);
  const workspaceId = ctx.query.get('workspaceId') || null;
  const authorId = ctx.query.get('authorId') || null;
  for (const [name, value] of [['workspaceId', workspaceId], ['authorId', authorId]] as const) {
    if (value !== null && !ID_PATTERN.test(value)) problems.push(`${name} must be an id`);
  }
  const from = timeParam(ctx, 'from', problems);
  const to = timeParam(ctx, 'to', problems);
  if (problems.length) throw badRequest(problems.join('; '), 'VALIDATION_FAILED');
  return {
    needle: q.trim().toLowerCase(),
    types: new Set((asked.length ? asked : SEARCH_TYPES) as SearchType[]),
    workspaceId,
    authorId,
    from,
    to,
  };
}

const holdsText = (needle: string, ...texts: (string | null | undefined)[]) =>
  !needle || texts.some((t) => (t ?? '').toLowerCase().includes(needle));

/** What the caller may find: channels and messages it may read, its organisation's members and its projects. */
export function searchFor(app: App, access: OrgAccess, query: SearchQuery): SearchResult[] {
  const { store } = app;
  const org = access.organisation.id;
  const me = access.user.id;
  const restricted = RESTRICTED_CATEGORIES.includes(access.membership.roleCategory);
  const inWorkspace = (workspaceId: string | null | undefined) => !query.workspaceId || !workspaceId || workspaceId === query.workspaceId;
  const readable = store.channels.list((c) => c.organisationId === org && canRead(app, c, me) && inWorkspace(c.workspaceId));
  const results: SearchResult[] = [];

  if (query.types.has('channel') && !query.authorId) {
    for (const c of readable) {
      if (c.type === 'direct' || !holdsText(query.needle, c.name)) continue;
      results.push({ id: `channel:${c.id}`, resourceType: 'channel', resourceId: c.id, title: c.name, content: null, metadata: { channelId: c.id }, updatedAt: c.updatedAt ?? null });
    }
  }
  if (query.types.has('message')) {
    const channelIds = new Set(readable.map((c) => c.id));
    const messages = store.messages
      .list((m) => channelIds.has(m.channelId) && !m.deletedAt && (!query.authorId || m.senderId === query.authorId))
      .filter((m) => {
        const at = Date.parse(m.createdAt);
        return at >= query.from && at <= query.to && holdsText(query.needle, m.content);
      })
      .sort((a, b) => b.createdAt.localeCompare(a.createdAt))
      .slice(0, MAX_RESULTS);
    for (const m of messages) {
      results.push({ id: `message:${m.id}`, resourceType: 'message', resourceId: m.id, title: null, content: m.content, metadata: { channelId: m.channelId }, updatedAt: m.updatedAt });
    }
  }
  if (query.types.has('project') && !query.authorId) {
    const orgWide = access.membership.isOwner || access.membership.roleCategory === 'administrative';
    for (const p of store.projects.list((p) => p.organisationId === org && (orgWide || p.memberIds.includes(me)))) {
      if (!holdsText(query.needle, p.name)) continue;
      results.push({ id: `project:${p.id}`, resourceType: 'project', resourceId: p.id, title: p.name, content: null, metadata: { projectId: p.id }, updatedAt: null });
    }
  }
  if (query.types.has('user') && !restricted && !query.authorId && query.needle) {
    for (const m of store.memberships.list((m) => m.organisationId === org && m.userId !== me)) {
      const u = store.users.get(m.userId);
      if (!u || !holdsText(query.needle, `${u.firstName} ${u.lastName}`, u.email)) continue;
      const name = `${u.firstName} ${u.lastName}`.trim() || u.email;
      results.push({ id: `user:${u.id}`, resourceType: 'user', resourceId: u.id, title: name, content: u.email, metadata: null, updatedAt: m.joinedAt });
    }
  }
  return results.slice(0, MAX_RESULTS * 2);
}

/** GET /search: full-text search across what the caller may read in the active organisation. */
export function registerSearchRoutes(router: Router, app: App): void {
  router.get('/search', async (ctx) => {
    const access = organisationAccess(app, ctx, await authenticate(app, ctx));
    return searchFor(app, access, searchQueryOf(ctx));
  });
}
