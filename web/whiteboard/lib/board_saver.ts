/**
 * The save loop of an open board: every tick sends the pending changes as one batch, one batch at a
 * time, so batches land in the order they were made. A passing failure (no connection, a server
 * error, too many requests) puts the batch back under the newer changes and tries again after a
 * growing pause. A batch the server refuses for good (a 4xx such as a 403 after the member's role
 * changed) is dropped, the board is read again and the store raises `saveRefusal`, which the screen
 * shows; later changes are not held behind it.
 */
import type { CanvasObject, ObjectBatch } from './types';
import type { Collaborator, CanvasCommentRecord, WhiteboardStore } from './store';

export const SAVE_INTERVAL_MS = 800;
export const SAVE_RETRY_MAX_MS = 30_000;

export interface BoardDetail {
  objects: CanvasObject[];
  comments?: CanvasCommentRecord[];
  collaborators?: Collaborator[];
  objectVersion?: number;
}

export interface BoardSaverDeps {
  store: WhiteboardStore;
  send(canvasId: string, batch: ObjectBatch): Promise<{ seq?: number } | void>;
  reload(canvasId: string): Promise<BoardDetail>;
  now(): number;
  sleep?(ms: number): Promise<void>;
  log?(message: string, error: unknown): void;
}

export interface BoardSaver {
  /** One save step; the page calls it every SAVE_INTERVAL_MS. Resolves when this step's request is answered. */
  tick(): Promise<void>;
  /**
   * The last save when the page leaves the board: waits for the batch in flight, then sends the
   * rest, trying up to four times. It stops when another board is opened meanwhile; a batch of this
   * board that is still failing then is dropped rather than mixed into the other board's changes.
   */
  leave(): Promise<void>;
}

/** The HTTP status of a failed request, when it has one. */
export function errorStatus(error: unknown): number | null {
  const status = (error as { status?: unknown } | null)?.status;
  return typeof status === 'number' ? status : null;
}

/** A refusal that sending again cannot change: a 4xx other than 401, 408 and 429. */
export function isRefusal(error: unknown): boolean {
  const status = errorStatus(error);
  return status !== null && status >= 400 && status < 500 && status !== 401 && status !== 408 && status !== 429;
}

const MEMBER_ENTRY_KEYS = ['votes', 'reactions'] as const;

/**
 * Whether a batch changes votes or reactions of objects the server holds. The server keeps each
 * member's own entries apart and merges them with what others saved meanwhile, so after such a save
 * the board is read again to show the merged counts.
 */
export function changesMemberEntries(batch: ObjectBatch, server: ReadonlyMap<string, CanvasObject>): boolean {
  return (batch.update ?? []).some((u) => {
    if (!u.metadata) return false;
    const was = server.get(u.id)?.metadata ?? {};
    return MEMBER_ENTRY_KEYS.some((key) => JSON.stringify(u.metadata![key] ?? null) !== JSON.stringify(was[key] ?? null));
  });
}

/** The pause before the n-th retry in a row: 0.8 s doubling up to 30 s. */
export function retryDelay(failures: number): number {
  return Math.min(SAVE_RETRY_MAX_MS, SAVE_INTERVAL_MS * 2 ** Math.max(0, failures - 1));
}

export function createBoardSaver(deps: BoardSaverDeps): BoardSaver {
  const { store } = deps;
  const log = deps.log ?? ((message, error) => console.error(message, error));
  const sleep = deps.sleep ?? ((ms) => new Promise<void>((resolve) => setTimeout(resolve, ms)));
  let failures = 0;
  let retryAt = 0;
  let running: Promise<void> | null = null;

  async function readAgain(canvasId: string): Promise<void> {
    const generation = store.getState().boardGeneration;
    try {
      const detail = await deps.reload(canvasId);
      if (store.getState().boardGeneration === generation) store.getState().hydrate(detail);
    } catch (error) {
      log('whiteboard reload failed', error);
    }
  }

  async function saveOnce(): Promise<void> {
    const state = store.getState();
    const canvasId = state.canvasId;
    if (!canvasId) return;
    const generation = state.boardGeneration;
    const batch = state.flushPending();
    if (!batch) return;
    const mergedOnServer = changesMemberEntries(batch, state.server.objects);
    try {
      const answer = await deps.send(canvasId, batch);
      failures = 0;
      store.getState().saveSucceeded(generation, answer?.seq);
      if (mergedOnServer && store.getState().boardGeneration === generation) await readAgain(canvasId);
      // The board was replaced meanwhile (a version restore): the batch landed on top of it on the
      // server but is not shown here, so read the board again.
      if (store.getState().boardGeneration !== generation && store.getState().canvasId === canvasId) await readAgain(canvasId);
    } catch (error) {
      if (isRefusal(error)) {
        failures = 0;
        const message = error instanceof Error ? error.message : String(error);
        log('whiteboard save refused', error);
        store.getState().saveRefused(generation, errorStatus(error)!, message);
        try {
          const detail = await deps.reload(canvasId);
          if (store.getState().boardGeneration === generation) store.getState().hydrate(detail);
        } catch (reloadError) {
          log('whiteboard reload failed', reloadError);
        }
        return;
      }
      log('whiteboard autosave failed', error);
      failures += 1;
      retryAt = deps.now() + retryDelay(failures);
      store.getState().saveFailed(generation);
    }
  }

  return {
    tick() {
      if (running || deps.now() < retryAt) return running ?? Promise.resolve();
      running = saveOnce().finally(() => {
        running = null;
      });
      return running;
    },
    async leave() {
      const generation = store.getState().boardGeneration;
      if (running) await running;
      const sameBoard = () => store.getState().boardGeneration === generation;
      for (let attempt = 0; attempt < 4 && sameBoard() && store.getState().hasUnsavedChanges(); attempt++) {
        if (attempt > 0) await sleep(retryDelay(attempt));
        retryAt = 0;
        running = saveOnce().finally(() => {
          running = null;
        });
        await running;
      }
    },
  };
}
