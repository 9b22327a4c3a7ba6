import type { QueryKey } from '@tanstack/react-query';
import type { CallMediaKind, UnansweredStatus } from './call_signals';

/**
 * Pieces of other subsystems that the connection calls, registered by them
 * at start-up so the connection does not depend on their files: the offline
 * outbox (flushed on every connect) and the call record posted into a
 * channel when a call goes unanswered. Messaging registers both when it starts.
 */

export interface OutboxAccess {
  /** Items queued for the active organisation. */
  count(): Promise<number>;
  /** Sends the queued items in order, stopping at the first failure; answers how many were sent. */
  flush(): Promise<number>;
  /** Cached lists that show queued items, refreshed after a flush so the sent copies replace them. */
  staleAfterFlush?: readonly QueryKey[];
}

export type CallMessagePoster = (
  channelId: string,
  record: { meetingId: string; kind: CallMediaKind; status: UnansweredStatus },
) => Promise<unknown>;

let outbox: OutboxAccess | null = null;
let callMessagePoster: CallMessagePoster | null = null;

/** Registers the offline outbox; answers the function that removes it again. */
export function registerOutbox(access: OutboxAccess): () => void {
  outbox = access;
  return () => {
    if (outbox === access) outbox = null;
  };
}

export function registeredOutbox(): OutboxAccess | null {
  return outbox;
}

/** Registers how a call record is posted to a channel (messaging's `sendCallMessage`). */
export function registerCallMessagePoster(poster: CallMessagePoster): () => void {
  callMessagePoster = poster;
  return () => {
    if (callMessagePoster === poster) callMessagePoster = null;
  };
}

export function postCallMessage(...args: Parameters<CallMessagePoster>): Promise<unknown> {
  return callMessagePoster ? callMessagePoster(...args) : Promise.resolve();
}
