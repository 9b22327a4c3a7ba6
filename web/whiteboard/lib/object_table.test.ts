// @vitest-environment node
import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { ObjectTable } from './object_table';
import { box } from './test_objects';

describe('ObjectTable', () => {
  it('versions that grow from one table do not see each other', () => {
    const a = ObjectTable.from([box('x', 0, 0)]);
    const b = a.withChanges((e) => e.set('y', box('y', 1, 1)));
    const c = a.withChanges((e) => e.set('z', box('z', 2, 2)));
    const d = b.withChanges((e) => e.set('w', box('w', 3, 3)));
    expect([[...a.keys()], [...b.keys()], [...c.keys()], [...d.keys()]]).toEqual([['x'], ['x', 'y'], ['x', 'z'], ['x', 'y', 'w']]);
    expect([a.has('y'), c.has('y'), c.get('z')?.x, b.has('z'), d.size]).toEqual([false, false, 2, false, 3]);
  });

  it('a deleted object is gone from the new version only, and made again keeps its place', () => {
    const a = ObjectTable.from([box('x', 0, 0), box('y', 0, 0)]);
    const b = a.withChanges((e) => e.delete('x'));
    const c = b.withChanges((e) => e.set('x', box('x', 9, 9)));
    expect([a.size, b.size, c.size, a.get('x')?.x, b.has('x'), c.get('x')?.x, [...c.keys()]]).toEqual([2, 1, 2, 0, false, 9, ['x', 'y']]);
  });

  it('answers like a map over any history of versions', () => {
    const op = fc.record({ from: fc.nat(), id: fc.integer({ min: 0, max: 12 }), del: fc.boolean(), x: fc.integer() });
    fc.assert(fc.property(fc.array(op, { maxLength: 60 }), (ops) => {
      const versions: [ObjectTable, Map<string, number>][] = [[ObjectTable.empty(), new Map()]];
      for (const { from, id, del, x } of ops) {
        const [table, model] = versions[from % versions.length]!;
        const key = `o${id}`;
        const nextModel = new Map(model);
        const next = table.withChanges((e) => {
          if (del) e.delete(key);
          else e.set(key, box(key, x, 0));
        });
        if (del) nextModel.delete(key);
        else nextModel.set(key, x);
        versions.push([next, nextModel]);
      }
      for (const [table, model] of versions) {
        expect(table.size).toBe(model.size);
        expect([...table.values()].map((o) => [o.id, o.x]).sort()).toEqual([...model.entries()].sort());
        for (let id = 0; id <= 12; id++) expect(table.get(`o${id}`)?.x).toBe(model.get(`o${id}`));
      }
    }), { numRuns: 500 });
  });

  it('drops the slots of deleted objects once they outnumber the objects', () => {
    const many = ObjectTable.from(Array.from({ length: 3000 }, (_, i) => box(`o${i}`, i, 0)));
    const few = many.withChanges((e) => {
      for (let i = 0; i < 2000; i++) e.delete(`o${i}`);
    });
    expect([few.size, [...few.keys()][0], few.get('o2500')?.x, many.get('o5')?.x]).toEqual([1000, 'o2000', 2500, 5]);
  });
});
