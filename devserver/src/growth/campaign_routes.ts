/** Ideal customer profiles, campaigns, their discovery runs and queued outreach e-mails under /growth. */
import { randomUUID } from 'node:crypto';
import type { App } from '../core/app.ts';
import type { OrgAccess } from '../auth/guard.ts';
import { conflict, notFound } from '../core/http.ts';
import type { Router } from '../core/router.ts';
import { clockNowIso, clockNowMs } from '../core/clock.ts';
import { requireGrowth } from './access.ts';
import { GROWTH_FAMILIES as F } from './families.ts';
import {
  APPROVAL_MODES, GROWTH_SIGNALS, ICP_WEIGHT_NAMES, MESSAGE_STATUSES,
  type CampaignRecord, type DiscoveryRunRecord, type GrowthCompanyRecord, type GrowthContactRecord, type IcpProfileRecord, type OutreachMessageRecord, type SuppressionRecord,
} from './records.ts';
import { sendSlots } from './sender.ts';
import { EMAIL, fail, growthAccess, MAX_TEXT, optionalFlag, optionalText, paged, paging, requiredText } from './routes.ts';

type Body = Record<string, unknown>;

const MAX_LIST = 50;
const MAX_TEMPLATE = 20_000;
const MAX_SUBJECTS = 20;
const MAX_STEPS = 10;

/** A list of texts: absent is undefined; each entry trimmed, empty ones dropped, repeats removed. */
function textList(body: Body, key: string, allowed?: readonly string[]): string[] | undefined {
  const value = body[key];
  if (value === undefined || value === null) return undefined;
  if (!Array.isArray(value) || value.some((v) => typeof v !== 'string')) throw fail(`${key} must be a list of texts`);
  const items = [...new Set((value as string[]).map((v) => v.trim()).filter(Boolean))];
  if (items.length > MAX_LIST) throw fail(`${key} holds more than ${MAX_LIST} entries`);
  if (items.some((v) => v.length > 100)) throw fail(`${key} has an entry that is too long`);
  const unknown = allowed ? items.find((v) => !allowed.includes(v)) : undefined;
  if (unknown) throw fail(`${key}: ${unknown} is not one of ${allowed!.join(', ')}`);
  return items;
}

/** A whole number in [min, max]; absent or null is null. */
function wholeNumber(body: Body, key: string, min: number, max: number): number | null {
  const value = body[key];
  if (value === undefined || value === null) return null;
  if (typeof value !== 'number' || !Number.isInteger(value) || value < min || value > max) throw fail(`${key} must be a whole number from ${min} to ${max}`);
  return value;
}

function weightsOf(body: Body): IcpProfileRecord['weights'] | undefined {
  const value = body.weights;
  if (value === undefined || value === null) return undefined;
  if (typeof value !== 'object' || Array.isArray(value)) throw fail('weights must be a map of weight names to numbers');
  const weights: IcpProfileRecord['weights'] = {};
  for (const [name, weight] of Object.entries(value)) {
    if (!(ICP_WEIGHT_NAMES as readonly string[]).includes(name)) throw fail(`weights: ${name} is not a weight (${ICP_WEIGHT_NAMES.join(', ')})`);
    if (typeof weight !== 'number' || !Number.isFinite(weight) || weight < 0 || weight > 100) throw fail(`weights: ${name} must be a number from 0 to 100`);
    weights[name as keyof IcpProfileRecord['weights']] = weight;
  }
  return weights;
}

function checkRange(min: number | null, max: number | null): void {
  if (min !== null && max !== null && min > max) throw fail('employeeMin must not be more than employeeMax');
}

/** The placeholders of a template, filled for one company and contact; unknown names stay as written. */
export function fillTemplate(template: string, company: GrowthCompanyRecord, contact: GrowthContactRecord | null): string {
  const local = contact?.email?.split('@')[0]?.toLowerCase() ?? '';
  const generic = ['info', 'hello', 'contact', 'sales', 'admin', 'team', 'office', 'support', 'hr', 'careers', 'enquiries'].includes(local);
  const firstName = contact && !generic ? contact.name.split(/\s+/)[0] ?? '' : '';
  const size = company.employeeCount ?? company.employeeCountMin;
  const observation = company.signals.some((s) => s.type === 'HIRING')
    ? 'that your team is hiring'
    : company.signals.some((s) => s.type === 'EMPLOYEE_GROWTH')
      ? 'that your team has been growing'
      : `your work in ${company.industry ?? 'your field'}`;
  const values: Record<string, string> = {
    Company: company.name, companyName: company.name, FirstName: firstName, firstName, contactName: contact?.name ?? '', contactTitle: contact?.title ?? '',
    PersonalizedObservation: observation, city: company.city ?? '', industry: company.industry ?? '', country: company.country ?? '',
    employeeCount: size === null ? '' : String(size), domain: company.domain ?? '', website: company.website ?? '',
  };
  // A generic mailbox, or a contact without a name, is greeted without one.
  const greeted = firstName ? template : template.replace(/Hi \{\{\s*(FirstName|firstName)\s*\}\},/g, 'Hi there,');
  return greeted.replace(/\{\{\s*([A-Za-z]+)\s*\}\}/g, (whole, name: string) => values[name] ?? whole);
}

export function registerCampaignRoutes(router: Router, app: App): void {
  const { store } = app;

  const inOrg = <T extends { organisationId: string }>(access: OrgAccess, record: T | undefined, what: string): T => {
    // Another organisation's ids are not revealed.
    if (!record || record.organisationId !== access.organisation.id) throw notFound(`${what} not found`);
    return record;
  };

  // ---- ICP profiles ----

  const icpShape = ({ organisationId: _o, ...profile }: IcpProfileRecord) => profile;

  /** The profile fields of a body; on a change, only those present. */
  function icpFields(body: Body, creating: boolean): Partial<IcpProfileRecord> {
    const fields: Partial<IcpProfileRecord> = {};
    if (creating || 'name' in body) fields.name = requiredText(body, 'name');
    if ('description' in body) fields.description = optionalText(body, 'description', MAX_TEXT);
    for (const key of ['countries', 'cities', 'industries', 'excludedIndustries', 'personas', 'keywords'] as const) {
      const list = textList(body, key);
      if (list) fields[key] = list;
    }
    const signals = textList(body, 'requiredSignals', GROWTH_SIGNALS);
    if (signals) fields.requiredSignals = signals;
    if ('employeeMin' in body) fields.employeeMin = wholeNumber(body, 'employeeMin', 0, 10_000_000);
    if ('employeeMax' in body) fields.employeeMax = wholeNumber(body, 'employeeMax', 0, 10_000_000);
    if ('maxDomainAgeYears' in body) fields.maxDomainAgeYears = wholeNumber(body, 'maxDomainAgeYears', 0, 200);
    if ('scoreThreshold' in body) {
      const threshold = body.scoreThreshold;
      if (typeof threshold !== 'number' || !Number.isFinite(threshold) || threshold < 0 || threshold > 100) throw fail('scoreThreshold must be a number from 0 to 100');
      fields.scoreThreshold = threshold;
    }
    const weights = weightsOf(body);
    if (weights) fields.weights = weights;
    const isDefault = optionalFlag(body, 'isDefault');
    if (isDefault !== undefined) fields.isDefault = isDefault;
    return fields;
  }

  const makeDefault = (access: OrgAccess, id: string) => {
    for (const other of store.growthIcpProfiles.list((p) => p.organisationId === access.organisation.id && p.isDefault && p.id !== id)) store.growthIcpProfiles.update(other.id, { isDefault: false });
  };

  router.get('/growth/icp', async (ctx) => {
    const access = await growthAccess(app, ctx);
    requireGrowth(access, F.icp, 'view');
    return store.growthIcpProfiles
      .list((p) => p.organisationId === access.organisation.id)
      .sort((a, b) => Number(b.isDefault) - Number(a.isDefault) || a.name.localeCompare(b.name) || a.id.localeCompare(b.id))
      .map(icpShape);
  });

  router.post('/growth/icp', async (ctx) => {
    const access = await growthAccess(app, ctx);
    requireGrowth(access, F.icp, 'create');
    const fields = icpFields(await ctx.json(), true);
    const employeeMin = fields.employeeMin ?? null;
    const employeeMax = fields.employeeMax ?? null;
    checkRange(employeeMin, employeeMax);
    // The organisation's first profile is its default whatever the form says.
    const isDefault = fields.isDefault === true || !store.growthIcpProfiles.list((p) => p.organisationId === access.organisation.id && p.isDefault).length;
    const at = clockNowIso();
    const profile = store.growthIcpProfiles.insert({
      organisationId: access.organisation.id, name: fields.name!, description: fields.description ?? null, isDefault: false,
      countries: fields.countries ?? [], cities: fields.cities ?? [], industries: fields.industries ?? [], excludedIndustries: fields.excludedIndustries ?? [],
      personas: fields.personas ?? [], requiredSignals: fields.requiredSignals ?? [], keywords: fields.keywords ?? [], employeeMin, employeeMax,
      maxDomainAgeYears: fields.maxDomainAgeYears ?? null, scoreThreshold: fields.scoreThreshold ?? 70, weights: fields.weights ?? {}, createdAt: at, updatedAt: at,
    });
    if (isDefault) {
      makeDefault(access, profile.id);
      store.growthIcpProfiles.update(profile.id, { isDefault: true });
    }
    ctx.res.statusCode = 201;
    return { id: profile.id };
  });

  router.patch('/growth/icp/:id', async (ctx) => {
    const access = await growthAccess(app, ctx);
    requireGrowth(access, F.icp, 'edit');
    const profile = inOrg(access, store.growthIcpProfiles.get(ctx.params.id), 'ICP profile');
    const fields = icpFields(await ctx.json(), false);
    checkRange(fields.employeeMin !== undefined ? fields.employeeMin : profile.employeeMin, fields.employeeMax !== undefined ? fields.employeeMax : profile.employeeMax);
    // Discovery and campaigns fall back to the default: the organisation always keeps one.
    if (profile.isDefault && fields.isDefault === false) throw fail('This is the default ICP profile: make another profile the default first');
    if (fields.isDefault) makeDefault(access, profile.id);
    store.growthIcpProfiles.update(profile.id, { ...fields, updatedAt: clockNowIso() });
    return { ok: true };
  });

  router.delete('/growth/icp/:id', async (ctx) => {
    const access = await growthAccess(app, ctx);
    requireGrowth(access, F.icp, 'remove');
    const profile = inOrg(access, store.growthIcpProfiles.get(ctx.params.id), 'ICP profile');
    if (profile.isDefault) throw conflict('The default ICP profile cannot be deleted');
    // Its campaigns fall back to the default profile.
    for (const campaign of store.growthCampaigns.list((c) => c.icpProfileId === profile.id)) store.growthCampaigns.update(campaign.id, { icpProfileId: null });
    store.growthIcpProfiles.remove(profile.id);
    return { ok: true };
  });

  // ---- Campaigns ----

  const named = (record: { id: string; name: string } | undefined) => (record ? { id: record.id, name: record.name } : null);
  const companiesOf = (campaign: CampaignRecord) => store.growthCompanies.list((c) => c.campaignId === campaign.id);
  const messagesOf = (campaign: CampaignRecord) => store.growthMessages.list((m) => m.campaignId === campaign.id);

  const campaignShape = (campaign: CampaignRecord) => {
    const { organisationId: _o, createdBy: _b, ...rest } = campaign;
    const companies = companiesOf(campaign);
    const companyIds = new Set(companies.map((c) => c.id));
    const messages = messagesOf(campaign);
    const sent = messages.filter((m) => m.sentAt !== null);
    return {
      ...rest,
      icpProfile: named(campaign.icpProfileId ? store.growthIcpProfiles.get(campaign.icpProfileId) : undefined),
      _count: { companies: companies.length },
      stats: {
        companies: companies.length,
        contacts: store.growthContacts.count((c) => companyIds.has(c.companyId)),
        sent: sent.length,
        replies: messages.filter((m) => m.status === 'REPLIED').length,
        qualified: companies.filter((c) => c.qualified).length,
        contacted: new Set(sent.map((m) => m.companyId)).size,
      },
    };
  };

  const runShape = (run: DiscoveryRunRecord) => {
    const { organisationId: _o, campaignId, ...rest } = run;
    return { ...rest, pending: null, campaign: named(campaignId ? store.growthCampaigns.get(campaignId) : undefined) };
  };

  const campaignOf = (access: OrgAccess, id: string) => inOrg(access, store.growthCampaigns.get(id), 'Campaign');

  router.get('/growth/campaigns', async (ctx) => {
    const access = await growthAccess(app, ctx);
    requireGrowth(access, F.campaigns, 'view');
    return store.growthCampaigns
      .list((c) => c.organisationId === access.organisation.id)
      .sort((a, b) => b.createdAt.localeCompare(a.createdAt) || a.id.localeCompare(b.id))
      .map(campaignShape);
  });

  router.get('/growth/campaigns/:id', async (ctx) => {
    const access = await growthAccess(app, ctx);
    requireGrowth(access, F.campaigns, 'view');
    const campaign = campaignOf(access, ctx.params.id);
    const companies = companiesOf(campaign);
    const stageBreakdown: Record<string, number> = {};
    for (const c of companies) stageBreakdown[c.stage] = (stageBreakdown[c.stage] ?? 0) + 1;
    const recentActivity = companies
      .flatMap((c) => c.activities.map((a) => ({ id: a.id, type: a.type, message: a.message, company: { id: c.id, name: c.name }, user: a.userId ? named(userRef(a.userId)) : null, campaign: named(campaign), createdAt: a.createdAt })))
      .sort((a, b) => b.createdAt.localeCompare(a.createdAt))
      .slice(0, 30);
    const discoveryRuns = store.growthDiscoveryRuns.list((r) => r.campaignId === campaign.id).sort((a, b) => b.createdAt.localeCompare(a.createdAt)).map(runShape);
    return { ...campaignShape(campaign), stageBreakdown, discoveryRuns, recentActivity };
  });

  const userRef = (userId: string) => {
    const user = store.users.get(userId);
    return user ? { id: user.id, name: `${user.firstName} ${user.lastName}`.trim() } : undefined;
  };

  function oneOf<T extends string>(body: Body, key: string, allowed: readonly T[], fallback: T): T {
    const value = body[key];
    if (value === undefined || value === null || value === '') return fallback;
    if (typeof value !== 'string' || !(allowed as readonly string[]).includes(value)) throw fail(`${key} must be one of ${allowed.join(', ')}`);
    return value as T;
  }

  function subjectList(body: Body): string[] {
    const value = body.subjectTemplates;
    if (!Array.isArray(value) || value.some((v) => typeof v !== 'string')) throw fail('subjectTemplates must be a list of texts');
    const lines = (value as string[]).map((v) => v.trim()).filter(Boolean);
    if (lines.length > MAX_SUBJECTS) throw fail(`subjectTemplates holds more than ${MAX_SUBJECTS} lines`);
    if (lines.some((l) => l.length > 300)) throw fail('subjectTemplates has a line that is too long');
    return lines;
  }

  function stepList(body: Body): CampaignRecord['sequenceSteps'] {
    const value = body.sequenceSteps;
    if (!Array.isArray(value) || value.length > MAX_STEPS) throw fail(`sequenceSteps must be a list of at most ${MAX_STEPS} steps`);
    return value.map((step, i) => {
      if (typeof step !== 'object' || step === null) throw fail(`sequenceSteps[${i}] must be {delayDays, body}`);
      const { delayDays, body: text } = step as Body;
      if (typeof delayDays !== 'number' || !Number.isInteger(delayDays) || delayDays < 0 || delayDays > 365) throw fail(`sequenceSteps[${i}].delayDays must be a whole number from 0 to 365`);
      if (typeof text !== 'string' || !text.trim() || text.length > MAX_TEMPLATE) throw fail(`sequenceSteps[${i}].body must be a non-empty text`);
      return { delayDays, body: text };
    });
  }

  router.post('/growth/campaigns', async (ctx) => {
    const access = await growthAccess(app, ctx);
    requireGrowth(access, F.campaigns, 'create');
    const body = await ctx.json();
    const name = requiredText(body, 'name');
    let icpProfileId: string | null = null;
    if (body.icpProfileId !== undefined && body.icpProfileId !== null && body.icpProfileId !== '') {
      if (typeof body.icpProfileId !== 'string') throw fail('icpProfileId must be a text');
      const profile = store.growthIcpProfiles.get(body.icpProfileId);
      if (!profile || profile.organisationId !== access.organisation.id) throw fail('icpProfileId is not an ICP profile of this organisation');
      icpProfileId = profile.id;
    }
    const employeeMin = wholeNumber(body, 'employeeMin', 0, 10_000_000);
    const employeeMax = wholeNumber(body, 'employeeMax', 0, 10_000_000);
    checkRange(employeeMin, employeeMax);
    const status = oneOf(body, 'status', ['DRAFT', 'ACTIVE'] as const, 'DRAFT');
    const campaign = store.growthCampaigns.insert({
      organisationId: access.organisation.id, name, status, icpProfileId, country: optionalText(body, 'country'),
      cities: textList(body, 'cities') ?? [], industries: textList(body, 'industries') ?? [], employeeMin, employeeMax, keywords: textList(body, 'keywords') ?? [],
      requiredSignals: textList(body, 'requiredSignals', GROWTH_SIGNALS) ?? [], excludedIndustries: textList(body, 'excludedIndustries') ?? [],
      maxDomainAgeYears: wholeNumber(body, 'maxDomainAgeYears', 0, 200), targetCount: wholeNumber(body, 'targetCount', 1, 10_000) ?? 100,
      approvalMode: oneOf(body, 'approvalMode', APPROVAL_MODES, 'MANUAL'), dailySendLimit: wholeNumber(body, 'dailySendLimit', 1, 1_000) ?? 25,
      objective: optionalText(body, 'objective', MAX_TEXT), subjectTemplate: optionalText(body, 'subjectTemplate', 300), bodyTemplate: optionalText(body, 'bodyTemplate', MAX_TEMPLATE),
      subjectTemplates: [], sequenceSteps: [], sources: textList(body, 'sources') ?? [], createdBy: access.user.id, createdAt: clockNowIso(),
    });
    ctx.res.statusCode = 201;
    return { id: campaign.id };
  });

  router.patch('/growth/campaigns/:id', async (ctx) => {
    const access = await growthAccess(app, ctx);
    requireGrowth(access, F.campaigns, 'edit');
    const campaign = campaignOf(access, ctx.params.id);
    const body = await ctx.json();
    const patch: Partial<CampaignRecord> = {};
    if ('subjectTemplates' in body) patch.subjectTemplates = subjectList(body);
    if ('bodyTemplate' in body) patch.bodyTemplate = optionalText(body, 'bodyTemplate', MAX_TEMPLATE);
    if ('sequenceSteps' in body) patch.sequenceSteps = stepList(body);
    if (Object.keys(patch).length === 0) throw fail('Nothing to change: give subjectTemplates, bodyTemplate or sequenceSteps');
    store.growthCampaigns.update(campaign.id, patch);
    return { ok: true };
  });

  for (const [verb, status] of [['pause', 'PAUSED'], ['resume', 'ACTIVE']] as const) {
    router.post(`/growth/campaigns/:id/${verb}`, async (ctx) => {
      const access = await growthAccess(app, ctx);
      requireGrowth(access, F.campaigns, 'edit');
      const campaign = campaignOf(access, ctx.params.id);
      store.growthCampaigns.update(campaign.id, { status });
      return { ok: true, status };
    });
  }

  router.delete('/growth/campaigns/:id', async (ctx) => {
    const access = await growthAccess(app, ctx);
    requireGrowth(access, F.campaigns, 'remove');
    const campaign = campaignOf(access, ctx.params.id);
    const companies = companiesOf(campaign);
    const ids = new Set(companies.map((c) => c.id));
    for (const m of store.growthMessages.list((m) => m.campaignId === campaign.id || ids.has(m.companyId))) store.growthMessages.remove(m.id);
    for (const c of store.growthContacts.list((c) => ids.has(c.companyId))) store.growthContacts.remove(c.id);
    for (const c of companies) store.growthCompanies.remove(c.id);
    for (const r of store.growthDiscoveryRuns.list((r) => r.campaignId === campaign.id)) store.growthDiscoveryRuns.remove(r.id);
    store.growthCampaigns.remove(campaign.id);
    return { companiesDeleted: companies.length };
  });

  /**
   * A discovery run over the organisation's directory: the companies not yet in a campaign that
   * match the campaign's country, industries and size (and not its excluded industries) join it,
   * best ICP score first, up to its target.
   */
  router.post('/growth/campaigns/:id/discover', async (ctx) => {
    const access = await growthAccess(app, ctx);
    requireGrowth(access, F.discovery, 'create');
    const campaign = campaignOf(access, ctx.params.id);
    const free = store.growthCompanies.list((c) => c.organisationId === access.organisation.id && c.campaignId === null);
    const fits = (c: GrowthCompanyRecord) => {
      if (campaign.country && c.country !== campaign.country) return false;
      if (campaign.industries.length && !campaign.industries.includes(c.industry ?? '')) return false;
      if (campaign.excludedIndustries.includes(c.industry ?? '')) return false;
      const low = c.employeeCount ?? c.employeeCountMin;
      const high = c.employeeCount ?? c.employeeCountMax;
      if (campaign.employeeMin !== null && high !== null && high < campaign.employeeMin) return false;
      if (campaign.employeeMax !== null && low !== null && low > campaign.employeeMax) return false;
      return true;
    };
    const found = free.filter(fits).sort((a, b) => (b.icpScore ?? -1) - (a.icpScore ?? -1) || a.id.localeCompare(b.id));
    const joined = found.slice(0, campaign.targetCount - companiesOf(campaign).length > 0 ? campaign.targetCount - companiesOf(campaign).length : 0);
    const at = clockNowIso();
    for (const c of joined) {
      store.growthCompanies.update(c.id, {
        campaignId: campaign.id, lastActivityAt: at,
        activities: [...c.activities, { id: randomUUID(), type: 'DISCOVERY_COMPLETED', message: `${c.name} added to ${campaign.name}`, userId: access.user.id, createdAt: at }],
      });
    }
    const run = store.growthDiscoveryRuns.insert({
      organisationId: access.organisation.id, campaignId: campaign.id, status: 'COMPLETED', target: campaign.targetCount, found: found.length, inserted: joined.length,
      duplicates: 0, filtered: free.length - found.length, qualified: joined.filter((c) => c.qualified).length, error: null, createdAt: at,
    });
    return runShape(run);
  });

  /** The address a campaign e-mail goes to: the primary contact with a usable address, else the first such. */
  const recipientOf = (company: GrowthCompanyRecord) =>
    store.growthContacts
      .list((c) => c.companyId === company.id && Boolean(c.email) && !c.isUnsubscribed && c.emailStatus !== 'INVALID')
      .sort((a, b) => Number(b.isPrimary) - Number(a.isPrimary) || a.createdAt.localeCompare(b.createdAt) || a.id.localeCompare(b.id))[0] ?? null;

  /**
   * Queues the campaign's template e-mail once for each of its companies not yet written to: the
   * subject lines rotate per company; a company without a usable address is skipped.
   */
  router.post('/growth/campaigns/:id/send-template', async (ctx) => {
    const access = await growthAccess(app, ctx);
    requireGrowth(access, F.sending, 'create');
    const campaign = campaignOf(access, ctx.params.id);
    if (campaign.status === 'PAUSED') throw conflict('The campaign is paused: resume it before sending');
    const template = campaign.bodyTemplate ?? campaign.sequenceSteps[0]?.body ?? null;
    if (!template) throw fail('The campaign has no e-mail template yet: write one under Email template');
    const subjects = campaign.subjectTemplates.length ? campaign.subjectTemplates : [campaign.subjectTemplate ?? 'A question for {{Company}}'];
    const written = new Set(messagesOf(campaign).map((m) => m.companyId));
    const companies = companiesOf(campaign)
      .filter((c) => !written.has(c.id) && c.stage !== 'DISQUALIFIED' && c.stage !== 'NOT_INTERESTED')
      .sort((a, b) => (b.icpScore ?? -1) - (a.icpScore ?? -1) || a.id.localeCompare(b.id));
    const at = clockNowIso();
    const reachable = companies.map((company) => ({ company, contact: recipientOf(company) }));
    const sending = reachable.filter((r) => r.contact !== null);
    const slots = sendSlots(store, campaign.id, sending.length, Date.parse(at));
    sending.forEach(({ company, contact }, i) => {
      store.growthMessages.insert({
        organisationId: access.organisation.id, companyId: company.id, contactId: contact!.id, campaignId: campaign.id,
        subject: fillTemplate(subjects[i % subjects.length]!, company, contact), body: fillTemplate(template, company, contact),
        status: 'QUEUED', error: null, dueAt: slots[i]!, sentAt: null, createdAt: at,
      });
    });
    const queued = sending.length;
    const skippedNoEmail = reachable.length - queued;
    if (queued > 0 && campaign.status === 'DRAFT') store.growthCampaigns.update(campaign.id, { status: 'ACTIVE' });
    return { queued, skippedNoEmail };
  });

  // ---- Messages ----

  /** Approved messages go to the sending queue: of one campaign, or of every campaign when none is named. */
  router.post('/growth/outreach/send-approved', async (ctx) => {
    const access = await growthAccess(app, ctx);
    requireGrowth(access, F.sending, 'create');
    const body = await ctx.json();
    let campaignId: string | null = null;
    if (body.campaignId !== undefined && body.campaignId !== null) {
      if (typeof body.campaignId !== 'string') throw fail('campaignId must be a text');
      campaignId = campaignOf(access, body.campaignId).id;
    }
    const approved = store.growthMessages.list((m) => m.organisationId === access.organisation.id && m.status === 'APPROVED' && (!campaignId || m.campaignId === campaignId));
    const now = clockNowMs();
    for (const m of approved) {
      const [dueAt] = sendSlots(store, m.campaignId, 1, now);
      store.growthMessages.update(m.id, { status: 'QUEUED', dueAt: dueAt! });
    }
    return { queued: approved.length };
  });

  const messageShape = (m: OutreachMessageRecord) => {
    const company = store.growthCompanies.get(m.companyId);
    const contact = m.contactId ? store.growthContacts.get(m.contactId) : undefined;
    return {
      id: m.id, companyId: m.companyId, company: company ? { name: company.name, stage: company.stage } : null, contact: contact ? { name: contact.name, email: contact.email } : null,
      campaign: named(m.campaignId ? store.growthCampaigns.get(m.campaignId) : undefined), subject: m.subject, body: m.body, status: m.status, error: m.error, sentAt: m.sentAt, createdAt: m.createdAt,
    };
  };

  const messageOf = (access: OrgAccess, id: string) => inOrg(access, store.growthMessages.get(id), 'Message');

  /** A first e-mail to a company, drafted from its campaign's template (else a short default) and waiting for approval. */
  router.post('/growth/outreach/generate', async (ctx) => {
    const access = await growthAccess(app, ctx);
    requireGrowth(access, F.outreach, 'create');
    const body = await ctx.json();
    if (typeof body.companyId !== 'string') throw fail('companyId is required');
    const company = inOrg(access, store.growthCompanies.get(body.companyId), 'Company');
    const contact = recipientOf(company);
    const campaign = company.campaignId ? store.growthCampaigns.get(company.campaignId) : undefined;
    const template = campaign?.bodyTemplate ?? campaign?.sequenceSteps[0]?.body ?? 'Hi {{FirstName}},\n\nI came across {{Company}} and noticed {{PersonalizedObservation}}.\n\nWould you be open to a quick 15-minute conversation?';
    const subject = campaign?.subjectTemplates[0] ?? campaign?.subjectTemplate ?? 'A question about {{Company}}';
    const message = store.growthMessages.insert({
      organisationId: access.organisation.id, companyId: company.id, contactId: contact?.id ?? null, campaignId: company.campaignId,
      subject: fillTemplate(subject, company, contact), body: fillTemplate(template, company, contact), status: 'PENDING_APPROVAL', error: null, dueAt: null, sentAt: null, createdAt: clockNowIso(),
    });
    ctx.res.statusCode = 201;
    return { id: message.id, subject: message.subject, body: message.body };
  });

  const EDITABLE = new Set(['DRAFT', 'PENDING_APPROVAL', 'APPROVED']);

  router.patch('/growth/outreach/messages/:id', async (ctx) => {
    const access = await growthAccess(app, ctx);
    requireGrowth(access, F.outreach, 'edit');
    const message = messageOf(access, ctx.params.id);
    if (!EDITABLE.has(message.status)) throw conflict('A message that has been queued or sent can no longer be changed');
    const body = await ctx.json();
    const patch: Partial<OutreachMessageRecord> = {};
    if ('subject' in body) patch.subject = requiredText(body, 'subject', 300);
    if ('body' in body) patch.body = requiredText(body, 'body', MAX_TEMPLATE);
    if (Object.keys(patch).length === 0) throw fail('Nothing to change: give subject or body');
    store.growthMessages.update(message.id, patch);
    return { ok: true };
  });

  router.post('/growth/outreach/messages/:id/approve', async (ctx) => {
    const access = await growthAccess(app, ctx);
    requireGrowth(access, F.approval, 'edit');
    const message = messageOf(access, ctx.params.id);
    if (message.status !== 'DRAFT' && message.status !== 'PENDING_APPROVAL') throw conflict(`Only a draft or a message pending approval can be approved (this one is ${message.status})`);
    store.growthMessages.update(message.id, { status: 'APPROVED' });
    return { ok: true };
  });

  /** Queues one approved message; an unapproved one is refused and stays as it is. */
  router.post('/growth/outreach/messages/:id/send', async (ctx) => {
    const access = await growthAccess(app, ctx);
    requireGrowth(access, F.sending, 'create');
    const message = messageOf(access, ctx.params.id);
    if (message.status !== 'APPROVED') throw conflict('Only an approved message can be sent: approve it first');
    const contact = message.contactId ? store.growthContacts.get(message.contactId) : undefined;
    if (!contact?.email) throw fail('The contact has no e-mail address');
    const [dueAt] = sendSlots(store, message.campaignId, 1, clockNowMs());
    store.growthMessages.update(message.id, { status: 'QUEUED', dueAt: dueAt! });
    return { ok: true };
  });

  const suppressionShape = ({ organisationId: _o, ...entry }: SuppressionRecord) => entry;

  router.get('/growth/outreach/suppression', async (ctx) => {
    const access = await growthAccess(app, ctx);
    requireGrowth(access, F.outreach, 'view');
    return store.growthSuppression.list((s) => s.organisationId === access.organisation.id).sort((a, b) => b.createdAt.localeCompare(a.createdAt) || a.email.localeCompare(b.email)).map(suppressionShape);
  });

  router.post('/growth/outreach/suppression', async (ctx) => {
    const access = await growthAccess(app, ctx);
    requireGrowth(access, F.outreach, 'edit');
    const body = await ctx.json();
    const email = requiredText(body, 'email', 320).toLowerCase();
    if (!EMAIL.test(email)) throw fail('email is not an e-mail address');
    const reason = optionalText(body, 'reason');
    const existing = store.growthSuppression.list((s) => s.organisationId === access.organisation.id && s.email === email)[0];
    if (!existing) store.growthSuppression.insert({ organisationId: access.organisation.id, email, reason, source: 'manual', createdAt: clockNowIso() });
    ctx.res.statusCode = existing ? 200 : 201;
    return { ok: true };
  });

  router.delete('/growth/outreach/suppression/:email', async (ctx) => {
    const access = await growthAccess(app, ctx);
    requireGrowth(access, F.outreach, 'edit');
    const email = ctx.params.email.toLowerCase();
    const entries = store.growthSuppression.list((s) => s.organisationId === access.organisation.id && s.email === email);
    if (entries.length === 0) throw notFound('That address is not on the suppression list');
    for (const entry of entries) store.growthSuppression.remove(entry.id);
    return { ok: true };
  });

  router.get('/growth/outreach/messages', async (ctx) => {
    const access = await growthAccess(app, ctx);
    requireGrowth(access, F.outreach, 'view');
    const status = ctx.query.get('status') || null;
    const campaignId = ctx.query.get('campaignId') || null;
    if (status && !(MESSAGE_STATUSES as readonly string[]).includes(status)) throw fail(`status must be one of ${MESSAGE_STATUSES.join(', ')}`);
    const { page, pageSize } = paging(ctx);
    const rows = store.growthMessages
      .list((m) => m.organisationId === access.organisation.id && (!status || m.status === status) && (!campaignId || m.campaignId === campaignId))
      .sort((a, b) => b.createdAt.localeCompare(a.createdAt) || a.id.localeCompare(b.id));
    const answer = paged(rows, page, pageSize);
    return { ...answer, items: answer.items.map(messageShape) };
  });
}

