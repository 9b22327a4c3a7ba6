/**
 * Realtime events of the open board: other members' object changes, version restores, cursors,
 * who joined and left, and comments. Events of another board, and changes the member made
 * themselves (in this or another window), change nothing.
 */
import type { FeatureEventHandler, RealtimeHandlers } from '../app/realtime';
import { boardSelf, whiteboardStore } from './board_session';
import type { CanvasObject, ObjectUpdate } from './lib/types';

const DEFAULT_COLOR = '#1769e8';

const list = <T>(value: unknown): T[] => (Array.isArray(value) ? (value as T[]) : []);
const text = (value: unknown): string | undefined => (typeof value === 'string' ? value : undefined);
const num = (value: unknown): number | undefined => (typeof value === 'number' && Number.isFinite(value) ? value : undefined);

/** The handler runs only for events of the open board sent by another member. */
function forOpenBoard(actorKey: 'actorId' | 'userId', handle: (payload: Record<string, unknown>) => void): FeatureEventHandler {
  return (payload) => {
    const state = whiteboardStore.getState();
    if (!state.canvasId || payload.canvasId !== state.canvasId) return;
    const actor = payload[actorKey];
    if (typeof actor === 'string' && actor === boardSelf()) return;
    handle(payload);
  };
}

function applyComment(payload: Record<string, unknown>) {
  const comment = payload.comment as { id?: unknown } | undefined;
  if (comment && typeof comment.id === 'string') whiteboardStore.getState().upsertComment(comment as { id: string });
}

const commentHandler: FeatureEventHandler = (payload) => {
  if (payload.canvasId === whiteboardStore.getState().canvasId) applyComment(payload);
};

export const whiteboardRealtimeHandlers: RealtimeHandlers = {
  events: {
    'canvas.objects.changed': forOpenBoard('actorId', (p) => {
      whiteboardStore.getState().applyRemote({
        created: list<CanvasObject>(p.created), updated: list<ObjectUpdate>(p.updated), deletedIds: list<string>(p.deletedIds), seq: num(p.seq),
      });
    }),
    'canvas.version.restored': forOpenBoard('actorId', (p) => whiteboardStore.getState().restoreVersion(list<CanvasObject>(p.objects))),
    'canvas.op': forOpenBoard('userId', (p) => {
      const userId = text(p.userId);
      const cursor = p.payload as Record<string, unknown> | undefined;
      if (p.kind !== 'cursor' || !userId || !cursor || typeof cursor !== 'object') return;
      const color = text(cursor.color) ?? DEFAULT_COLOR;
      const name = text(cursor.name);
      const state = whiteboardStore.getState();
      state.setCursor(userId, { userId, x: num(cursor.x) ?? 0, y: num(cursor.y) ?? 0, name, color });
      state.addActiveUser(userId, { name, color });
    }),
    'canvas.user.joined': forOpenBoard('userId', (p) => {
      if (typeof p.userId === 'string') whiteboardStore.getState().addActiveUser(p.userId, {});
    }),
    'canvas.user.left': forOpenBoard('userId', (p) => {
      if (typeof p.userId === 'string') whiteboardStore.getState().removeActiveUser(p.userId);
    }),
    'canvas.comment.created': commentHandler,
    'canvas.comment.updated': commentHandler,
    'canvas.comment.resolved': commentHandler,
    'canvas.comment.deleted': (p) => {
      const state = whiteboardStore.getState();
      if (p.canvasId !== state.canvasId) return;
      for (const id of list<unknown>(p.commentIds)) if (typeof id === 'string') state.removeComment(id);
      if (typeof p.commentId === 'string') state.removeComment(p.commentId);
    },
  },
};
