import type { App } from '../core/app.ts';
import { ackOf, asId, type Connection } from '../core/realtime.ts';
import { canRead } from './channels.ts';

/** A channel's room ("join" with the channel id, for those who may read it), typing and read receipts in it. */
export function channelSockets(app: App) {
  return ({ socket, data, join, relay }: Connection) => {
    socket.on('join', (...args: unknown[]) => {
      const channel = asId(args[0]) ? app.store.channels.get(args[0] as string) : undefined;
      join(channel ? `channel:${channel.id}` : null, Boolean(channel && canRead(app, channel, data.userId)), ackOf(args));
    });
    // Exactly {room, userId, isTyping} and {room, userId, messageId, readAt}.
    relay('typing', 'typing', (p) => ({ isTyping: p.isTyping === true }));
    relay('message.read', 'read-receipt', (p) => {
      const messageId = asId(p.messageId);
      return messageId ? { messageId, readAt: new Date().toISOString() } : null;
    });
  };
}
