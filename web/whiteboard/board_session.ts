/**
 * The one whiteboard store of the client (it outlives the board page, so changes merged back after
 * a failed save survive a reopen) and who is signed in, which the realtime handlers need to tell
 * the member's own changes from other members'.
 */
import { createWhiteboardStore } from './lib/store';

export const whiteboardStore = createWhiteboardStore();

let selfUserId: string | null = null;

export function setBoardSelf(userId: string | null): void {
  selfUserId = userId;
}

export function boardSelf(): string | null {
  return selfUserId;
}
