import { countOfflineMessages, enqueueOfflineMessage } from '../app/local';
import type { MessageOutbox } from './lib/outbox_port';

/** The app's outbox, which the realtime connection flushes on every connect. */
export const localOutbox: MessageOutbox = {
  enqueue: (payload) => enqueueOfflineMessage(payload),
  count: () => countOfflineMessages(),
};
