import { getChannelDisplayName, getUserDisplayName } from './display_names';
import { getAppliedTimeZone, installTimeZoneFormatting, setAppliedTimeZone } from './time_zone';

describe('display names', () => {
  it.each([
    [{ firstName: 'Ann', lastName: 'Lee', email: 'a@x' }, 'Ann Lee'],
    [{ firstName: ' ', lastName: null, email: 'ann.lee@x.io' }, 'ann.lee'],
    [{ email: '' }, 'Unknown'],
    [null, 'Unknown'],
  ])('%j is shown as %s', (user, want) => expect(getUserDisplayName(user)).toBe(want));

  const users = { me: { firstName: 'Me' }, a: { firstName: 'Ann' }, b: { firstName: 'Bob' }, c: { firstName: 'Cid' }, d: { firstName: 'Dan' } };
  it.each([
    [{ type: 'public', name: 'general' }, 'general'],
    [{ type: 'public', name: '' }, 'Channel'],
    [{ type: 'direct', memberIds: ['me', 'a'] }, 'Ann'],
    [{ type: 'direct', memberIds: ['me', 'a', 'b'] }, 'Ann, Bob'],
    [{ type: 'direct', memberIds: ['me', 'a', 'b', 'c', 'd'] }, 'Ann, Bob +2'],
    [{ type: 'direct', memberIds: ['me'] }, 'Direct message'],
    [{ type: 'direct', memberIds: ['me'], name: 'Notes' }, 'Notes'],
  ])('channel %j is shown as %s', (channel, want) => expect(getChannelDisplayName(channel, 'me', users)).toBe(want));
});


describe('time zone', () => {
  afterEach(() => setAppliedTimeZone(null));

  it('applies a known zone to date formatting and clears an unknown one', () => {
    installTimeZoneFormatting();
    const moment = new Date('2026-01-01T23:30:00Z');
    setAppliedTimeZone(' Asia/Kolkata ');
    expect(getAppliedTimeZone()).toBe('Asia/Kolkata');
    expect(moment.toLocaleDateString('en-GB')).toBe('02/01/2026');
    expect(moment.toLocaleTimeString('en-GB', { timeZone: 'UTC' })).toBe('23:30:00');
    setAppliedTimeZone('Mars/Olympus');
    expect(getAppliedTimeZone()).toBeNull();
    expect(moment.toLocaleDateString('en-GB', { timeZone: 'UTC' })).toBe('01/01/2026');
  });
});
