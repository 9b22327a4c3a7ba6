import type { App } from '../core/app.ts';
import { badRequest, notFound } from '../core/http.ts';
import type { FaultTable } from './faults.ts';
import { notify } from '../notifications/notifications.ts';
import { recordEvent } from '../organisations/workspaces.ts';
import type { RealtimeHub } from '../core/realtime.ts';
import type { Router } from '../core/router.ts';
import { Fields } from '../core/validate.ts';

export interface ControlDeps {
  faults: FaultTable;
  hub: RealtimeHub;
  reset(): Promise<void>;
}

/** Test control under /__control; registered only when the server is started for tests. */
export function registerControlRoutes(router: Router, app: App, deps: ControlDeps): void {
  const { store } = app;

  const userOf = (body: Record<string, unknown>) => {
    const user = typeof body.email === 'string' ? store.users.byEmail(body.email) : typeof body.userId === 'string' ? store.users.get(body.userId) : undefined;
    if (!user) throw notFound('No such user');
    return user;
  };

  router.post('/__control/faults', async (ctx) => {
    const body = await ctx.json();
    const f = new Fields(body);
    const path = f.text('path', { max: 500 });
    const status = f.integer('status', { min: 100, max: 599, optional: true });
    const delayMs = f.integer('delayMs', { min: 0, max: 120_000, optional: true });
    const retryAfter = f.integer('retryAfter', { min: 0, optional: true });
    const times = f.integer('times', { min: 1, optional: true });
    const method = f.text('method', { optional: true, max: 10 });
    const drop = f.boolean('drop');
    f.check();
    if (!path.startsWith('/')) throw badRequest('path must start with /');
    const fault = deps.faults.add({
      path, method: method || undefined, body: body.body, drop,
      status: body.status === undefined ? undefined : status,
      delayMs: body.delayMs === undefined ? undefined : delayMs,
      retryAfter: body.retryAfter === undefined ? undefined : retryAfter,
      times: body.times === undefined ? undefined : times,
    });
    ctx.res.statusCode = 201;
    return { id: fault.id };
  });

  router.delete('/__control/faults', () => {
    deps.faults.clear();
    return undefined;
  });

  router.post('/__control/expire-token', async (ctx) => {
    const body = await ctx.json();
    let sessions = [];
    if (typeof body.accessToken === 'string') {
      const verified = await app.signer.verify(body.accessToken);
      const sid = verified.ok ? verified.claims.sid : undefined;
      sessions = sid ? store.sessions.list((s) => s.id === sid) : [];
    } else if (typeof body.sessionId === 'string') {
      sessions = store.sessions.list((s) => s.id === body.sessionId);
    } else {
      const user = userOf(body);
      sessions = store.sessions.list((s) => s.userId === user.id);
    }
    if (!sessions.length) throw notFound('No matching session');
    for (const s of sessions) store.sessions.update(s.id, { generation: s.generation + 1 });
    return { expired: sessions.length };
  });

  router.post('/__control/emit', async (ctx) => {
    const body = await ctx.json();
    const f = new Fields(body);
    const room = f.text('room', { max: 200 });
    const event = f.text('event', { max: 200 });
    f.check();
    deps.hub.toRoom(room, event, body.payload ?? {});
    return undefined;
  });

  router.post('/__control/disconnect', async (ctx) => {
    const body = await ctx.json();
    if (body.all === true) return { disconnected: deps.hub.disconnectWhere(() => true) };
    if (typeof body.sessionId === 'string') return { disconnected: deps.hub.disconnectWhere((d) => d.sessionId === body.sessionId) };
    const user = userOf(body);
    return { disconnected: deps.hub.disconnectWhere((d) => d.userId === user.id) };
  });

  router.get('/__control/reset-code', (ctx) => {
    const email = (ctx.query.get('email') ?? '').toLowerCase();
    const mail = store.outbox.list((m) => m.to === email).pop();
    if (!mail) throw notFound('No reset code was sent to that address');
    return { email, code: mail.code, sentAt: mail.sentAt };
  });

  router.post('/__control/notifications', async (ctx) => {
    const body = await ctx.json();
    const f = new Fields(body);
    const title = f.text('title', { max: 200 });
    f.check();
    const user = userOf(body);
    const str = (key: string) => (typeof body[key] === 'string' ? (body[key] as string) : null);
    const n = notify(app, {
      userId: user.id, organisationId: str('organisationId'), title, body: str('body') ?? '', link: str('link'),
      resourceType: str('resourceType'), resourceId: str('resourceId'), actorId: str('actorId'),
    });
    ctx.res.statusCode = 201;
    return { id: n.id };
  });

  /** Many workspace events for one organisation, one a minute back from now, spread over a few modules. */
  router.post('/__control/workspace-events', async (ctx) => {
    const body = await ctx.json();
    const f = new Fields(body);
    const organisationId = f.text('organisationId', { max: 100 });
    const count = f.integer('count', { min: 1, max: 10_000 });
    f.check();
    if (!store.organisations.has(organisationId)) throw notFound('No such organisation');
    const actorId = typeof body.actorId === 'string' ? body.actorId : null;
    const modules = ['channel', 'project', 'meeting', 'file', 'ticket'];
    for (let n = 0; n < count; n++) {
      const module = modules[n % modules.length]!;
      recordEvent(store, {
        organisationId, type: `${module}.updated`, actorId, resourceType: module, resourceId: `bulk-${n}`, subject: `${module} ${n}`,
        at: new Date(Date.now() - (n + 1) * 60_000).toISOString(),
      });
    }
    ctx.res.statusCode = 201;
    return { count };
  });

  router.post('/__control/reset', async () => {
    await deps.reset();
    return undefined;
  });

  /** Figures for benchmarks: sockets, relayed client messages, this process's CPU time and memory. */
  router.get('/__control/state', () => {
    const cpu = process.cpuUsage();
    return { sockets: deps.hub.socketCount(), relayed: deps.hub.relayed, cpuUserMicros: cpu.user, cpuSystemMicros: cpu.system, rssBytes: process.memoryUsage().rss };
  });
}
