import type { App } from '../core/app.ts';
import { Collection } from '../core/collection.ts';
import { conflict, HttpError, notFound, type Body, type Ctx } from '../core/http.ts';
import { authenticate, organisationAccess, requirePermission } from '../auth/guard.ts';
import { digest } from '../auth/passwords.ts';
import type { Router } from '../core/router.ts';
import type { Store } from '../core/store.ts';
import { Fields } from '../core/validate.ts';

/** An organisation's outbound SMTP server, one per organisation (the id is the organisation's). */
export interface EmailProvider {
  id: string;
  enabled: boolean;
  host: string;
  port: number;
  secure: boolean;
  user: string | null;
  /** Only a digest: nothing is ever sent from here, so the password itself is never kept. */
  passDigest: string | null;
  from: string;
  updatedAt: string;
}

declare module '../core/store.ts' {
  interface Collections {
    emailProviders: Collection<EmailProvider>;
  }
}

export function registerCollections(store: Store): void {
  store.add('emailProviders', new Collection<EmailProvider>());
}

export type SeedEmailProvider = Omit<EmailProvider, 'id' | 'passDigest' | 'updatedAt'> & { pass?: string };

const HOST = /^(?=.{1,253}$)[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?$/;
const ADDRESS = /^[^\s@<>"]+@[^\s@<>"]+\.[^\s@<>"]+$/;
const NAMED = /^"([^"<>\\]*)" <([^<>]+)>$/;
// Carriage returns and other controls in a header value would let it add headers of its own.
const CONTROL = /[\u0000-\u001f\u007f]/;
/** Hosts of this reserved domain stand for a server that refuses the test message. */
const UNREACHABLE = /\.invalid$/i;

/** The stored record as the client reads it: the password never leaves the server. */
export function providerAnswer(p: EmailProvider) {
  return { enabled: p.enabled, host: p.host, port: p.port, secure: p.secure, user: p.user, from: p.from };
}

/** Whether `from` is an address, or a quoted display name and an address in angle brackets. */
export function validFrom(from: string): boolean {
  if (CONTROL.test(from)) return false;
  const named = NAMED.exec(from);
  return ADDRESS.test(named ? named[2]! : from);
}

export function seedEmailProvider(store: Store, organisationId: string, seed: SeedEmailProvider): void {
  const { pass, ...settings } = seed;
  store.emailProviders.insert({ ...settings, id: organisationId, passDigest: pass ? digest(pass) : null, updatedAt: new Date().toISOString() });
}

function readChanges(body: Body) {
  const f = new Fields(body);
  const host = f.text('host', { max: 253 });
  if (host && !HOST.test(host)) f.problem('host must be a host name or an IP address');
  const port = f.integer('port', { min: 1, max: 65535 });
  const secure = f.boolean('secure');
  const enabled = f.boolean('enabled');
  if (body.secure === undefined) f.problem('secure must be a boolean value');
  if (body.enabled === undefined) f.problem('enabled must be a boolean value');
  const from = f.text('from', { max: 320 });
  if (from && !validFrom(from)) f.problem('from must be an email address, optionally with a quoted name: "Name" <address>');
  const user = f.text('user', { optional: true, max: 254 });
  if (CONTROL.test(user)) f.problem('user must not contain control characters');
  const pass = body.pass === undefined ? undefined : f.password('pass', 1);
  f.check();
  return { host, port, secure: secure!, enabled: enabled!, from, user: user || null, pass };
}

/** GET, PATCH and test of an organisation's outbound e-mail provider; administrators only. */
export function registerEmailProviderRoutes(router: Router, app: App): void {
  const { store } = app;
  const adminAccess = async (ctx: Ctx) => {
    const access = organisationAccess(app, ctx, await authenticate(app, ctx), ctx.params.organisationId);
    requirePermission(access, 'admin.organization.settings');
    return access;
  };

  router.get('/organisations/:organisationId/email-provider', async (ctx) => {
    const access = await adminAccess(ctx);
    const stored = store.emailProviders.get(access.organisation.id);
    return stored ? providerAnswer(stored) : null;
  });

  router.patch('/organisations/:organisationId/email-provider', async (ctx) => {
    const access = await adminAccess(ctx);
    const { pass, ...changes } = readChanges(await ctx.json());
    const id = access.organisation.id;
    const before = store.emailProviders.get(id);
    // A write without a password keeps the stored one.
    const passDigest = pass !== undefined ? digest(pass) : (before?.passDigest ?? null);
    const record = { ...changes, id, passDigest, updatedAt: new Date().toISOString() };
    const saved = before ? store.emailProviders.update(id, record)! : store.emailProviders.insert(record);
    return providerAnswer(saved);
  });

  router.post('/organisations/:organisationId/email-provider/test', async (ctx) => {
    const access = await adminAccess(ctx);
    const f = new Fields(await ctx.json());
    f.email('to');
    f.check();
    const stored = store.emailProviders.get(access.organisation.id);
    if (!stored) throw notFound('No email provider is configured for this organisation', 'EMAIL_PROVIDER_MISSING');
    if (!stored.enabled) throw conflict('The email provider is disabled', 'EMAIL_PROVIDER_DISABLED');
    if (UNREACHABLE.test(stored.host)) throw new HttpError(422, `Could not connect to the SMTP server at ${stored.host}`, 'SMTP_UNREACHABLE');
    return undefined;
  });

  // Lets end-to-end tests start an organisation without a provider.
  if (app.config.testControl) {
    router.delete('/__control/email-provider/:organisationId', (ctx) => {
      if (!store.emailProviders.remove(ctx.params.organisationId)) throw notFound('No email provider for this organisation');
      return undefined;
    });
  }
}
