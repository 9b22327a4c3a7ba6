import { expect, it } from 'vitest';
import { employeeText, growthDate, placeText, relativeTime } from './format';
import { confidenceBadge, icpFitBand, intentBadge, signalBadge, stageOf, statusBadge } from './values';
import { activityLine, componentBar, componentLabel, primaryContact, verifiedFacts } from './company';
import type { GrowthCompany, GrowthContact } from '../types';

const NOW = Date.parse('2026-03-05T12:00:00Z');
const ago = (s: number) => new Date(NOW - s * 1000).toISOString();

it.each([
  [ago(0), 'just now'],
  [ago(59), 'just now'],
  [ago(60), '1m ago'],
  [ago(3_599), '59m ago'],
  [ago(3_600), '1h ago'],
  [ago(86_399), '23h ago'],
  [ago(86_400), '1d ago'],
  [ago(2_591_999), '29d ago'],
  [ago(2_592_000), growthDate(ago(2_592_000))],
  [null, '—'],
  ['not a date', '—'],
])('relativeTime(%s) → %s', (at, text) => {
  expect(relativeTime(at, NOW)).toBe(text);
});

it('shows dates as day, short month and year', () => {
  expect(growthDate('2026-03-05T09:00:00Z')).toMatch(/^5 Mar 2026$/);
  expect(growthDate(undefined)).toBe('—');
});

it.each([
  [{ employeeCount: 42, employeeCountMin: 10, employeeCountMax: 50 }, '42'],
  [{ employeeCount: 0 }, '0'],
  [{ employeeCount: null, employeeCountMin: 10, employeeCountMax: 50 }, '~10–50'],
  [{ employeeCount: null, employeeCountMin: 10, employeeCountMax: null }, 'Unknown'],
  [{}, 'Unknown'],
])('employee text of %j is %s', (company, text) => {
  expect(employeeText(company)).toBe(text);
});

it.each([
  [95, 'High Fit', 'green'],
  [90, 'High Fit', 'green'],
  [89, 'Strong Fit', 'blue'],
  [75, 'Strong Fit', 'blue'],
  [60, 'Potential', 'amber'],
  [59, 'Low Fit', 'gray'],
  [null, 'Low Fit', 'gray'],
])('ICP %s is %s (%s)', (score, label, tone) => {
  expect(icpFitBand(score)).toEqual({ label, tone });
});

it('labels stages, statuses, confidences and signals by their tables', () => {
  expect(stageOf('NOT_NOW')).toEqual({ label: 'Not Now', tone: 'amber' });
  expect(stageOf('WON')).toEqual({ label: 'WON', tone: 'neutral' });
  expect(statusBadge('PENDING_APPROVAL')).toEqual({ label: 'pending approval', tone: 'amber' });
  expect(statusBadge('SOMETHING')).toEqual({ label: 'something', tone: 'neutral' });
  expect(confidenceBadge('ESTIMATED')).toEqual({ label: 'estimated', tone: 'amber' });
  expect(confidenceBadge('UNKNOWN')).toEqual({ label: 'unknown', tone: 'gray' });
  expect(signalBadge({ type: 'FUNDING', value: '' })).toMatchObject({ label: 'Recently funded', tone: 'red', mark: 'fire', title: 'Recently funded' });
  expect(signalBadge({ type: 'HYBRID_WORK', value: '3 days in office' })).toMatchObject({ tone: 'amber', title: '3 days in office' });
  expect(placeText(null, null)).toBe('—');
  expect(placeText('Pune', 'India')).toBe('Pune, India');
});

const company = (extra: Partial<GrowthCompany>): GrowthCompany =>
  ({ id: 'c', name: 'Nimbus Labs', industry: 'Software', employeeCount: null, employeeCountMin: 10, employeeCountMax: 50, employeeCountConfidence: 'ESTIMATED', signals: [], ...extra }) as GrowthCompany;

it('without research the facts come from the company itself; with it, the sales angle\'s', () => {
  const signals = ['a', 'b', 'c', 'd', 'e'].map((v, i) => ({ id: v, type: 'HIRING', value: i === 1 ? '' : v, confidence: 1, source: null, sourceUrl: null, detectedAt: '', expiresAt: null }));
  expect(verifiedFacts(company({ signals }))).toEqual(['~10–50 employees (estimated)', 'Software', 'a', 'HIRING', 'c', 'd']);
  const research = [{ id: 'r', kind: 'sales_angle', output: { verifiedFacts: ['Raised a round'] } }] as unknown as GrowthCompany['research'];
  expect(verifiedFacts(company({ research }))).toEqual(['Raised a round']);
});

it('the primary contact is the one marked primary, else the first', () => {
  const a = { id: 'a', isPrimary: false } as GrowthContact;
  const b = { id: 'b', isPrimary: true } as GrowthContact;
  expect(primaryContact(company({ contacts: [a, b] }))?.id).toBe('b');
  expect(primaryContact(company({ contacts: [a] }))?.id).toBe('a');
  expect(primaryContact(company({ contacts: [] }))).toBeNull();
});

it.each([
  [20, 20, 100, 'success'],
  [5, 20, 25, 'warning'],
  [0, 20, 0, 'gray'],
  [30, 20, 100, 'success'],
  [0, 0, 0, 'gray'],
])('score %s of %s draws %s%% in %s', (score, max, width, tone) => {
  expect(componentBar(score, max)).toEqual({ width, tone });
});

it('splits component names into words and leads a timeline line with the company unless the message names it', () => {
  expect(componentLabel('industryFitScore')).toBe('industry Fit Score');
  const base = { id: '1', type: 'NOTE_ADDED', createdAt: ago(120), user: { name: 'Adam' }, campaign: { name: 'Q2' }, company: { name: 'Nimbus Labs' } };
  expect(activityLine({ ...base, message: 'Note added' }, NOW)).toEqual({ lead: 'Nimbus Labs', text: 'Note added', meta: '2m ago · Adam · Q2' });
  expect(activityLine({ ...base, message: 'Nimbus Labs discovered', user: null, campaign: null }, NOW)).toEqual({ lead: null, text: 'Nimbus Labs discovered', meta: '2m ago' });
});

it.each([
  ['INTERESTED', 0.7, { label: 'INTERESTED (70%)', tone: 'green' }],
  ['BOOK_DEMO', 0.854, { label: 'BOOK DEMO (85%)', tone: 'green' }],
  ['NOT_INTERESTED', 0.85, { label: 'NOT INTERESTED (85%)', tone: 'red' }],
  ['UNSUBSCRIBE', undefined, { label: 'UNSUBSCRIBE', tone: 'red' }],
  ['NOT_NOW', null, { label: 'NOT NOW', tone: 'amber' }],
  ['OUT_OF_OFFICE', 0, { label: 'OUT OF OFFICE (0%)', tone: 'amber' }],
  [null, 0.9, { label: 'pending…', tone: 'neutral' }],
  [undefined, undefined, { label: 'pending…', tone: 'neutral' }],
] as const)('intent %s at %s reads %j', (intent, confidence, badge) => {
  expect(intentBadge(intent, confidence)).toEqual(badge);
});
