import { useEffect, useRef } from 'react';
import { useAppStore } from '../../../app/navigation';
import type { Message } from '../../types';
import { JUMP_MAX_PAGE_FETCHES } from './jump_to_message';

export interface PendingThreadDeps {
  /** The first page has arrived (before it, "no older page" means nothing). */
  ready: boolean;
  channelId: string | null;
  messages: readonly Message[];
  hasOlder: boolean;
  fetchingOlder: boolean;
  fetchOlder(): void;
  openThread(message: Message): void;
}

/**
 * A deep link to a message of the shown channel: page back until the message is loaded (at most
 * 20 pages), then open its thread; when the oldest page holds no such message, forget the link.
 */
export function usePendingThread({ ready, channelId, messages, hasOlder, fetchingOlder, fetchOlder, openThread }: PendingThreadDeps) {
  const pending = useAppStore((state) => state.pendingThreadMessageId);
  const fetched = useRef(0);
  const latest = useRef({ fetchOlder, openThread });
  latest.current = { fetchOlder, openThread };
  useEffect(() => {
    if (!pending || !channelId || !ready) return;
    const clear = () => {
      fetched.current = 0;
      useAppStore.getState().setPendingThreadMessageId(null);
    };
    const message = messages.find((m) => m.id === pending);
    if (message) {
      latest.current.openThread(message);
      clear();
    } else if (hasOlder) {
      if (!fetchingOlder && fetched.current < JUMP_MAX_PAGE_FETCHES) {
        fetched.current += 1;
        latest.current.fetchOlder();
      }
    } else if (!fetchingOlder) {
      clear();
    }
  }, [pending, channelId, ready, messages, hasOlder, fetchingOlder]);
}
