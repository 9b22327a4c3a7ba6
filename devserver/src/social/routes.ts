/** The social engine's posts, approvals, calendar, overview, accounts and media library under /social. */
import { randomUUID } from 'node:crypto';
import type { App } from '../core/app.ts';
import { authenticate, organisationAccess, type OrgAccess } from '../auth/guard.ts';
import { badRequest, conflict, notFound, type Ctx } from '../core/http.ts';
import type { Router } from '../core/router.ts';
import { clockNowIso, clockNowMs } from '../core/clock.ts';
import { canReadFile } from '../files/access.ts';
import { requireSocial } from './access.ts';
import { isPostStatus, settingsOf, type ApprovalRecord, type PostStatus, type SocialPostRecord } from './records.ts';
import { POST_TRANSITIONS, type PostAction } from './transitions.ts';

const MAX_TAKE = 200;
const MAX_CAPTION = 100_000;
const MAX_MEDIA = 10;
const MAX_MEDIA_BYTES = 5 * 1024 ** 3;

const fail = (message: string) => badRequest(message, 'VALIDATION_FAILED');

function optionalText(body: Record<string, unknown>, key: string, max: number): string | null {
  const value = body[key];
  if (value === undefined || value === null) return null;
  if (typeof value !== 'string') throw fail(`${key} must be a text`);
  if (value.length > max) throw fail(`${key} is too long`);
  return value.trim() ? value : null;
}

function idList(body: Record<string, unknown>, key: string, max: number): string[] {
  const value = body[key];
  if (value === undefined || value === null) return [];
  if (!Array.isArray(value) || value.some((v) => typeof v !== 'string' || !v)) throw fail(`${key} must be a list of ids`);
  if (value.length > max) throw fail(`${key} holds at most ${max} entries`);
  return [...new Set(value as string[])];
}

function webAddress(body: Record<string, unknown>, key: string): string | null {
  const text = optionalText(body, key, 2000)?.trim() ?? null;
  if (!text) return null;
  let url: URL;
  try {
    url = new URL(text);
  } catch {
    throw fail(`${key} is not a web address`);
  }
  if (url.protocol !== 'http:' && url.protocol !== 'https:') throw fail(`${key} must be an http or https address`);
  return url.toString();
}

function isoTime(value: unknown, key: string): string | null {
  if (value === undefined || value === null || value === '') return null;
  if (typeof value !== 'string' || Number.isNaN(Date.parse(value))) throw fail(`${key} must be a time`);
  return new Date(value).toISOString();
}

function timeZone(value: unknown): string | null {
  if (value === undefined || value === null || value === '') return null;
  if (typeof value !== 'string') throw fail('timezone must be a time-zone name');
  try {
    new Intl.DateTimeFormat('en-US', { timeZone: value });
  } catch {
    throw fail('timezone is not a known time zone');
  }
  return value;
}

const hashtagsOf = (body: Record<string, unknown>): string[] => {
  const value = body.hashtags;
  if (value === undefined || value === null) return [];
  if (!Array.isArray(value) || value.some((v) => typeof v !== 'string')) throw fail('hashtags must be a list of texts');
  return [...new Set((value as string[]).map((t) => t.trim().replace(/^#+/, '')).filter(Boolean))];
};

export function registerSocialRoutes(router: Router, app: App): void {
  const { store } = app;
  const access = async (ctx: Ctx): Promise<OrgAccess> => organisationAccess(app, ctx, await authenticate(app, ctx));
  const sync = (a: OrgAccess, tag: string, id?: string) => app.hub.sync(a.organisation.id, `social.${tag}`, id);

  const accountsOf = (organisationId: string) => store.socialAccounts.list((x) => x.organisationId === organisationId);
  const publicAccount = ({ organisationId: _o, ...account }: ReturnType<typeof accountsOf>[number]) => account;

  const newest = (post: SocialPostRecord) => post.versions[0]!;
  const currentApproval = (post: SocialPostRecord): ApprovalRecord | undefined => post.approvals[0];

  const targetShape = (post: SocialPostRecord) =>
    post.targets.map((t) => {
      const account = store.socialAccounts.get(t.accountId);
      return { ...t, account: { provider: account?.provider ?? t.provider, displayName: account?.displayName ?? t.provider } };
    });
  const approvalShape = (a: ApprovalRecord, post: SocialPostRecord) => ({ ...a, postId: post.id });
  const postShape = (post: SocialPostRecord) => {
    const { organisationId: _o, ...rest } = post;
    const campaign = post.campaignId ? store.socialCampaigns.get(post.campaignId) : undefined;
    return { ...rest, campaign: campaign ? { id: campaign.id, name: campaign.name } : null, targets: targetShape(post), approvals: post.approvals.map((a) => approvalShape(a, post)) };
  };

  /** Scheduled posts whose time has come go out; every read runs it first, so the settable clock fires them. */
  const fireDue = (organisationId: string) => {
    const now = clockNowMs();
    for (const post of store.socialPosts.list((p) => p.organisationId === organisationId && p.status === 'scheduled' && p.scheduledAt !== null && Date.parse(p.scheduledAt) <= now)) {
      publish(post);
    }
  };

  /** Sends a post to each target's network; the test control decides which networks fail. */
  const publish = (post: SocialPostRecord): SocialPostRecord => {
    const failing = settingsOf(store, post.organisationId).failingProviders;
    const at = clockNowIso();
    const targets = post.targets.map((t) => {
      if (t.status === 'published') return t;
      const error = failing[t.provider];
      return error
        ? { ...t, status: 'failed' as const, lastError: error, providerPostUrl: null }
        : { ...t, status: 'published' as const, lastError: null, providerPostUrl: `https://${t.provider}.example/posts/${post.id}-${t.id.slice(0, 8)}` };
    });
    const failed = targets.filter((t) => t.status === 'failed');
    const status: PostStatus = targets.length === 0 || failed.length === targets.length ? 'failed' : failed.length ? 'partially_failed' : 'published';
    return store.socialPosts.update(post.id, {
      targets, status, updatedAt: at, publishedAt: status === 'failed' ? post.publishedAt : at,
      lastError: failed.length ? failed.map((t) => t.lastError).join('; ') : targets.length ? null : 'The post has no accounts to publish to',
    })!;
  };

  const postOf = (a: OrgAccess, id: string): SocialPostRecord => {
    fireDue(a.organisation.id);
    const post = store.socialPosts.get(id);
    // Another organisation's ids are not revealed.
    if (!post || post.organisationId !== a.organisation.id) throw notFound('Post not found');
    return post;
  };

  const allow = (post: SocialPostRecord, action: PostAction) => {
    if (!POST_TRANSITIONS[action](post.status)) throw conflict(`A ${post.status.replace(/_/g, ' ')} post cannot be changed this way`, 'INVALID_STATUS');
  };

  /** While approval is required, only a post whose current version is approved may go out. */
  const requireApprovedVersion = (post: SocialPostRecord) => {
    if (!settingsOf(store, post.organisationId).approvalRequired) return;
    const approval = currentApproval(post);
    if (!approval || approval.status !== 'approved' || approval.version !== post.currentVersion) {
      throw conflict('The post must be approved at its current version first', 'APPROVAL_REQUIRED');
    }
  };

  const validation = (post: SocialPostRecord) => {
    const caption = newest(post).caption;
    const text = [caption, ...newest(post).hashtags.map((h) => `#${h}`)].filter(Boolean).join(' ');
    return post.targets.map((t) => {
      const account = store.socialAccounts.get(t.accountId);
      const limit = account?.capabilities.maxCaptionLength ?? 0;
      const errors: string[] = [];
      if (!account) errors.push('The account is no longer connected');
      else if (account.status !== 'active') errors.push(`The account needs attention: ${account.statusReason ?? account.status}`);
      if (limit > 0 && text.length > limit) errors.push(`Caption is ${text.length} characters; ${account?.displayName ?? t.provider} allows ${limit}`);
      return { targetId: t.id, provider: t.provider, displayName: account?.displayName ?? t.provider, ok: errors.length === 0, errors };
    });
  };

  const requireValid = (post: SocialPostRecord) => {
    if (post.targets.length === 0) throw fail('Choose at least one account');
    const problems = validation(post).filter((v) => !v.ok);
    if (problems.length) throw fail(problems.map((p) => p.errors.join('; ')).join('; '));
  };

  /** The fields of a create or update body, checked: nothing is stored when any is wrong. */
  const postFields = (a: OrgAccess, body: Record<string, unknown>) => {
    const caption = optionalText(body, 'caption', MAX_CAPTION) ?? '';
    const accountIds = idList(body, 'accountIds', 50);
    for (const id of accountIds) {
      const account = store.socialAccounts.get(id);
      if (!account || account.organisationId !== a.organisation.id) throw fail(`accountIds names an unknown account: ${id}`);
    }
    const mediaAssetIds = idList(body, 'mediaAssetIds', MAX_MEDIA);
    for (const id of mediaAssetIds) {
      const asset = store.socialMedia.get(id);
      if (!asset || asset.organisationId !== a.organisation.id) throw fail(`mediaAssetIds names an unknown asset: ${id}`);
    }
    const variants = body.platformVariants ?? {};
    if (typeof variants !== 'object' || variants === null || Array.isArray(variants)) throw fail('platformVariants must be an object');
    const campaignId = optionalText(body, 'campaignId', 100);
    if (campaignId && store.socialCampaigns.get(campaignId)?.organisationId !== a.organisation.id) throw fail('campaignId is not a campaign of this organisation');
    const reviewerId = optionalText(body, 'reviewerId', 100);
    if (reviewerId && !store.memberships.of(a.organisation.id, reviewerId)) throw fail('reviewerId is not a member');
    return {
      title: optionalText(body, 'title', 300)?.trim() ?? null,
      notes: optionalText(body, 'notes', 5000),
      campaignId,
      reviewerId,
      scheduledAt: isoTime(body.scheduledAt, 'scheduledAt'),
      timezone: timeZone(body.timezone),
      accountIds,
      version: { caption, hashtags: hashtagsOf(body), linkUrl: webAddress(body, 'linkUrl'), mediaAssetIds, platformVariants: variants as Record<string, unknown> },
    };
  };

  const targetsFor = (accountIds: string[], previous: SocialPostRecord['targets'] = []) =>
    accountIds.map((accountId) => {
      const kept = previous.find((t) => t.accountId === accountId);
      return kept ?? { id: randomUUID(), accountId, provider: store.socialAccounts.get(accountId)!.provider, status: 'pending' as const, providerPostUrl: null, lastError: null };
    });

  const body = async (ctx: Ctx) => (await ctx.json()) as Record<string, unknown>;

  router.get('/social/overview', async (ctx) => {
    const a = await access(ctx);
    requireSocial(a, 'overview', 'view');
    fireDue(a.organisation.id);
    const posts = store.socialPosts.list((p) => p.organisationId === a.organisation.id);
    const counts: Record<string, number> = {};
    for (const p of posts) counts[p.status] = (counts[p.status] ?? 0) + 1;
    const upcoming = posts.filter((p) => p.status === 'scheduled').sort((x, y) => x.scheduledAt!.localeCompare(y.scheduledAt!)).slice(0, 5).map(postShape);
    const recentFailures = posts
      .flatMap((p) => p.targets.filter((t) => t.status === 'failed').map((t) => ({ t, at: p.updatedAt })))
      .sort((x, y) => y.at.localeCompare(x.at))
      .slice(0, 5)
      .map(({ t }) => ({ id: t.id, account: { displayName: store.socialAccounts.get(t.accountId)?.displayName ?? t.provider }, lastError: t.lastError }));
    return { counts, upcoming, recentFailures };
  });

  // Publishing figures since `from` (default 30 days); no network measurement windows are collected yet.
  router.get('/social/analytics/summary', async (ctx) => {
    const a = await access(ctx);
    requireSocial(a, 'analytics', 'view');
    fireDue(a.organisation.id);
    const from = isoTime(ctx.query.get('from'), 'from') ?? new Date(clockNowMs() - 30 * 86_400_000).toISOString();
    const accountId = ctx.query.get('accountId') || null;
    const posts = store.socialPosts.list((p) => p.organisationId === a.organisation.id && (p.publishedAt ?? p.updatedAt) >= from && (!accountId || p.targets.some((t) => t.accountId === accountId)));
    const targets = posts.flatMap((p) => p.targets.filter((t) => !accountId || t.accountId === accountId));
    return {
      metrics: [],
      publishing: { published: targets.filter((t) => t.status === 'published').length, failed: targets.filter((t) => t.status === 'failed').length },
      posts: { published: posts.filter((p) => p.status === 'published' || p.status === 'partially_failed').length },
    };
  });

  router.get('/social/accounts', async (ctx) => {
    const a = await access(ctx);
    requireSocial(a, 'accounts', 'view');
    return accountsOf(a.organisation.id).map(publicAccount);
  });

  router.get('/social/posts', async (ctx) => {
    const a = await access(ctx);
    requireSocial(a, 'posts', 'view');
    fireDue(a.organisation.id);
    const status = ctx.query.get('status') || null;
    if (status && !isPostStatus(status)) throw fail('status is not a post status');
    const campaignId = ctx.query.get('campaignId') || null;
    const accountId = ctx.query.get('accountId') || null;
    const ownerId = ctx.query.get('ownerId') || null;
    const rawTake = ctx.query.get('take');
    const take = rawTake ? Number(rawTake) : 50;
    if (!Number.isInteger(take) || take < 1 || take > MAX_TAKE) throw fail(`take must be between 1 and ${MAX_TAKE}`);
    const rows = store.socialPosts
      .list((p) => p.organisationId === a.organisation.id && (!status || p.status === status) && (!campaignId || p.campaignId === campaignId) && (!ownerId || p.ownerId === ownerId) && (!accountId || p.targets.some((t) => t.accountId === accountId)))
      // Newest first, ties by id, so a cursor always names one place in the order.
      .sort((x, y) => y.createdAt.localeCompare(x.createdAt) || y.id.localeCompare(x.id));
    const cursor = ctx.query.get('cursor') || null;
    let start = 0;
    if (cursor) {
      const at = rows.findIndex((p) => p.id === cursor);
      if (at < 0) throw fail('cursor does not name a post of this list');
      start = at + 1;
    }
    return rows.slice(start, start + take).map(postShape);
  });

  router.get('/social/posts/:id', async (ctx) => {
    const a = await access(ctx);
    requireSocial(a, 'posts', 'view');
    return postShape(postOf(a, ctx.params.id!));
  });

  router.post('/social/posts', async (ctx) => {
    const a = await access(ctx);
    requireSocial(a, 'posts', 'create');
    const fields = postFields(a, await body(ctx));
    const at = clockNowIso();
    const post = store.socialPosts.insert({
      organisationId: a.organisation.id, title: fields.title, notes: fields.notes, status: 'draft', ownerId: a.user.id, reviewerId: fields.reviewerId,
      campaignId: fields.campaignId, scheduledAt: fields.scheduledAt, timezone: fields.timezone, publishedAt: null, createdAt: at, updatedAt: at,
      currentVersion: 1, lastError: null, versions: [{ version: 1, createdAt: at, ...fields.version }], targets: targetsFor(fields.accountIds), approvals: [],
    });
    sync(a, 'posts', post.id);
    return postShape(post);
  });

  router.patch('/social/posts/:id', async (ctx) => {
    const a = await access(ctx);
    requireSocial(a, 'posts', 'edit');
    const post = postOf(a, ctx.params.id!);
    allow(post, 'edit');
    const fields = postFields(a, await body(ctx));
    const version = post.currentVersion + 1;
    const at = clockNowIso();
    // Every edit is a new version and goes back to draft: an approval never covers text it did not see.
    const updated = store.socialPosts.update(post.id, {
      title: fields.title, notes: fields.notes, campaignId: fields.campaignId, reviewerId: fields.reviewerId, scheduledAt: fields.scheduledAt,
      timezone: fields.timezone, status: 'draft', currentVersion: version, updatedAt: at, lastError: null,
      versions: [{ version, createdAt: at, ...fields.version }, ...post.versions], targets: targetsFor(fields.accountIds, post.targets),
    })!;
    sync(a, 'posts', post.id);
    return postShape(updated);
  });

  router.delete('/social/posts/:id', async (ctx) => {
    const a = await access(ctx);
    requireSocial(a, 'posts', 'remove');
    const post = postOf(a, ctx.params.id!);
    allow(post, 'remove');
    store.socialPosts.remove(post.id);
    sync(a, 'posts', post.id);
    return { success: true };
  });

  router.post('/social/posts/:id/submit', async (ctx) => {
    const a = await access(ctx);
    requireSocial(a, 'posts', 'submit');
    const post = postOf(a, ctx.params.id!);
    allow(post, 'submit');
    const approval: ApprovalRecord = {
      id: randomUUID(), status: 'pending', version: post.currentVersion, createdAt: clockNowIso(), decidedAt: null, requestedById: a.user.id, reviewerId: post.reviewerId, comments: [],
    };
    const updated = store.socialPosts.update(post.id, { status: 'pending_approval', approvals: [approval, ...post.approvals], updatedAt: clockNowIso() })!;
    sync(a, 'approvals', post.id);
    return postShape(updated);
  });

  const decide = (path: string, action: 'approve' | 'reject', outcome: ApprovalRecord['status'] & PostStatus) =>
    router.post(`/social/posts/:id/${path}`, async (ctx) => {
      const a = await access(ctx);
      requireSocial(a, 'posts', action);
      const post = postOf(a, ctx.params.id!);
      allow(post, 'decide');
      const pending = currentApproval(post);
      if (!pending || pending.status !== 'pending') throw conflict('The post has no pending approval', 'INVALID_STATUS');
      const note = optionalText(await body(ctx), 'note', 5000);
      const at = clockNowIso();
      const decided: ApprovalRecord = {
        ...pending, status: outcome, decidedAt: at, reviewerId: a.user.id,
        comments: note ? [...pending.comments, { id: randomUUID(), authorId: a.user.id, body: note, createdAt: at }] : pending.comments,
      };
      store.socialPosts.update(post.id, { status: outcome, approvals: [decided, ...post.approvals.slice(1)], updatedAt: at });
      sync(a, 'approvals', post.id);
      return { success: true };
    });
  decide('approve', 'approve', 'approved');
  decide('reject', 'reject', 'rejected');
  decide('request-changes', 'reject', 'changes_requested');

  router.post('/social/posts/:id/schedule', async (ctx) => {
    const a = await access(ctx);
    requireSocial(a, 'posts', 'schedule');
    const post = postOf(a, ctx.params.id!);
    allow(post, 'schedule');
    const b = await body(ctx);
    const scheduledAt = isoTime(b.scheduledAt, 'scheduledAt');
    if (!scheduledAt) throw fail('scheduledAt is required');
    if (Date.parse(scheduledAt) <= clockNowMs()) throw fail('scheduledAt must be in the future');
    const timezone = timeZone(b.timezone) ?? post.timezone;
    requireApprovedVersion(post);
    requireValid(post);
    const updated = store.socialPosts.update(post.id, { status: 'scheduled', scheduledAt, timezone, updatedAt: clockNowIso() })!;
    sync(a, 'posts', post.id);
    return postShape(updated);
  });

  router.post('/social/posts/:id/publish', async (ctx) => {
    const a = await access(ctx);
    requireSocial(a, 'posts', 'publish');
    const post = postOf(a, ctx.params.id!);
    allow(post, 'publish');
    requireApprovedVersion(post);
    requireValid(post);
    const updated = publish(post);
    sync(a, 'posts', post.id);
    return postShape(updated);
  });

  router.post('/social/posts/:id/cancel', async (ctx) => {
    const a = await access(ctx);
    requireSocial(a, 'posts', 'cancel');
    const post = postOf(a, ctx.params.id!);
    allow(post, 'cancel');
    store.socialPosts.update(post.id, { status: 'cancelled', updatedAt: clockNowIso() });
    sync(a, 'posts', post.id);
    return { success: true };
  });

  router.get('/social/posts/:id/validate', async (ctx) => {
    const a = await access(ctx);
    requireSocial(a, 'posts', 'view');
    return validation(postOf(a, ctx.params.id!));
  });

  router.post('/social/posts/ai/assist', async (ctx) => {
    const a = await access(ctx);
    const b = await body(ctx);
    // Ideas are asked for from the ideas backlog, whose members need not write posts,
    // and replies are drafted in the inbox by members who answer conversations.
    if (b.kind === 'ideas') requireSocial(a, 'ideas', 'create');
    else if (b.kind === 'inbox-reply') requireSocial(a, 'inbox', 'reply');
    else requireSocial(a, 'posts', 'create');
    const kind = b.kind ?? 'caption';
    if (!['caption', 'rephrase', 'ideas', 'inbox-reply'].includes(kind as string)) throw fail('kind is not a kind of assistance');
    const prompt = optionalText(b, 'prompt', 5000)?.trim();
    if (!prompt) throw fail('prompt is required');
    const text =
      kind === 'rephrase' ? `${prompt.replace(/[.!]*$/, '')} — now with a fresh angle.`
      : kind === 'ideas' ? '1. Behind the scenes: how our team plans a launch week\n2. A customer story: one shared board instead of forty e-mails\n3. Three tips for shorter, calmer team meetings'
      : kind === 'inbox-reply' ? `Thanks for reaching out! We're looking into "${prompt}" and will get back to you shortly.`
      : `${prompt} ✨ Tell us what you think below!`;
    return { status: 'ok', text };
  });

  const approvalRows = (a: OrgAccess, keep: (x: ApprovalRecord) => boolean) => {
    fireDue(a.organisation.id);
    return store.socialPosts
      .list((p) => p.organisationId === a.organisation.id)
      .flatMap((post) => post.approvals.filter(keep).map((x) => ({ ...approvalShape(x, post), post: postShape(post) })))
      .sort((x, y) => y.createdAt.localeCompare(x.createdAt));
  };

  router.get('/social/approvals', async (ctx) => {
    const a = await access(ctx);
    requireSocial(a, 'approvals', 'view');
    const status = ctx.query.get('status') || 'pending';
    if (!['pending', 'approved', 'changes_requested', 'rejected'].includes(status)) throw fail('status is not an approval status');
    return approvalRows(a, (x) => x.status === status);
  });

  router.get('/social/approvals/history', async (ctx) => {
    const a = await access(ctx);
    requireSocial(a, 'approvals', 'view');
    return approvalRows(a, (x) => x.status !== 'pending');
  });

  router.post('/social/approvals/:id/comments', async (ctx) => {
    const a = await access(ctx);
    requireSocial(a, 'approvals', 'comment');
    const id = ctx.params.id!;
    const post = store.socialPosts.find((p) => p.organisationId === a.organisation.id && p.approvals.some((x) => x.id === id));
    if (!post) throw notFound('Approval not found');
    const text = optionalText(await body(ctx), 'body', 5000)?.trim();
    if (!text) throw fail('body is required');
    const comment = { id: randomUUID(), authorId: a.user.id, body: text, createdAt: clockNowIso() };
    store.socialPosts.update(post.id, { approvals: post.approvals.map((x) => (x.id === id ? { ...x, comments: [...x.comments, comment] } : x)) });
    sync(a, 'approvals', post.id);
    return comment;
  });

  router.get('/social/calendar', async (ctx) => {
    const a = await access(ctx);
    requireSocial(a, 'posts', 'view');
    fireDue(a.organisation.id);
    const from = isoTime(ctx.query.get('from'), 'from');
    const to = isoTime(ctx.query.get('to'), 'to');
    if (!from || !to) throw fail('from and to are required');
    if (to < from) throw fail('to must not be before from');
    const status = ctx.query.get('status') || null;
    const campaignId = ctx.query.get('campaignId') || null;
    const accountId = ctx.query.get('accountId') || null;
    return store.socialPosts
      .list((p) => {
        const when = p.scheduledAt ?? p.publishedAt;
        return p.organisationId === a.organisation.id && when !== null && when >= from && when <= to && (!status || p.status === status) && (!campaignId || p.campaignId === campaignId) && (!accountId || p.targets.some((t) => t.accountId === accountId));
      })
      .sort((x, y) => (x.scheduledAt ?? x.publishedAt)!.localeCompare((y.scheduledAt ?? y.publishedAt)!))
      .map(postShape);
  });

  const mediaShape = ({ organisationId: _o, ...asset }: ReturnType<typeof store.socialMedia.list>[number]) => asset;

  router.get('/social/media', async (ctx) => {
    const a = await access(ctx);
    requireSocial(a, 'media', 'view');
    const q = (ctx.query.get('q') ?? '').trim().toLowerCase();
    return store.socialMedia
      .list((m) => m.organisationId === a.organisation.id && (!q || m.name.toLowerCase().includes(q)))
      .sort((x, y) => y.createdAt.localeCompare(x.createdAt))
      .map(mediaShape);
  });

  router.post('/social/media', async (ctx) => {
    const a = await access(ctx);
    requireSocial(a, 'media', 'create');
    const b = await body(ctx);
    const fileId = optionalText(b, 'fileId', 100);
    if (!fileId) throw fail('fileId is required');
    const file = store.files.get(fileId);
    // Only a finished upload of this organisation that the caller may read can enter the library.
    if (!file || file.organisationId !== a.organisation.id || file.status !== 'processed' || file.trashedAt || !canReadFile(app, file, a.user.id)) throw fail('fileId is not a file you can use');
    const name = optionalText(b, 'name', 300)?.trim() || file.originalName;
    const mimeType = optionalText(b, 'mimeType', 200)?.trim() || file.mimeType;
    if (!/^[a-z]+\/[\w.+-]+$/i.test(mimeType)) throw fail('mimeType is not a media type');
    const size = b.size ?? file.size;
    if (typeof size !== 'number' || !Number.isInteger(size) || size < 0 || size > MAX_MEDIA_BYTES) throw fail('size must be a whole number of bytes');
    const meta = file.metadata as { width?: unknown; height?: unknown };
    const asset = store.socialMedia.insert({
      organisationId: a.organisation.id, fileId, name, mimeType, size,
      width: typeof meta.width === 'number' ? meta.width : null, height: typeof meta.height === 'number' ? meta.height : null, campaignId: null, createdAt: clockNowIso(),
    });
    sync(a, 'media', asset.id);
    return mediaShape(asset);
  });

  router.delete('/social/media/:id', async (ctx) => {
    const a = await access(ctx);
    requireSocial(a, 'media', 'remove');
    const asset = store.socialMedia.get(ctx.params.id!);
    if (!asset || asset.organisationId !== a.organisation.id) throw notFound('Media not found');
    store.socialMedia.remove(asset.id);
    sync(a, 'media', asset.id);
    return { success: true };
  });

}
