/**
 * The batch algebra: applying a batch to the object map, its inverse for undo, the delete cascade
 * of connectors, and folding batches into the changes awaiting the next save.
 *
 * A batch reads as "delete, then create, then update": a create of an id that exists replaces the
 * whole object, an update of an unknown id is ignored, a delete of an unknown id does nothing. The
 * save path sends batches in that same sense, so what is saved is what is shown.
 */
import { ObjectTable } from './object_table';
import { endObjectIdOf, isConnector, startObjectIdOf } from './routing';
import type { CanvasObject, ObjectBatch, ObjectMap, ObjectUpdate, PendingBatch } from './types';

export function emptyPending(): PendingBatch {
  return { create: new Map(), update: new Map(), delete: new Set() };
}

export function isPendingEmpty(p: PendingBatch): boolean {
  return p.create.size === 0 && p.update.size === 0 && p.delete.size === 0;
}

export function isBatchEmpty(b: ObjectBatch): boolean {
  return !b.create?.length && !b.update?.length && !b.delete?.length;
}

/** The pending changes as one batch to send. */
export function pendingToBatch(p: PendingBatch): ObjectBatch {
  return {
    create: [...p.create.values()],
    update: [...p.update.values()].map((u) => ({ ...u })),
    delete: [...p.delete],
  };
}

/** Every connector attached, directly or through other connectors, to the ids, added to them. */
export function expandConnectorDeletes(ids: Iterable<string>, objects: ObjectMap): string[] {
  const set = new Set(ids);
  const connectors = [...objects.values()].filter(isConnector);
  for (let added = true; added; ) {
    added = false;
    for (const c of connectors) {
      if (set.has(c.id)) continue;
      const s = startObjectIdOf(c);
      const e = endObjectIdOf(c);
      if ((s !== null && set.has(s)) || (e !== null && set.has(e))) {
        set.add(c.id);
        added = true;
      }
    }
  }
  return [...set];
}

const UNDO_SKIPPED_KEYS = new Set(['id', 'version', 'updatedAt']);

/** The batch that undoes `batch`, computed against the objects before it. */
export function invertBatch(batch: ObjectBatch, objects: ObjectMap): ObjectBatch {
  const create: CanvasObject[] = [];
  const update: ObjectUpdate[] = [];
  const del: string[] = [];
  const deleted = new Set(batch.delete ?? []);
  for (const id of deleted) {
    const was = objects.get(id);
    if (was) create.push(was);
  }
  for (const o of batch.create ?? []) {
    const was = objects.get(o.id);
    // Re-creating an id that exists replaces it: undo puts the earlier object back.
    if (was && !deleted.has(o.id)) create.push(was);
    else if (!was) del.push(o.id);
  }
  for (const u of batch.update ?? []) {
    const was = objects.get(u.id);
    if (!was) continue;
    const back: ObjectUpdate = { id: u.id };
    for (const key of Object.keys(u)) {
      if (UNDO_SKIPPED_KEYS.has(key)) continue;
      (back as Record<string, unknown>)[key] = (was as unknown as Record<string, unknown>)[key];
    }
    update.push(back);
  }
  // Updates go first in the inverse so they land on the object before it is deleted or replaced.
  return { create, update, delete: del };
}

/** One update merged into an object; style and metadata are replaced by copies of the update's maps. */
export function mergeUpdate<T extends Partial<CanvasObject>>(target: T, u: ObjectUpdate): T {
  const out = { ...target, ...u };
  if (u.style) out.style = { ...u.style };
  if (u.metadata) out.metadata = { ...u.metadata };
  return out;
}

/** Anything objects can be written into: a Map, or a table being edited. */
export interface WritableObjects {
  get(id: string): CanvasObject | undefined;
  set(id: string, object: CanvasObject): unknown;
  delete(id: string): unknown;
}

/** A new version with the batch applied (deletes, then creates, then updates); the same one when the batch is empty. */
export function mergeBatchIntoObjects(objects: ObjectMap, batch: ObjectBatch): ObjectMap {
  if (isBatchEmpty(batch)) return objects;
  return ObjectTable.of(objects).withChanges((edit) => applyBatchInPlace(edit, batch));
}

/** The batch written into the objects themselves (deletes, then creates, then updates). */
export function applyBatchInPlace(objects: WritableObjects, batch: ObjectBatch): void {
  for (const id of batch.delete ?? []) objects.delete(id);
  for (const o of batch.create ?? []) objects.set(o.id, o);
  for (const u of batch.update ?? []) {
    const was = objects.get(u.id);
    if (was) objects.set(u.id, mergeUpdate(was, u));
  }
}

/**
 * Folds a batch into the pending changes, so that sending the result does what sending the two in
 * turn would do. `serverMayHave` tells whether the server may hold an id: a delete of an object
 * created since the last save then never reaches the server, while a delete of an object that the
 * server holds (also one re-created by undo) is always sent.
 */
export function mergeIntoPending(
  pending: PendingBatch,
  batch: ObjectBatch,
  serverMayHave: (id: string) => boolean = () => true,
): PendingBatch {
  const create = new Map(pending.create);
  const update = new Map(pending.update);
  const del = new Set(pending.delete);
  for (const id of batch.delete ?? []) {
    const wasCreated = create.delete(id);
    update.delete(id);
    if (!wasCreated || serverMayHave(id)) del.add(id);
  }
  for (const o of batch.create ?? []) {
    del.delete(o.id);
    update.delete(o.id);
    create.set(o.id, o);
  }
  for (const u of batch.update ?? []) {
    const created = create.get(u.id);
    if (created) create.set(u.id, mergeUpdate(created, u));
    else if (del.has(u.id)) continue;
    else {
      const had = update.get(u.id);
      update.set(u.id, had ? mergeUpdate(had, u) : { ...u });
    }
  }
  return { create, update, delete: del };
}

/**
 * Puts a batch that could not be saved back under the changes made since: the result saves the
 * failed batch first and the later changes over it, so later values win.
 */
export function mergeBackFailedBatch(
  failed: ObjectBatch,
  pending: PendingBatch,
  serverMayHave: (id: string) => boolean = () => true,
): PendingBatch {
  return mergeIntoPending(mergeIntoPending(emptyPending(), failed, () => true), pendingToBatch(pending), serverMayHave);
}

/**
 * A saved batch applied as the server applies it: deleting an object also deletes the connectors
 * attached to it at that moment, also those other members drew since the batch was made.
 */
export function applySavedBatch(objects: ObjectMap, batch: ObjectBatch): ObjectMap {
  const del = batch.delete?.length ? expandConnectorDeletes(batch.delete, objects) : [];
  return mergeBatchIntoObjects(objects, { ...batch, delete: del });
}

/** The objects with the layers laid over them in turn: what the screen should show. */
export function overlay(base: ObjectMap, layers: readonly ObjectBatch[]): ObjectMap {
  const todo = layers.filter((l) => !isBatchEmpty(l));
  if (todo.length === 0) return base;
  return ObjectTable.of(base).withChanges((edit) => {
    for (const layer of todo) applyBatchInPlace(edit, layer);
  });
}
