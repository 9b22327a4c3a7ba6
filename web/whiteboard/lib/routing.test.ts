// @vitest-environment node
import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { buildHitIndex, hitTestIndexed, hitTestObjects } from './hit_test';
import { buildRouteIndex, lineJumpPath, lineJumpPaths } from './line_jumps';
import {
  connectorCap, connectorEnds, connectorPath, connectorPolyline, curveControls, curveStrength, distanceToRoute, elbowRoute,
  previewConnectorPath, remeasureAttachedConnectors, routeBounds, routeMidpoint,
} from './routing';
import { board } from '../bench/boards';
import { box, connector, mapOf } from './test_objects';
import type { Anchor, Point } from './types';

describe('connectorEnds', () => {
  it('between two objects side by side: the right side of the left one to the left side of the right one, 20 away', () => {
    const byId = mapOf(box('a', 0, 0), box('b', 300, 0), connector('c', 'a', 'b'));
    expect(connectorEnds(byId.get('c')!, byId)).toMatchObject({
      start: { x: 120, y: 50 }, end: { x: 280, y: 50 }, startSide: 'e', endSide: 'w',
    });
  });

  it('a preferred anchor with the other end behind it is replaced by the nearest side', () => {
    const byId = mapOf(box('a', 0, 0), box('b', 300, 0), connector('c', 'a', 'b', {}, { startAnchor: 'w', endAnchor: 'n' }));
    expect(connectorEnds(byId.get('c')!, byId)).toMatchObject({ startSide: 'e', endSide: 'w', end: { x: 280, y: 50 } });
  });

  it('free ends come from the stored points, else from the box corners; a hidden object counts as no object', () => {
    const free = connector('c', null, null, { x: 5, y: 6, width: 10, height: 20 });
    expect(connectorEnds(free, mapOf(free))).toMatchObject({ start: { x: 5, y: 6 }, end: { x: 15, y: 26 }, startObj: null });
    const pointed = connector('c', 'gone', null, { x: 5, y: 6 }, { startPoint: { x: 1, y: 2 }, endPoint: { x: 3, y: 4 } });
    const byId = mapOf(pointed, box('gone', 0, 0, 10, 10, { hidden: true }));
    expect(connectorEnds(pointed, byId)).toMatchObject({ start: { x: 1, y: 2 }, end: { x: 3, y: 4 }, startObj: null });
  });
});

const P = (x: number, y: number): Point => ({ x, y });

describe('elbowRoute', () => {
  it.each<[string, Point, Point, Anchor | undefined, Anchor | undefined, Point[]]>([
    ['facing horizontal sides with room: turns at the middle', P(0, 0), P(100, 50), 'e', 'w',
      [P(0, 0), P(50, 0), P(50, 50), P(100, 50)]],
    ['horizontal sides facing away: six points with 32-unit stubs', P(0, 0), P(100, 50), 'w', 'e',
      [P(0, 0), P(-32, 0), P(-32, 25), P(132, 25), P(132, 50), P(100, 50)]],
    ['facing vertical sides', P(0, 0), P(50, 100), 's', 'n',
      [P(0, 0), P(0, 50), P(50, 50), P(50, 100)]],
    ['vertical sides facing away', P(0, 0), P(50, 100), 'n', 's',
      [P(0, 0), P(0, -32), P(25, -32), P(25, 132), P(50, 132), P(50, 100)]],
    ['horizontal to vertical, one corner', P(0, 0), P(100, 100), 'e', 'n',
      [P(0, 0), P(100, 0), P(100, 100)]],
    ['horizontal to vertical, turned back', P(0, 0), P(100, 100), 'w', 'n',
      [P(0, 0), P(-32, 0), P(-32, 68), P(100, 68), P(100, 100)]],
    ['vertical to horizontal, one corner', P(0, 0), P(100, 100), 's', 'w',
      [P(0, 0), P(0, 100), P(100, 100)]],
    ['vertical to horizontal, turned back', P(0, 0), P(100, 100), 'n', 'w',
      [P(0, 0), P(0, -32), P(68, -32), P(68, 100), P(100, 100)]],
    ['only a start side, ahead', P(0, 0), P(100, 60), 'e', undefined, [P(0, 0), P(100, 0), P(100, 60)]],
    ['only a start side, behind', P(0, 0), P(-100, 60), 'e', undefined, [P(0, 0), P(32, 0), P(32, 60), P(-100, 60)]],
    ['only a vertical start side, behind', P(0, 0), P(60, -100), 's', undefined, [P(0, 0), P(0, 32), P(60, 32), P(60, -100)]],
    ['only an end side, ahead', P(0, 0), P(100, 60), undefined, 'w', [P(0, 0), P(0, 60), P(100, 60)]],
    ['only an end side, behind', P(0, 0), P(100, 60), undefined, 'e', [P(0, 0), P(132, 0), P(132, 60), P(100, 60)]],
    ['only a vertical end side, behind', P(0, 0), P(100, 60), undefined, 's', [P(0, 0), P(0, 92), P(100, 92), P(100, 60)]],
    ['no sides, wider than tall', P(0, 0), P(100, 60), undefined, undefined, [P(0, 0), P(50, 0), P(50, 60), P(100, 60)]],
    ['no sides, taller than wide', P(0, 0), P(60, 100), 'center', 'center', [P(0, 0), P(0, 50), P(60, 50), P(60, 100)]],
    ['no sides, square: horizontal first', P(0, 0), P(50, 50), undefined, undefined, [P(0, 0), P(25, 0), P(25, 50), P(50, 50)]],
    // Dead zone: a difference under 0.5 counts as none, so facing sides that are level take the stubs.
    ['facing sides 0.8 apart are too close for the middle turn', P(0, 0), P(0.8, 50), 'e', 'w',
      [P(0, 0), P(32, 0), P(32, 25), P(-31.2, 25), P(-31.2, 50), P(0.8, 50)]],
    ['facing sides 1.2 apart turn at the middle', P(0, 0), P(1.2, 50), 'e', 'w',
      [P(0, 0), P(0.6, 0), P(0.6, 50), P(1.2, 50)]],
  ])('%s', (_name, s, e, ss, es, want) => {
    expect(elbowRoute(s, e, ss, es)).toEqual(want);
  });
});

describe('curves', () => {
  it.each([[10, 40], [200, 100], [800, 360], [79, 40], [720, 360]])('ends %d apart have control distance %d', (d, k) => {
    expect(curveStrength(d)).toBe(k);
  });

  it('controls leave each object away from its centre, or horizontally toward the other end when free', () => {
    const [c1, c2] = curveControls({ start: P(120, 50), end: P(280, 50), startObj: box('a', 0, 0), endObj: box('b', 300, 0) });
    expect([c1, c2]).toEqual([P(200, 50), P(200, 50)]);
    const [f1, f2] = curveControls({ start: P(0, 0), end: P(0, 200), startObj: null, endObj: null });
    expect([f1, f2]).toEqual([P(100, 0), P(100, 200)]);
  });

  it('a curved connector is one cubic segment, sampled at 17 points', () => {
    const byId = mapOf(box('a', 0, 0), box('b', 300, 0), connector('c', 'a', 'b', { style: { routing: 'curved' } }));
    const c = byId.get('c')!;
    expect(connectorPath(c, byId).path).toBe('M120 50 C200 50 200 50 280 50');
    const pts = connectorPolyline(c, byId);
    expect(pts).toHaveLength(17);
    expect([pts[0], pts[16]]).toEqual([P(120, 50), P(280, 50)]);
  });

  it('the preview curve leaves the end horizontally toward the start', () => {
    expect(previewConnectorPath(P(0, 0), P(200, 0), 'curved')).toBe('M0 0 C100 0 100 0 200 0');
    expect(previewConnectorPath(P(0, 0), P(0, 200), 'curved')).toBe('M0 0 C100 0 -100 200 0 200');
    expect(previewConnectorPath(P(0, 0), P(100, 50), 'elbow', null, { start: 'e', end: 'w' })).toBe('M0 0 L50 0 L50 50 L100 50');
    expect(previewConnectorPath(P(0, 0), P(100, 50), 'straight')).toBe('M0 0 L100 50');
  });
});

describe('measuring routes', () => {
  const byId = mapOf(
    box('a', 0, 0), box('b', 300, 200),
    connector('c', 'a', 'b', { style: { routing: 'elbow' }, x: 120, y: 50, width: 160, height: 200 }),
    box('p', 0, 0, 1, 1, { type: 'PEN', metadata: { points: [P(5, 5), P(25, -5), P(15, 40)] } }),
  );
  const c = byId.get('c')!;

  it('an elbow route, its midpoint, bounds and distance', () => {
    expect(connectorPolyline(c, byId)).toEqual([P(120, 50), P(200, 50), P(200, 250), P(280, 250)]);
    expect(routeMidpoint(c, byId)).toEqual(P(200, 150));
    expect(routeBounds(c, byId)).toEqual({ x: 120, y: 50, w: 160, h: 200 });
    expect(distanceToRoute(c, byId, P(210, 100))).toBe(10);
    expect(distanceToRoute(c, byId, P(100, 50))).toBe(20);
    expect(routeBounds(byId.get('p')!, byId)).toEqual({ x: 5, y: -5, w: 20, h: 45 });
  });

  it('re-measures only attached connectors whose box moved by more than 0.5', () => {
    expect(remeasureAttachedConnectors(byId, ['a'])).toEqual([]);
    const moved = new Map(byId).set('b', box('b', 300.3, 300));
    expect(remeasureAttachedConnectors(moved, ['b'])).toEqual([{ id: 'c', x: 120, y: 50, width: 230.3, height: 230 }]);
    expect(remeasureAttachedConnectors(moved, ['p'])).toEqual([]);
  });
});

describe('connectorCap', () => {
  it.each([
    [{}, 'filled', 'none'],
    [{ endArrow: false }, 'none', 'none'],
    [{ startArrow: true }, 'filled', 'filled'],
    [{ startCap: 'diamond', endCap: 'circle', endArrow: false }, 'circle', 'diamond'],
    [{ endCap: 'bogus' }, 'filled', 'none'],
  ])('style %j: end %s, start %s', (style, end, start) => {
    expect(connectorCap(style, 'end')).toBe(end);
    expect(connectorCap(style, 'start')).toBe(start);
  });
});

/** A horizontal jumping connector from (0, 0) to (200, 0) and vertical ones crossing at the given xs. */
function crossingBoard(xs: number[], extra: { lineJumps?: boolean } = { lineJumps: true }) {
  const h = connector('h', null, null, { style: extra }, { startPoint: P(0, 0), endPoint: P(200, 0) });
  const vs = xs.map((x, i) => connector(`v${i}`, null, null, {}, { startPoint: P(x, -50), endPoint: P(x, 50) }));
  return mapOf(h, ...vs);
}

describe('line jumps', () => {
  it.each<[string, number[], string]>([
    ['one crossing hops with a half circle of radius 6', [100], 'M0 0 L94 0 A6 6 0 0 1 106 0 L200 0'],
    ['a crossing 2 % from the end gets no jump', [4], 'M0 0 L200 0'],
    ['two crossings 10 apart get one jump', [100, 110], 'M0 0 L94 0 A6 6 0 0 1 106 0 L200 0'],
    ['two crossings 20 apart get two', [100, 120], 'M0 0 L94 0 A6 6 0 0 1 106 0 L114 0 A6 6 0 0 1 126 0 L200 0'],
    ['the radius shrinks near an end', [7], 'M0 0 L1 0 A6 6 0 0 1 13 0 L200 0'],
  ])('%s', (_name, xs, want) => {
    const byId = crossingBoard(xs);
    expect(lineJumpPath(byId.get('h')!, byId)).toBe(want);
  });

  it('only the connector with lineJumps hops; a crossed connector whose end object is hidden is ignored', () => {
    const byId = crossingBoard([100]);
    expect(lineJumpPaths(byId)).toEqual(new Map([['h', 'M0 0 L94 0 A6 6 0 0 1 106 0 L200 0']]));
    byId.set('v0', { ...byId.get('v0')!, metadata: { ...byId.get('v0')!.metadata, endObjectId: 'hidden' } });
    byId.set('hidden', box('hidden', 500, 500, 10, 10, { hidden: true }));
    expect(lineJumpPath(byId.get('h')!, byId)).toBe('M0 0 L200 0');
  });

  it('a connector with a coordinate that is not a number crosses nothing and leaves the other hops alone', () => {
    const bad = connector('bad', null, null, { x: 120, y: Number.NaN, height: 100 });
    const byId = new Map([['bad', bad], ...crossingBoard([100, 150])]);
    const want = 'M0 0 L94 0 A6 6 0 0 1 106 0 L144 0 A6 6 0 0 1 156 0 L200 0';
    expect(lineJumpPaths(byId).get('h')).toBe(want);
    expect(lineJumpPath(byId.get('h')!, byId)).toBe(want);
  });

  it('one shared index gives the same paths as an index per connector', () => {
    const byId = crossingBoard([30, 60, 100, 150]);
    const index = buildRouteIndex(byId);
    expect(lineJumpPath(byId.get('h')!, byId, index)).toBe(lineJumpPath(byId.get('h')!, byId));
  });

  it('the whole-board pass finds the same hops as each connector asking alone, with straight and curved ones about', () => {
    const byId = board(60, 160, true);
    for (let i = 0; i < 30; i++) {
      const routing = i % 3 === 0 ? 'curved' : 'straight';
      byId.set(`x${i}`, connector(`x${i}`, `s${i}`, `s${(i * 7 + 11) % 60}`, { style: { routing, lineJumps: true } }));
    }
    const paths = lineJumpPaths(byId);
    const hops = [...paths.values()].reduce((n, d) => n + (d.match(/A/g)?.length ?? 0), 0);
    expect(hops).toBeGreaterThan(100);
    for (const [id, d] of paths) expect(d, id).toBe(lineJumpPath(byId.get(id)!, byId));
  });
});

describe('hit tests', () => {
  const frame = box('f', 0, 0, 400, 300, { type: 'FRAME', zIndex: 5 });
  const inside = box('s', 100, 100, 50, 50, { zIndex: 1 });
  const byId = mapOf(frame, inside, box('a', 600, 0), box('b', 900, 0), connector('c', 'a', 'b', { zIndex: 9 }));

  it.each<[string, Point, number, string | null]>([
    ['a pointer on an object inside a frame hits the object', P(120, 120), 0, 's'],
    ['a pointer in the body of a frame with nothing under it hits nothing', P(300, 200), 0, null],
    ['the title band of a frame hits the frame', P(300, 20), 0, 'f'],
    ['within 8 of the left edge hits the frame', P(7, 200), 0, 'f'],
    ['within 8 of the bottom edge hits the frame', P(200, 295), 0, 'f'],
    ['a connector within 6 of its route is hit', P(800, 55), 0, 'c'],
    ['a connector farther than 6 is missed', P(800, 57), 0, null],
    ['the tolerance widens a connector', P(800, 57), 2, 'c'],
    ['the tolerance grows an object', P(598, 50), 2, 'a'],
  ])('%s', (_name, p, t, want) => {
    expect(hitTestObjects(byId.values(), p, t)?.id ?? null).toBe(want);
    expect(hitTestIndexed(buildHitIndex(byId), p, t)?.id ?? null).toBe(want);
  });

  it('a connector whose end object is hidden is neither hit nor drawn', () => {
    const hidden = new Map(byId).set('b', { ...byId.get('b')!, hidden: true });
    expect(hitTestObjects(hidden.values(), P(800, 50))).toBeNull();
    expect(hitTestObjects(hidden.values(), P(950, 50))).toBeNull();
  });

  it('the highest zIndex wins and equal ones keep board order', () => {
    const one = box('one', 0, 0, 10, 10, { zIndex: 2 });
    const two = box('two', 0, 0, 10, 10, { zIndex: 2 });
    const low = box('low', 0, 0, 10, 10, { zIndex: 1 });
    expect(hitTestObjects([low, one, two], P(5, 5))?.id).toBe('one');
    expect(hitTestIndexed(buildHitIndex(mapOf(low, one, two)), P(5, 5))?.id).toBe('one');
  });

  it('the index answers as the plain test does on random boards', () => {
    const arbBox = fc.record({ x: fc.integer({ min: 0, max: 300 }), y: fc.integer({ min: 0, max: 300 }), w: fc.integer({ min: 0, max: 120 }), h: fc.integer({ min: 0, max: 120 }), z: fc.integer({ min: -3, max: 3 }), frame: fc.boolean(), hidden: fc.boolean() });
    fc.assert(fc.property(fc.array(arbBox, { maxLength: 25 }), fc.array(fc.tuple(fc.nat(24), fc.nat(24)), { maxLength: 6 }), fc.integer({ min: 0, max: 350 }), fc.integer({ min: 0, max: 350 }), fc.nat(4), (boxes, links, px, py, t) => {
      const objects = boxes.map((b, i) => box(`o${i}`, b.x, b.y, b.w, b.h, { zIndex: b.z, hidden: b.hidden, type: b.frame ? 'FRAME' : 'SHAPE' }));
      links.forEach(([a, b], i) => objects.push(connector(`k${i}`, `o${a}`, `o${b}`, { zIndex: i % 3, style: { routing: i % 2 ? 'elbow' : 'curved' } })));
      const m = mapOf(...objects);
      expect(hitTestIndexed(buildHitIndex(m), P(px, py), t)?.id ?? null).toBe(hitTestObjects(m.values(), P(px, py), t)?.id ?? null);
    }), { numRuns: 300 });
  });
});
