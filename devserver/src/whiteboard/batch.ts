/**
 * A save batch of board objects: checked field by field, then applied as "delete, then create,
 * then update". A create of an id the board holds replaces that object; an update or delete of an
 * id it does not hold is skipped, so one stale id never costs the rest of the batch. Deleting an
 * object deletes the connectors attached to it, and those attached to them.
 */
import { badRequest } from '../core/http.ts';
import { mergeObjectMetadata } from './member_entries.ts';
import type { CanvasObjectRecord } from './records.ts';

export const OBJECT_TYPES = [
  'STICKY', 'TEXT', 'SHAPE', 'FRAME', 'TABLE', 'MINDMAP', 'TASK', 'PROJECT', 'MEETING', 'PERSON', 'FILE', 'IMAGE',
  'CONNECTOR', 'ARROW', 'PEN', 'DIAGRAM', 'CHART', 'COMMENT', 'DOCUMENT', 'CODE', 'LINK', 'VIDEO', 'PDF',
];
export const OBJECT_ID = /^[A-Za-z0-9_-]{1,80}$/;
const NUMBER_KEYS = ['x', 'y', 'width', 'height', 'rotation', 'zIndex'] as const;
const WRITABLE_KEYS = new Set(['id', 'type', ...NUMBER_KEYS, 'parentId', 'style', 'metadata', 'locked', 'hidden']);
/** Keys a client may send that the server sets itself; they are dropped, never stored. */
const SERVER_KEYS = new Set(['canvasId', 'version', 'createdBy', 'updatedAt', 'createdAt']);
const MAX_ENTRIES = 5000;
const MAX_MAP_BYTES = 256 * 1024;
const LIMIT = 1e7;

export type ObjectChange = Partial<CanvasObjectRecord> & { id: string };

export interface CheckedBatch {
  create: ObjectChange[];
  update: ObjectChange[];
  delete: string[];
}

export interface AppliedBatch {
  created: CanvasObjectRecord[];
  updated: ObjectChange[];
  deletedIds: string[];
}

const isMap = (v: unknown): v is Record<string, unknown> => !!v && typeof v === 'object' && !Array.isArray(v);

function checkObject(raw: unknown, where: string, full: boolean): ObjectChange {
  if (!isMap(raw)) throw badRequest(`${where} must be an object`);
  if (typeof raw.id !== 'string' || !OBJECT_ID.test(raw.id)) throw badRequest(`${where}.id must be an object id`);
  const out: Record<string, unknown> = { id: raw.id };
  for (const [key, value] of Object.entries(raw)) {
    if (key === 'id' || SERVER_KEYS.has(key)) continue;
    if (!WRITABLE_KEYS.has(key)) throw badRequest(`${where}.${key} is not a field of an object`);
    if ((NUMBER_KEYS as readonly string[]).includes(key)) {
      if (typeof value !== 'number' || !Number.isFinite(value) || Math.abs(value) > LIMIT) throw badRequest(`${where}.${key} must be a number`);
      if ((key === 'width' || key === 'height') && value < 0) throw badRequest(`${where}.${key} must not be negative`);
    } else if (key === 'type') {
      if (typeof value !== 'string' || !OBJECT_TYPES.includes(value)) throw badRequest(`${where}.type must be one of the following values: ${OBJECT_TYPES.join(', ')}`);
    } else if (key === 'parentId') {
      if (value !== null && (typeof value !== 'string' || !OBJECT_ID.test(value))) throw badRequest(`${where}.parentId must be an object id or null`);
    } else if (key === 'locked' || key === 'hidden') {
      if (typeof value !== 'boolean') throw badRequest(`${where}.${key} must be a boolean value`);
    } else {
      if (!isMap(value)) throw badRequest(`${where}.${key} must be an object`);
      if (JSON.stringify(value).length > MAX_MAP_BYTES) throw badRequest(`${where}.${key} is too large`);
    }
    out[key] = value;
  }
  if (full && typeof out.type !== 'string') throw badRequest(`${where}.type should not be empty`);
  return out as ObjectChange;
}

function listOf(body: Record<string, unknown>, name: string): unknown[] {
  const value = body[name];
  if (value === undefined || value === null) return [];
  if (!Array.isArray(value)) throw badRequest(`${name} must be an array`);
  if (value.length > MAX_ENTRIES) throw badRequest(`${name} must contain no more than ${MAX_ENTRIES} elements`);
  return value;
}

/** Checks a batch body; any bad entry refuses the whole batch with a 400 that names it. */
export function checkBatch(body: Record<string, unknown>): CheckedBatch {
  const create = listOf(body, 'create').map((o, i) => checkObject(o, `create[${i}]`, true));
  const update = listOf(body, 'update').map((o, i) => checkObject(o, `update[${i}]`, false));
  const del = listOf(body, 'delete').map((id, i) => {
    if (typeof id !== 'string' || !OBJECT_ID.test(id)) throw badRequest(`delete[${i}] must be an object id`);
    return id;
  });
  return { create, update, delete: del };
}

const isConnector = (o: CanvasObjectRecord) => o.type === 'CONNECTOR' || o.type === 'ARROW';

/** The ids plus every connector attached to one of them, transitively. */
export function withAttachedConnectors(ids: Iterable<string>, objects: Record<string, CanvasObjectRecord>): Set<string> {
  const out = new Set(ids);
  for (let added = true; added; ) {
    added = false;
    for (const o of Object.values(objects)) {
      if (out.has(o.id) || !isConnector(o)) continue;
      const { startObjectId, endObjectId } = o.metadata ?? {};
      if (out.has(startObjectId as string) || out.has(endObjectId as string)) {
        out.add(o.id);
        added = true;
      }
    }
  }
  return out;
}

const DEFAULTS = { x: 0, y: 0, width: 0, height: 0, rotation: 0, zIndex: 0, parentId: null, locked: false, hidden: false, style: {}, metadata: {} };

/** Applies a checked batch to a board's objects in place; answers what changed, for the change event. */
export function applyBatch(objects: Record<string, CanvasObjectRecord>, batch: CheckedBatch, canvasId: string, actorId: string): AppliedBatch {
  const known = batch.delete.filter((id) => id in objects);
  const deletedIds = [...withAttachedConnectors(known, objects)];
  for (const id of deletedIds) delete objects[id];
  const created: CanvasObjectRecord[] = [];
  for (const change of batch.create) {
    const was = objects[change.id];
    const record = {
      ...DEFAULTS, ...change, canvasId, version: was ? was.version + 1 : 1, createdBy: was?.createdBy ?? actorId,
    } as CanvasObjectRecord;
    objects[change.id] = record;
    created.push(structuredClone(record));
  }
  const updated: ObjectChange[] = [];
  for (const raw of batch.update) {
    const was = objects[raw.id];
    if (!was) continue;
    // Votes and reactions are the saver's own entries only; the others' stay as stored.
    const change = raw.metadata ? { ...raw, metadata: mergeObjectMetadata(was.metadata, raw.metadata, actorId) } : raw;
    objects[change.id] = { ...was, ...change, canvasId, version: was.version + 1, createdBy: was.createdBy, type: change.type ?? was.type };
    updated.push(structuredClone(change));
  }
  // A connector saved against an object that is no longer on the board (another member deleted it
  // meanwhile) goes too, as it would have with the object.
  const dangling = Object.values(objects).filter((o) => isConnector(o) && [o.metadata?.startObjectId, o.metadata?.endObjectId].some((end) => typeof end === 'string' && !(end in objects)));
  if (dangling.length) {
    const gone = withAttachedConnectors(dangling.map((o) => o.id), objects);
    for (const id of gone) delete objects[id];
    return {
      created: created.filter((o) => !gone.has(o.id)),
      updated: updated.filter((o) => !gone.has(o.id)),
      deletedIds: [...deletedIds, ...[...gone].filter((id) => !deletedIds.includes(id))],
    };
  }
  return { created, updated, deletedIds };
}
