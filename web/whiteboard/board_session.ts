/**
 * The one whiteboard store of the client (it outlives the board page, so changes merged back after
 * a failed save survive a reopen) and who is signed in, which the realtime handlers need to tell
 * the member's own changes from other members'.
 */
import { useRef } from 'react';
import { useStore } from 'zustand';
import { createWhiteboardStore } from './lib/store';

export const whiteboardStore = createWhiteboardStore();

let selfUserId: string | null = null;

export function setBoardSelf(userId: string | null): void {
  selfUserId = userId;
}

export function boardSelf(): string | null {
  return selfUserId;
}

/**
 * The board's objects as of the last settled edit: while a drag, resize or rotation runs they stay
 * as they were before it, so panels that only summarise the board (minimap, counts, lists) do not
 * draw again on every pointer move.
 */
export function useSettledObjects() {
  const held = useRef(whiteboardStore.getState().objects);
  return useStore(whiteboardStore, (s) => (s.gesture ? held.current : (held.current = s.objects)));
}
