import { BoundedIdSet } from './bounded_id_set';

export const NOTIFICATION_SOUND_GAP_MS = 1000;

/**
 * Decides whether a new message or notification may sound: at most one sound
 * in any second, and never twice for the same id. Shared by messages and
 * notifications, so one arrival that is both sounds once.
 */
export class SoundGate {
  private lastSoundAt = Number.NEGATIVE_INFINITY;
  private readonly sounded = new BoundedIdSet(1000);

  constructor(private readonly now: () => number) {}

  /** True (and remembered) when a sound for `id` may play now. */
  allow(id: string | null | undefined): boolean {
    if (this.now() - this.lastSoundAt <= NOTIFICATION_SOUND_GAP_MS) return false;
    if (id && this.sounded.has(id)) return false;
    this.lastSoundAt = this.now();
    if (id) this.sounded.add(id);
    return true;
  }
}
