/**
 * The object map of a board as an immutable table that is cheap to change: objects sit in an array
 * (copied on change, a fast flat copy) and an id index that later versions share and extend. A
 * version never sees objects added after it. Iteration follows the positions, which are the order
 * of first insertion; an object deleted and made again keeps its first place.
 */
import type { CanvasObject } from './types';

interface SharedIndex {
  positions: Map<string, number>;
  /** The length of the longest list built on this index; a shorter list that grows copies the index. */
  next: number;
}

/** Read and write access while a new version of a table is built. */
export interface TableEdit {
  get(id: string): CanvasObject | undefined;
  has(id: string): boolean;
  set(id: string, object: CanvasObject): void;
  delete(id: string): boolean;
}

export class ObjectTable implements ReadonlyMap<string, CanvasObject> {
  private constructor(
    private readonly list: readonly (CanvasObject | undefined)[],
    private readonly shared: SharedIndex,
    readonly size: number,
  ) {}

  static empty(): ObjectTable {
    return new ObjectTable([], { positions: new Map(), next: 0 }, 0);
  }

  static from(objects: Iterable<CanvasObject>): ObjectTable {
    return ObjectTable.empty().withChanges((edit) => {
      for (const o of objects) edit.set(o.id, o);
    });
  }

  /** The same objects as a table: the table itself when it is one. */
  static of(objects: ReadonlyMap<string, CanvasObject>): ObjectTable {
    return objects instanceof ObjectTable ? objects : ObjectTable.from(objects.values());
  }

  get(id: string): CanvasObject | undefined {
    const p = this.shared.positions.get(id);
    return p === undefined || p >= this.list.length ? undefined : this.list[p];
  }

  has(id: string): boolean {
    return this.get(id) !== undefined;
  }

  *entries(): MapIterator<[string, CanvasObject]> {
    for (const o of this.list) if (o) yield [o.id, o];
  }

  *keys(): MapIterator<string> {
    for (const o of this.list) if (o) yield o.id;
  }

  *values(): MapIterator<CanvasObject> {
    for (const o of this.list) if (o) yield o;
  }

  [Symbol.iterator](): MapIterator<[string, CanvasObject]> {
    return this.entries();
  }

  forEach(fn: (value: CanvasObject, key: string, map: ReadonlyMap<string, CanvasObject>) => void, thisArg?: unknown): void {
    for (const o of this.list) if (o) fn.call(thisArg, o, o.id, this);
  }

  get [Symbol.toStringTag](): string {
    return 'ObjectTable';
  }

  /** A new version with the edits made; this version stays as it is. */
  withChanges(build: (edit: TableEdit) => void): ObjectTable {
    const list = this.list.slice();
    let shared = this.shared;
    let owned = false;
    let size = this.size;
    const own = () => {
      if (owned) return;
      owned = true;
      if (shared.next === this.list.length) return;
      // Another version grew from this one already: start an index of our own.
      const positions = new Map<string, number>();
      for (const [id, p] of shared.positions) if (p < this.list.length) positions.set(id, p);
      shared = { positions, next: this.list.length };
    };
    const edit: TableEdit = {
      get: (id) => {
        const p = shared.positions.get(id);
        return p === undefined || p >= list.length ? undefined : list[p];
      },
      has: (id) => edit.get(id) !== undefined,
      set: (id, object) => {
        const p = shared.positions.get(id);
        if (p !== undefined && p < list.length) {
          if (!list[p]) size += 1;
          list[p] = object;
          return;
        }
        own();
        shared.positions.set(id, list.length);
        list.push(object);
        shared.next = list.length;
        size += 1;
      },
      delete: (id) => {
        const p = shared.positions.get(id);
        if (p === undefined || p >= list.length || !list[p]) return false;
        list[p] = undefined;
        size -= 1;
        return true;
      },
    };
    build(edit);
    // Compact once holes outnumber the objects, so a long session does not keep every deleted slot.
    if (list.length > 1024 && size * 2 < list.length) {
      const kept = list.filter((o): o is CanvasObject => !!o);
      return new ObjectTable(kept, { positions: new Map(kept.map((o, i) => [o.id, i])), next: kept.length }, kept.length);
    }
    return new ObjectTable(list, shared, size);
  }
}
