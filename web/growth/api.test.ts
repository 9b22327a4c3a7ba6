import { beforeEach, expect, it } from 'vitest';
import { setActiveOrganisation } from '../app/auth';
import { answer, installFakeRoutes, installMemoryVault, resetFakes } from '../app/testing';
import { growthApi, growthQuery } from './api';

beforeEach(() => {
  resetFakes();
  installMemoryVault();
  setActiveOrganisation('org-1');
});

it.each([
  [{}, '/growth/companies'],
  [{ q: '', stage: null, industry: undefined }, '/growth/companies'],
  [{ icpMin: 0, qualified: false }, '/growth/companies?icpMin=0&qualified=false'],
  [{ q: 'acme & co', page: 2, pageSize: 25 }, '/growth/companies?q=acme+%26+co&page=2&pageSize=25'],
  [{ sort: 'icpScore', order: 'desc', q: '' }, '/growth/companies?sort=icpScore&order=desc'],
])('query %j → %s', (params, url) => {
  expect(growthQuery('/growth/companies', params)).toBe(url);
});

it.each([
  ['a+b@example.com', '/growth/outreach/suppression/a%2Bb%40example.com'],
  ['odd/name@example.com', '/growth/outreach/suppression/odd%2Fname%40example.com'],
])('removeSuppression sends %s as one encoded segment', async (email, sentPath) => {
  const server = installFakeRoutes({ [`DELETE ${sentPath.split('/').map((s) => decodeURIComponent(s)).join('/')}`]: answer(200, {}) });
  await growthApi.removeSuppression(email).catch(() => undefined);
  expect(server.sent[0]!.path).toBe(sentPath);
});

it('sendApproved without a campaign sends an empty object; with one, the campaign', async () => {
  const server = installFakeRoutes({ 'POST /growth/outreach/send-approved': answer(200, { queued: 3 }) });
  await growthApi.sendApproved();
  await growthApi.sendApproved('c1');
  expect(server.to('POST /growth/outreach/send-approved').map((s) => s.body)).toEqual([{}, { campaignId: 'c1' }]);
});

it('sends the organisation with every call and reads the paged envelope', async () => {
  const server = installFakeRoutes({ 'GET /growth/companies': answer(200, { items: [], total: 0, page: 1, totalPages: 0 }) });
  expect(await growthApi.companies({ icpMin: '75', page: 1, pageSize: 25 })).toEqual({ items: [], total: 0, page: 1, totalPages: 0 });
  expect(server.sent[0]!.path).toBe('/growth/companies?icpMin=75&page=1&pageSize=25');
  expect(Object.entries(server.sent[0]!.headers).some(([k, v]) => k.toLowerCase() === 'x-organisation-id' && v === 'org-1')).toBe(true);
});
