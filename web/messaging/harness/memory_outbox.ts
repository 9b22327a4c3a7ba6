import type { MessageOutbox, QueuedMessage } from '../lib/outbox_port';

/** An outbox that lives as long as the page (the harness has no local database). */
export function memoryOutbox(): MessageOutbox {
  const items: QueuedMessage[] = [];
  return {
    enqueue: async (payload) => void items.push({ id: crypto.randomUUID(), payload }),
    count: async () => items.length,
    list: async () => [...items],
    remove: async (id) => {
      const at = items.findIndex((item) => item.id === id);
      if (at >= 0) items.splice(at, 1);
    },
  };
}
