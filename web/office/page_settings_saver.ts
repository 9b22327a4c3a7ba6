/**
 * Saves a document's page settings as they change: changes are gathered for a short pause (a
 * header typed key by key is one save), at most one save is in flight, and an answer that a later
 * change has overtaken is dropped, so a late answer never puts back settings the user has since
 * changed. Only the page key of the meta is sent; the server keeps every other key.
 */
import type { OfficeDocument, OfficePageSettings } from './types';

export const PAGE_SETTINGS_PAUSE_MS = 400;

export interface PageSettingsSaverOptions {
  send(settings: OfficePageSettings): Promise<OfficeDocument>;
  /** The stored record, when no later change is waiting. */
  onSaved(record: OfficeDocument): void;
  onError(error: unknown): void;
  pauseMs?: number;
}

export interface PageSettingsSaver {
  change(settings: OfficePageSettings): void;
  /** Sends what waits at once (on leaving the page); later answers are not applied. */
  flush(): void;
}

export function pageSettingsSaver({ send, onSaved, onError, pauseMs = PAGE_SETTINGS_PAUSE_MS }: PageSettingsSaverOptions): PageSettingsSaver {
  let waiting: OfficePageSettings | null = null;
  let timer: ReturnType<typeof setTimeout> | null = null;
  let inFlight = false;
  let closed = false;

  const start = () => {
    timer = null;
    if (inFlight || !waiting) return;
    const settings = waiting;
    waiting = null;
    inFlight = true;
    send(settings).then((record) => {
      inFlight = false;
      // A change made meanwhile overtakes this answer: it is dropped and the change goes out.
      if (waiting) {
        if (!timer) start();
        return;
      }
      if (!closed) onSaved(record);
    }, (error) => {
      inFlight = false;
      if (waiting) {
        if (!timer) start();
        return;
      }
      if (!closed) onError(error);
    });
  };

  return {
    change(settings) {
      waiting = settings;
      if (timer) clearTimeout(timer);
      timer = setTimeout(start, pauseMs);
    },
    flush() {
      closed = true;
      if (timer) clearTimeout(timer);
      timer = null;
      if (!inFlight) start();
    },
  };
}
