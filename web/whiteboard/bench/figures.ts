/**
 * Warm-loop figures for the whiteboard goals (run in web/: npx tsx whiteboard/bench/figures.ts).
 * Each case runs 40 times after 10 warm-up runs; the median and the best are printed, next to two
 * yardsticks (a copy of a 10,000-entry map, 10,000 map look-ups) that show how busy the machine is.
 */
import { buildHitIndex, hitTestIndexed } from '../lib/hit_test';
import { lineJumpPaths } from '../lib/line_jumps';
import { connectorPolyline } from '../lib/routing';
import { snapBounds, snapCandidates } from '../lib/snap';
import { createWhiteboardStore } from '../lib/store';
import { board, seeded } from './boards';

function measure(name: string, goal: number | null, fn: () => void) {
  for (let i = 0; i < 10; i++) fn();
  const times: number[] = [];
  for (let i = 0; i < 40; i++) {
    const t = performance.now();
    fn();
    times.push(performance.now() - t);
  }
  times.sort((a, b) => a - b);
  const median = times[times.length >> 1]!;
  const goalText = goal === null ? '' : `  goal < ${goal} ms: ${median < goal ? 'met' : 'missed'}`;
  console.log(`${name.padEnd(52)} median ${median.toFixed(3).padStart(8)} ms  best ${times[0]!.toFixed(3).padStart(8)} ms${goalText}`);
}

const routes = board(2_000, 10_000);
const connectors = [...routes.values()].filter((o) => o.type === 'CONNECTOR');
measure('elbow routes of 10,000 connectors', 20, () => {
  for (const c of connectors) connectorPolyline(c, routes);
});

const jumps = board(400, 1_000, true);
measure('line-jump pass over 1,000 elbow connectors', 16, () => {
  lineJumpPaths(jumps);
});

const five = board(4_000, 1_000);
const objects = [...five.values()];
const index = buildHitIndex(five);
const random = seeded(5);
const points = Array.from({ length: 1_000 }, () => ({ x: random() * 19_000, y: random() * 19_000 }));
measure('1,000 hit tests among 5,000 objects (per 1,000)', 500, () => {
  for (const p of points) hitTestIndexed(index, p, 0);
});
measure('building the hit index of 5,000 objects', null, () => {
  buildHitIndex(five);
});
const candidates = snapCandidates(objects, new Set(['s1']));
measure('100 snaps among 5,000 objects (per 100)', 200, () => {
  for (let i = 0; i < 100; i++) snapBounds({ x: points[i]!.x, y: points[i]!.y, w: 120, h: 80 }, candidates, 6);
});

const big = [...board(8_000, 2_000).values()];
const store = createWhiteboardStore({ newId: () => 'x' });
store.getState().reset('c1');
store.getState().hydrate({ objects: big, objectVersion: 0 });
let x = 0;
measure('a batch (move of 10) applied to 10,000 objects', 2, () => {
  x += 1;
  store.getState().applyBatch({ update: Array.from({ length: 10 }, (_, k) => ({ id: `s${k}`, x })) }, 'move');
});
measure('a delete with connectors and its undo, 10,000 objects', null, () => {
  store.getState().applyBatch({ delete: ['s7'] }, 'delete');
  store.getState().undo();
});

const plain = new Map(big.map((o) => [o.id, o]));
measure('yardstick: copy of a 10,000-entry map', null, () => {
  new Map(plain);
});
const ids = big.map((o) => o.id);
measure('yardstick: 10,000 map look-ups', null, () => {
  let n = 0;
  for (const id of ids) if (plain.get(id)) n++;
  if (n < 0) console.log(n);
});
