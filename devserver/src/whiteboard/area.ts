import type { Area } from '../core/app.ts';
import { ackOf, asId, asObject } from '../core/realtime.ts';
import { canvasRoom, registerCanvasRoutes, roleOnCanvas } from './canvases.ts';
import { registerCommentRoutes } from './comments.ts';
import { registerCollections } from './records.ts';
import { seedCanvases } from './seed.ts';

const ROOM_PREFIX = 'canvas:';
const MAX_KIND = 40;

/**
 * Whiteboards: the `/canvases` routes and the board rooms. A member in a board's room receives its
 * object changes, the other members' cursors ("canvas.op", stamped with the sender) and who joined
 * and left.
 */
export const whiteboardArea: Area = {
  name: 'whiteboard',
  collections: registerCollections,
  seed: seedCanvases,
  register({ app, router, onSocket }) {
    registerCanvasRoutes(router, app);
    registerCommentRoutes(router, app);
    onSocket(({ socket, data, join }) => {
      const announce = (canvasId: string, event: 'canvas.user.joined' | 'canvas.user.left') =>
        socket.to(canvasRoom(canvasId)).emit(event, { canvasId, userId: data.userId });

      socket.on('join-canvas', (...args: unknown[]) => {
        const id = asId(args[0]);
        const canvas = id ? app.store.canvases.get(id) : undefined;
        const allowed = Boolean(canvas && roleOnCanvas(app, canvas, data.userId));
        const room = canvas ? canvasRoom(canvas.id) : null;
        const already = room !== null && socket.rooms.has(room);
        join(room, allowed, ackOf(args));
        if (allowed && !already) announce(canvas!.id, 'canvas.user.joined');
      });

      socket.on('leave-canvas', (raw: unknown) => {
        const id = asId(raw);
        if (!id || !socket.rooms.has(canvasRoom(id))) return;
        socket.leave(canvasRoom(id));
        announce(id, 'canvas.user.left');
      });

      socket.on('canvas.op', (raw: unknown) => {
        const message = asObject(raw);
        const canvasId = asId(message?.canvasId);
        const kind = message?.kind;
        const payload = asObject(message?.payload);
        if (!canvasId || !socket.rooms.has(canvasRoom(canvasId)) || typeof kind !== 'string' || kind.length > MAX_KIND || !payload) return;
        socket.to(canvasRoom(canvasId)).emit('canvas.op', { canvasId, kind, payload, userId: data.userId });
      });

      socket.on('disconnecting', () => {
        for (const room of socket.rooms) if (room.startsWith(ROOM_PREFIX)) announce(room.slice(ROOM_PREFIX.length), 'canvas.user.left');
      });
    });
  },
};
