import { afterAll, beforeAll, beforeEach, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { ACME, call, sessionFor, startTestServer } from '../harness.ts';

/**
 * Who may call which growth route: every route against every role. "ok" is any 2xx. Removing any
 * one access check of the growth families turns a cell red. `viewer` holds only the read rights of
 * companies and contacts; `settings` only "growth.settings.manage"; `reader` only
 * the read rights of ICP profiles, campaigns, outreach, discovery and the pipeline; the records are the seed's
 * (ACME's tail "0a1c").
 */
let server: RunningServer;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(async () => {
  await server.reset();
  // A campaign with a template and one ICP profile besides the default, for the routes that need them.
  const { store } = server.app;
  const at = new Date().toISOString();
  store.growthCampaigns.insert({
    id: CAMPAIGN, organisationId: ACME, name: 'Contract run', status: 'ACTIVE', icpProfileId: null, country: 'India', cities: [], industries: [], employeeMin: null, employeeMax: null,
    keywords: [], requiredSignals: [], excludedIndustries: [], maxDomainAgeYears: null, targetCount: 5, approvalMode: 'MANUAL', dailySendLimit: 25, objective: null,
    subjectTemplate: null, bodyTemplate: 'Hi {{FirstName}},', subjectTemplates: [], sequenceSteps: [], sources: [], createdBy: 'nobody', createdAt: at,
  });
  store.growthIcpProfiles.insert({
    id: OTHER_ICP, organisationId: ACME, name: 'Other', description: null, isDefault: false, countries: [], cities: [], industries: [], excludedIndustries: [], personas: [],
    requiredSignals: [], keywords: [], employeeMin: null, employeeMax: null, maxDomainAgeYears: null, scoreThreshold: 70, weights: {}, createdAt: at, updatedAt: at,
  });
  for (const [id, status] of [[PENDING, 'PENDING_APPROVAL'], [APPROVED, 'APPROVED'], [SENT, 'SENT']] as const) {
    store.growthMessages.insert({
      id, organisationId: ACME, companyId: COMPANY, contactId: `gct-3-0-${T}`, campaignId: CAMPAIGN, subject: 'Hi', body: 'Hello', status, error: null, dueAt: null, sentAt: status === 'SENT' ? at : null, createdAt: at,
    });
  }
  store.growthSuppression.insert({ organisationId: ACME, email: 'gone+tag@prospect.example', reason: 'manual', source: 'manual', createdAt: at });
});

type Outcome = 'ok' | 403;
type Role = 'owner' | 'admin' | 'manager' | 'member' | 'outsider' | 'viewer' | 'settings' | 'reader';
const ROLES: Role[] = ['owner', 'admin', 'manager', 'member', 'outsider', 'viewer', 'settings', 'reader'];
const T = '0a1c';
const COMPANY = `gco-3-${T}`;
const CAMPAIGN = 'cmp-contract';
const OTHER_ICP = 'icp-contract';
const PENDING = 'msg-pending';
const APPROVED = 'msg-approved';
const SENT = 'msg-sent';

const growth = (extra: Partial<Record<Role, Outcome>> = {}): Record<Role, Outcome> => ({ owner: 'ok', admin: 'ok', manager: 403, member: 403, outsider: 403, viewer: 403, settings: 403, reader: 403, ...extra });

const ROUTES: Array<[string, string, string, unknown, Record<Role, Outcome>]> = [
  ['list companies', 'GET', '/growth/companies', undefined, growth({ viewer: 'ok' })],
  ['read the facets', 'GET', '/growth/companies/facets', undefined, growth({ viewer: 'ok' })],
  ['read a company', 'GET', `/growth/companies/${COMPANY}`, undefined, growth({ viewer: 'ok' })],
  ['add a company', 'POST', '/growth/companies', { name: 'Acme Prospect', website: 'https://prospect.example', industry: 'Software', country: 'India' }, growth()],
  ['assign an owner', 'PATCH', `/growth/companies/${COMPANY}`, { ownerId: null }, growth()],
  ['move a stage', 'POST', `/growth/companies/${COMPANY}/stage`, { toStage: 'READY', note: '' }, growth()],
  ['change in bulk', 'POST', '/growth/companies/bulk', { ids: [COMPANY], action: 'stage', stage: 'READY' }, growth()],
  ['add a note', 'POST', `/growth/companies/${COMPANY}/notes`, { body: 'Called the office' }, growth()],
  ['list contacts', 'GET', '/growth/contacts', undefined, growth({ viewer: 'ok' })],
  ['read a contact', 'GET', `/growth/contacts/gct-3-0-${T}`, undefined, growth({ viewer: 'ok' })],
  ['add a contact', 'POST', '/growth/contacts', { companyId: COMPANY, name: 'Ira Sen', title: 'COO', email: 'ira@prospect.example', isDecisionMaker: true, isPrimary: false }, growth()],
  ['change a contact', 'PATCH', `/growth/contacts/gct-3-0-${T}`, { title: 'CEO' }, growth()],
  ['unsubscribe a contact', 'PATCH', `/growth/contacts/gct-3-0-${T}/unsubscribe`, undefined, growth()],
  ['read the review queue', 'GET', '/growth/review?pageSize=1', undefined, growth()],
  ['list messages', 'GET', '/growth/outreach/messages?status=PENDING_APPROVAL&pageSize=1', undefined, growth({ reader: 'ok' })],
  ['list campaigns', 'GET', '/growth/campaigns', undefined, growth({ reader: 'ok' })],
  ['read a campaign', 'GET', `/growth/campaigns/${CAMPAIGN}`, undefined, growth({ reader: 'ok' })],
  ['create a campaign', 'POST', '/growth/campaigns', { name: 'Pune SaaS', country: 'India', status: 'DRAFT', sources: ['google_places'] }, growth()],
  ['edit a campaign template', 'PATCH', `/growth/campaigns/${CAMPAIGN}`, { subjectTemplates: ['Hello {{Company}}'], bodyTemplate: 'Hi {{FirstName}},' }, growth()],
  ['pause a campaign', 'POST', `/growth/campaigns/${CAMPAIGN}/pause`, undefined, growth()],
  ['resume a campaign', 'POST', `/growth/campaigns/${CAMPAIGN}/resume`, undefined, growth()],
  ['run discovery', 'POST', `/growth/campaigns/${CAMPAIGN}/discover`, undefined, growth()],
  ['queue a template batch', 'POST', `/growth/campaigns/${CAMPAIGN}/send-template`, undefined, growth()],
  ['draft a message', 'POST', '/growth/outreach/generate', { companyId: COMPANY }, growth()],
  ['edit a message', 'PATCH', `/growth/outreach/messages/${PENDING}`, { subject: 'Hello', body: 'Hi there,' }, growth()],
  ['approve a message', 'POST', `/growth/outreach/messages/${PENDING}/approve`, undefined, growth()],
  ['send a message', 'POST', `/growth/outreach/messages/${APPROVED}/send`, undefined, growth()],
  ['read the suppression list', 'GET', '/growth/outreach/suppression', undefined, growth({ reader: 'ok' })],
  ['suppress an address', 'POST', '/growth/outreach/suppression', { email: 'no@prospect.example', reason: 'manual' }, growth()],
  ['lift a suppression', 'DELETE', '/growth/outreach/suppression/gone%2Btag%40prospect.example', undefined, growth()],
  ['list replies', 'GET', '/growth/outreach/replies?pageSize=1', undefined, growth({ reader: 'ok' })],
  ['inject a reply', 'POST', '/growth/outreach/simulate-reply', { messageId: SENT, body: 'Tell me more about pricing.' }, growth()],
  ['send the approved messages', 'POST', '/growth/outreach/send-approved', { campaignId: CAMPAIGN }, growth()],
  ['delete a campaign', 'DELETE', `/growth/campaigns/${CAMPAIGN}`, undefined, growth()],
  ['list ICP profiles', 'GET', '/growth/icp', undefined, growth({ reader: 'ok' })],
  ['create an ICP profile', 'POST', '/growth/icp', { name: 'Gulf agencies', countries: ['United Arab Emirates'], weights: { hiring: 20 } }, growth()],
  ['edit an ICP profile', 'PATCH', `/growth/icp/icp-default-${T}`, { scoreThreshold: 60 }, growth()],
  ['delete an ICP profile', 'DELETE', `/growth/icp/${OTHER_ICP}`, undefined, growth()],
  ['read the pipeline board', 'GET', '/growth/pipeline/board', undefined, growth({ reader: 'ok' })],
  ['move on the pipeline', 'POST', `/growth/pipeline/companies/${COMPANY}/move`, { toStage: 'CONTACTED' }, growth()],
  ['read the stage moves', 'GET', `/growth/pipeline/events?companyId=${COMPANY}`, undefined, growth({ reader: 'ok' })],
  ['list activities', 'GET', '/growth/activities', undefined, growth({ viewer: 'ok' })],
  ['list the team', 'GET', '/growth/users', undefined, growth()],
  ['read oneself', 'GET', '/growth/users/me', undefined, growth({ viewer: 'ok', settings: 'ok', reader: 'ok' })],
];

const CHOSEN: Partial<Record<Role, string[]>> = {
  viewer: ['growth.access', 'growth.company.view', 'growth.contact.view', 'growth.dashboard.view'],
  settings: ['growth.access', 'growth.settings.manage'],
  reader: ['growth.access', 'growth.icp.view', 'growth.campaign.view', 'growth.outreach.view', 'growth.discovery.view', 'growth.pipeline.view'],
};

async function chosenMember(role: Role): Promise<string> {
  const made = await call(server, '/__control/members', {
    method: 'POST',
    body: { email: `${role}@acme.test`, password: 'Chosen-Rights-2026!', organisationId: ACME, permissions: CHOSEN[role] },
  });
  const user = server.app.store.users.get(made.body.userId)!;
  const { openSession } = await import('../../src/auth/sessions.ts');
  return (await openSession(server.app, { req: { headers: {} }, ip: '127.0.0.1' } as never, user)).accessToken;
}

async function tokenOf(role: Role): Promise<string> {
  if (role === 'outsider') return (await sessionFor(server, 'borealis')).accessToken;
  if (CHOSEN[role]) return chosenMember(role);
  return (await sessionFor(server, role as 'owner' | 'admin' | 'manager' | 'member')).accessToken;
}

const cases = ROUTES.flatMap(([name, method, path, body, outcomes]) => ROLES.map((role) => [name, role, method, path, body, outcomes[role]] as const));

it.each(cases)('%s as %s', async (_name, role, method, path, body, outcome) => {
  const token = await tokenOf(role);
  const answer = await call(server, path, { method, token, org: ACME, body });
  if (outcome === 'ok') expect(answer.status, JSON.stringify(answer.body)).toBeLessThan(300);
  else expect(answer.status, JSON.stringify(answer.body)).toBe(outcome);
});
