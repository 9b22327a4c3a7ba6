// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { applyBatchInPlace } from './batch';
import { createWhiteboardStore, UNDO_LIMIT } from './store';
import { box, connector } from './test_objects';
import type { CanvasObject, ObjectBatch } from './types';

function setup(objects: CanvasObject[] = []) {
  let n = 0;
  const store = createWhiteboardStore({ newId: () => `new${++n}`, now: () => 1000 });
  store.getState().reset('c1');
  store.getState().hydrate({ objects, comments: [], collaborators: [], objectVersion: 0 });
  return { store, s: () => store.getState() };
}

/** What the server would hold after saving the flushed batch over `objects`. */
function saved(objects: CanvasObject[], batch: ObjectBatch | null): Map<string, CanvasObject> {
  const m = new Map(objects.map((o) => [o.id, o]));
  if (batch) applyBatchInPlace(m, batch);
  return m;
}

describe('local edits', () => {
  it('deleting a shape deletes its connectors and connectors attached to those; one undo brings all back', () => {
    const objects = [box('a', 0, 0), box('b', 300, 0), connector('c1', 'a', 'b'), connector('c2', 'c1', null), box('z', 0, 500)];
    const { s } = setup(objects);
    s().applyBatch({ delete: ['a'] }, 'delete');
    expect([...s().objects.keys()]).toEqual(['b', 'z']);
    expect([...s().pending.delete].sort()).toEqual(['a', 'c1', 'c2']);
    s().undo();
    expect([...s().objects.keys()].sort()).toEqual(['a', 'b', 'c1', 'c2', 'z']);
    expect(s().objects.get('c2')).toEqual(objects[3]);
  });

  it(`keeps the newest ${UNDO_LIMIT} undo entries`, () => {
    const { s } = setup([box('a', 0, 0)]);
    for (let i = 1; i <= 101; i++) s().applyBatch({ update: [{ id: 'a', x: i }] }, `move ${i}`);
    expect(s().undoStack).toHaveLength(100);
    expect(s().undoStack[0]!.label).toBe('move 2');
    s().undo();
    expect(s().redoStack.map((e) => e.label)).toEqual(['move 101']);
    s().applyBatch({ update: [{ id: 'a', y: 5 }] });
    expect(s().redoStack).toEqual([]);
  });

  it('an object created and deleted before the save never reaches the server', () => {
    const { s } = setup();
    s().applyBatch({ create: [box('n', 0, 0)] });
    s().applyBatch({ delete: ['n'] });
    expect(s().flushPending()).toBeNull();
  });

  it('an object created and then moved is sent once, as a create at its final place', () => {
    const { s } = setup();
    s().applyBatch({ create: [box('n', 0, 0)] });
    s().applyBatch({ update: [{ id: 'n', x: 40 }] });
    expect(s().flushPending()).toEqual({ create: [{ ...box('n', 0, 0), x: 40 }], update: [], delete: [] });
  });

  it('a batch that deletes and creates one id shows the created object and saves it as shown', () => {
    const { s } = setup([box('a', 0, 0)]);
    s().applyBatch({ delete: ['a'], create: [box('a', 70, 70)] });
    expect(s().objects.get('a')!.x).toBe(70);
    expect(saved([box('a', 0, 0)], s().flushPending())).toEqual(new Map(s().objects));
  });

  it('deleting an object the server holds is saved even after undo re-created it and redo deleted it again', () => {
    const { s } = setup([box('a', 0, 0)]);
    s().applyBatch({ delete: ['a'] });
    s().undo();
    s().redo();
    expect(s().objects.has('a')).toBe(false);
    expect(saved([box('a', 0, 0)], s().flushPending())).toEqual(new Map(s().objects));
  });

  it('undo after a remote change restores the values the undone edit replaced', () => {
    const { s } = setup([box('a', 0, 0)]);
    s().applyBatch({ update: [{ id: 'a', x: 10, style: { fill: 'red' } }] });
    s().applyRemote({ updated: [{ id: 'a', x: 99, y: 7 }], seq: 1 });
    s().undo();
    expect(s().objects.get('a')).toMatchObject({ x: 0, y: 7, style: {} });
  });
});

describe('remote changes and loads', () => {
  it('a remote delete of a selected object removes it from the selection', () => {
    const { s } = setup([box('a', 0, 0), box('b', 0, 0)]);
    s().setSelection(['a', 'b']);
    s().applyRemote({ deletedIds: ['a'], seq: 1 });
    expect(s().selection).toEqual(['b']);
  });

  it('pending changes and the batch being saved stay on screen over a load and over remote changes', () => {
    const { s } = setup([box('a', 0, 0), box('b', 0, 0)]);
    s().applyBatch({ update: [{ id: 'a', x: 10 }] });
    s().flushPending(); // in flight
    s().applyBatch({ update: [{ id: 'b', x: 20 }], create: [box('n', 5, 5)] });
    s().applyRemote({ updated: [{ id: 'a', x: 77, y: 1 }, { id: 'b', x: 88 }], seq: 1 });
    expect([s().objects.get('a')!.x, s().objects.get('a')!.y, s().objects.get('b')!.x, s().objects.has('n')]).toEqual([10, 1, 20, true]);
    s().hydrate({ objects: [box('a', 500, 500), box('b', 600, 600)], objectVersion: 3 });
    expect([s().objects.get('a')!.x, s().objects.get('b')!.x, s().objects.get('b')!.y, s().objects.has('n')]).toEqual([10, 20, 600, true]);
  });

  it('a version restore drops pending changes, history and selection and resets the view', () => {
    const { s } = setup([box('a', 0, 0)]);
    s().upsertComment({ id: 'k1' });
    s().applyBatch({ update: [{ id: 'a', x: 10 }] });
    s().setSelection(['a']);
    s().setViewport({ x: 40, zoom: 2 });
    s().restoreVersion([box('a', 3, 3)], 9);
    expect(s().objects.get('a')!.x).toBe(3);
    expect([s().hasUnsavedChanges(), s().undoStack.length, s().selection, s().viewport, s().comments]).toEqual([
      false, 0, [], { x: 0, y: 0, zoom: 1 }, [{ id: 'k1' }],
    ]);
  });
});

describe('live edits', () => {
  it('a drag is previewed without saving, then committed as one undo entry with re-measured connectors', () => {
    const { s } = setup([box('a', 0, 0), box('b', 300, 0), connector('c', 'a', 'b', { style: { routing: 'straight' }, x: 120, y: 50, width: 160, height: 0 })]);
    s().previewObjectChanges([{ id: 'b', x: 320 }]);
    s().previewObjectChanges([{ id: 'b', x: 340, y: 100 }]);
    expect(s().objects.get('b')).toMatchObject({ x: 340, y: 100 });
    expect(s().pending.update.size).toBe(0);
    s().applyRemote({ updated: [{ id: 'a', rotation: 5 }], seq: 1 });
    expect(s().objects.get('b')).toMatchObject({ x: 340, y: 100 });
    s().commitLiveEdit('move');
    expect(s().undoStack.map((e) => e.label)).toEqual(['move']);
    expect(s().pending.update.get('b')).toEqual({ id: 'b', x: 340, y: 100 });
    expect(s().pending.update.get('c')).toMatchObject({ id: 'c', x: 120, y: 50, width: 200 });
    s().undo();
    expect(s().objects.get('b')).toMatchObject({ x: 300, y: 0 });
    expect(s().objects.get('c')).toMatchObject({ width: 160, height: 0 });
    expect(s().objects.get('a')!.rotation).toBe(5);
  });

  it('a gesture that changed nothing records nothing', () => {
    const { s } = setup([box('a', 0, 0)]);
    s().previewObjectChanges([{ id: 'gone', x: 1 }]);
    s().commitLiveEdit('move');
    expect([s().undoStack.length, s().hasUnsavedChanges()]).toEqual([0, false]);
  });
});

describe('copy, paste and duplicate', () => {
  const board = () => [box('a', 0, 0, 100, 100, { zIndex: 3 }), box('b', 300, 0), connector('c', 'a', 'b', { zIndex: 1 })];

  it('pasting twice without a point puts both sets 24 right of and below the copied positions', () => {
    const { s } = setup(board());
    s().setSelection(['a']);
    s().copySelection();
    s().pasteClipboard();
    const first = s().selection.map((id) => s().objects.get(id)!);
    s().pasteClipboard();
    const second = s().selection.map((id) => s().objects.get(id)!);
    expect([first[0]!.x, first[0]!.y, second[0]!.x, second[0]!.y]).toEqual([24, 24, 24, 24]);
    expect([first[0]!.zIndex, second[0]!.zIndex]).toEqual([4, 5]);
    expect(s().undoStack.map((e) => e.label)).toEqual(['paste', 'paste']);
  });

  it('paste at a point puts the top-left there; a connector copied with both objects joins the copies', () => {
    const { s } = setup(board());
    s().setSelection(['a', 'b', 'c']);
    s().copySelection();
    s().pasteClipboard({ x: 1000, y: 2000 });
    const [a, b, c] = s().selection.map((id) => s().objects.get(id)!);
    expect([a!.x, a!.y, b!.x, b!.y]).toEqual([1000, 2000, 1300, 2000]);
    expect(c!.metadata).toMatchObject({ startObjectId: a!.id, endObjectId: b!.id });
  });

  it('pasting into another board lets go of connector ends whose objects are not on it, where they were drawn', () => {
    const { s } = setup(board());
    s().setSelection(['c', 'a']);
    s().copySelection();
    s().reset('c2');
    s().hydrate({ objects: [box('other', 0, 0)], objectVersion: 0 });
    s().pasteClipboard();
    const [c, a] = s().selection.map((id) => s().objects.get(id)!);
    expect(c!.metadata.startObjectId).toBe(a!.id);
    expect(c!.metadata).not.toHaveProperty('endObjectId');
    expect(c!.metadata.endPoint).toEqual({ x: 280 + 24, y: 50 + 24 });
    expect(c!.canvasId).toBe('c2');
  });

  it('a duplicated connector keeps its drawn ends but is attached to nothing', () => {
    const { s } = setup(board());
    s().setSelection(['c']);
    s().duplicateSelection();
    const copy = s().objects.get(s().selection[0]!)!;
    expect(copy.metadata).toEqual({ startPoint: { x: 136, y: 66 }, endPoint: { x: 296, y: 66 } });
    expect([copy.zIndex, copy.version, copy.parentId]).toEqual([4, 1, null]);
  });

  it('copies landing in a frame join it', () => {
    const { s } = setup([box('f', 0, 0, 1000, 1000, { type: 'FRAME' }), box('a', 2000, 0)]);
    s().setSelection(['a']);
    s().copySelection();
    s().pasteClipboard({ x: 100, y: 100 });
    expect(s().objects.get(s().selection[0]!)!.parentId).toBe('f');
  });
});
