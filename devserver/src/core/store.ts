/**
 * Everything the server holds, in memory. The store knows no record type: each area adds its
 * own collections (its `records.ts` declares them in `Collections` and `registerCollections`
 * adds them), and a reset empties whatever was added.
 */

/** The collections of every area, by name; each area's `records.ts` adds its own entries. */
// eslint-disable-next-line @typescript-eslint/no-empty-object-type
export interface Collections {}

interface Clearable {
  clear(): void;
}

export class Store {
  private readonly held = new Map<string, Clearable>();

  /** Adds an area's collections; a name taken by two areas is a mistake caught at start. */
  add<K extends keyof Collections>(name: K, collection: Collections[K] & Clearable): void {
    if (this.held.has(name as string)) throw new Error(`Collection ${String(name)} is added twice`);
    this.held.set(name as string, collection);
    Object.defineProperty(this, name, { value: collection, enumerable: true });
  }

  /** Empties every collection (before seeding again). */
  clear(): void {
    for (const collection of this.held.values()) collection.clear();
  }
}

// The store answers every area's collections by name.
// eslint-disable-next-line @typescript-eslint/no-empty-object-type, @typescript-eslint/no-unsafe-declaration-merging
export interface Store extends Collections {}
