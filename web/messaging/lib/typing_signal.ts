/**
 * The typing signal: "typing" once when text appears, "stopped" 2,500 ms after the last change, at
 * once when the text is emptied, on send, and when the composer leaves its channel.
 */

export const TYPING_IDLE_MS = 2_500;

export type TypingSink = (typing: boolean, channelId: string) => void;

export interface TypingTimers {
  set(run: () => void, ms: number): unknown;
  clear(handle: unknown): void;
}

const realTimers: TypingTimers = {
  set: (run, ms) => setTimeout(run, ms),
  clear: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
};

export class TypingSignal {
  private signalledIn: string | null = null;
  private timer: unknown = null;

  constructor(
    private readonly sink: () => TypingSink | undefined,
    private readonly timers: TypingTimers = realTimers,
  ) {}

  changed(channelId: string | undefined, text: string): void {
    if (!channelId) return;
    if (text.trim() === '') {
      this.stop();
      return;
    }
    if (this.signalledIn !== channelId) {
      this.stop();
      this.signalledIn = channelId;
      this.sink()?.(true, channelId);
    }
    this.clearTimer();
    this.timer = this.timers.set(() => {
      this.timer = null;
      this.stop();
    }, TYPING_IDLE_MS);
  }

  /** Sends "stopped" for the channel it was typing in, when it was. */
  stop(): void {
    this.clearTimer();
    const channel = this.signalledIn;
    if (channel === null) return;
    this.signalledIn = null;
    this.sink()?.(false, channel);
  }

  private clearTimer(): void {
    if (this.timer !== null) this.timers.clear(this.timer);
    this.timer = null;
  }
}
