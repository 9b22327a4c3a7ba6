import { countOfflineMessages, enqueueOfflineMessage, flushOutbox } from '../app/local';
import type { MessageOutbox } from './lib/outbox_port';

/** The app's outbox, which the realtime connection flushes on every connect (and messaging while the socket stays up). */
export const localOutbox: MessageOutbox = {
  enqueue: (payload) => enqueueOfflineMessage(payload),
  count: () => countOfflineMessages(),
  flush: () => flushOutbox(),
};
