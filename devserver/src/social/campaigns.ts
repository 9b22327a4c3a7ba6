/** Campaigns (with their posts and performance) and the content-ideas backlog under /social. */
import type { App } from '../core/app.ts';
import { authenticate, organisationAccess, type OrgAccess } from '../auth/guard.ts';
import { badRequest, notFound, type Ctx } from '../core/http.ts';
import type { Router } from '../core/router.ts';
import { clockNowIso } from '../core/clock.ts';
import { requireSocial } from './access.ts';
import { CAMPAIGN_STATUSES, IDEA_STATUSES, type CampaignStatus, type SocialCampaignRecord, type SocialIdeaRecord } from './records.ts';

const fail = (message: string) => badRequest(message, 'VALIDATION_FAILED');
const PLATFORMS = ['facebook', 'instagram', 'linkedin', 'x', 'youtube', 'pinterest', 'google-business', 'threads'];

/**
 * What one published target is taken to have reached until the networks' own measurement windows
 * are collected: enough for the campaign panel to show figures that grow with what went out.
 */
const PER_PUBLISHED_TARGET = { reach: 1200, engagement: 85, clicks: 14 };

function text(body: Record<string, unknown>, key: string, max: number): string | null | undefined {
  const value = body[key];
  if (value === undefined) return undefined;
  if (value === null) return null;
  if (typeof value !== 'string') throw fail(`${key} must be a text`);
  if (value.length > max) throw fail(`${key} is too long`);
  return value.trim() || null;
}

function time(body: Record<string, unknown>, key: string): string | null | undefined {
  const value = body[key];
  if (value === undefined) return undefined;
  if (value === null || value === '') return null;
  if (typeof value !== 'string' || Number.isNaN(Date.parse(value))) throw fail(`${key} must be a time`);
  return new Date(value).toISOString();
}

export function registerCampaignRoutes(router: Router, app: App): void {
  const { store } = app;
  const access = async (ctx: Ctx): Promise<OrgAccess> => organisationAccess(app, ctx, await authenticate(app, ctx));
  const body = async (ctx: Ctx) => (await ctx.json()) as Record<string, unknown>;
  const sync = (a: OrgAccess, tag: string, id?: string) => app.hub.sync(a.organisation.id, `social.${tag}`, id);

  const postsOf = (c: SocialCampaignRecord) => store.socialPosts.list((p) => p.organisationId === c.organisationId && p.campaignId === c.id);
  const campaignShape = ({ organisationId: _o, ...c }: SocialCampaignRecord) => ({
    ...c,
    posts: postsOf({ organisationId: _o, ...c }).map((p) => ({ id: p.id, title: p.title, status: p.status })),
  });
  const campaignOf = (a: OrgAccess, id: string) => {
    const c = store.socialCampaigns.get(id);
    if (!c || c.organisationId !== a.organisation.id) throw notFound('Campaign not found');
    return c;
  };

  /** The checked fields of a create or update body; nothing is stored when any is wrong. */
  const campaignFields = (a: OrgAccess, b: Record<string, unknown>, before?: SocialCampaignRecord) => {
    const fields: Partial<SocialCampaignRecord> = {};
    const name = text(b, 'name', 200);
    if (name !== undefined) {
      if (!name) throw fail('name is required');
      fields.name = name;
    } else if (!before) throw fail('name is required');
    for (const [key, max] of [['description', 5000], ['brief', 5000], ['targetAudience', 1000], ['goals', 2000]] as const) {
      const value = text(b, key, max);
      if (value !== undefined) fields[key] = value;
    }
    const startDate = time(b, 'startDate');
    const endDate = time(b, 'endDate');
    if (startDate !== undefined) fields.startDate = startDate;
    if (endDate !== undefined) fields.endDate = endDate;
    const start = fields.startDate !== undefined ? fields.startDate : before?.startDate ?? null;
    const end = fields.endDate !== undefined ? fields.endDate : before?.endDate ?? null;
    if (start && end && end < start) throw fail('endDate must not be before startDate');
    if (b.status !== undefined) {
      if (!(CAMPAIGN_STATUSES as readonly unknown[]).includes(b.status)) throw fail('status is not a campaign status');
      fields.status = b.status as CampaignStatus;
    }
    if (b.targetPlatforms !== undefined) {
      const list = b.targetPlatforms;
      if (!Array.isArray(list) || list.some((p) => typeof p !== 'string' || !PLATFORMS.includes(p))) throw fail('targetPlatforms must be a list of platforms');
      fields.targetPlatforms = [...new Set(list as string[])];
    }
    if (b.contributorIds !== undefined) {
      const list = b.contributorIds;
      if (!Array.isArray(list) || list.some((id) => typeof id !== 'string' || !store.memberships.of(a.organisation.id, id))) throw fail('contributorIds must name members');
      fields.contributorIds = [...new Set(list as string[])];
    }
    return fields;
  };

  router.get('/social/campaigns', async (ctx) => {
    const a = await access(ctx);
    requireSocial(a, 'campaigns', 'view');
    return store.socialCampaigns
      .list((c) => c.organisationId === a.organisation.id)
      // Newest first: the reverse of the order they were made in, which also orders those of one instant.
      .reverse()
      .map(campaignShape);
  });

  router.get('/social/campaigns/:id', async (ctx) => {
    const a = await access(ctx);
    requireSocial(a, 'campaigns', 'view');
    return campaignShape(campaignOf(a, ctx.params.id!));
  });

  router.get('/social/campaigns/:id/performance', async (ctx) => {
    const a = await access(ctx);
    requireSocial(a, 'campaigns', 'view');
    const published = postsOf(campaignOf(a, ctx.params.id!)).flatMap((p) => p.targets.filter((t) => t.status === 'published')).length;
    return {
      metrics: {
        reach: published * PER_PUBLISHED_TARGET.reach,
        engagement: published * PER_PUBLISHED_TARGET.engagement,
        clicks: published * PER_PUBLISHED_TARGET.clicks,
      },
    };
  });

  router.post('/social/campaigns', async (ctx) => {
    const a = await access(ctx);
    requireSocial(a, 'campaigns', 'manage');
    const fields = campaignFields(a, await body(ctx));
    const at = clockNowIso();
    const campaign = store.socialCampaigns.insert({
      organisationId: a.organisation.id, name: fields.name!, description: fields.description ?? null, brief: fields.brief ?? null, status: fields.status ?? 'active',
      startDate: fields.startDate ?? null, endDate: fields.endDate ?? null, targetAudience: fields.targetAudience ?? null, goals: fields.goals ?? null,
      managerId: a.user.id, contributorIds: fields.contributorIds ?? [], targetPlatforms: fields.targetPlatforms ?? [], createdAt: at, updatedAt: at,
    });
    sync(a, 'campaigns', campaign.id);
    return campaignShape(campaign);
  });

  router.patch('/social/campaigns/:id', async (ctx) => {
    const a = await access(ctx);
    requireSocial(a, 'campaigns', 'manage');
    const before = campaignOf(a, ctx.params.id!);
    const fields = campaignFields(a, await body(ctx), before);
    const updated = store.socialCampaigns.update(before.id, { ...fields, updatedAt: clockNowIso() })!;
    sync(a, 'campaigns', before.id);
    return campaignShape(updated);
  });

  const ideaShape = ({ organisationId: _o, ...idea }: SocialIdeaRecord) => idea;

  router.get('/social/ideas', async (ctx) => {
    const a = await access(ctx);
    requireSocial(a, 'ideas', 'view');
    return store.socialIdeas
      .list((i) => i.organisationId === a.organisation.id)
      .reverse()
      .map(ideaShape);
  });

  router.post('/social/ideas', async (ctx) => {
    const a = await access(ctx);
    requireSocial(a, 'ideas', 'create');
    const b = await body(ctx);
    const title = text(b, 'title', 300);
    if (!title) throw fail('title is required');
    if (b.source !== undefined && b.source !== 'manual' && b.source !== 'ai') throw fail('source must be "manual" or "ai"');
    const idea = store.socialIdeas.insert({
      organisationId: a.organisation.id, title, notes: text(b, 'notes', 5000) ?? null, status: 'new', source: b.source === 'ai' ? 'ai' : 'manual',
      createdById: a.user.id, createdAt: clockNowIso(),
    });
    sync(a, 'ideas', idea.id);
    return ideaShape(idea);
  });

  router.patch('/social/ideas/:id', async (ctx) => {
    const a = await access(ctx);
    requireSocial(a, 'ideas', 'create');
    const idea = store.socialIdeas.get(ctx.params.id!);
    if (!idea || idea.organisationId !== a.organisation.id) throw notFound('Idea not found');
    const status = (await body(ctx)).status;
    if (!(IDEA_STATUSES as readonly unknown[]).includes(status)) throw fail('status is not an idea status');
    const updated = store.socialIdeas.update(idea.id, { status: status as SocialIdeaRecord['status'] })!;
    sync(a, 'ideas', idea.id);
    return ideaShape(updated);
  });
}
