import { io, type Socket } from 'socket.io-client';
import { API_BASE_URL } from '../../app/api';
import { realtimeAuth } from '../../app/auth';
import { useAppStore } from '../../app/navigation';
import type { ChannelRooms } from '../realtime_context';

/**
 * A small stand-in for the app's realtime connection, for the development
 * harness only: joins the organisation, user and remembered channel rooms on
 * every connect and lets messaging register its handlers.
 */
export class HarnessConnection implements ChannelRooms {
  private readonly socket: Socket;
  private readonly joined = new Set<string>();
  /** Channel rooms the server confirmed. */
  readonly live = new Set<string>();
  private readonly listeners = new Set<() => void>();
  connected = false;

  constructor(private readonly organisationId: string, onConnect: () => void = () => {}) {
    this.socket = io(`${API_BASE_URL}/realtime`, {
      transports: ['websocket', 'polling'],
      autoConnect: false,
      reconnectionDelay: 500,
      auth: (done) => void realtimeAuth().then(done),
    });
    this.socket.on('connect', () => {
      this.connected = true;
      useAppStore.getState().setConnection('connected');
      this.socket.emit('join-organisation', this.organisationId);
      this.socket.emit('join-user');
      for (const id of this.joined) this.join(id);
      this.changed();
      onConnect();
    });
    this.socket.on('disconnect', () => {
      this.connected = false;
      this.live.clear();
      useAppStore.getState().setConnection(navigator.onLine ? 'connecting' : 'offline');
      this.changed();
    });
  }

  on(event: string, handler: (payload: unknown) => void): () => void {
    this.socket.on(event, handler);
    return () => void this.socket.off(event, handler);
  }

  joinRealtimeChannel(channelId: string): void {
    this.joined.add(channelId);
    if (this.connected) this.join(channelId);
  }

  leaveRealtimeChannel(channelId: string): void {
    this.joined.delete(channelId);
    this.live.delete(channelId);
    if (this.connected) this.socket.emit('leave', `channel:${channelId}`);
  }

  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => void this.listeners.delete(listener);
  }

  open(): void {
    this.socket.connect();
  }

  close(): void {
    this.socket.disconnect();
  }

  private join(channelId: string): void {
    this.socket.emit('join', channelId, (answer: { ok?: boolean } | undefined) => {
      if (answer?.ok && this.joined.has(channelId)) this.live.add(channelId);
      this.changed();
    });
  }

  private changed(): void {
    for (const listener of this.listeners) listener();
  }
}
