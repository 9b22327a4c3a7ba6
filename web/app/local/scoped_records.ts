/**
 * Small personal lists kept per scope (organisation and member) behind a
 * synchronous face: the entries of the active scope live in memory, are
 * loaded when it becomes active, and every change is written through to the
 * backend in the background, one write at a time and in order. Entries of
 * another scope are never in memory, so they are never listed.
 */

export interface RecordsBackend<T> {
  /** Entries of an organisation at once when the backend can (web storage); null when it must wait. */
  loadNow(org: string): Array<[string, T]> | null;
  load(org: string): Promise<Array<[string, T]>>;
  /** Stores the whole list at once when the backend can (web storage); false when it must wait. */
  saveNow(org: string, all: ReadonlyMap<string, T>): boolean;
  /** Stores one change (value null: removed); `all()` answers the organisation's latest whole list. */
  save(org: string, id: string, value: T | null, all: () => ReadonlyMap<string, T>): Promise<void>;
}

export interface ScopeSource {
  current(): string;
  subscribe(listener: () => void): () => void;
}

export class ScopedRecords<T> {
  private org: string | null = null;
  private entries = new Map<string, T>();
  /** Ids changed in memory while a load was under way: the change wins over the loaded copy. */
  private touched = new Set<string>();
  private loading: Promise<void> = Promise.resolve();
  private generation = 0;
  private writes: Promise<void> = Promise.resolve();
  private readonly pending = new Map<string, { org: string; id: string; value: T | null }>();
  private readonly listeners = new Set<() => void>();
  private unsubscribe: (() => void) | null = null;
  private version = 0;

  constructor(
    private readonly backend: RecordsBackend<T>,
    private readonly organisations: ScopeSource,
  ) {}

  /** The entries of the active organisation, in stored order. */
  list(): Array<[string, T]> {
    this.follow();
    return [...this.entries];
  }

  get(id: string): T | undefined {
    this.follow();
    return this.entries.get(id);
  }

  has(id: string): boolean {
    this.follow();
    return this.entries.has(id);
  }

  /** Appends a new id at the end; an existing id keeps its place. */
  set(id: string, value: T): void {
    this.change(id, value);
  }

  delete(id: string): void {
    this.follow();
    // While loading, the stored list may hold the id: the removal must still be recorded.
    if (!this.entries.has(id) && !this.loadPending) return;
    this.change(id, null);
  }

  /** Resolves once the active organisation's entries are in memory. */
  ready(): Promise<void> {
    this.follow();
    return this.loading;
  }

  /** Resolves once every change made so far is stored. */
  flushed(): Promise<void> {
    return this.writes;
  }

  /** Counts loads and changes, so views can tell when to read again. */
  snapshot = (): number => {
    this.follow();
    return this.version;
  };

  subscribe = (listener: () => void): (() => void) => {
    this.follow();
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  /** Forgets everything in memory (tests); the next read loads again. */
  reset(): void {
    this.unsubscribe?.();
    this.unsubscribe = null;
    this.org = null;
    this.entries = new Map();
    this.touched.clear();
    this.generation++;
  }

  private loadPending = false;

  private follow(): void {
    if (!this.unsubscribe) this.unsubscribe = this.organisations.subscribe(() => this.switchTo(this.organisations.current()));
    const org = this.organisations.current();
    if (org !== this.org) this.switchTo(org);
  }

  private switchTo(org: string): void {
    if (org === this.org) return;
    this.org = org;
    this.touched = new Set();
    const generation = ++this.generation;
    const now = this.backend.loadNow(org);
    if (now) {
      this.entries = new Map(now);
      this.loadPending = false;
      this.loading = Promise.resolve();
      this.notify();
      return;
    }
    this.entries = new Map();
    this.loadPending = true;
    this.loading = this.backend.load(org).then(
      (rows) => this.loaded(generation, rows),
      () => this.loaded(generation, []),
    );
    this.notify();
  }

  private loaded(generation: number, rows: Array<[string, T]>): void {
    if (generation !== this.generation) return;
    const merged = new Map(rows);
    for (const id of this.touched) {
      const value = this.entries.get(id);
      merged.delete(id);
      if (value !== undefined) merged.set(id, value);
    }
    this.entries = merged;
    this.touched.clear();
    this.loadPending = false;
    this.notify();
  }

  private change(id: string, value: T | null): void {
    this.follow();
    const org = this.org!;
    if (value === null) this.entries.delete(id);
    else this.entries.set(id, value);
    if (this.loadPending) this.touched.add(id);
    if (!this.backend.saveNow(org, this.entries)) this.queueWrite(org, id, value);
    this.notify();
  }

  /** Queues a write; a change to the same entry before its turn replaces the queued one. */
  private queueWrite(org: string, id: string, value: T | null): void {
    const slot = `${org}\u0000${id}`;
    const queued = this.pending.has(slot);
    this.pending.set(slot, { org, id, value });
    if (queued) return;
    const snapshot = new Map(this.entries);
    const all = () => (this.org === org ? this.entries : snapshot);
    this.writes = this.writes.then(async () => {
      const write = this.pending.get(slot);
      this.pending.delete(slot);
      if (!write) return;
      try {
        await this.backend.save(write.org, write.id, write.value, all);
      } catch {
        // the backend keeps its own fallback; a write that still fails lives in memory for this launch
      }
    });
  }

  private notify(): void {
    this.version++;
    for (const listener of [...this.listeners]) listener();
  }
}
