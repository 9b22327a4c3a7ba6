import { describe, expect, it } from 'vitest';
import { formatCompactNumber, initialsAvatar, nameHash, relativeTime, socialPlatformMeta } from './format';

it.each([
  [1250, '1.3K'], [999, '999'], [2_500_000, '2.5M'], [1000, '1.0K'], [0, '0'], [12.6, '13'],
])('%d → %s', (n, text) => expect(formatCompactNumber(n)).toBe(text));

it.each([
  ['facebook', 'Facebook', '#1877F2'], ['twitter', 'X (Twitter)', '#0f0f0f'], ['tiktok', 'tiktok', '#64748b'], ['google-business', 'google-business', '#64748b'], ['constructor', 'constructor', '#64748b'],
])('%s → %s %s', (provider, label, color) => expect(socialPlatformMeta(provider)).toEqual({ label, color }));

describe('relativeTime', () => {
  const now = Date.parse('2026-05-01T12:00:00Z');
  it.each([
    [10_000, '1 min ago'], [5 * 60_000, '5 mins ago'], [59 * 60_000, '59 mins ago'], [60 * 60_000, '1 hour ago'], [23 * 3_600_000, '23 hours ago'],
    [24 * 3_600_000, '1 day ago'], [72 * 3_600_000, '3 days ago'],
  ])('%i ms → %s', (ago, text) => expect(relativeTime(new Date(now - ago), now)).toBe(text));
});

it('picks the avatar hue by the name hash modulo 997', () => {
  expect(nameHash('ab')).toBe((97 * 31 + 98) % 997);
  expect(initialsAvatar('ada lovelace king')).toEqual({ initials: 'AL', hue: [262, 210, 160, 20, 330, 190, 280, 120][nameHash('ada lovelace king') % 8] });
  expect(initialsAvatar('').initials).toBe('?');
});
