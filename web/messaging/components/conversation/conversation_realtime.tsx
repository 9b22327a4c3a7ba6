import { useContext, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { useQueryClient } from '@tanstack/react-query';
import { RealtimeContext, type RealtimeValue } from '../../../app/realtime';
import { messageKeys } from '../../keys';
import { MessagingServicesProvider, useMessagingServices } from '../../realtime_context';
import { CONVERSATION_TEXT as T } from './conversation_text';

/** Live pieces of a conversation screen: its room, who is typing. Without a connection they stay quiet. */

export const TYPING_ENTRY_MS = 4_000;

export const useOptionalRealtime = (): RealtimeValue | null => useContext(RealtimeContext);

/** Calls the handler for each event of that name; the handler may change between draws. */
export function useRealtimeEvent(event: string, handler: (payload: Record<string, unknown>) => void) {
  const realtime = useOptionalRealtime();
  const latest = useRef(handler);
  latest.current = handler;
  useEffect(() => {
    if (!realtime) return;
    return realtime.onRealtimeEvent(event, (payload) => {
      if (payload && typeof payload === 'object') latest.current(payload as Record<string, unknown>);
    });
  }, [realtime, event]);
}

/**
 * Who is typing in the channel, other than the viewer: an entry comes with `isTyping` true and
 * leaves with false, or by itself after 4 s. Signals name their channel by its room
 * ("channel:" and the id). The list empties when the channel changes.
 */
export function useTypingUsers(channelId: string | null, viewerId: string | null): string[] {
  const [typing, setTyping] = useState<{ channelId: string | null; ids: string[] }>({ channelId, ids: [] });
  const timers = useRef(new Map<string, ReturnType<typeof setTimeout>>());
  const remove = (userId: string) => {
    clearTimeout(timers.current.get(userId));
    timers.current.delete(userId);
    setTyping((previous) => ({ ...previous, ids: previous.ids.filter((id) => id !== userId) }));
  };
  useEffect(() => {
    const running = timers.current;
    return () => {
      running.forEach((timer) => clearTimeout(timer));
      running.clear();
    };
  }, [channelId]);
  useRealtimeEvent('typing', (payload) => {
    const userId = typeof payload.userId === 'string' ? payload.userId : null;
    if (!channelId || !userId || userId === viewerId || payload.room !== `channel:${channelId}`) return;
    if (payload.isTyping !== true) return remove(userId);
    clearTimeout(timers.current.get(userId));
    timers.current.set(userId, setTimeout(() => remove(userId), TYPING_ENTRY_MS));
    setTyping((previous) => {
      const ids = previous.channelId === channelId ? previous.ids : [];
      return { channelId, ids: ids.includes(userId) ? ids : [...ids, userId] };
    });
  });
  return typing.channelId === channelId ? typing.ids : [];
}

export function TypingLine({ names }: { names: readonly string[] }) {
  return (
    <div data-testid="typing-line" aria-live="polite" className="h-5 truncate px-4 text-xs text-text-muted italic">
      {names.length > 0 && T.typing(names)}
    </div>
  );
}

/**
 * Gives the message hooks the app's realtime rooms when nothing above provided them. Live events
 * patch the conversation caches through messaging's registered handlers whether or not a screen is
 * open; pages cached before the connection came up may have missed events, so they are refreshed on
 * first use.
 */
export function ConversationServices({ children }: { children: ReactNode }) {
  const services = useMessagingServices();
  const realtime = useOptionalRealtime();
  const client = useQueryClient();
  useEffect(() => {
    void client.invalidateQueries({ queryKey: messageKeys.all(), refetchType: 'none' });
  }, [client]);
  const connected = realtime?.connected ?? false;
  const value = useMemo(
    () =>
      services.rooms || !realtime
        ? services
        : {
            ...services,
            rooms: {
              connected,
              joinRealtimeChannel: realtime.joinRealtimeChannel,
              leaveRealtimeChannel: realtime.leaveRealtimeChannel,
            },
          },
    [services, realtime, connected],
  );
  return <MessagingServicesProvider value={value}>{children}</MessagingServicesProvider>;
}
