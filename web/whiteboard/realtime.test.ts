// @vitest-environment node
import { beforeEach, describe, expect, it } from 'vitest';
import { QueryClient } from '@tanstack/react-query';
import { wireBatch } from './api';
import { setBoardSelf, whiteboardStore as store } from './board_session';
import { box } from './lib/test_objects';
import { whiteboardRealtimeHandlers } from './realtime';

const ctx = { client: new QueryClient(), organisationId: 'o1', now: () => 0 };
const deliver = (event: string, payload: Record<string, unknown>) => whiteboardRealtimeHandlers.events![event]!(payload, ctx);

beforeEach(() => {
  store.getState().reset('b1');
  store.getState().hydrate({ objects: [box('a', 0, 0)], objectVersion: 3 });
  setBoardSelf('me');
});

describe('realtime events of the open board', () => {
  it('applies another member’s change and lays the own pending edit over it', () => {
    store.getState().applyBatch({ update: [{ id: 'a', y: 50 }] });
    deliver('canvas.objects.changed', { canvasId: 'b1', actorId: 'other', created: [box('b', 9, 9)], updated: [{ id: 'a', x: 7, y: 1 }], deletedIds: [], seq: 4 });
    expect(store.getState().objects.get('a')).toMatchObject({ x: 7, y: 50 });
    expect(store.getState().objects.has('b')).toBe(true);
  });

  it.each([
    ['another board', { canvasId: 'b2', actorId: 'other' }],
    ['the member themselves', { canvasId: 'b1', actorId: 'me' }],
  ])('ignores a change from %s', (_what, head) => {
    deliver('canvas.objects.changed', { ...head, created: [], updated: [{ id: 'a', x: 99 }], deletedIds: [], seq: 4 });
    expect(store.getState().objects.get('a')!.x).toBe(0);
  });

  it('drops local history and pending edits on another member’s version restore', () => {
    store.getState().applyBatch({ update: [{ id: 'a', x: 5 }] });
    store.getState().setViewport({ x: 40, zoom: 2 });
    deliver('canvas.version.restored', { canvasId: 'b1', actorId: 'other', objects: [box('v', 1, 1)] });
    const s = store.getState();
    expect([...s.objects.keys()]).toEqual(['v']);
    expect([s.undoStack.length, s.hasUnsavedChanges(), s.viewport]).toEqual([0, false, { x: 0, y: 0, zoom: 1 }]);
  });

  it('keeps other members’ cursors with defaults, and forgets them when they leave', () => {
    deliver('canvas.op', { canvasId: 'b1', kind: 'cursor', userId: 'u2', payload: { x: 3, name: 'Mona' } });
    deliver('canvas.op', { canvasId: 'b1', kind: 'cursor', userId: 'me', payload: { x: 3 } });
    expect(store.getState().cursors.get('u2')).toEqual({ userId: 'u2', x: 3, y: 0, name: 'Mona', color: '#1769e8' });
    expect(store.getState().cursors.has('me')).toBe(false);
    deliver('canvas.user.left', { canvasId: 'b1', userId: 'u2' });
    expect([store.getState().cursors.size, store.getState().activeUsers.size]).toEqual([0, 0]);
  });

  it('keeps comments current', () => {
    deliver('canvas.comment.created', { canvasId: 'b1', comment: { id: 'k1', body: 'x' } });
    deliver('canvas.comment.updated', { canvasId: 'b1', comment: { id: 'k1', body: 'y' } });
    expect(store.getState().comments).toEqual([{ id: 'k1', body: 'y' }]);
    deliver('canvas.comment.deleted', { canvasId: 'b1', commentIds: ['k1'] });
    expect(store.getState().comments).toEqual([]);
  });
});

describe('the batch on the wire', () => {
  it('sends only the object fields the server takes', () => {
    const sent = wireBatch({ create: [box('a', 1, 2, 3, 4, { createdBy: 'u', updatedAt: 'now' })], update: [{ id: 'a', x: 5, version: 3, canvasId: 'c' }], delete: ['b'] });
    expect(Object.keys(sent.create[0]!).sort()).toEqual(['height', 'hidden', 'id', 'locked', 'metadata', 'parentId', 'rotation', 'style', 'type', 'width', 'x', 'y', 'zIndex']);
    expect(sent.update).toEqual([{ id: 'a', x: 5 }]);
    expect(sent.delete).toEqual(['b']);
  });
});
