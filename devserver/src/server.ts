import { createServer, type IncomingMessage, type ServerResponse } from 'node:http';
import type { AddressInfo } from 'node:net';
import { registerAccountRoutes } from './account.ts';
import type { App, ServerConfig } from './app.ts';
import { registerAuthRoutes } from './auth.ts';
import { registerChannelRoutes } from './channels.ts';
import { registerLinkPreviewRoutes } from './link_previews.ts';
import { registerMeetingRoutes } from './meetings.ts';
import { registerMessageRoutes } from './messaging.ts';
import { registerControlRoutes } from './control.ts';
import { applyCors } from './cors.ts';
import { FaultTable } from './faults.ts';
import { registerEmailProviderRoutes } from './email_provider.ts';
import { registerFileRoutes } from './files.ts';
import { ANSWERED, type Body, type Ctx, HttpError, notFound, parseJsonObject, readBody, sendError, sendJson } from './http.ts';
import { TokenSigner } from './jwt.ts';
import { registerNotificationRoutes } from './notifications.ts';
import { registerOrganisationRoutes } from './organisations.ts';
import { registerSearchRoutes } from './search.ts';
import { registerAiRoutes } from './ai.ts';
import { registerHelpRoutes } from './help.ts';
import { registerProjectRoutes } from './projects.ts';
import { registerHomeRecordRoutes } from './home_records.ts';
import { registerHomeFixtureRoutes } from './home_fixtures.ts';
import { RateLimiter } from './rate_limit.ts';
import { RealtimeHub } from './realtime.ts';
import { Router } from './router.ts';
import { applySeed, readSeed } from './seed.ts';
import { Store } from './store.ts';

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

const DEFAULTS: Omit<ServerConfig, 'publicUrl'> = {
  accessTtl: 900,
  sessionTtl: 30 * 86400,
  bodyLimit: 1024 * 1024,
  uploadLimit: 256 * 1024 * 1024,
  partSize: 8 * 1024 * 1024,
  testControl: false,
  loginFailureLimit: 10,
  loginFailureWindowMs: 60_000,
};

/** Starts the development server: REST, presigned object storage and the realtime hub on one port. */
export async function startServer(options: StartOptions): Promise<RunningServer> {
  const seed = await readSeed(options.seedPath);
  const store = new Store();
  await applySeed(store, seed);
  const hub = new RealtimeHub();
  const faults = new FaultTable();
  const config: ServerConfig = { ...DEFAULTS, publicUrl: '', ...stripUndefined(options) };
  const app: App = {
    store,
    signer: new TokenSigner(),
    config,
    hub,
    loginLimiter: new RateLimiter(config.loginFailureLimit, config.loginFailureWindowMs),
  };
  const reset = async () => {
    hub.disconnectWhere(() => true);
    hub.forgetCalls();
    faults.clear();
    app.loginLimiter.clear();
    await applySeed(store, seed);
  };

  const router = new Router();
  registerAuthRoutes(router, app);
  registerAccountRoutes(router, app);
  registerOrganisationRoutes(router, app);
  registerEmailProviderRoutes(router, app);
  registerFileRoutes(router, app);
  registerNotificationRoutes(router, app);
  registerChannelRoutes(router, app);
  registerMessageRoutes(router, app);
  registerLinkPreviewRoutes(router, app);
  registerSearchRoutes(router, app);
  registerAiRoutes(router, app);
  registerHelpRoutes(router, app);
  registerProjectRoutes(router, app);
  registerMeetingRoutes(router, app);
  registerHomeRecordRoutes(router, app);
  registerHomeFixtureRoutes(router, app);
  if (config.testControl) registerControlRoutes(router, app, { faults, hub, reset });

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
      if (config.testControl && !path.startsWith('/__control/') && (await faults.apply(req, res, method, path))) return;
      const match = router.match(method, path);
      if (!match) throw notFound(`Cannot ${method} ${path}`);
      if ('allowed' in match) throw new HttpError(405, `Method ${method} is not allowed on ${path}`, 'METHOD_NOT_ALLOWED', { Allow: match.allowed.join(', ') });
      const limit = path.startsWith('/storage/') || path === '/files/upload' ? config.uploadLimit + 1024 * 1024 : config.bodyLimit;
      let body: Promise<Buffer> | undefined;
      let parsed: Body | undefined;
      const ctx: Ctx = {
        req, res, method, path, query: url.searchParams, params: match.params,
        ip: req.socket.remoteAddress ?? 'unknown',
        rawBody: () => (body ??= readBody(req, limit)),
        json: async () => (parsed ??= parseJsonObject(await ctx.rawBody(), req.headers['content-type'])),
      };
      const result = await match.handler(ctx);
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

  hub.attach(server, app);
  await new Promise<void>((resolve, reject) => {
    server.once('error', reject);
    server.listen(options.port ?? 3000, options.host ?? '127.0.0.1', () => resolve());
  });
  const port = (server.address() as AddressInfo).port;
  if (!options.publicUrl) config.publicUrl = `http://localhost:${port}`;
  const close = async () => {
    await hub.close();
    server.closeAllConnections();
    await new Promise<void>((resolve) => server.close(() => resolve()));
  };
  return { url: `http://127.0.0.1:${port}`, port, app, hub, reset, close };
}

function stripUndefined<T extends object>(value: T): Partial<T> {
  return Object.fromEntries(Object.entries(value).filter(([, v]) => v !== undefined)) as Partial<T>;
}
