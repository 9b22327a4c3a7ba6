// @vitest-environment node
/**
 * Figures for the whiteboard's pure logic (run: npx vitest bench --run whiteboard/bench in web/).
 * Goals: elbow routes of 10,000 connectors under 20 ms; a line-jump pass over 1,000 elbow connectors
 * under 16 ms; a hit test among 5,000 objects under 0.5 ms and a snap under 2 ms; a batch applied
 * to a board of 10,000 objects under 2 ms.
 */
import { bench, describe } from 'vitest';
import { buildHitIndex, hitTestIndexed, hitTestObjects } from '../lib/hit_test';
import { lineJumpPaths } from '../lib/line_jumps';
import { connectorPolyline } from '../lib/routing';
import { snapBounds, snapCandidates } from '../lib/snap';
import { createWhiteboardStore } from '../lib/store';
import { board, seeded } from './boards';

describe('routing', () => {
  const byId = board(2_000, 10_000);
  const connectors = [...byId.values()].filter((o) => o.type === 'CONNECTOR');
  bench('elbow routes of 10,000 connectors', () => {
    for (const c of connectors) connectorPolyline(c, byId);
  });

  const jumps = board(400, 1_000, true);
  bench('line-jump pass over 1,000 elbow connectors', () => {
    lineJumpPaths(jumps);
  });
});

describe('hit test and snap among 5,000 objects', () => {
  const byId = board(4_000, 1_000);
  const objects = [...byId.values()];
  const index = buildHitIndex(byId);
  const random = seeded(5);
  const points = Array.from({ length: 64 }, () => ({ x: random() * 19_000, y: random() * 19_000 }));
  let i = 0;
  bench('hit test through the index', () => {
    hitTestIndexed(index, points[i++ % points.length]!, 0);
  });
  bench('hit test over every object (no index)', () => {
    hitTestObjects(objects, points[i++ % points.length]!, 0, byId);
  });
  bench('building the hit index', () => {
    buildHitIndex(byId);
  });
  const candidates = snapCandidates(objects, new Set(['s1']));
  bench('snap one moving box against the candidates', () => {
    const p = points[i++ % points.length]!;
    snapBounds({ x: p.x, y: p.y, w: 120, h: 80 }, candidates, 6);
  });
  bench('snap with the candidates collected first', () => {
    const p = points[i++ % points.length]!;
    snapBounds({ x: p.x, y: p.y, w: 120, h: 80 }, snapCandidates(objects, new Set(['s1'])), 6);
  });
});

describe('applying a batch to a board of 10,000 objects', () => {
  const objects = [...board(8_000, 2_000).values()];
  const store = createWhiteboardStore({ newId: () => 'x' });
  store.getState().reset('c1');
  store.getState().hydrate({ objects, objectVersion: 0 });
  let x = 0;
  const plain = new Map(objects.map((o) => [o.id, o]));
  // The floor: every edit makes one new map of the board, as the store's state is never changed in place.
  bench('baseline: copying a map of 10,000 objects', () => {
    new Map(plain);
  });
  bench('a move of 10 objects', () => {
    x += 1;
    store.getState().applyBatch({ update: Array.from({ length: 10 }, (_, k) => ({ id: `s${k}`, x })) }, 'move');
  });
  bench('a delete of one shape with its connectors, then its undo', () => {
    store.getState().applyBatch({ delete: ['s7'] }, 'delete');
    store.getState().undo();
  });
  bench('a remote change of 10 objects', () => {
    x += 1;
    store.getState().applyRemote({ updated: Array.from({ length: 10 }, (_, k) => ({ id: `s${k + 20}`, y: x })), seq: x });
  });
});

