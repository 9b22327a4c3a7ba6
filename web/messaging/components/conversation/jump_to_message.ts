/** How a conversation finds a message that may lie in pages not loaded yet. */

export const JUMP_MAX_PAGE_FETCHES = 20;
export const JUMP_PAGE_WAIT_MS = 120;
export const JUMP_HIGHLIGHT_MS = 1_500;

export interface JumpDeps {
  /** Whether the message is loaded now. */
  isLoaded(messageId: string): boolean;
  hasOlder(): boolean;
  fetchOlder(): Promise<unknown>;
  wait(ms: number): Promise<void>;
}

/**
 * Looks for the message; while it is missing and older pages exist, fetches at most 20 of them, one
 * after another, waiting 120 ms after each for the list to draw. Answers whether it was found.
 */
export async function findMessage(messageId: string, deps: JumpDeps): Promise<boolean> {
  for (let fetched = 0; !deps.isLoaded(messageId); fetched += 1) {
    if (fetched >= JUMP_MAX_PAGE_FETCHES || !deps.hasOlder()) return false;
    await deps.fetchOlder();
    await deps.wait(JUMP_PAGE_WAIT_MS);
  }
  return true;
}

export const sleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));
