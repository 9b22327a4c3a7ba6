import { randomUUID } from 'node:crypto';

/** Generic in-memory storage for records with an `id`; answers copies so callers cannot change it by accident. */
export class Collection<T extends { id: string }> {
  private readonly items = new Map<string, T>();

  insert(item: Omit<T, 'id'> & { id?: string }): T {
    const record = { ...item, id: item.id ?? randomUUID() } as T;
    this.items.set(record.id, record);
    return structuredClone(record);
  }

  get(id: string): T | undefined {
    const item = this.items.get(id);
    return item ? structuredClone(item) : undefined;
  }

  has(id: string): boolean {
    return this.items.has(id);
  }

  update(id: string, patch: Partial<T>): T | undefined {
    const item = this.items.get(id);
    if (!item) return undefined;
    const next = { ...item, ...patch, id } as T;
    this.items.set(id, next);
    return structuredClone(next);
  }

  remove(id: string): boolean {
    return this.items.delete(id);
  }

  find(predicate: (item: T) => boolean): T | undefined {
    for (const item of this.items.values()) if (predicate(item)) return structuredClone(item);
    return undefined;
  }

  list(predicate: (item: T) => boolean = () => true): T[] {
    const out: T[] = [];
    for (const item of this.items.values()) if (predicate(item)) out.push(structuredClone(item));
    return out;
  }

  /**
   * Reads every record without copying it: `read` answers what to keep (or undefined to skip). For
   * scans over large collections; `read` must neither change the record nor keep a reference to it.
   */
  scan<R>(read: (item: Readonly<T>) => R | undefined): R[] {
    const out: R[] = [];
    for (const item of this.items.values()) {
      const kept = read(item);
      if (kept !== undefined) out.push(kept);
    }
    return out;
  }

  count(predicate: (item: T) => boolean = () => true): number {
    let n = 0;
    for (const item of this.items.values()) if (predicate(item)) n++;
    return n;
  }

  clear(): void {
    this.items.clear();
  }
}
