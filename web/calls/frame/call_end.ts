// How a call host learns that its call is over, from two sources that race each other.

/**
 * How long the relay's close of the room waits for the realtime "meeting.ended" before it speaks
 * for itself. The server sends both at the same moment over two sockets, so either may come first.
 */
export const CALL_END_GRACE_MS = 1500;

export interface CallEndTexts {
  /** The other member of a call left, which ended it. */
  callEnded: string;
  endedByHost: string;
  /** The relay closed the room and no "meeting.ended" explains why. */
  noAccess: string;
}

export interface CallEndWatch {
  /** A "meeting.ended" of this call arrived, with its reason. */
  ended(reason: unknown): void;
  /** The media relay closed the room to this member. */
  terminated(): void;
  /** The host let go of the call: nothing more is said. */
  dispose(): void;
}

/**
 * Says once why the call ended: the realtime event's reason wins, also when the relay's close came
 * a moment earlier; the relay's close alone says the member lost the call.
 */
export function watchCallEnd(texts: CallEndTexts, finish: (notice: string) => void, graceMs = CALL_END_GRACE_MS): CallEndWatch {
  let done = false;
  let timer: ReturnType<typeof setTimeout> | null = null;
  const end = (notice: string) => {
    if (done) return;
    done = true;
    if (timer) clearTimeout(timer);
    finish(notice);
  };
  return {
    ended: (reason) => end(reason === 'participant_left' ? texts.callEnded : texts.endedByHost),
    terminated: () => {
      if (done || timer) return;
      timer = setTimeout(() => end(texts.noAccess), graceMs);
    },
    dispose: () => {
      done = true;
      if (timer) clearTimeout(timer);
    },
  };
}
