import { useEffect, useMemo, useState, type ReactNode } from 'react';
import { useQueryClient } from '@tanstack/react-query';
import { useAppStore } from '../navigation';
import { clock } from '../platform';
import type { OutgoingCall } from './call_signals';
import { RealtimeConnection, type SocketFactory } from './connection';
import { pageEnvironment } from './connection_environment';
import { trackOwnPresence } from './own_presence';
import { RealtimeContext, type RealtimeValue } from './realtime_context';

/**
 * Owns the organisation's one realtime connection. Mounted keyed by the
 * organisation, so switching organisation closes one connection and opens
 * the next. Features reach it through `useRealtime`.
 */
export function RealtimeProvider({
  organisationId,
  children,
  createSocket,
}: {
  organisationId: string | null;
  children: ReactNode;
  /** Replaces socket.io's client (tests). */
  createSocket?: SocketFactory;
}) {
  const client = useQueryClient();
  const [connected, setConnected] = useState(false);
  const [outgoingCall, setOutgoingCall] = useState<OutgoingCall | null>(null);
  const [connection, setConnection] = useState<RealtimeConnection | null>(null);

  useEffect(() => {
    const env = pageEnvironment(organisationId, client, { onConnectedChange: setConnected, onOutgoingCall: setOutgoingCall });
    const conn = new RealtimeConnection({ ...env, createSocket: createSocket ?? env.createSocket });
    setConnection(conn);
    void conn.start();

    const store = () => useAppStore.getState();
    const inCall = (s = store()) => s.activeMeetingId !== null || s.heldCalls.length > 0;
    const presence = trackOwnPresence({
      clock: clock(),
      inCall: () => inCall(),
      watchInCall: (changed) => useAppStore.subscribe((now, before) => inCall(now) !== inCall(before) && changed()),
      canSend: () => conn.socket.connected && organisationId !== null,
      send: (status) => {
        conn.emit('presence', { room: `organisation:${organisationId}`, status });
        const own = conn.sub;
        if (own && organisationId) store().setUserPresence(own, status, organisationId, clock().now());
      },
    });
    const announceOnConnect = () => presence.announce();
    conn.socket.on('connect', announceOnConnect);

    const onOnline = () => conn.reconnect();
    const onOffline = () => store().setConnection('offline');
    const clearOnScreenUnread = () => {
      const { activeView, activeChannelId } = store();
      if ((activeView === 'channel' || activeView === 'dm') && activeChannelId) store().clearChannelUnread(activeChannelId);
    };
    window.addEventListener('online', onOnline);
    window.addEventListener('offline', onOffline);
    window.addEventListener('focus', clearOnScreenUnread);
    document.addEventListener('visibilitychange', clearOnScreenUnread);
    return () => {
      window.removeEventListener('online', onOnline);
      window.removeEventListener('offline', onOffline);
      window.removeEventListener('focus', clearOnScreenUnread);
      document.removeEventListener('visibilitychange', clearOnScreenUnread);
      presence.stop();
      conn.close();
      setConnected(false);
      setOutgoingCall(null);
    };
  }, [organisationId, client, createSocket]);

  const value = useMemo<RealtimeValue>(() => {
    const room = (kind: string, id: string) => `${kind}:${id}`;
    return {
      socket: connection?.socket ?? null,
      connected,
      outgoingCall,
      joinRealtimeChannel: (id) => connection?.join(room('channel', id), 'join', id),
      leaveRealtimeChannel: (id) => connection?.leave(room('channel', id)),
      joinRealtimeProject: (id) => connection?.join(room('project', id), 'join-project', id),
      leaveRealtimeProject: (id) => connection?.leave(room('project', id)),
      joinRealtimeMeeting: (id) => connection?.join(room('meeting', id), 'join-meeting', id),
      leaveRealtimeMeeting: (id) => connection?.leave(room('meeting', id)),
      sendTyping: (channelId, isTyping) => connection?.emit('typing', { room: room('channel', channelId), isTyping }),
      sendPresence: (channelId, status) => connection?.emit('presence', { room: room('channel', channelId), status }),
      sendReadReceipt: (channelId, messageId) => connection?.emit('message.read', { room: room('channel', channelId), messageId }),
      sendCallRing: (ring, options) => connection?.sendCallRing(ring, options),
      sendCallCancel: (meetingId) => connection?.sendCallCancel(meetingId),
      sendCallResponse: (response) => connection?.emit('call.response', response),
      reconnect: () => connection?.reconnect(),
      onRealtimeEvent: (event, handler) => connection?.onRealtimeEvent(event, handler) ?? (() => {}),
    };
  }, [connection, connected, outgoingCall]);

  return <RealtimeContext.Provider value={value}>{children}</RealtimeContext.Provider>;
}
