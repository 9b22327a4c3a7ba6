import { describe, expect, it } from 'vitest';
import { addVote, changeType, deleteWithChildren, openableLink, scaleObject, swapConnectorEnds } from './object_edits';
import { SHAPE_GROUPS, SHAPE_KINDS, SHAPE_PATHS, searchShapes, shapePath, stickyColors } from './shapes';
import { box, connector, mapOf } from './test_objects';

/** Every coordinate a path visits, read pairwise from its commands (H and V take one number). */
function pathPoints(d: string): { x: number; y: number }[] {
  const points: { x: number; y: number }[] = [];
  let x = 0;
  let y = 0;
  for (const [, cmd, args] of d.matchAll(/([MLHVCQZ])([^MLHVCQZ]*)/g)) {
    const nums = args!.trim().split(/[\s,]+/).filter(Boolean).map(Number);
    if (cmd === 'H') for (const n of nums) { x = n; points.push({ x, y }); }
    else if (cmd === 'V') for (const n of nums) { y = n; points.push({ x, y }); }
    else for (let i = 0; i + 1 < nums.length; i += 2) { x = nums[i]!; y = nums[i + 1]!; points.push({ x, y }); }
  }
  return points;
}

describe('shape library', () => {
  it('has 40 kinds, the two groups joined without repeats', () => {
    expect(SHAPE_KINDS).toHaveLength(40);
    expect(SHAPE_GROUPS.map((g) => g.kinds.length)).toEqual([22, 24]);
    expect(Object.keys(SHAPE_PATHS).sort()).toEqual([...SHAPE_KINDS].sort());
  });

  it.each(SHAPE_KINDS.flatMap((kind) => [[kind, 40, 30], [kind, 200, 100], [kind, 96, 480]] as const))(
    '%s stays inside a %i × %i box', (kind, w, h) => {
      const points = pathPoints(shapePath(kind));
      expect(points.length).toBeGreaterThan(1);
      for (const p of points) {
        // The path is stretched from its 100 × 100 box to the object's rectangle.
        const sx = (p.x / 100) * w;
        const sy = (p.y / 100) * h;
        expect(sx).toBeGreaterThanOrEqual(0);
        expect(sx).toBeLessThanOrEqual(w);
        expect(sy).toBeGreaterThanOrEqual(0);
        expect(sy).toBeLessThanOrEqual(h);
      }
    },
  );

  it('draws an unknown kind as the rectangle and searches labels ignoring case', () => {
    expect(shapePath('blob')).toBe(SHAPE_PATHS.rectangle!.path);
    expect(searchShapes('ARROW').flatMap((g) => g.kinds)).toEqual(['arrow-right', 'arrow-left', 'arrow-4way']);
    expect(searchShapes('zzz')).toEqual([]);
  });

  it.each([[{ stickyColor: 'teal' }, '#fff4a6'], [{ fill: 'pink' }, '#ffc5e4'], [{}, '#fff4a6'], [{ stickyColor: 'green', fill: 'pink' }, '#c5f1bd']])(
    'sticky style %j is drawn on %s', (style, background) => expect(stickyColors(style).background).toBe(background),
  );
});

describe('object edits', () => {
  it('scales about the centre and back', () => {
    const sticky = box('s', 100, 100, 200, 100, { type: 'STICKY' });
    const big = scaleObject(sticky, 'l').update![0]!;
    expect(big).toMatchObject({ width: 300, height: 150, x: 50, y: 75, style: { fontSize: 18, scale: 'l' } });
    const back = scaleObject({ ...sticky, ...big, style: big.style! }, 'm').update![0]!;
    expect(back).toMatchObject({ width: 200, height: 100, x: 100, y: 100, style: { fontSize: 12, scale: 'm' } });
  });

  it('never scales below 24 units', () => {
    expect(scaleObject(box('a', 0, 0, 30, 30), 's').update![0]).toMatchObject({ width: 24, height: 24 });
  });

  it('counts a vote under "me" while the member is unknown', () => {
    const o = box('a', 0, 0, 10, 10, { metadata: { votes: { me: 1 } } });
    expect(addVote(o, null).update![0]!.metadata).toEqual({ votes: { me: 2 } });
    expect(addVote(o, 'u1').update![0]!.metadata).toEqual({ votes: { me: 1, u1: 1 } });
  });

  it('swapping a connector with only an end arrow moves the arrow to the start', () => {
    const c = connector('c', 'a', 'b', { style: { endArrow: true, endCap: 'arrow' } }, { startAnchor: 'e' });
    const u = swapConnectorEnds(c).update![0]!;
    expect(u.style).toEqual({ startArrow: true, startCap: 'arrow' });
    expect(u.metadata).toEqual({ startObjectId: 'b', endObjectId: 'a', endAnchor: 'e' });
  });

  it('deleting a frame takes its children and their connectors', () => {
    const frame = box('f', 0, 0, 400, 400, { type: 'FRAME' });
    const inside = box('i', 50, 50, 50, 50);
    const outside = box('o', 900, 900, 50, 50);
    const line = connector('c', 'i', 'o');
    expect(new Set(deleteWithChildren(['f'], mapOf(frame, inside, outside, line)).delete)).toEqual(new Set(['f', 'i', 'c']));
  });

  it('a sticky becomes a shape in its palette colours, keeping its text', () => {
    const s = box('s', 0, 0, 10, 10, { type: 'STICKY', style: { stickyColor: 'blue' }, metadata: { text: 'hi' } });
    expect(changeType(s, 'SHAPE').update![0]).toMatchObject({ type: 'SHAPE', style: { shape: 'rounded', fill: '#bce4f7', stroke: '#a3d6ed', color: '#173748', text: 'hi' } });
  });

  it.each([
    ['https://example.com/a', 'https://example.com/a'],
    ['http://example.com', 'http://example.com/'],
    ['javascript:alert(1)', null],
    ['file:///etc/passwd', null],
    ['mailto:a@b.c', null],
    ['/relative', null],
    ['', null],
  ])('a link %s opens as %s', (url, opened) => expect(openableLink(url)).toBe(opened));

  it('mail links open only where allowed', () => expect(openableLink('mailto:a@b.c', true)).toBe('mailto:a@b.c'));
});
