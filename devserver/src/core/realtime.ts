import type { Server as HttpServer } from 'node:http';
import { Server, type Namespace, type Socket } from 'socket.io';
import type { Hub } from './app.ts';
import { isAllowedOrigin } from './cors.ts';

const REFUSAL_TEXT = { unauthorized: 'unauthorized', expired: 'token expired', revoked: 'session revoked' } as const;
const MAX_PAYLOAD = 64 * 1024;

export interface SocketData {
  userId: string;
  sessionId: string;
  organisationId?: string;
}

export type Ack = ((answer: { ok: boolean; message?: string }) => void) | undefined;
export type Payload = Record<string, unknown>;

/** Checks a handshake token: the caller, or why not. */
export type HandshakeCheck = (token: unknown) => Promise<{ ok: true; userId: string; sessionId: string } | { ok: false; reason: keyof typeof REFUSAL_TEXT }>;

export const asObject = (value: unknown): Payload | null => (value && typeof value === 'object' && !Array.isArray(value) ? (value as Payload) : null);
export const asId = (value: unknown): string | null => (typeof value === 'string' && /^[A-Za-z0-9-]{1,64}$/.test(value) ? value : null);
export const ackOf = (args: unknown[]): Ack => (typeof args[args.length - 1] === 'function' ? (args[args.length - 1] as Ack) : undefined);

/** One connected socket as an area's handlers see it. */
export interface Connection {
  socket: Socket;
  data: SocketData;
  /** Puts the socket in a room when allowed; otherwise emits `room.denied`. Either way answers the acknowledgement. */
  join(room: string | null, allowed: boolean, ack: Ack): void;
  /**
   * Relays a client message to a room the sender is in, as `outgoing`, stamped with the room and
   * the sender from the token; `build` answers the other fields, or null to drop it.
   */
  relay(event: string, outgoing: string, build: (payload: Payload) => Payload | null): void;
}

export type SocketHandler = (connection: Connection) => void;

/** The socket.io hub on namespace "/realtime": handshake check, room bookkeeping, relays and server events. */
export class RealtimeHub implements Hub {
  private io?: Server;
  private nsp?: Namespace;
  private readonly handlers: SocketHandler[] = [];
  /** Relayed client messages, for the benchmark's figures. */
  relayed = 0;

  /** Handlers that every new socket goes through, in the order added. */
  onSocket(handler: SocketHandler): void {
    this.handlers.push(handler);
  }

  attach(server: HttpServer, check: HandshakeCheck): void {
    this.io = new Server(server, {
      maxHttpBufferSize: MAX_PAYLOAD,
      cors: { origin: (origin, done) => done(null, !origin || isAllowedOrigin(origin)) },
    });
    this.nsp = this.io.of('/realtime');
    this.nsp.use(async (socket, next) => {
      try {
        const checked = await check(asObject(socket.handshake.auth)?.token);
        if (!checked.ok) return next(new Error(REFUSAL_TEXT[checked.reason]));
        socket.data = { userId: checked.userId, sessionId: checked.sessionId } satisfies SocketData;
        next();
      } catch {
        next(new Error('unauthorized'));
      }
    });
    this.nsp.on('connection', (socket) => this.onConnection(socket));
  }

  close(): Promise<void> {
    return new Promise((resolve) => (this.io ? this.io.close(() => resolve()) : resolve()));
  }

  toRoom(room: string, event: string, payload: unknown): void {
    this.nsp?.to(room).emit(event, payload);
  }

  toRooms(rooms: string[], event: string, payload: unknown): void {
    if (rooms.length) this.nsp?.to(rooms).emit(event, payload);
  }

  toUser(userId: string, event: string, payload: unknown): void {
    this.toRoom(`user:${userId}`, event, payload);
  }

  sync(organisationId: string, tag: string, resourceId?: string): void {
    this.toRoom(`organisation:${organisationId}`, 'sync', resourceId ? { tag, resourceId } : { tag });
  }

  disconnectSessions(sessionIds: string[]): void {
    const ids = new Set(sessionIds);
    this.disconnectWhere((data) => ids.has(data.sessionId));
  }

  evict(room: string, mayStay: (userId: string) => boolean): void {
    for (const id of [...(this.nsp?.adapter.rooms.get(room) ?? [])]) {
      const socket = this.nsp?.sockets.get(id);
      if (socket && !mayStay((socket.data as SocketData).userId)) socket.leave(room);
    }
  }

  /** Closes matching sockets from the server side; answers how many. */
  disconnectWhere(predicate: (data: SocketData) => boolean): number {
    let count = 0;
    for (const socket of this.nsp?.sockets.values() ?? []) {
      if (predicate(socket.data as SocketData)) {
        socket.disconnect(true);
        count++;
      }
    }
    return count;
  }

  /** Closes the sockets in a room that match; answers how many. */
  disconnectInRoom(room: string, predicate: (data: SocketData) => boolean): number {
    let count = 0;
    for (const id of [...(this.nsp?.adapter.rooms.get(room) ?? [])]) {
      const socket = this.nsp?.sockets.get(id);
      if (socket && predicate(socket.data as SocketData)) {
        socket.disconnect(true);
        count++;
      }
    }
    return count;
  }

  /** Whether one of the member's sockets is in the room. */
  hasUserInRoom(room: string, userId: string): boolean {
    for (const id of this.nsp?.adapter.rooms.get(room) ?? []) {
      if ((this.nsp?.sockets.get(id)?.data as SocketData | undefined)?.userId === userId) return true;
    }
    return false;
  }

  socketCount(): number {
    return this.nsp?.sockets.size ?? 0;
  }

  isOnline(userId: string): boolean {
    return (this.nsp?.adapter.rooms.get(`user:${userId}`)?.size ?? 0) > 0;
  }

  private onConnection(socket: Socket): void {
    const data = socket.data as SocketData;
    const connection: Connection = {
      socket,
      data,
      join: (room, allowed, ack) => {
        if (!room || !allowed) {
          socket.emit('room.denied', { room, message: 'forbidden' });
          ack?.({ ok: false, message: 'forbidden' });
          return;
        }
        socket.join(room);
        ack?.({ ok: true });
      },
      relay: (event, outgoing, build) => {
        socket.on(event, (raw: unknown) => {
          const payload = asObject(raw);
          const room = typeof payload?.room === 'string' ? payload.room : null;
          if (!payload || !room || !socket.rooms.has(room)) return;
          const body = build(payload);
          if (!body) return;
          this.relayed++;
          socket.to(room).emit(outgoing, { ...body, room, userId: data.userId });
        });
      },
    };

    socket.on('join-user', (...args: unknown[]) => connection.join(`user:${data.userId}`, true, ackOf(args)));
    socket.on('leave', (room: unknown) => {
      if (typeof room === 'string' && room !== `user:${data.userId}`) socket.leave(room);
    });
    for (const handler of this.handlers) handler(connection);
  }
}
