import type { App } from '../core/app.ts';
import { badRequest, conflict, forbidden, notFound, type Ctx } from '../core/http.ts';
import { authenticate, organisationAccess, type OrgAccess } from '../auth/guard.ts';
import type { Router } from '../core/router.ts';
import { searchFor } from '../search/search.ts';
import type { AiAction } from './records.ts';
import { Fields } from '../core/validate.ts';

const MAX_QUESTION = 2000;
const MAX_SOURCES = 3;
const ACTION_TYPES = new Set<AiAction['actionType']>(['create_task', 'send_meeting_summary_email']);

function requireWorkspaceAi(access: OrgAccess): void {
  const policy = access.organisation.aiPolicy;
  if (policy.aiEnabled === false || policy.workspaceAi === false) throw forbidden('AI is turned off for this organisation', 'AI_DISABLED');
}

/** The question's longest word of four letters or more: what the canned answer looks for. */
export function keywordOf(question: string): string {
  return question.split(/[^\p{L}\p{N}]+/u).filter((w) => w.length >= 4).sort((a, b) => b.length - a.length)[0] ?? '';
}

const publicAction = (a: AiAction) => ({ id: a.id, actionType: a.actionType, payload: a.payload, status: a.status, createdAt: a.createdAt });

/**
 * The assistant of the development server: canned answers built from what the
 * caller may read, and pending actions that only a confirmation settles.
 */
export function registerAiRoutes(router: Router, app: App): void {
  const { store } = app;

  router.post('/ai/ask', async (ctx) => {
    const access = organisationAccess(app, ctx, await authenticate(app, ctx));
    requireWorkspaceAi(access);
    const f = new Fields(await ctx.json());
    const question = f.text('question', { min: 1, max: MAX_QUESTION });
    f.check();
    const keyword = keywordOf(question);
    const found = keyword
      ? searchFor(app, access, { needle: keyword.toLowerCase(), types: new Set(['message', 'channel', 'project']), workspaceId: null, authorId: null, from: -Infinity, to: Infinity })
      : [];
    const sources = found.slice(0, MAX_SOURCES).map((r) => ({ resourceType: r.resourceType, resourceId: r.resourceId, title: r.title ?? (r.content ?? '').slice(0, 60) }));
    const lines = sources.map((s) => `- ${s.title}`);
    const answer = sources.length
      ? `Here is what I found about "${keyword}" in your workspace:\n\n${lines.join('\n')}\n\nOpen a source to read more.`
      : `I couldn't find anything about that in your workspace yet. Try naming a channel, a project or a few words from a message.`;
    return { answer, sources };
  });

  router.get('/ai/actions/pending', async (ctx) => {
    const access = organisationAccess(app, ctx, await authenticate(app, ctx));
    const limit = Math.min(Math.max(Number.parseInt(ctx.query.get('limit') ?? '50', 10) || 50, 1), 100);
    return store.aiActions
      .list((a) => a.organisationId === access.organisation.id && a.status === 'pending')
      .sort((a, b) => a.createdAt.localeCompare(b.createdAt))
      .slice(0, limit)
      .map(publicAction);
  });

  const settle = (status: 'confirmed' | 'declined') => async (ctx: Ctx) => {
    const access = organisationAccess(app, ctx, await authenticate(app, ctx));
    const action = store.aiActions.get(ctx.params.id!);
    if (!action || action.organisationId !== access.organisation.id) throw notFound('AI action not found', 'AI_ACTION_NOT_FOUND');
    if (action.status !== 'pending') throw conflict('This AI action was already settled', 'AI_ACTION_SETTLED');
    let edits: Record<string, unknown> | null = null;
    if (status === 'confirmed') {
      const body = await ctx.json();
      if (body.edits !== undefined && (typeof body.edits !== 'object' || body.edits === null || Array.isArray(body.edits))) throw badRequest('edits must be an object', 'VALIDATION_FAILED');
      edits = (body.edits as Record<string, unknown>) ?? null;
    }
    store.aiActions.update(action.id, { status, edits });
    app.hub.sync(access.organisation.id, 'ai', action.id);
    ctx.res.statusCode = 204;
    return undefined;
  };
  router.post('/ai/actions/:id/confirm', settle('confirmed'));
  router.post('/ai/actions/:id/decline', settle('declined'));

  if (app.config.testControl) {
    // Stands in for the assistant proposing an action: stores it and announces it to the organisation.
    router.post('/__control/ai-actions', async (ctx) => {
      const body = await ctx.json();
      const f = new Fields(body);
      const organisationId = f.text('organisationId', { max: 64 });
      const actionType = f.text('actionType', { max: 64 }) as AiAction['actionType'];
      if (!ACTION_TYPES.has(actionType)) f.problem('actionType must be create_task or send_meeting_summary_email');
      f.check();
      const action = store.aiActions.insert({
        organisationId, actionType, payload: (body.payload as Record<string, unknown>) ?? {}, status: 'pending', edits: null, createdAt: new Date().toISOString(),
      });
      app.hub.toRoom(`organisation:${organisationId}`, 'ai.action.requested', { id: action.id, actionType });
      ctx.res.statusCode = 201;
      return publicAction(action);
    });
  }
}
