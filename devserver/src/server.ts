import { CollabRelay } from './collab/relay.ts';
import { randomBytes } from 'node:crypto';
import { createServer, type IncomingMessage, type ServerResponse } from 'node:http';
import type { AddressInfo } from 'node:net';
import { AREAS } from './areas.ts';
import { checkAccessToken } from './auth/guard.ts';
import type { App, Interceptor, ServerConfig, UpgradeHandler } from './core/app.ts';
import { applyCors } from './core/cors.ts';
import { ANSWERED, type Body, type Ctx, HttpError, notFound, parseJsonObject, readBody, sendError, streamBody, sendJson } from './core/http.ts';
import { TokenSigner } from './core/jwt.ts';
import { RateLimiter } from './core/rate_limit.ts';
import { RealtimeHub } from './core/realtime.ts';
import { Router } from './core/router.ts';
import { readSeed, seedContext, type Seed } from './core/seed.ts';
import { Store } from './core/store.ts';

/** Guest attachments of a meeting chat are form uploads of up to 25 MB. */
const MEETING_ATTACHMENT_PATH = /^\/meetings\/public\/join\/[^/]+\/attachments$/;

export interface StartOptions extends Partial<ServerConfig> {
  port?: number;
  host?: string;
  seedPath: string;
}

export interface RunningServer {
  /** Base address, such as http://127.0.0.1:3000 */
  url: string;
  port: number;
  app: App;
  hub: RealtimeHub;
  reset(): Promise<void>;
  close(): Promise<void>;
}

const DEFAULTS: Omit<ServerConfig, 'publicUrl' | 'callSecret'> = {
  accessTtl: 900,
  sessionTtl: 30 * 86400,
  bodyLimit: 1024 * 1024,
  uploadLimit: 256 * 1024 * 1024,
  partSize: 8 * 1024 * 1024,
  testControl: false,
  loginFailureLimit: 10,
  loginFailureWindowMs: 60_000,
  callLeaveGraceMs: 3_000,
};

/** Empties the store and lets every area seed its collections, in the order of the list. */
async function applySeed(store: Store, seed: Seed): Promise<void> {
  store.clear();
  const context = seedContext(seed);
  for (const area of AREAS) await area.seed?.(store, context);
}

/** Starts the development server: REST, presigned object storage and the realtime hub on one port. */
export async function startServer(options: StartOptions): Promise<RunningServer> {
  const seed = await readSeed(options.seedPath);
  const store = new Store();
  for (const area of AREAS) area.collections?.(store);
  await applySeed(store, seed);
  const hub = new RealtimeHub();
  const config: ServerConfig = { ...DEFAULTS, publicUrl: '', callSecret: randomBytes(32).toString('hex'), ...stripUndefined(options) };
  const app: App = {
    store,
    signer: new TokenSigner(),
    config,
    hub,
    collab: new CollabRelay(),
    loginLimiter: new RateLimiter(config.loginFailureLimit, config.loginFailureWindowMs),
  };
  const resetSteps: Array<() => void> = [];
  const reset = async () => {
    hub.disconnectWhere(() => true);
    app.loginLimiter.clear();
    for (const step of resetSteps) step();
    app.collab.reset();
    await applySeed(store, seed);
  };

  const router = new Router();
  const interceptors: Interceptor[] = [];
  const upgrades: UpgradeHandler[] = [];
  const closeSteps: Array<() => Promise<void> | void> = [];
  for (const area of AREAS) {
    area.register?.({
      app, router, hub, reset,
      onSocket: (handler) => hub.onSocket(handler),
      intercept: (step) => void interceptors.push(step),
      onReset: (step) => void resetSteps.push(step),
      onUpgrade: (handler) => void upgrades.push(handler),
      onClose: (step) => void closeSteps.push(step),
    });
  }

  const server = createServer((req, res) => {
    handle(req, res).catch((error) => {
      console.error('devserver: unhandled request failure', error instanceof Error ? error.message : error);
      if (!res.headersSent) sendJson(res, 500, { message: 'Internal server error', code: 'INTERNAL' });
      else res.destroy();
    });
  });

  async function handle(req: IncomingMessage, res: ServerResponse): Promise<void> {
    try {
      const method = (req.method ?? 'GET').toUpperCase();
      const url = new URL(req.url ?? '/', 'http://devserver.invalid');
      const path = url.pathname;
      if (applyCors(req, res)) return;
      if (path === '/health') return sendJson(res, 200, { status: 'ok' });
      for (const step of interceptors) if (await step(req, res, method, path)) return;
      const match = router.match(method, path);
      if (!match) throw notFound(`Cannot ${method} ${path}`);
      if ('allowed' in match) throw new HttpError(405, `Method ${method} is not allowed on ${path}`, 'METHOD_NOT_ALLOWED', { Allow: match.allowed.join(', ') });
      const limit = path.startsWith('/storage/') || path === '/files/upload' || MEETING_ATTACHMENT_PATH.test(path) ? config.uploadLimit + 1024 * 1024 : config.bodyLimit;
      let body: Promise<Buffer> | undefined;
      let streamed: Promise<number> | undefined;
      let parsed: Body | undefined;
      const ctx: Ctx = {
        req, res, method, path, query: url.searchParams, params: match.params,
        ip: req.socket.remoteAddress ?? 'unknown',
        rawBody: () => {
          if (streamed) throw new Error('The body was already read as a stream');
          return (body ??= readBody(req, limit));
        },
        streamBody: (onChunk) => {
          if (body || streamed) throw new Error('The body was already read');
          return (streamed = streamBody(req, limit, onChunk));
        },
        json: async () => (parsed ??= parseJsonObject(await ctx.rawBody(), req.headers['content-type'])),
      };
      const result = await match.handler(ctx);
      // A change may have taken rights away from a member with a live room open: check them before answering.
      if (method !== 'GET' && method !== 'HEAD') app.collab.recheck();
      if (result === ANSWERED || res.headersSent) return;
      if (result === undefined) {
        res.writeHead(204).end();
        return;
      }
      sendJson(res, res.statusCode || 200, result);
    } catch (error) {
      if (error instanceof HttpError) {
        sendError(res, error);
        // An unread body would otherwise keep the connection busy.
        if (!req.complete) req.resume();
        return;
      }
      throw error;
    }
  }

  // WebSockets of the areas (the media relay, speech to text, code collaboration); socket.io answers its own path.
  // Upgraded sockets leave the server's own bookkeeping, so closing ends them here.
  const upgraded = new Set<import('node:stream').Duplex>();
  server.on('upgrade', (req, socket, head) => {
    const path = new URL(req.url ?? '/', 'http://devserver.invalid').pathname;
    if (!app.collab.handleUpgrade(req, socket, head, path) && !upgrades.some((handler) => handler(req, socket, head, path))) return;
    upgraded.add(socket);
    socket.once('close', () => upgraded.delete(socket));
  });
  hub.attach(server, async (token) => {
    const check = await checkAccessToken(app, token);
    return check.ok ? { ok: true, userId: check.user.id, sessionId: check.session.id } : check;
  });
  await new Promise<void>((resolve, reject) => {
    server.once('error', reject);
    server.listen(options.port ?? 3000, options.host ?? '127.0.0.1', () => resolve());
  });
  const port = (server.address() as AddressInfo).port;
  if (!options.publicUrl) config.publicUrl = `http://localhost:${port}`;
  const close = async () => {
    for (const step of closeSteps) await step();
    app.collab.reset();
    await hub.close();
    for (const socket of upgraded) socket.destroy();
    server.closeAllConnections();
    await new Promise<void>((resolve) => server.close(() => resolve()));
  };
  return { url: `http://127.0.0.1:${port}`, port, app, hub, reset, close };
}

function stripUndefined<T extends object>(value: T): Partial<T> {
  return Object.fromEntries(Object.entries(value).filter(([, v]) => v !== undefined)) as Partial<T>;
}
