import { useEffect, useState } from 'react';
import type { Message } from '../../types';
import { useOptionalRealtime, useRealtimeEvent } from '../conversation';
import type { ReadReceipt } from './dm_lines';

/**
 * Read receipts of a direct conversation: sends one for the newest message when somebody else
 * wrote it, and remembers the last receipt of each other person. Both reset with the conversation.
 */
export function useReadReceipts(channelId: string | null, messages: readonly Message[], viewerId: string | null) {
  const realtime = useOptionalRealtime();
  const newest = messages.at(-1);
  const newestId = newest && !newest.pending ? newest.id : null;
  const fromOther = !!newest && !!viewerId && newest.senderId !== viewerId;
  const connected = realtime?.connected ?? false;
  useEffect(() => {
    if (channelId && newestId && fromOther && connected) realtime?.sendReadReceipt(channelId, newestId);
  }, [channelId, newestId, fromOther, connected, realtime]);

  const [receipts, setReceipts] = useState<{ channelId: string | null; byUser: Record<string, ReadReceipt> }>({ channelId, byUser: {} });
  useRealtimeEvent('read-receipt', (payload) => {
    const { userId, messageId, readAt } = payload;
    if (!channelId || payload.room !== `channel:${channelId}` || typeof userId !== 'string' || userId === viewerId) return;
    if (typeof messageId !== 'string' || typeof readAt !== 'string') return;
    setReceipts((previous) => ({
      channelId,
      byUser: { ...(previous.channelId === channelId ? previous.byUser : {}), [userId]: { messageId, readAt } },
    }));
  });
  return receipts.channelId === channelId ? receipts.byUser : {};
}
