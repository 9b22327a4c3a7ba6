import { chooseActiveOrganisation, organisationSlug } from './choose_organisation';
import { companyDetailsProblem } from './company_details_checks';
import { authGateView, type AuthGateFacts } from './gate_decision';
import { defaultTimeZone, timeZoneChoices, timeZoneLabel } from './time_zones';

const a = { id: 'org-a' };
const b = { id: 'org-b' };

describe('the active organisation', () => {
  it.each<[string, Array<{ id: string }>, string | null, string | null]>([
    ['an empty list clears it', [], 'org-a', null],
    ['a stored organisation still in the list is kept', [a, b], 'org-b', 'org-b'],
    ['a stored organisation no longer in the list gives the first', [a, b], 'org-gone', 'org-a'],
    ['none stored gives the first', [b, a], null, 'org-b'],
  ])('%s', (_name, list, stored, want) => expect(chooseActiveOrganisation(list, stored)).toBe(want));
});

describe('what the authentication gate shows', () => {
  const facts = (patch: Partial<AuthGateFacts>): AuthGateFacts => ({
    tokenLoading: false,
    hasToken: true,
    organisationsLoading: false,
    organisationsFailed: false,
    organisationCount: 1,
    setupRunning: false,
    ...patch,
  });
  it.each<[string, Partial<AuthGateFacts>, string]>([
    ['checking the token', { tokenLoading: true }, 'spinner'],
    ['no token', { hasToken: false }, 'session-restore'],
    ['organisations loading', { organisationsLoading: true }, 'spinner'],
    ['organisations failed', { organisationsFailed: true }, 'organisations-error'],
    ['no organisation', { organisationCount: 0 }, 'organisation-setup'],
    ['set-up still running', { organisationCount: 1, setupRunning: true }, 'organisation-setup'],
    ['an organisation', {}, 'workspace'],
  ])('%s → %s', (_name, patch, want) => expect(authGateView(facts(patch))).toBe(want));
});

describe('organisation slugs', () => {
  it.each([
    ['Acme Works', 'acme-works'],
    ['  Ünïcode & Sons, Ltd. ', 'ncode-sons-ltd'],
    ['a -- b', 'a-b'],
    ['--Edge--', 'edge'],
    ['!!!', ''],
  ])('%j → %j', (name, slug) => expect(organisationSlug(name)).toBe(slug));
});

describe('company details', () => {
  const ok = { companyName: 'Acme', cin: 'C1', gstin: 'G1', address: 'Road 1', timezone: 'UTC' };
  it.each([
    [{ companyName: ' ' }, 'Company name is required'],
    [{ cin: '' }, 'CIN is required'],
    [{ gstin: '' }, 'GSTIN is required'],
    [{ address: '  ' }, 'Registered address is required'],
    [{ timezone: '' }, 'Timezone is required'],
    [{ companyName: '', cin: '' }, 'Company name is required'],
    [{}, null],
  ])('%j → %j', (patch, want) => expect(companyDetailsProblem({ ...ok, ...patch })).toBe(want));

  it('offers the zones with an unknown current zone first, the device zone by default, blanks for underscores', () => {
    const known = ['Asia/Kolkata', 'America/New_York'];
    expect(timeZoneChoices(known, 'Mars/Base')).toEqual(['Mars/Base', 'Asia/Kolkata', 'America/New_York', 'UTC']);
    expect(timeZoneChoices(known, 'Asia/Kolkata')).toEqual(['Asia/Kolkata', 'America/New_York', 'UTC']);
    expect(defaultTimeZone(known, 'Asia/Kolkata')).toBe('Asia/Kolkata');
    expect(defaultTimeZone(known, 'Mars/Base')).toBe('UTC');
    expect(timeZoneLabel('America/New_York')).toBe('America/New York');
  });
});
