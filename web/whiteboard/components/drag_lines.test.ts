import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { connectorDrawing } from '../lib/drawing';
import { box, connector, mapOf } from '../lib/test_objects';
import type { CanvasObject } from '../lib/types';
import { drawDragLines, GUIDE_COLOR, type DragLinesContext } from './drag_lines';

class RecordedPath { constructor(readonly d: string) {} }

type Call = { name: string; args: unknown[]; state: Record<string, unknown> };

/** A 2D context that records each call with the drawing state it was made in. */
function recorder() {
  const calls: Call[] = [];
  const state: Record<string | symbol, unknown> = {};
  const ctx = new Proxy(state, {
    get: (target, key) => (key in target ? target[key] : (...args: unknown[]) => { calls.push({ name: String(key), args, state: { ...target } }); }),
    set: (target, key, value) => { target[key] = value; return true; },
  }) as unknown as DragLinesContext;
  return { ctx, calls };
}

beforeEach(() => vi.stubGlobal('Path2D', RecordedPath));
afterEach(() => vi.unstubAllGlobals());

const view = { x: 40, y: -10, zoom: 0.5, width: 800, height: 600, ratio: 2 };
const NO_GUIDES = { vertical: [], horizontal: [] };
const free = (id: string, from: { x: number; y: number }, to: { x: number; y: number }, style: Record<string, unknown> = {}): CanvasObject =>
  connector(id, null, null, { style: { routing: 'straight', ...style } }, { startPoint: from, endPoint: to });

/** The placements of the caps: where each was put, its turn and its reference point. */
function caps(calls: Call[]) {
  const out: { at: unknown[]; angle: number; ref: unknown[]; filled: boolean }[] = [];
  calls.forEach((c, i) => {
    if (c.name !== 'rotate') return;
    const end = calls.slice(i).findIndex((n) => n.name === 'stroke');
    out.push({ at: calls[i - 1]!.args, angle: c.args[0] as number, ref: calls[i + 1]!.args, filled: calls.slice(i, i + end).some((n) => n.name === 'fill') });
  });
  return out;
}

describe('the drag canvas', () => {
  it('draws in board units at the view, from a cleared canvas', () => {
    const { ctx, calls } = recorder();
    drawDragLines(ctx, [], new Map(), NO_GUIDES, view);
    expect(calls.slice(0, 3).map((c) => [c.name, ...c.args])).toEqual([
      ['setTransform', 1, 0, 0, 1, 0, 0],
      ['clearRect', 0, 0, 1600, 1200],
      ['setTransform', 1, 0, 0, 1, 80, -20],
    ]);
  });

  it.each([
    ['an end arrow pointing right', free('c', { x: 0, y: 0 }, { x: 100, y: 0 }), [{ at: [100, 0], angle: 0, ref: [-9.5, -4], filled: true }]],
    ['an end arrow pointing down', free('c', { x: 5, y: 0 }, { x: 5, y: 80 }), [{ at: [5, 80], angle: Math.PI / 2, ref: [-9.5, -4], filled: true }]],
    ['an open start arrow, turned back along the line', free('c', { x: 0, y: 0 }, { x: 100, y: 0 }, { startCap: 'arrow', endArrow: false }), [{ at: [0, 0], angle: Math.PI, ref: [-1, -4], filled: false }]],
    ['no caps', free('c', { x: 0, y: 0 }, { x: 100, y: 0 }, { endArrow: false }), []],
  ])('places %s as the SVG marker does', (_name, line, expected) => {
    const { ctx, calls } = recorder();
    drawDragLines(ctx, [line], mapOf(line), NO_GUIDES, view);
    const got = caps(calls).map((c) => ({ ...c, angle: Number(c.angle.toFixed(6)) }));
    expect(got).toEqual(expected.map((c) => ({ ...c, angle: Number(c.angle.toFixed(6)) })));
  });

  it('strokes each line along its route with its colour, width, dash and opacity, in the given order', () => {
    const a = box('a', 0, 0);
    const b = box('b', 300, 200);
    const ab = connector('ab', 'a', 'b', { style: { stroke: '#123456', strokeWidth: 3, dash: 'dashed', opacity: 0.5 } });
    const loose = free('f', { x: 0, y: 0 }, { x: 50, y: 50 });
    const byId = mapOf(a, b, ab, loose);
    const { ctx, calls } = recorder();
    drawDragLines(ctx, [ab, loose], byId, NO_GUIDES, view);
    const strokes = calls.filter((c) => c.name === 'stroke' && c.args[0] instanceof RecordedPath);
    expect(strokes.map((c) => (c.args[0] as RecordedPath).d)).toEqual([connectorDrawing(ab, byId)!.path, connectorDrawing(loose, byId)!.path]);
    expect(strokes[0]!.state).toMatchObject({ strokeStyle: '#123456', lineWidth: 3, globalAlpha: 0.5 });
    const dashes = calls.filter((c) => c.name === 'setLineDash').map((c) => c.args[0]);
    expect(dashes[0]).toEqual([6, 4]);
    expect(strokes[1]!.state).toMatchObject({ strokeStyle: '#68758a', lineWidth: 1.8, globalAlpha: 1 });
  });

  it('leaves out a line whose end object is gone', () => {
    const ab = connector('ab', 'a', 'gone');
    const { ctx, calls } = recorder();
    drawDragLines(ctx, [ab], mapOf(box('a', 0, 0), ab), NO_GUIDES, view);
    expect(calls.filter((c) => c.name === 'stroke' && c.args[0] instanceof RecordedPath)).toEqual([]);
  });

  it('draws guides over the lines, 1.5 screen pixels wide at any zoom', () => {
    const line = free('c', { x: 0, y: 0 }, { x: 100, y: 0 });
    const { ctx, calls } = recorder();
    drawDragLines(ctx, [line], mapOf(line), { vertical: [{ pos: 150, from: -8, to: 208 }], horizontal: [{ pos: 30, from: 0, to: 90 }] }, view);
    const names = calls.map((c) => c.name);
    const last = calls[names.lastIndexOf('stroke')]!;
    expect(names.indexOf('stroke')).toBeLessThan(names.lastIndexOf('stroke'));
    expect(last.args).toEqual([]);
    expect(last.state).toMatchObject({ strokeStyle: GUIDE_COLOR, lineWidth: 3, globalAlpha: 1 });
    const at = names.lastIndexOf('beginPath');
    expect(calls.slice(at + 1, names.lastIndexOf('stroke')).map((c) => [c.name, ...c.args])).toEqual([
      ['moveTo', 150, -8], ['lineTo', 150, 208], ['moveTo', 0, 30], ['lineTo', 90, 30],
    ]);
  });
});
