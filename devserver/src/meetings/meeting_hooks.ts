/** Listeners of meeting lifecycle changes that live outside the store (the media relay closes a room when its meeting ends). */
import type { App } from '../core/app.ts';

const endedListeners = new WeakMap<App, Array<(meetingId: string) => void>>();

export function onMeetingEnded(app: App, listener: (meetingId: string) => void): void {
  endedListeners.set(app, [...(endedListeners.get(app) ?? []), listener]);
}

export function meetingHasEnded(app: App, meetingId: string): void {
  for (const listener of endedListeners.get(app) ?? []) listener(meetingId);
}
