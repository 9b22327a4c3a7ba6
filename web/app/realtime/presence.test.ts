import { effectivePresence, ownPresenceStatus, presenceDotClass } from './presence';

const MIN = 60_000;

it.each([
  [0, false, 'online'],
  [16 * MIN, false, 'away'],
  [61 * MIN, false, 'offline'],
  [61 * MIN, true, 'busy'],
])('idle %i ms, in a call %s: sent as %s', (idle, inCall, want) => expect(ownPresenceStatus(idle, inCall)).toBe(want));

it.each([
  [null, 'offline'],
  [{ status: 'busy' as const, at: 1000, organisationId: 'o1' }, 'busy'],
  [{ status: 'online' as const, at: 1000, organisationId: 'o2' }, 'offline'],
  [{ status: 'online' as const, at: 1000 - 75_001, organisationId: 'o1' }, 'offline'],
])('%j reads as %s', (entry, want) => expect(effectivePresence(entry, 1000, 'o1')).toBe(want));

it('an unknown status gets the offline dot', () => expect(presenceDotClass('sleeping')).toBe(presenceDotClass('offline')));
