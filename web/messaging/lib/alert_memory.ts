/**
 * What the unread count and the message sound remember: the message ids already
 * counted, the ids that already sounded (each bounded, oldest dropped first) and
 * when the last sound played. The notification handler shares the sounded ids
 * and the time, so one sound covers a message and its notification.
 */

export const ALERT_MEMORY_LIMIT = 1000;
export const SOUND_GAP_MS = 1000;

/** A set that forgets its oldest entries beyond `limit`. */
export class BoundedIdSet {
  private readonly ids = new Set<string>();
  constructor(private readonly limit = ALERT_MEMORY_LIMIT) {}

  has(id: string): boolean {
    return this.ids.has(id);
  }

  add(id: string): void {
    if (this.ids.has(id)) return;
    this.ids.add(id);
    if (this.ids.size > this.limit) this.ids.delete(this.ids.values().next().value!);
  }

  get size(): number {
    return this.ids.size;
  }
}

export class AlertMemory {
  readonly seen = new BoundedIdSet();
  readonly sounded = new BoundedIdSet();
  lastSoundAt = Number.NEGATIVE_INFINITY;

  /** True the first time an id is offered; later offers of the same id are ignored. */
  firstSighting(id: string): boolean {
    if (this.seen.has(id)) return false;
    this.seen.add(id);
    return true;
  }

  /** True when a sound may play for this id now (and records it); one sound per gap, once per id. */
  claimSound(id: string, now: number): boolean {
    if (now - this.lastSoundAt <= SOUND_GAP_MS || this.sounded.has(id)) return false;
    this.lastSoundAt = now;
    this.sounded.add(id);
    return true;
  }
}
