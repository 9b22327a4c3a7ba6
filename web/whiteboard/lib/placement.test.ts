// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { autoPlace, objectLike, placeObject, quickConnect, reactionChips, textUpdate, toggleReaction } from './placement';
import { box, mapOf } from './test_objects';
import type { ToolOptions } from './store';

const OPTIONS: ToolOptions = { stickyColor: 'yellow', stickyType: 'IDEA', shape: 'rounded', connectorRouting: 'elbow', fill: '#eef4ff', stroke: '#1769e8' };
let n = 0;
const ids = () => `id${++n}`;

describe('placing objects', () => {
  it.each([
    ['sticky', null, 'STICKY', 200, 200],
    ['sticky', { w: 20, h: 30 }, 'STICKY', 140, 120],
    ['text', { w: 10, h: 10 }, 'TEXT', 120, 28],
    ['shape', null, 'SHAPE', 200, 200],
    ['shape', { w: 300, h: 90 }, 'SHAPE', 300, 90],
    ['frame', null, 'FRAME', 320, 240],
    ['mindmap', { w: 900, h: 900 }, 'MINDMAP', 200, 60],
    ['task', null, 'TASK', 220, 110],
    ['image', null, 'IMAGE', 200, 140],
  ] as const)('%s with size %j makes a %s of %i × %i', (tool, size, type, w, h) => {
    const batch = placeObject(tool, { x: 5, y: 6 }, size, mapOf(box('a', 0, 0, 10, 10, { zIndex: 4 })), OPTIONS, 'c1', 'new')!;
    expect(batch.create![0]).toMatchObject({ id: 'new', canvasId: 'c1', type, x: 5, y: 6, width: w, height: h, version: 1, rotation: 0, locked: false, hidden: false });
  });

  it('puts a new object over the others and into the frame under its centre', () => {
    const objects = mapOf(box('f', 0, 0, 500, 500, { type: 'FRAME', zIndex: -2 }), box('a', 600, 0, 10, 10, { zIndex: 7 }));
    expect(placeObject('sticky', { x: 10, y: 10 }, null, objects, OPTIONS, 'c1', 'new')!.create![0]).toMatchObject({ zIndex: 8, parentId: 'f', style: { stickyColor: 'yellow' }, metadata: { text: '', stickyType: 'IDEA' } });
  });

  it('puts a new frame below everything and adopts the objects whose centre it covers', () => {
    const objects = mapOf(box('in', 50, 50, 20, 20, { zIndex: -3 }), box('edge', 300, 50, 100, 20), box('line', 60, 60, 1, 1, { type: 'CONNECTOR' }));
    const batch = placeObject('frame', { x: 0, y: 0 }, null, objects, OPTIONS, 'c1', 'f')!;
    expect(batch.create![0]).toMatchObject({ type: 'FRAME', zIndex: -4, metadata: { name: 'Frame' } });
    expect(batch.update).toEqual([{ id: 'in', parentId: 'f' }]);
  });

  it('places nothing for a tool that is not an object', () => {
    expect(placeObject('comment', { x: 0, y: 0 }, null, mapOf(), OPTIONS, 'c1', 'x')).toBeNull();
  });
});

describe('quick-connect', () => {
  it('puts the new object 80 beside the source and, when that is taken, tries either side in turn', () => {
    const source = box('s', 0, 0, 100, 50);
    expect(autoPlace(source, 'e', 100, 50, mapOf(source))).toEqual({ x: 180, y: 0 });
    const taken = mapOf(source, box('t', 180, 0, 100, 50));
    expect(autoPlace(source, 'e', 100, 50, taken)).toEqual({ x: 180, y: -130 });
    const both = mapOf(source, box('t', 180, 0, 100, 50), box('u', 180, -130, 100, 50));
    expect(autoPlace(source, 'e', 100, 50, both)).toEqual({ x: 180, y: 130 });
    expect(autoPlace(source, 'n', 100, 50, mapOf(source))).toEqual({ x: 0, y: -130 });
  });

  it('ignores frames and lines when looking for room', () => {
    const source = box('s', 0, 0, 100, 50);
    const objects = mapOf(source, box('f', 150, -50, 400, 400, { type: 'FRAME' }), box('l', 180, 0, 100, 50, { type: 'CONNECTOR' }));
    expect(autoPlace(source, 'e', 100, 50, objects)).toEqual({ x: 180, y: 0 });
  });

  it('makes a like object and a connector from the source side to it, above everything', () => {
    const source = box('s', 0, 0, 100, 50, { type: 'STICKY', zIndex: 3, style: { stickyColor: 'pink' }, metadata: { text: 'Hi', stickyType: 'IDEA', votes: 2 } });
    const { batch, createdId } = quickConnect(source, 's', null, mapOf(source), OPTIONS, ids);
    const [made, link] = batch.create!;
    expect(made).toMatchObject({ id: createdId, type: 'STICKY', x: 0, y: 130, zIndex: 4, style: { stickyColor: 'pink' }, metadata: { stickyType: 'IDEA' } });
    expect(made!.metadata).not.toHaveProperty('text');
    expect(link).toMatchObject({ type: 'CONNECTOR', zIndex: 5, metadata: { startObjectId: 's', startAnchor: 's', endObjectId: createdId }, style: { routing: 'elbow', endArrow: true } });
    expect(link!.height).toBeGreaterThan(0);
  });

  it('centres the new object on a point far from the source', () => {
    const source = box('s', 0, 0, 100, 50);
    expect(quickConnect(source, 'e', { x: 500, y: 500 }, mapOf(source), OPTIONS, ids).batch.create![0]).toMatchObject({ x: 450, y: 475 });
  });

  it.each([
    ['TEXT', 'TEXT'], ['DIAGRAM', 'SHAPE'], ['MINDMAP', 'MINDMAP'], ['TASK', 'SHAPE'],
  ])('a %s source gives a %s', (from, to) => {
    const made = objectLike(box('s', 0, 0, 10, 10, { type: from, metadata: { taskId: 't', text: 'x', role: 'root' } }), OPTIONS, 'n');
    expect(made.type).toBe(to);
    expect(made.metadata.taskId).toBeUndefined();
  });
});

describe('text and reactions', () => {
  it.each([
    ['FRAME', { metadata: { name: 'Plan' } }],
    ['STICKY', { metadata: { text: 'Plan' } }],
    ['SHAPE', { metadata: { text: 'Plan' }, style: { text: 'Plan', fill: 'red' } }],
  ])('stores the text of a %s', (type, want) => {
    expect(textUpdate(box('a', 0, 0, 1, 1, { type, style: { fill: 'red' } }), 'Plan').update![0]).toEqual({ id: 'a', ...want });
  });

  it('toggles a reaction, removes an emptied list and leaves locked objects alone', () => {
    const o = box('a', 0, 0, 1, 1, { metadata: { reactions: { '👍': ['u1'] }, text: 'keep' } });
    expect(toggleReaction(o, '👍', 'u2')!.update![0]!.metadata).toEqual({ reactions: { '👍': ['u1', 'u2'] }, text: 'keep' });
    expect(toggleReaction(o, '👍', 'u1')!.update![0]!.metadata).toEqual({ reactions: {}, text: 'keep' });
    expect(toggleReaction({ ...o, locked: true }, '👍', 'u1')).toBeNull();
  });

  it('shows one chip per reaction and one for a single emoji', () => {
    expect(reactionChips(box('a', 0, 0, 1, 1, { metadata: { reactions: { '🔥': ['u1', 'u2'], '👀': [] }, emoji: '✅' } }), 'u2')).toEqual([
      { emoji: '🔥', count: 2, mine: true }, { emoji: '✅', count: 1, mine: false },
    ]);
  });
});
