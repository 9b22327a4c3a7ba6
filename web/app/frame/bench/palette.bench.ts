// @vitest-environment node
/**
 * The search palette's work per keystroke over 10,000 local entries: merge with server entries,
 * then filter by the query and tab; the merge reruns only when an answer arrives (run: npx vitest bench --run --root web app/frame/bench).
 * Goal: under 16 ms per keystroke.
 */
import { bench, describe } from 'vitest';
import { filterEntries, mergeEntries, type PaletteEntry } from '../search/search_entries';

const WORDS = ['alpha', 'budget', 'design', 'launch', 'roadmap', 'sprint', 'hiring', 'review', 'policy', 'support'];
const local: PaletteEntry[] = Array.from({ length: 10_000 }, (_, i) => ({
  id: `e${i}`,
  type: ['Channel', 'Message', 'Project', 'Meeting', 'File', 'Member'][i % 6]!,
  title: `${WORDS[i % 10]} ${WORDS[(i * 7) % 10]} ${i}`,
  subtitle: `Workspace ${WORDS[(i * 3) % 10]}`,
  view: 'channel',
}));
const server: PaletteEntry[] = Array.from({ length: 50 }, (_, i) => ({ ...local[i * 3]!, sourceKey: `channel:e${i * 3}`, id: `s${i}` }));

// The member's view check runs on every entry, as in the frame.
const canOpen = (view: string) => view !== 'payroll';

describe('palette over 10,000 local entries', () => {
  const merged = mergeEntries(local, server);
  for (const query of ['r', 'road', 'roadmap sprint 99']) {
    bench(`keystroke "${query}" (filter)`, () => {
      filterEntries(merged, query, 'All', canOpen);
    });
  }
  bench('server answer arrives (merge and filter)', () => {
    filterEntries(mergeEntries(local, server), 'road', 'All', canOpen);
  });
});
