// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { box } from './test_objects';
import { displayName, fitView, USER_COLORS, userColor, zoomAt } from './viewport';

describe('the view', () => {
  it.each([
    [2, 2], [10, 4], [0.01, 0.1],
  ])('zooming to %d keeps the board point under the pointer (zoom %d)', (asked, zoom) => {
    const before = { x: 30, y: -20, zoom: 1.5 };
    const p = { x: 400, y: 300 };
    const board = { x: (p.x - before.x) / before.zoom, y: (p.y - before.y) / before.zoom };
    const after = zoomAt(before, p, asked);
    expect(after.zoom).toBe(zoom);
    expect(board.x * after.zoom + after.x).toBeCloseTo(p.x);
    expect(board.y * after.zoom + after.y).toBeCloseTo(p.y);
  });

  it('fits the visible objects that are not lines, or shows the origin when there are none', () => {
    expect(fitView([], { w: 800, h: 600 })).toEqual({ x: 80, y: 60, zoom: 1 });
    const view = fitView([box('a', 0, 0, 640, 440), box('hidden', 5000, 5000, 10, 10, { hidden: true }), box('l', -9000, 0, 10, 10, { type: 'PEN' })], { w: 800, h: 600 });
    expect(view).toEqual({ zoom: 1, x: 80, y: 80 });
  });
});

describe('who is who', () => {
  it('gives every member a colour that does not depend on who looks', () => {
    expect(userColor('')).toBe(USER_COLORS[0]);
    expect(userColor('a')).toBe(USER_COLORS[97 % 7]);
    const id = '7f1e2d3c-aaaa-4bbb-8ccc-123456789abc';
    expect(userColor(id)).toBe(userColor(String(id)));
    expect(USER_COLORS).toContain(userColor(id));
  });

  it.each([
    [{ firstName: 'Mona', lastName: 'Manager', email: 'm@x' }, 'Mona Manager'],
    [{ firstName: '', lastName: '', email: 'm@x' }, 'm@x'],
    [{ firstName: 'Mona', lastName: null }, 'Mona'],
  ])('names %j as %s', (user, name) => expect(displayName(user)).toBe(name));
});
