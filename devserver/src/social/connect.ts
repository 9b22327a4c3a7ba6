/**
 * Connecting social accounts: the provider list, the start of a connection, the stand-in
 * provider's consent page, the discovered accounts, confirm, cancel and disconnect.
 *
 * A connection is a round trip: the client asks for the provider's consent address, the member
 * answers there, and the provider's answer comes back as `zentrova-one://social/connect` with
 * either a connect token (status "select") or a reason (status "error"). The token belongs to the
 * member and organisation that started the connection, lasts 30 minutes and works once; anyone
 * else, or the same member after it ended, gets 404.
 */
import { createHash, randomBytes } from 'node:crypto';
import type { App } from '../core/app.ts';
import { authenticate, organisationAccess, type OrgAccess } from '../auth/guard.ts';
import { ANSWERED, badRequest, notFound, type Ctx } from '../core/http.ts';
import type { Router } from '../core/router.ts';
import { clockNowIso, clockNowMs } from '../core/clock.ts';
import { requireSocial } from './access.ts';
import type { SocialAccountRecord, SocialConnectRecord } from './records.ts';

export const CONNECT_LIFETIME_MS = 30 * 60_000;
export const CONNECT_DEEP_LINK = 'zentrova-one://social/connect';

interface ProviderSetup {
  name: string;
  configured: boolean;
  accountTypes: [string, string];
  maxCaptionLength: number;
}

/**
 * The providers this deployment knows. Pinterest is known but has no OAuth application set up;
 * Google Business and Threads are not known at all.
 */
export const PROVIDERS: Record<string, ProviderSetup> = {
  facebook: { name: 'Facebook', configured: true, accountTypes: ['page', 'page'], maxCaptionLength: 63206 },
  instagram: { name: 'Instagram', configured: true, accountTypes: ['business', 'business'], maxCaptionLength: 2200 },
  linkedin: { name: 'LinkedIn', configured: true, accountTypes: ['company_page', 'personal'], maxCaptionLength: 3000 },
  x: { name: 'X', configured: true, accountTypes: ['profile', 'profile'], maxCaptionLength: 280 },
  youtube: { name: 'YouTube', configured: true, accountTypes: ['channel', 'channel'], maxCaptionLength: 5000 },
  pinterest: { name: 'Pinterest', configured: false, accountTypes: ['business', 'business'], maxCaptionLength: 500 },
};

/** The two accounts the stand-in provider returns to any member who allows access. */
export function candidatesOf(provider: string): SocialConnectRecord['candidates'] {
  const setup = PROVIDERS[provider]!;
  return [
    { providerAccountId: `${provider}-2001`, displayName: `Acme on ${setup.name}`, handle: '@acme', accountType: setup.accountTypes[0] },
    { providerAccountId: `${provider}-2002`, displayName: `Acme Careers on ${setup.name}`, handle: '@acme.careers', accountType: setup.accountTypes[1] },
  ];
}

/** The consent page's answers and the link each sends back. */
const ANSWERS: Record<string, { reason: string } | 'allow' | 'none'> = {
  allow: 'allow',
  deny: { reason: 'access_denied' },
  cancel: { reason: 'user_cancelled_authorize' },
  none: 'none',
  malformed: { reason: 'invalid_callback' },
};

const hashOf = (token: string) => createHash('sha256').update(token).digest('hex');
const fail = (message: string) => badRequest(message, 'VALIDATION_FAILED');
const escapeHtml = (text: string) => text.replace(/[&<>"']/g, (c) => `&#${c.charCodeAt(0)};`);

function redirect(ctx: Ctx, location: string): typeof ANSWERED {
  ctx.res.writeHead(303, { Location: location, 'Content-Length': 0, 'Cache-Control': 'no-store' });
  ctx.res.end();
  return ANSWERED;
}

const errorLink = (reason: string) => `${CONNECT_DEEP_LINK}?status=error&reason=${encodeURIComponent(reason)}`;

function consentPage(connect: SocialConnectRecord, action: string): string {
  const name = escapeHtml(PROVIDERS[connect.provider]!.name);
  const button = (answer: string, label: string) => `<button type="submit" name="answer" value="${answer}">${label}</button>`;
  return `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>${name} — authorise Zentrova One</title></head>
<body>
<h1>${name}</h1>
<p>Zentrova One would like to manage your ${name} accounts.</p>
<form method="post" action="${escapeHtml(action)}">
${button('allow', 'Allow')}
${button('deny', 'Deny')}
${button('cancel', 'Cancel')}
${button('none', 'Allow with no accounts')}
${button('malformed', 'Send a malformed answer')}
</form>
</body></html>`;
}

export function registerConnectRoutes(router: Router, app: App): void {
  const { store } = app;
  const access = async (ctx: Ctx): Promise<OrgAccess> => organisationAccess(app, ctx, await authenticate(app, ctx));

  const live = (c: SocialConnectRecord) => c.expiresAt > clockNowMs();
  const dropExpired = () => {
    for (const c of store.socialConnects.list((x) => !live(x))) store.socialConnects.remove(c.id);
  };

  /** The caller's own connection behind a token; anyone else's, an ended or an expired one is 404. */
  const connectOf = (a: OrgAccess, token: string): SocialConnectRecord => {
    dropExpired();
    const hash = hashOf(token);
    const connect = store.socialConnects.find((c) => c.tokenHash === hash);
    if (!connect || connect.organisationId !== a.organisation.id || connect.userId !== a.user.id) throw notFound('Connect session not found', 'CONNECT_NOT_FOUND');
    return connect;
  };

  router.get('/social/accounts/providers', async (ctx) => {
    const a = await access(ctx);
    requireSocial(a, 'accounts', 'view');
    return Object.entries(PROVIDERS).map(([provider, setup]) => ({ provider, configured: setup.configured }));
  });

  router.post('/social/accounts/:provider/connect', async (ctx) => {
    const a = await access(ctx);
    requireSocial(a, 'accounts', 'manage');
    const provider = ctx.params.provider!;
    const body = await ctx.json();
    if (body.client !== undefined && body.client !== 'desktop') throw fail('client must be "desktop" when given');
    const setup = Object.hasOwn(PROVIDERS, provider) ? PROVIDERS[provider]! : null;
    if (!setup) throw fail('unknown provider');
    if (!setup.configured) throw fail(`${setup.name} OAuth is not configured on this deployment.`);
    dropExpired();
    const connect = store.socialConnects.insert({
      state: randomBytes(24).toString('base64url'), tokenHash: null, organisationId: a.organisation.id, userId: a.user.id, provider,
      client: body.client === 'desktop' ? 'desktop' : 'web', expiresAt: clockNowMs() + CONNECT_LIFETIME_MS, candidates: [],
    });
    return { url: `${app.config.publicUrl}/provider/social/consent/${connect.state}` };
  });

  // The stand-in provider's own page: no session of ours, only the unguessable state.
  const byState = (state: string) => {
    dropExpired();
    return store.socialConnects.find((c) => c.state === state && c.tokenHash === null) ?? null;
  };

  router.get('/provider/social/consent/:state', (ctx) => {
    const connect = byState(ctx.params.state!);
    if (!connect) return redirect(ctx, errorLink('invalid_state'));
    const html = consentPage(connect, `/provider/social/consent/${connect.state}`);
    ctx.res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Content-Length': Buffer.byteLength(html), 'Cache-Control': 'no-store' });
    ctx.res.end(html);
    return ANSWERED;
  });

  router.post('/provider/social/consent/:state', async (ctx) => {
    const connect = byState(ctx.params.state!);
    const answer = new URLSearchParams((await ctx.rawBody()).toString('utf8')).get('answer') ?? '';
    if (!connect) return redirect(ctx, errorLink('invalid_state'));
    const outcome = Object.hasOwn(ANSWERS, answer) ? ANSWERS[answer]! : { reason: 'invalid_callback' };
    if (outcome === 'none') {
      store.socialConnects.remove(connect.id);
      return redirect(ctx, errorLink('no_accounts'));
    }
    if (outcome !== 'allow') {
      store.socialConnects.remove(connect.id);
      return redirect(ctx, errorLink(outcome.reason));
    }
    const token = randomBytes(24).toString('base64url');
    store.socialConnects.update(connect.id, { tokenHash: hashOf(token), candidates: candidatesOf(connect.provider) });
    return redirect(ctx, `${CONNECT_DEEP_LINK}?status=select&connect=${token}`);
  });

  router.get('/social/accounts/connect/:token', async (ctx) => {
    const a = await access(ctx);
    requireSocial(a, 'accounts', 'manage');
    const connect = connectOf(a, ctx.params.token!);
    return { provider: connect.provider, accounts: connect.candidates };
  });

  router.post('/social/accounts/connect/:token/confirm', async (ctx) => {
    const a = await access(ctx);
    requireSocial(a, 'accounts', 'manage');
    const connect = connectOf(a, ctx.params.token!);
    const ids = (await ctx.json()).providerAccountIds;
    if (!Array.isArray(ids) || ids.some((id) => typeof id !== 'string')) throw fail('providerAccountIds must be a list of ids');
    const chosen = [...new Set(ids as string[])].map((id) => {
      const found = connect.candidates.find((c) => c.providerAccountId === id);
      if (!found) throw fail(`providerAccountIds names an account the provider did not return: ${id}`);
      return found;
    });
    // Checked whole before anything is stored; the token is spent by the confirm.
    store.socialConnects.remove(connect.id);
    const at = clockNowIso();
    const setup = PROVIDERS[connect.provider]!;
    const accounts = chosen.map((c): SocialAccountRecord => {
      const fields = {
        provider: connect.provider, displayName: c.displayName, handle: c.handle, accountType: c.accountType, status: 'active', statusReason: null,
        lastSyncAt: at, capabilities: { maxCaptionLength: setup.maxCaptionLength },
      };
      // Connecting an account again (re-authenticating) renews it rather than adding a second.
      const existing = store.socialAccounts.find((x) => x.organisationId === a.organisation.id && x.provider === connect.provider && x.providerAccountId === c.providerAccountId);
      if (existing) return store.socialAccounts.update(existing.id, fields)!;
      return store.socialAccounts.insert({ ...fields, organisationId: a.organisation.id, providerAccountId: c.providerAccountId, avatarUrl: null });
    });
    if (accounts.length) app.hub.sync(a.organisation.id, 'social.accounts');
    return accounts.map(({ organisationId: _o, ...account }) => account);
  });

  router.delete('/social/accounts/connect/:token', async (ctx) => {
    const a = await access(ctx);
    requireSocial(a, 'accounts', 'manage');
    store.socialConnects.remove(connectOf(a, ctx.params.token!).id);
    return { success: true };
  });

  router.delete('/social/accounts/:id', async (ctx) => {
    const a = await access(ctx);
    requireSocial(a, 'accounts', 'manage');
    const account = store.socialAccounts.get(ctx.params.id!);
    if (!account || account.organisationId !== a.organisation.id) throw notFound('Account not found');
    store.socialAccounts.remove(account.id);
    app.hub.sync(a.organisation.id, 'social.accounts', account.id);
    return { success: true };
  });
}
