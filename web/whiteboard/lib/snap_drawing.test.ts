// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { capMarker, connectorDrawing, penDrawing } from './drawing';
import { snapBounds, snapCandidates } from './snap';
import { box, connector, mapOf } from './test_objects';

describe('snapBounds', () => {
  const other = { x: 200, y: 0, w: 100, h: 100 };

  it.each([
    ['a left edge 4 from a right edge snaps onto it', { x: 304, y: 300, w: 50, h: 50 }, -4, 0],
    ['nothing within 6 leaves it where it is', { x: 307, y: 307, w: 50, h: 50 }, 0, 0],
    ['centres snap too', { x: 227, y: 500, w: 50, h: 50 }, -2, 0],
    ['each axis on its own', { x: 403, y: 97, w: 10, h: 10 }, 0, -2],
  ])('%s', (_name, moving, dx, dy) => {
    const r = snapBounds(moving, [other], 6);
    expect([r.dx, r.dy]).toEqual([dx, dy]);
  });

  it('on equal distance the later pair wins', () => {
    expect(snapBounds({ x: 100, y: 500, w: 0, h: 10 }, [{ x: 97, y: 0, w: 0, h: 0 }, { x: 103, y: 0, w: 0, h: 0 }], 6).dx).toBe(3);
  });

  it('draws one guide per aligned line, spanning both boxes with 8 to spare', () => {
    const r = snapBounds({ x: 304, y: 300, w: 50, h: 50 }, [other, { x: 250, y: 600, w: 50, h: 10 }], 6);
    expect(r.vertical).toEqual([{ pos: 300, from: -8, to: 618 }]);
    expect(r.horizontal).toEqual([]);
  });

  it('candidates are visible objects that are not lines and do not move', () => {
    const objects = [box('a', 0, 0), box('b', 0, 0, 1, 1, { hidden: true }), connector('c', null, null), box('d', 5, 5)];
    expect(snapCandidates(objects, new Set(['d']))).toEqual([{ x: 0, y: 0, w: 100, h: 100 }]);
  });
});

describe('drawing', () => {
  it('a connector with a label, dotted, with its default caps', () => {
    const byId = mapOf(box('a', 0, 0), box('b', 300, 0), connector('c', 'a', 'b', { style: { dash: 'dotted', strokeWidth: 2, label: 'uses', fontSize: 20 } }));
    const d = connectorDrawing(byId.get('c')!, byId)!;
    expect(d.path).toBe('M120 50 L280 50');
    expect(d.line).toEqual({ stroke: '#68758a', strokeWidth: 2, opacity: 1, dashArray: '0.01 6', lineCap: 'round' });
    expect([d.startMarker, d.endMarker?.cap, d.endMarker?.refX]).toEqual([null, 'filled', 9.5]);
    expect(d.label).toMatchObject({ text: 'uses', at: { x: 200, y: 50 }, color: '#68758a', haloWidth: 6.4 });
  });

  it('the older dashed flag, a mirrored start marker, and nothing at all for a hidden end', () => {
    const byId = mapOf(box('a', 0, 0), box('b', 300, 0, 10, 10, { hidden: true }), connector('c', 'a', null, { style: { dashed: true, startCap: 'circle' } }));
    const d = connectorDrawing(byId.get('c')!, byId)!;
    expect([d.line.dashArray, d.startMarker?.refX, d.startMarker?.mirrored]).toEqual(['6 4', 2, true]);
    expect(connectorDrawing(connector('x', 'a', 'b'), byId)).toBeNull();
    expect(capMarker('arrow', 'end')).toMatchObject({ refX: 9, filled: false });
  });

  it('a pen stroke with its defaults and round caps', () => {
    const pen = box('p', 0, 0, 10, 10, { type: 'PEN', metadata: { points: [{ x: 0, y: 0 }, { x: 4, y: 4 }] } });
    expect(penDrawing(pen)).toEqual({ path: 'M0 0 L4 4', line: { stroke: '#465168', strokeWidth: 2.5, opacity: 1, dashArray: null, lineCap: 'round' } });
  });
});
