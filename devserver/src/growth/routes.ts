/** The growth engine's companies, contacts, notes, stage moves and team under /growth. */
import { randomUUID } from 'node:crypto';
import type { App } from '../core/app.ts';
import { authenticate, organisationAccess, type OrgAccess } from '../auth/guard.ts';
import { badRequest, notFound, type Ctx } from '../core/http.ts';
import type { Router } from '../core/router.ts';
import { clockNowIso } from '../core/clock.ts';
import { requireGrowth } from './access.ts';
import { repliesOfContact } from './replies.ts';
import { GROWTH_FAMILIES as F } from './families.ts';
import {
  GROWTH_SIGNALS, domainOf, isStage, normalizeName, type GrowthActivityEntry, type GrowthCompanyRecord, type GrowthContactRecord,
} from './records.ts';

export const MAX_TEXT = 5000;
const MAX_NAME = 200;
const MAX_PAGE_SIZE = 100;
const MAX_BULK = 500;
const SORTS = ['icpScore', 'growthScore', 'createdAt', 'lastActivityAt', 'name', 'employeeCount'] as const;
export const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

export async function growthAccess(app: App, ctx: Ctx): Promise<OrgAccess> {
  return organisationAccess(app, ctx, await authenticate(app, ctx));
}

export const fail = (message: string) => badRequest(message, 'VALIDATION_FAILED');

/** An optional text field: absent, null or empty is null; anything but a text is refused. */
export function optionalText(body: Record<string, unknown>, key: string, max = MAX_NAME): string | null {
  const value = body[key];
  if (value === undefined || value === null) return null;
  if (typeof value !== 'string') throw fail(`${key} must be a text`);
  const text = value.trim();
  if (text.length > max) throw fail(`${key} is too long`);
  return text || null;
}

export function requiredText(body: Record<string, unknown>, key: string, max = MAX_NAME): string {
  const text = optionalText(body, key, max);
  if (!text) throw fail(`${key} is required`);
  return text;
}

/** An address the client may open: http or https only (a "javascript:" site never reaches a link). */
function webAddress(body: Record<string, unknown>, key: string): string | null {
  const text = optionalText(body, key, 500);
  if (!text) return null;
  const withScheme = /^[a-z][a-z0-9+.-]*:/i.test(text) ? text : `https://${text}`;
  let url: URL;
  try {
    url = new URL(withScheme);
  } catch {
    throw fail(`${key} is not a web address`);
  }
  if (url.protocol !== 'http:' && url.protocol !== 'https:') throw fail(`${key} must be an http or https address`);
  return url.toString();
}

function optionalEmail(body: Record<string, unknown>, key: string): string | null {
  const text = optionalText(body, key, 320);
  if (text && !EMAIL.test(text)) throw fail(`${key} is not an e-mail address`);
  return text ? text.toLowerCase() : null;
}

export function optionalFlag(body: Record<string, unknown>, key: string): boolean | undefined {
  const value = body[key];
  if (value === undefined || value === null) return undefined;
  if (typeof value !== 'boolean') throw fail(`${key} must be true or false`);
  return value;
}

/** A query number: absent or empty is null, anything else must be a whole number ≥ 0. */
export function queryNumber(ctx: Ctx, key: string): number | null {
  const raw = ctx.query.get(key);
  if (raw === null || raw.trim() === '') return null;
  const n = Number(raw);
  if (!Number.isInteger(n) || n < 0) throw fail(`${key} must be a whole number`);
  return n;
}

export function paging(ctx: Ctx): { page: number; pageSize: number } {
  const page = queryNumber(ctx, 'page') ?? 1;
  const pageSize = queryNumber(ctx, 'pageSize') ?? 25;
  if (page < 1) throw fail('page must be 1 or more');
  if (pageSize < 1 || pageSize > MAX_PAGE_SIZE) throw fail(`pageSize must be between 1 and ${MAX_PAGE_SIZE}`);
  return { page, pageSize };
}

export function paged<T>(rows: T[], page: number, pageSize: number) {
  const totalPages = Math.ceil(rows.length / pageSize);
  return { items: rows.slice((page - 1) * pageSize, page * pageSize), total: rows.length, page, totalPages };
}

const flag = (ctx: Ctx, key: string): boolean | null => {
  const raw = ctx.query.get(key);
  if (raw === null || raw === '') return null;
  if (raw !== 'true' && raw !== 'false') throw fail(`${key} must be true or false`);
  return raw === 'true';
};

export function registerGrowthRoutes(router: Router, app: App): void {
  const { store } = app;

  const memberName = (userId: string | null) => {
    if (!userId) return null;
    const user = store.users.get(userId);
    return user ? { id: user.id, name: `${user.firstName} ${user.lastName}`.trim() } : null;
  };

  const companyOf = (access: OrgAccess, id: string): GrowthCompanyRecord => {
    const company = store.growthCompanies.get(id);
    // Another organisation's ids are not revealed.
    if (!company || company.organisationId !== access.organisation.id) throw notFound('Company not found');
    return company;
  };

  const contactsOf = (companyId: string) =>
    store.growthContacts.list((c) => c.companyId === companyId).sort((a, b) => Number(b.isPrimary) - Number(a.isPrimary) || Number(b.isDecisionMaker) - Number(a.isDecisionMaker) || a.createdAt.localeCompare(b.createdAt));

  const publicContact = ({ organisationId: _o, companyId: _c, ...contact }: GrowthContactRecord) => contact;

  const campaignName = (id: string | null) => {
    const campaign = id ? store.growthCampaigns.get(id) : undefined;
    return campaign ? { id: campaign.id, name: campaign.name } : null;
  };

  const activityShape = (company: GrowthCompanyRecord, a: GrowthActivityEntry) => ({
    id: a.id, type: a.type, message: a.message, company: { id: company.id, name: company.name }, user: memberName(a.userId), campaign: campaignName(company.campaignId), createdAt: a.createdAt,
  });

  /** A company as lists carry it: two signals with the full count, contacts first-primary, no notes or history. */
  const listShape = (c: GrowthCompanyRecord, contacts: GrowthContactRecord[] = contactsOf(c.id)) => {
    const { organisationId: _o, notes: _n, activities: _a, pipelineEvents: _p, scores: _s, providerData: _d, ...rest } = c;
    return { ...rest, signals: c.signals.slice(0, 2), _count: { signals: c.signals.length }, owner: memberName(c.ownerId), campaign: campaignName(c.campaignId), contacts: contacts.map(publicContact) };
  };

  const fullShape = (c: GrowthCompanyRecord) => {
    const { organisationId: _o, ...rest } = c;
    return {
      ...rest,
      owner: memberName(c.ownerId), campaign: campaignName(c.campaignId), icpProfile: null, contacts: contactsOf(c.id).map(publicContact), messages: [], research: [],
      scores: [...c.scores].sort((a, b) => b.createdAt.localeCompare(a.createdAt)),
      notes: [...c.notes].reverse().map((n) => ({ id: n.id, body: n.body, user: memberName(n.userId), createdAt: n.createdAt })),
      activities: [...c.activities].reverse().map((a) => activityShape(c, a)),
      pipelineEvents: [...c.pipelineEvents].reverse(), zentrovaSync: null, _count: { signals: c.signals.length },
    };
  };

  const activity = (type: string, message: string, userId: string | null): GrowthActivityEntry => ({ id: randomUUID(), type, message, userId, createdAt: clockNowIso() });

  /** Moves a company to a stage, with its history; answers the changed fields. */
  const stageChange = (company: GrowthCompanyRecord, toStage: string, note: string | null, userId: string, source: string) => {
    const at = clockNowIso();
    return {
      stage: toStage as GrowthCompanyRecord['stage'],
      lastActivityAt: at,
      pipelineEvents: [...company.pipelineEvents, { id: randomUUID(), fromStage: company.stage, toStage, note, source, createdAt: at }],
      activities: [...company.activities, activity('STAGE_CHANGED', `Stage changed from ${company.stage} to ${toStage}`, userId)],
    };
  };

  router.get('/growth/companies', async (ctx) => {
    const access = await growthAccess(app, ctx);
    requireGrowth(access, F.companies, 'view');
    const q = (ctx.query.get('q') ?? '').trim().toLowerCase();
    const text = (key: string) => ctx.query.get(key) || null;
    const industry = text('industry');
    const country = text('country');
    const stage = text('stage');
    const signal = text('signal');
    const campaignId = text('campaignId');
    if (stage && !isStage(stage)) throw fail('stage is not a pipeline stage');
    if (signal && !(GROWTH_SIGNALS as readonly string[]).includes(signal)) throw fail('signal is not a buying signal');
    const icpMin = queryNumber(ctx, 'icpMin');
    const employeeMin = queryNumber(ctx, 'employeeMin');
    const employeeMax = queryNumber(ctx, 'employeeMax');
    const qualified = flag(ctx, 'qualified');
    const reviewRequired = flag(ctx, 'reviewRequired');
    const sort = ctx.query.get('sort') || 'icpScore';
    const order = ctx.query.get('order') || 'desc';
    if (!(SORTS as readonly string[]).includes(sort)) throw fail('sort is not a sort field');
    if (order !== 'asc' && order !== 'desc') throw fail('order must be asc or desc');
    const { page, pageSize } = paging(ctx);
    const size = (c: Readonly<GrowthCompanyRecord>) => c.employeeCount ?? c.employeeCountMax ?? c.employeeCountMin;
    const matches = (c: Readonly<GrowthCompanyRecord>) => {
      if (c.organisationId !== access.organisation.id) return false;
      if (q && ![c.name, c.domain, c.industry, c.city].some((f) => f?.toLowerCase().includes(q))) return false;
      if (industry && c.industry !== industry) return false;
      if (country && c.country !== country) return false;
      if (stage && c.stage !== stage) return false;
      if (campaignId && c.campaignId !== campaignId) return false;
      if (signal && !c.signals.some((s) => s.type === signal)) return false;
      if (icpMin !== null && (c.icpScore ?? -1) < icpMin) return false;
      if (employeeMin !== null && (c.employeeCount ?? c.employeeCountMax ?? -1) < employeeMin) return false;
      if (employeeMax !== null && (c.employeeCount ?? c.employeeCountMin ?? Infinity) > employeeMax) return false;
      if (qualified !== null && c.qualified !== qualified) return false;
      if (reviewRequired !== null && c.reviewRequired !== reviewRequired) return false;
      return true;
    };
    const key = (c: Readonly<GrowthCompanyRecord>): string | number | null => (sort === 'employeeCount' ? size(c) : (c[sort as keyof GrowthCompanyRecord] as string | number | null));
    // Only the sort key of each match is read; the page's 25 records are the only ones copied.
    const rows = store.growthCompanies.scan((c) => (matches(c) ? { id: c.id, name: c.name, key: key(c) } : undefined));
    const sign = order === 'asc' ? 1 : -1;
    rows.sort((a, b) => {
      const x = a.key;
      const y = b.key;
      // Missing values last in either order; ties by name then id, so pages never overlap.
      if (x === null || y === null) return x === y ? a.name.localeCompare(b.name) || a.id.localeCompare(b.id) : x === null ? 1 : -1;
      const byKey = typeof x === 'number' && typeof y === 'number' ? x - y : String(x).localeCompare(String(y));
      return sign * byKey || a.name.localeCompare(b.name) || a.id.localeCompare(b.id);
    });
    const answer = paged(rows, page, pageSize);
    return { ...answer, items: answer.items.map((row) => listShape(store.growthCompanies.get(row.id)!)) };
  });

  router.get('/growth/companies/facets', async (ctx) => {
    const access = await growthAccess(app, ctx);
    requireGrowth(access, F.companies, 'view');
    const rows = store.growthCompanies.scan((c) => (c.organisationId === access.organisation.id ? { industry: c.industry, country: c.country } : undefined));
    const distinct = (values: Array<string | null>) => [...new Set(values.filter((v): v is string => Boolean(v)))].sort((a, b) => a.localeCompare(b));
    return { industries: distinct(rows.map((c) => c.industry)), countries: distinct(rows.map((c) => c.country)) };
  });

  router.get('/growth/companies/:id', async (ctx) => {
    const access = await growthAccess(app, ctx);
    requireGrowth(access, F.companies, 'view');
    return fullShape(companyOf(access, ctx.params.id));
  });

  router.post('/growth/companies', async (ctx) => {
    const access = await growthAccess(app, ctx);
    requireGrowth(access, F.companies, 'create');
    const body = await ctx.json();
    const name = requiredText(body, 'name');
    const website = webAddress(body, 'website');
    const at = clockNowIso();
    const company = store.growthCompanies.insert({
      organisationId: access.organisation.id, name, normalizedName: normalizeName(name), website, domain: domainOf(website),
      industry: optionalText(body, 'industry'), country: optionalText(body, 'country'), city: null, address: null, phone: null, rating: null,
      employeeCount: null, employeeCountMin: null, employeeCountMax: null, employeeCountConfidence: 'UNKNOWN', employeeCountSource: null,
      stage: 'DISCOVERED', icpScore: null, growthScore: null, qualified: false, signals: [], ownerId: null, campaignId: null, scores: [], notes: [],
      reviewRequired: false, reviewReasons: [], reviewItems: [], activities: [activity('COMPANY_CREATED', `${name} added manually`, access.user.id)], pipelineEvents: [],
      source: 'manual', sourceUrl: null, provider: null, providerData: null, lastActivityAt: at, nextFollowUpAt: null, createdAt: at,
    });
    ctx.res.statusCode = 201;
    return { id: company.id };
  });

  router.patch('/growth/companies/:id', async (ctx) => {
    const access = await growthAccess(app, ctx);
    requireGrowth(access, F.companies, 'edit');
    const company = companyOf(access, ctx.params.id);
    const body = await ctx.json();
    const patch: Partial<GrowthCompanyRecord> = {};
    if ('ownerId' in body) {
      const ownerId = body.ownerId;
      if (ownerId !== null && (typeof ownerId !== 'string' || !store.memberships.of(access.organisation.id, ownerId))) throw fail('ownerId is not a member of this organisation');
      patch.ownerId = ownerId;
    }
    if ('campaignId' in body) {
      if (body.campaignId !== null) {
        const campaign = typeof body.campaignId === 'string' ? store.growthCampaigns.get(body.campaignId) : undefined;
        if (!campaign || campaign.organisationId !== access.organisation.id) throw fail('campaignId is not a campaign of this organisation');
        patch.campaignId = campaign.id;
      } else patch.campaignId = null;
    }
    if (Object.keys(patch).length === 0) throw fail('Nothing to change: give ownerId or campaignId');
    store.growthCompanies.update(company.id, patch);
    return { ok: true };
  });

  router.post('/growth/companies/:id/stage', async (ctx) => {
    const access = await growthAccess(app, ctx);
    requireGrowth(access, F.companies, 'edit');
    const company = companyOf(access, ctx.params.id);
    const body = await ctx.json();
    if (!isStage(body.toStage)) throw fail('toStage is not a pipeline stage');
    store.growthCompanies.update(company.id, stageChange(company, body.toStage, optionalText(body, 'note', MAX_TEXT), access.user.id, 'manual'));
    return { ok: true };
  });

  router.post('/growth/companies/bulk', async (ctx) => {
    const access = await growthAccess(app, ctx);
    requireGrowth(access, F.companies, 'edit');
    const body = await ctx.json();
    const { ids, action } = body;
    if (!Array.isArray(ids) || ids.length === 0 || ids.length > MAX_BULK || !ids.every((id) => typeof id === 'string')) throw fail(`ids must be a list of 1 to ${MAX_BULK} company ids`);
    if (action !== 'stage' && action !== 'disqualify') throw fail('action must be "stage" or "disqualify"');
    const toStage = action === 'disqualify' ? 'DISQUALIFIED' : body.stage;
    if (!isStage(toStage)) throw fail('stage is not a pipeline stage');
    // Every id is checked before anything changes: one unknown id changes nothing.
    const companies = [...new Set(ids as string[])].map((id) => companyOf(access, id));
    for (const company of companies) store.growthCompanies.update(company.id, stageChange(company, toStage, null, access.user.id, 'bulk'));
    return { updated: companies.length };
  });

  router.post('/growth/companies/:id/notes', async (ctx) => {
    const access = await growthAccess(app, ctx);
    requireGrowth(access, F.companies, 'edit');
    const company = companyOf(access, ctx.params.id);
    const body = await ctx.json();
    const text = requiredText(body, 'body', MAX_TEXT);
    const at = clockNowIso();
    store.growthCompanies.update(company.id, {
      notes: [...company.notes, { id: randomUUID(), body: text, userId: access.user.id, createdAt: at }],
      activities: [...company.activities, activity('NOTE_ADDED', 'Note added', access.user.id)],
      lastActivityAt: at,
    });
    ctx.res.statusCode = 201;
    return { ok: true };
  });

  const contactShape = (c: GrowthContactRecord) => {
    const company = store.growthCompanies.get(c.companyId);
    return {
      ...publicContact(c),
      company: company ? { id: company.id, name: company.name, industry: company.industry, city: company.city, country: company.country, stage: company.stage, owner: memberName(company.ownerId) } : null,
    };
  };

  router.get('/growth/contacts', async (ctx) => {
    const access = await growthAccess(app, ctx);
    requireGrowth(access, F.contacts, 'view');
    const q = (ctx.query.get('q') ?? '').trim().toLowerCase();
    const decisionMaker = flag(ctx, 'decisionMaker');
    const hasEmail = flag(ctx, 'hasEmail');
    const { page, pageSize } = paging(ctx);
    const companyName = new Map(store.growthCompanies.list((c) => c.organisationId === access.organisation.id).map((c) => [c.id, c.name]));
    const rows = store.growthContacts
      .list((c) => {
        if (c.organisationId !== access.organisation.id) return false;
        if (q && ![c.name, c.title, c.email, companyName.get(c.companyId)].some((f) => f?.toLowerCase().includes(q))) return false;
        if (decisionMaker !== null && c.isDecisionMaker !== decisionMaker) return false;
        if (hasEmail !== null && Boolean(c.email) !== hasEmail) return false;
        return true;
      })
      .sort((a, b) => b.createdAt.localeCompare(a.createdAt) || a.id.localeCompare(b.id));
    const answer = paged(rows, page, pageSize);
    return { ...answer, items: answer.items.map(contactShape) };
  });

  const contactOf = (access: OrgAccess, id: string) => {
    const contact = store.growthContacts.get(id);
    if (!contact || contact.organisationId !== access.organisation.id) throw notFound('Contact not found');
    return contact;
  };

  router.get('/growth/contacts/:id', async (ctx) => {
    const access = await growthAccess(app, ctx);
    requireGrowth(access, F.contacts, 'view');
    const contact = contactOf(access, ctx.params.id);
    return { ...contactShape(contact), messages: [], replies: repliesOfContact(store, contact.id) };
  });

  router.post('/growth/contacts', async (ctx) => {
    const access = await growthAccess(app, ctx);
    requireGrowth(access, F.contacts, 'create');
    const body = await ctx.json();
    if (typeof body.companyId !== 'string') throw fail('companyId is required');
    const company = companyOf(access, body.companyId);
    const name = requiredText(body, 'name');
    const email = optionalEmail(body, 'email');
    const isPrimary = optionalFlag(body, 'isPrimary') ?? false;
    const isDecisionMaker = optionalFlag(body, 'isDecisionMaker') ?? false;
    const title = optionalText(body, 'title');
    // One primary contact per company.
    if (isPrimary) for (const other of store.growthContacts.list((c) => c.companyId === company.id && c.isPrimary)) store.growthContacts.update(other.id, { isPrimary: false });
    const contact = store.growthContacts.insert({
      organisationId: access.organisation.id, companyId: company.id, name, title, department: null, category: null, email, emailStatus: email ? 'UNVERIFIED' : 'UNKNOWN',
      phone: null, linkedinUrl: null, isDecisionMaker, isPrimary, isUnsubscribed: false, confidence: 1, source: 'manual', createdAt: clockNowIso(),
    });
    store.growthCompanies.update(company.id, { activities: [...company.activities, activity('CONTACT_ADDED', `${name} added`, access.user.id)], lastActivityAt: contact.createdAt });
    ctx.res.statusCode = 201;
    return { id: contact.id };
  });

  router.patch('/growth/contacts/:id', async (ctx) => {
    const access = await growthAccess(app, ctx);
    requireGrowth(access, F.contacts, 'edit');
    const contact = contactOf(access, ctx.params.id);
    const body = await ctx.json();
    const patch: Partial<GrowthContactRecord> = {};
    if ('name' in body) patch.name = requiredText(body, 'name');
    for (const key of ['title', 'department', 'phone'] as const) if (key in body) patch[key] = optionalText(body, key);
    if ('email' in body) patch.email = optionalEmail(body, 'email');
    if ('linkedinUrl' in body) patch.linkedinUrl = webAddress(body, 'linkedinUrl');
    const isDecisionMaker = optionalFlag(body, 'isDecisionMaker');
    if (isDecisionMaker !== undefined) patch.isDecisionMaker = isDecisionMaker;
    const isPrimary = optionalFlag(body, 'isPrimary');
    if (isPrimary) for (const other of store.growthContacts.list((c) => c.companyId === contact.companyId && c.isPrimary && c.id !== contact.id)) store.growthContacts.update(other.id, { isPrimary: false });
    if (isPrimary !== undefined) patch.isPrimary = isPrimary;
    store.growthContacts.update(contact.id, patch);
    return { ok: true };
  });

  router.patch('/growth/contacts/:id/unsubscribe', async (ctx) => {
    const access = await growthAccess(app, ctx);
    requireGrowth(access, F.contacts, 'edit');
    const contact = contactOf(access, ctx.params.id);
    store.growthContacts.update(contact.id, { isUnsubscribed: true });
    return { ok: true };
  });

  // The open review items of the organisation's companies, one row per item, newest company first.
  router.get('/growth/review', async (ctx) => {
    const access = await growthAccess(app, ctx);
    requireGrowth(access, F.review, 'view');
    const category = ctx.query.get('category') || null;
    const { page, pageSize } = paging(ctx);
    const companies = store.growthCompanies.list((c) => c.organisationId === access.organisation.id).sort((a, b) => b.createdAt.localeCompare(a.createdAt) || a.id.localeCompare(b.id));
    const open = companies.flatMap((c) => c.reviewItems.map((item) => ({ item, company: c })));
    const openByCategory: Record<string, number> = {};
    for (const { item } of open) openByCategory[item.category] = (openByCategory[item.category] ?? 0) + 1;
    const rows = open
      .filter(({ item }) => !category || item.category === category)
      .map(({ item, company }) => ({ id: item.id, category: item.category, company: { ...listShape(company), contacts: contactsOf(company.id).map((x) => ({ id: x.id, name: x.name, email: x.email })) } }));
    return { ...paged(rows, page, pageSize), openByCategory };
  });

  // ---- Pipeline ----

  /** Every stage's companies (of one campaign, or all), best fit first; stages without companies are left out. */
  router.get('/growth/pipeline/board', async (ctx) => {
    const access = await growthAccess(app, ctx);
    requireGrowth(access, F.pipeline, 'view');
    const campaignId = ctx.query.get('campaignId') || null;
    const companies = store.growthCompanies.list((c) => c.organisationId === access.organisation.id && (!campaignId || c.campaignId === campaignId));
    // The contacts are read once and grouped, not once per card.
    const ids = new Set(companies.map((c) => c.id));
    const byCompany = new Map<string, GrowthContactRecord[]>();
    for (const contact of store.growthContacts.list((x) => ids.has(x.companyId))) {
      const list = byCompany.get(contact.companyId) ?? [];
      list.push(contact);
      byCompany.set(contact.companyId, list);
    }
    const order = (a: GrowthContactRecord, b: GrowthContactRecord) => Number(b.isPrimary) - Number(a.isPrimary) || Number(b.isDecisionMaker) - Number(a.isDecisionMaker) || a.createdAt.localeCompare(b.createdAt);
    companies.sort((a, b) => (b.icpScore ?? -1) - (a.icpScore ?? -1) || a.name.localeCompare(b.name) || a.id.localeCompare(b.id));
    const columns: Record<string, unknown[]> = {};
    for (const c of companies) (columns[c.stage] ??= []).push(listShape(c, (byCompany.get(c.id) ?? []).sort(order)));
    return { columns };
  });

  /** A drop on the board: moves the company and logs the move; a drop on its own stage changes nothing. */
  router.post('/growth/pipeline/companies/:id/move', async (ctx) => {
    const access = await growthAccess(app, ctx);
    requireGrowth(access, F.pipeline, 'edit');
    const company = companyOf(access, ctx.params.id);
    const body = await ctx.json();
    if (!isStage(body.toStage)) throw fail('toStage is not a pipeline stage');
    const note = optionalText(body, 'note', MAX_TEXT);
    if (body.toStage === company.stage) return { ok: true, moved: false };
    store.growthCompanies.update(company.id, stageChange(company, body.toStage, note, access.user.id, 'pipeline'));
    return { ok: true, moved: true };
  });

  /** The stage moves, newest first: of one company, or the organisation's latest 200. */
  router.get('/growth/pipeline/events', async (ctx) => {
    const access = await growthAccess(app, ctx);
    requireGrowth(access, F.pipeline, 'view');
    const companyId = ctx.query.get('companyId') || null;
    const companies = companyId ? [companyOf(access, companyId)] : store.growthCompanies.list((c) => c.organisationId === access.organisation.id);
    return companies
      .flatMap((c) => c.pipelineEvents.map((e) => ({ ...e, companyId: c.id })))
      .sort((a, b) => b.createdAt.localeCompare(a.createdAt) || b.id.localeCompare(a.id))
      .slice(0, 200);
  });

  router.get('/growth/activities', async (ctx) => {
    const access = await growthAccess(app, ctx);
    requireGrowth(access, F.activities, 'view');
    const limit = Math.min(queryNumber(ctx, 'limit') ?? 30, 200);
    return store.growthCompanies
      .list((c) => c.organisationId === access.organisation.id)
      .flatMap((c) => c.activities.map((a) => activityShape(c, a)))
      .sort((a, b) => b.createdAt.localeCompare(a.createdAt))
      .slice(0, limit);
  });

  const userShape = (access: OrgAccess, userId: string) => {
    const user = store.users.get(userId)!;
    const membership = store.memberships.of(access.organisation.id, userId);
    return { id: user.id, name: `${user.firstName} ${user.lastName}`.trim(), email: user.email, role: membership?.isOwner ? 'owner' : (membership?.roleCategory ?? 'member'), isActive: user.active, lastLoginAt: null };
  };

  router.get('/growth/users', async (ctx) => {
    const access = await growthAccess(app, ctx);
    requireGrowth(access, F.team, 'view');
    return store.memberships.list((m) => m.organisationId === access.organisation.id && store.users.has(m.userId)).map((m) => userShape(access, m.userId));
  });

  router.get('/growth/users/me', async (ctx) => {
    const access = await growthAccess(app, ctx);
    requireGrowth(access, F.me, 'view');
    return { user: userShape(access, access.user.id) };
  });
}
