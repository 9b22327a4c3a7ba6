import type { SocialCampaign } from '../types';
import { campaignProgress, campaignTimeline, daysLeft, ideasFromAnswer, shownStatus } from './campaigns';

const MAR_6 = Date.parse('2026-03-06T00:00:00Z');
const campaign = (status: SocialCampaign['status'], startDate: string | null, endDate: string | null) => ({ status, startDate, endDate });

it.each([
  ['paused with a future start', campaign('paused', '2026-04-01T00:00:00Z', null), 'upcoming', 0],
  ['archived', campaign('archived', '2026-01-01T00:00:00Z', '2026-12-01T00:00:00Z'), 'completed', 100],
  ['completed without dates', campaign('completed', null, null), 'completed', 100],
  ['active 1–11 March seen on 6 March', campaign('active', '2026-03-01T00:00:00Z', '2026-03-11T00:00:00Z'), 'active', 50],
  ['paused half way', campaign('paused', '2026-03-01T00:00:00Z', '2026-03-11T00:00:00Z'), 'paused', 50],
  ['active without an end', campaign('active', '2026-03-01T00:00:00Z', null), 'active', 0],
  ['active past its end', campaign('active', '2026-02-01T00:00:00Z', '2026-02-10T00:00:00Z'), 'active', 100],
  ['active with equal dates', campaign('active', '2026-03-06T00:00:00Z', '2026-03-06T00:00:00Z'), 'active', 0],
])('%s shows %s at %i%%', (_name, c, status, progress) => {
  expect(shownStatus(c, MAR_6)).toBe(status);
  expect(campaignProgress(c, MAR_6)).toBe(progress);
});

it('counts days left of an active campaign only', () => {
  expect(daysLeft(campaign('active', '2026-03-01T00:00:00Z', '2026-03-11T00:00:00Z'), MAR_6 + 3_600_000)).toBe(5);
  expect(daysLeft(campaign('active', '2026-02-01T00:00:00Z', '2026-02-10T00:00:00Z'), MAR_6)).toBe(0);
  expect(daysLeft(campaign('paused', '2026-03-01T00:00:00Z', '2026-03-11T00:00:00Z'), MAR_6)).toBeNull();
});

it('two campaigns spanning 10 days in all give 16 days in 3 columns', () => {
  const t = campaignTimeline(
    [{ id: 'a', startDate: '2026-03-01T00:00:00Z', endDate: '2026-03-05T00:00:00Z' }, { id: 'b', startDate: '2026-03-04T00:00:00Z', endDate: '2026-03-11T00:00:00Z' }],
    MAR_6,
  );
  expect(t.span).toBe(16 * 86_400_000);
  expect(t.columns).toHaveLength(3);
  expect(t.bars[0]!.left).toBeCloseTo((3 / 16) * 100);
  expect(t.bars[1]!.width).toBeCloseTo((7 / 16) * 100);
  expect(t.bars.map((b) => b.colour)).toEqual(['#6366f1', '#f97316']);
});

it('without dates the range starts 3 days before now and ends 4 weeks on, plus 3 days; undated bars step 3 days a row and last a week', () => {
  const t = campaignTimeline([{ id: 'a', startDate: null, endDate: null }, { id: 'b', startDate: null, endDate: null }], MAR_6);
  expect(t.start).toBe(MAR_6 - 3 * 86_400_000);
  expect(t.span).toBe(31 * 86_400_000);
  expect(t.columns).toHaveLength(5);
  expect(t.bars[1]!.left).toBeCloseTo((3 / 31) * 100);
  expect(t.bars[1]!.width).toBeCloseTo((7 / 31) * 100);
});

it('takes the first three bullet lines longer than 8 characters from an AI answer', () => {
  const answer = 'Ideas:\n- Behind the scenes at the office\n2) Short\n• A customer story about onboarding\n3. Three tips on sharing files\n* A fourth idea that is not kept';
  expect(ideasFromAnswer(answer)).toEqual(['Behind the scenes at the office', 'A customer story about onboarding', 'Three tips on sharing files']);
  expect(ideasFromAnswer(`1. ${'x'.repeat(200)}`)[0]).toHaveLength(120);
});
