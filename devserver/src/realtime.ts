import type { Server as HttpServer } from 'node:http';
import { Server, type Namespace, type Socket } from 'socket.io';
import type { App, Hub } from './app.ts';
import { checkAccessToken } from './guard.ts';
import { RESTRICTED_CATEGORIES } from './roles.ts';
import { isAllowedOrigin } from './cors.ts';

const PRESENCE_STATUSES = new Set(['online', 'away', 'busy', 'offline']);
const REFUSAL_TEXT = { unauthorized: 'unauthorized', expired: 'token expired', revoked: 'session revoked' } as const;
const MAX_PAYLOAD = 64 * 1024;
/** A ring nobody answers or cancels is forgotten after this long (the client gives up after 30 s). */
const RING_TTL_MS = 60_000;

interface SocketData {
  userId: string;
  sessionId: string;
  organisationId?: string;
}

type Ack = ((answer: { ok: boolean; message?: string }) => void) | undefined;
type Payload = Record<string, unknown>;

const asObject = (value: unknown): Payload | null => (value && typeof value === 'object' && !Array.isArray(value) ? (value as Payload) : null);
const asId = (value: unknown): string | null => (typeof value === 'string' && /^[A-Za-z0-9-]{1,64}$/.test(value) ? value : null);
const ackOf = (args: unknown[]): Ack => (typeof args[args.length - 1] === 'function' ? (args[args.length - 1] as Ack) : undefined);

/** The socket.io hub on namespace "/realtime": handshake check, rooms, relays and server events. */
export class RealtimeHub implements Hub {
  private io?: Server;
  private nsp?: Namespace;
  /** Meeting id → who rang and who still rings. */
  private readonly rings = new Map<string, { callerId: string; organisationId: string; ringing: Set<string>; expiresAt: number }>();
  /** Relayed client messages, for the benchmark's figures. */
  relayed = 0;

  attach(server: HttpServer, app: App): void {
    this.io = new Server(server, {
      maxHttpBufferSize: MAX_PAYLOAD,
      cors: { origin: (origin, done) => done(null, !origin || isAllowedOrigin(origin)) },
    });
    this.nsp = this.io.of('/realtime');
    this.nsp.use(async (socket, next) => {
      try {
        const token = asObject(socket.handshake.auth)?.token;
        const check = await checkAccessToken(app, token);
        if (!check.ok) return next(new Error(REFUSAL_TEXT[check.reason]));
        socket.data = { userId: check.user.id, sessionId: check.session.id } satisfies SocketData;
        next();
      } catch {
        next(new Error('unauthorized'));
      }
    });
    this.nsp.on('connection', (socket) => this.onConnection(app, socket));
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

  /** Forgets every ringing call (the store is being reset). */
  forgetCalls(): void {
    this.rings.clear();
  }

  socketCount(): number {
    return this.nsp?.sockets.size ?? 0;
  }

  /** The live ring of a meeting; an expired one is dropped. */
  private ringOf(meetingId: string) {
    const record = this.rings.get(meetingId);
    if (record && record.expiresAt <= Date.now()) this.rings.delete(meetingId);
    return this.rings.get(meetingId);
  }

  /** How many rings are held (for the test control's state). */
  ringCount(): number {
    return this.rings.size;
  }

  private isOnline(userId: string): boolean {
    return (this.nsp?.adapter.rooms.get(`user:${userId}`)?.size ?? 0) > 0;
  }

  private onConnection(app: App, socket: Socket): void {
    const data = socket.data as SocketData;
    const { store } = app;
    const member = (organisationId: string) => store.membership(organisationId, data.userId);
    const unrestricted = (organisationId: string) => {
      const m = member(organisationId);
      return Boolean(m && !RESTRICTED_CATEGORIES.includes(m.roleCategory));
    };

    const join = (room: string | null, allowed: boolean, ack: Ack) => {
      if (!room || !allowed) {
        socket.emit('room.denied', { room, message: 'forbidden' });
        ack?.({ ok: false, message: 'forbidden' });
        return;
      }
      socket.join(room);
      ack?.({ ok: true });
    };

    socket.on('join-organisation', (...args: unknown[]) => {
      const id = asId(args[0]);
      const allowed = Boolean(id && member(id));
      if (allowed) data.organisationId = id!;
      join(id && `organisation:${id}`, allowed, ackOf(args));
    });

    socket.on('join-user', (...args: unknown[]) => join(`user:${data.userId}`, true, ackOf(args)));

    socket.on('join', (...args: unknown[]) => {
      const channel = asId(args[0]) ? store.channels.get(args[0] as string) : undefined;
      const allowed = Boolean(channel && member(channel.organisationId) &&
        (channel.memberIds.includes(data.userId) || (channel.type === 'public' && unrestricted(channel.organisationId))));
      join(channel ? `channel:${channel.id}` : null, allowed, ackOf(args));
    });

    socket.on('join-project', (...args: unknown[]) => {
      const project = asId(args[0]) ? store.projects.get(args[0] as string) : undefined;
      const allowed = Boolean(project && member(project.organisationId) &&
        (project.memberIds.includes(data.userId) || unrestricted(project.organisationId)));
      join(project ? `project:${project.id}` : null, allowed, ackOf(args));
    });

    socket.on('join-meeting', (...args: unknown[]) => {
      const meeting = asId(args[0]) ? store.meetings.get(args[0] as string) : undefined;
      const allowed = Boolean(meeting && member(meeting.organisationId) &&
        (meeting.participantIds.includes(data.userId) || unrestricted(meeting.organisationId)));
      join(meeting ? `meeting:${meeting.id}` : null, allowed, ackOf(args));
    });

    socket.on('leave', (room: unknown) => {
      if (typeof room === 'string' && room !== `user:${data.userId}`) socket.leave(room);
    });

    /** A relayed message goes only to a room the sender is in, stamped with the sender from the token. */
    const relay = (event: string, outgoing: string, build: (p: Payload) => Payload | null) => {
      socket.on(event, (raw: unknown) => {
        const payload = asObject(raw);
        const room = typeof payload?.room === 'string' ? payload.room : null;
        if (!payload || !room || !socket.rooms.has(room)) return;
        const body = build(payload);
        if (!body) return;
        this.relayed++;
        socket.to(room).emit(outgoing, { ...body, room, userId: data.userId });
      });
    };

    // Exactly {room, userId, isTyping}, {room, userId, status} and {room, userId, messageId, readAt}.
    relay('typing', 'typing', (p) => ({ isTyping: p.isTyping === true }));
    relay('presence', 'presence', (p) => ({ status: typeof p.status === 'string' && PRESENCE_STATUSES.has(p.status) ? p.status : 'offline' }));
    relay('message.read', 'read-receipt', (p) => {
      const messageId = asId(p.messageId);
      return messageId ? { messageId, readAt: new Date().toISOString() } : null;
    });

    socket.on('call.ring', (raw: unknown, ...rest: unknown[]) => {
      const ack = ackOf(rest);
      const ring = asObject(raw);
      const meetingId = asId(ring?.meetingId);
      const organisationId = data.organisationId;
      if (!ring || !meetingId || !organisationId || !Array.isArray(ring.userIds)) return ack?.({ ok: false, message: 'invalid ring' });
      // Only a meeting of the caller's organisation that the caller may join can ring anyone.
      const meeting = store.meetings.get(meetingId);
      if (!meeting || meeting.organisationId !== organisationId || !(meeting.participantIds.includes(data.userId) || unrestricted(organisationId))) {
        return ack?.({ ok: false, message: 'meeting not found' });
      }
      const targets = [...new Set(ring.userIds.filter((id): id is string => typeof id === 'string' && id !== data.userId))]
        .filter((id) => store.membership(organisationId, id));
      const record = this.ringOf(meetingId) ?? { callerId: data.userId, organisationId, ringing: new Set<string>(), expiresAt: 0 };
      if (record.callerId !== data.userId) return ack?.({ ok: false, message: 'another member is ringing this meeting' });
      record.expiresAt = Date.now() + RING_TTL_MS;
      this.rings.set(meetingId, record);
      const unavailable: string[] = [];
      const incoming = {
        meetingId, callerId: data.userId, userId: data.userId, kind: typeof ring.kind === 'string' ? ring.kind : 'voice',
        title: typeof ring.title === 'string' ? ring.title.slice(0, 200) : '', channelId: asId(ring.channelId),
      };
      for (const id of targets) {
        if (!this.isOnline(id)) {
          unavailable.push(id);
          continue;
        }
        record.ringing.add(id);
        this.toUser(id, 'call.incoming', incoming);
      }
      if (unavailable.length) this.toUser(data.userId, 'call.unavailable', { meetingId, userIds: unavailable });
      if (record.ringing.size === 0) this.rings.delete(meetingId);
      ack?.({ ok: true });
    });

    socket.on('call.cancel', (raw: unknown) => {
      const cancel = asObject(raw);
      const meetingId = asId(cancel?.meetingId);
      const record = meetingId ? this.ringOf(meetingId) : undefined;
      if (!record || record.callerId !== data.userId) return;
      const ids = Array.isArray(cancel!.userIds) ? cancel!.userIds.filter((id): id is string => typeof id === 'string') : [...record.ringing];
      for (const id of ids) {
        if (!record.ringing.delete(id)) continue;
        this.toUser(id, 'call.ended', { meetingId, channelId: asId(cancel!.channelId), reason: 'cancelled' });
      }
      if (record.ringing.size === 0) this.rings.delete(meetingId!);
    });

    socket.on('call.response', (raw: unknown) => {
      const response = asObject(raw);
      const meetingId = asId(response?.meetingId);
      const record = meetingId ? this.ringOf(meetingId) : undefined;
      if (!record || !record.ringing.has(data.userId) || typeof response!.response !== 'string') return;
      record.ringing.delete(data.userId);
      const answer = { meetingId, userId: data.userId, response: response!.response.slice(0, 40) };
      this.toUser(record.callerId, 'call.response', answer);
      // The member's other devices stop ringing too.
      socket.to(`user:${data.userId}`).emit('call.response', answer);
      if (record.ringing.size === 0) this.rings.delete(meetingId!);
    });
  }
}
