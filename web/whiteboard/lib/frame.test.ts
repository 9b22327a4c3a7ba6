import { describe, expect, it } from 'vitest';
import { headerAvatars, minimapLayout, minimapPoint, presentedFrame, slideObjects, slideScale } from './frame';
import { box, connector, mapOf } from './test_objects';

const frame = (id: string, x: number, z: number, extra = {}) => box(id, x, 0, 400, 300, { type: 'FRAME', zIndex: z, ...extra });

describe('presenting', () => {
  it('shows the new last frame when the shown last one is hidden', () => {
    const objects = mapOf(frame('a', 0, 1), frame('b', 500, 2), frame('c', 1000, 3, { hidden: true }));
    expect(presentedFrame(objects, 2)).toMatchObject({ frame: { id: 'b' }, index: 1, count: 2 });
    expect(presentedFrame(mapOf(box('s', 0, 0)), 0)).toBeNull();
  });

  it('leaves out a sticky that sticks out of the frame', () => {
    const f = frame('f', 0, 0);
    const objects = mapOf(f, box('in', 10, 10, 50, 50), box('out', 380, 10, 50, 50), box('hid', 10, 10, 50, 50, { hidden: true }));
    expect(slideObjects(f, objects).map((o) => o.id)).toEqual(['in']);
  });

  it('shows a connector whose route lies inside the frame, while its ends are shown', () => {
    const f = frame('f', 0, 0);
    const objects = mapOf(f, box('a', 100, 100, 50, 50), box('b', 250, 150, 50, 50), box('far', 900, 100, 50, 50),
      connector('ab', 'a', 'b'), connector('afar', 'a', 'far'));
    expect(slideObjects(f, objects).map((o) => o.id).sort()).toEqual(['a', 'ab', 'b']);
    objects.set('b', { ...objects.get('b')!, hidden: true });
    expect(slideObjects(f, objects).map((o) => o.id)).toEqual(['a']);
  });

  it('scales a slide to the window, at most twice', () => {
    expect(slideScale({ width: 400, height: 300 }, { w: 1320, h: 1040 })).toBe(2);
    expect(slideScale({ width: 1200, height: 300 }, { w: 720, h: 1000 })).toBe(0.5);
  });
});

describe('minimap and header', () => {
  it('fits the objects into the drawing area and maps a press back to the board', () => {
    const layout = minimapLayout(mapOf(box('a', 0, 0, 100, 100), box('b', 300, 0, 100, 100)), { x: 0, y: 0, w: 200, h: 100 })!;
    expect(layout.scale).toBeCloseTo(158 / 400);
    expect(minimapPoint(layout, { x: layout.offset.x + 79, y: layout.offset.y })).toEqual({ x: 200, y: 0 });
    expect(minimapLayout(mapOf(), { x: 0, y: 0, w: 1, h: 1 })).toBeNull();
  });

  it('shows five avatars and "+2" for seven people', () => {
    expect(headerAvatars(['a', 'b', 'c', 'd'], ['e', 'f', 'g', 'a'])).toEqual({ shown: ['e', 'f', 'g', 'a', 'b'], more: 2 });
  });
});
