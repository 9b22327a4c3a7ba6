// @vitest-environment node
import { describe, expect, it } from 'vitest';
import {
  boardToScreen, connectorEndPoint, connectorSide, handlePoint, nearestAnchor, num, objectAnchors, penPath, pointInRect,
  rectsOverlap, resizeRect, screenToBoard, unionBounds, type ResizeHandle,
} from './geometry';
import { box } from './test_objects';
import type { Rect } from './types';

const square = box('a', 0, 0, 100, 100);

describe('rectangles', () => {
  it.each([
    [{ x: 0, y: 0, w: 10, h: 10 }, { x: 5, y: 5, w: 10, h: 10 }, true],
    [{ x: 0, y: 0, w: 10, h: 10 }, { x: 10, y: 0, w: 10, h: 10 }, false],
    [{ x: 0, y: 0, w: 10, h: 10 }, { x: 0, y: 10, w: 10, h: 10 }, false],
    [{ x: 0, y: 0, w: 10, h: 10 }, { x: 2, y: 2, w: 0, h: 5 }, false],
  ])('overlap of %o and %o is %s (touching edges do not count)', (a, b, want) => {
    expect(rectsOverlap(a, b)).toBe(want);
    expect(rectsOverlap(b, a)).toBe(want);
  });

  it.each([
    [{ x: 0, y: 0 }, true],
    [{ x: 10, y: 10 }, true],
    [{ x: 10.01, y: 5 }, false],
  ])('point %o in a 10 by 10 square: %s (edges included)', (p, want) => {
    expect(pointInRect(p, { x: 0, y: 0, w: 10, h: 10 })).toBe(want);
  });

  it('union bounds of nothing is null, of several the box around them', () => {
    expect(unionBounds([])).toBeNull();
    expect(unionBounds([box('a', 0, 0, 10, 10), box('b', -5, 20, 10, 5)])).toEqual({ x: -5, y: 0, w: 15, h: 25 });
  });
});

describe('anchors and sides', () => {
  it('gives the edge middles and the centre', () => {
    expect(objectAnchors(box('a', 10, 20, 100, 50))).toEqual({
      n: { x: 60, y: 20 }, e: { x: 110, y: 45 }, s: { x: 60, y: 70 }, w: { x: 10, y: 45 }, center: { x: 60, y: 45 },
    });
  });

  it.each([
    [{ x: 300, y: 50 }, 'e'],
    [{ x: 50, y: -300 }, 'n'],
    [{ x: -300, y: 50 }, 'w'],
    [{ x: 50, y: 300 }, 's'],
    // Equally near to n and e: the earlier of n, e, s, w wins; likewise e over s, s over w.
    [{ x: 100, y: 0 }, 'n'],
    [{ x: 100, y: 100 }, 'e'],
    [{ x: 0, y: 100 }, 's'],
  ])('nearest side toward %o is %s', (p, side) => {
    expect(nearestAnchor(square, p).side).toBe(side);
  });

  it.each([
    ['a preferred side facing the other end is kept', { x: 150, y: 400 }, 'e', 'e'],
    ['a preferred side with the other end behind it gives way to the nearest', { x: -300, y: 50 }, 'e', 'w'],
    ['the other end level with the side (not strictly in front) gives way', { x: 100, y: 300 }, 'e', 's'],
    ['"center" is no preference', { x: 50, y: 300 }, 'center', 's'],
    ['no preference takes the nearest', { x: 300, y: 60 }, undefined, 'e'],
  ] as const)('%s', (_name, toward, preferred, want) => {
    expect(connectorSide(square, toward, preferred)).toBe(want);
  });

  it('an end point sits 20 outside the side, or at the centre for "center"', () => {
    expect(connectorEndPoint(square, { x: 300, y: 50 })).toEqual({ x: 120, y: 50 });
    expect(connectorEndPoint(square, { x: 50, y: -300 }, 'n')).toEqual({ x: 50, y: -20 });
    expect(connectorEndPoint(square, { x: 300, y: 50 }, 'center')).toEqual({ x: 50, y: 50 });
  });
});

describe('resizeRect', () => {
  const start: Rect = { x: 0, y: 0, w: 200, h: 100 };
  it.each<[ResizeHandle, number, number, boolean, Rect]>([
    ['se', 20, 10, false, { x: 0, y: 0, w: 220, h: 110 }],
    ['e', 20, 999, false, { x: 0, y: 0, w: 220, h: 100 }],
    ['nw', 20, 10, false, { x: 20, y: 10, w: 180, h: 90 }],
    ['ne', 20, -10, false, { x: 0, y: -10, w: 220, h: 110 }],
    // Keeping the ratio 2:1: the dimension that changed relatively more leads.
    ['se', 100, 10, true, { x: 0, y: 0, w: 300, h: 150 }],
    ['se', 10, 100, true, { x: 0, y: 0, w: 400, h: 200 }],
    ['nw', -100, 0, true, { x: -100, y: -50, w: 300, h: 150 }],
    ['sw', 0, 50, true, { x: -100, y: 0, w: 300, h: 150 }],
    // Beyond the opposite corner: 8 by 8 whose top-left follows the pointer.
    ['nw', 300, 300, false, { x: 300, y: 300, w: 8, h: 8 }],
    ['se', -500, -500, false, { x: 0, y: 0, w: 8, h: 8 }],
  ])('%s by (%d, %d), ratio %s', (handle, dx, dy, keep, want) => {
    expect(resizeRect(start, handle, dx, dy, keep)).toEqual(want);
  });

  it('keeps no ratio for a rectangle without size', () => {
    expect(resizeRect({ x: 0, y: 0, w: 0, h: 10 }, 'se', 10, 0, true)).toEqual({ x: 0, y: 0, w: 10, h: 10 });
  });

  it.each<[ResizeHandle, { x: number; y: number }]>([
    ['nw', { x: 0, y: 0 }], ['n', { x: 100, y: 0 }], ['ne', { x: 200, y: 0 }], ['e', { x: 200, y: 50 }],
    ['se', { x: 200, y: 100 }], ['s', { x: 100, y: 100 }], ['sw', { x: 0, y: 100 }], ['w', { x: 0, y: 50 }],
  ])('handle %s sits at %o', (handle, want) => expect(handlePoint(start, handle)).toEqual(want));
});

describe('viewport conversion', () => {
  it('screen and board points convert both ways', () => {
    const vp = { x: 100, y: -50, zoom: 2 };
    expect(screenToBoard({ x: 300, y: 150 }, vp)).toEqual({ x: 100, y: 100 });
    expect(boardToScreen({ x: 100, y: 100 }, vp)).toEqual({ x: 300, y: 150 });
  });
});

describe('penPath', () => {
  it.each([
    [[], ''],
    [[{ x: 1, y: 2 }], 'M1 2 L1 2'],
    [[{ x: 0, y: 0 }, { x: 10, y: 0 }], 'M0 0 L10 0'],
    [[{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 10, y: 10 }, { x: 20, y: 10 }], 'M0 0 Q10 0 10 5 Q10 10 15 10 L20 10'],
  ])('%j gives %s', (points, want) => expect(penPath(points)).toBe(want));
});

describe('num', () => {
  it.each<[number, string]>([
    [0, '0'], [-0.004, '0'], [0.005, '0.01'], [-0.005, '0'], [-0.006, '-0.01'], [0.1 + 0.2, '0.3'], [1.005, '1'],
    [12.5, '12.5'], [-3.07, '-3.07'], [40.1, '40.1'], [5842.25, '5842.25'], [-99.995, '-99.99'], [99.996, '100'],
    [2 ** 31 + 0.5, '2147483648.5'], [9_999_999_999.99, '9999999999.99'], [-9_999_999_999.99, '-9999999999.99'],
    // From 1e10 up, and for what is not a finite number, the number's own text.
    [10_000_000_000.25, '10000000000.25'], [1e15 + 0.5, '1000000000000000.5'], [5e21, '5e+21'], [-3e21, '-3e+21'],
    [Number.NaN, 'NaN'], [Number.POSITIVE_INFINITY, 'Infinity'],
  ])('%d is written %s', (v, want) => {
    expect(num(v)).toBe(want);
  });
});
