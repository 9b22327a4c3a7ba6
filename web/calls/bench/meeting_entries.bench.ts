// @vitest-environment node
/**
 * Meeting entries of the search palette are built again whenever the meeting list changes (every
 * 30 s while the palette is open). Run: npx vitest bench --run --root web calls/bench.
 */
import { bench, describe } from 'vitest';
import { meetingEntries } from '../search/meeting_search';

const WORDS = ['alpha', 'budget', 'design', 'launch', 'roadmap', 'sprint', 'hiring', 'review', 'policy', 'support'];
const meetings = Array.from({ length: 2_000 }, (_, i) => ({
  id: `m${i}`, title: `${WORDS[i % 10]} meeting ${i}`, type: i % 5 === 0 ? 'voice_room' : 'meeting',
  status: ['scheduled', 'started', 'ended'][i % 3]!, scheduledAt: new Date(Date.UTC(2026, 0, 1) + i * 3_600_000).toISOString(),
}));

describe('palette local entries', () => {
  bench('2,000 meetings become entries', () => {
    meetingEntries(meetings);
  });
});
