/**
 * New objects from the canvas: what each tool places, new connectors, quick-connect beside an
 * object, committed text and reactions. Each answers a batch for the store; nothing here reads the
 * DOM.
 */
import { frameAtPoint, isLineObject, objectCentre, topZIndex } from './objects';
import { pointInRect, rectsOverlap } from './geometry';
import { routeBounds } from './routing';
import type { CanvasObject, MetadataMap, ObjectBatch, ObjectMap, Point, Side, StyleMap } from './types';
import type { ToolOptions } from './store';

export const DEFAULT_PLACE_SIZE = 200;
export const QUICK_CONNECT_OFFSET = 80;
const QUICK_CONNECT_TRIES = 24;

interface ToolShape {
  type: string;
  size(w: number, h: number): { w: number; h: number };
  style(options: ToolOptions): StyleMap;
  metadata(options: ToolOptions): MetadataMap;
}

const atLeast = (minW: number, minH: number) => (w: number, h: number) => ({ w: Math.max(minW, w), h: Math.max(minH, h) });
const fixed = (w: number, h: number) => () => ({ w, h });
const none = () => ({});

export const TOOL_SHAPES: Readonly<Record<string, ToolShape>> = {
  sticky: { type: 'STICKY', size: atLeast(140, 120), style: (o) => ({ stickyColor: o.stickyColor, fontSize: 12 }), metadata: (o) => ({ text: '', stickyType: o.stickyType }) },
  text: { type: 'TEXT', size: atLeast(120, 28), style: () => ({ fontSize: 18, color: '#273248' }), metadata: () => ({ text: '' }) },
  shape: { type: 'SHAPE', size: atLeast(60, 48), style: (o) => ({ shape: o.shape, fill: o.fill, stroke: o.stroke, text: '', fontSize: 13 }), metadata: none },
  frame: { type: 'FRAME', size: atLeast(320, 240), style: () => ({ fill: '#f4f8ff', stroke: '#d9e2ee' }), metadata: () => ({ name: 'Frame' }) },
  table: {
    type: 'TABLE', size: atLeast(280, 160), style: none,
    metadata: () => ({ rows: [['Column A', 'Column B', 'Column C'], ['', '', ''], ['', '', '']] }),
  },
  mindmap: { type: 'MINDMAP', size: fixed(200, 60), style: () => ({ shape: 'rounded', fontSize: 14 }), metadata: () => ({ text: 'Central idea', role: 'root' }) },
  task: { type: 'TASK', size: fixed(220, 110), style: none, metadata: () => ({ title: 'New task', status: 'Todo' }) },
  project: { type: 'PROJECT', size: fixed(220, 110), style: none, metadata: () => ({ title: 'Project' }) },
  meeting: { type: 'MEETING', size: fixed(220, 110), style: none, metadata: () => ({ title: 'Meeting' }) },
  person: { type: 'PERSON', size: fixed(200, 110), style: none, metadata: () => ({ name: 'Team member' }) },
  image: { type: 'IMAGE', size: fixed(200, 140), style: none, metadata: () => ({ uploading: true, fileName: 'Uploading…' }) },
  file: { type: 'FILE', size: fixed(200, 140), style: none, metadata: () => ({ uploading: true, fileName: 'Uploading…' }) },
};

function base(canvasId: string, id: string): Omit<CanvasObject, 'type' | 'x' | 'y' | 'width' | 'height' | 'zIndex' | 'style' | 'metadata'> {
  return { id, canvasId, rotation: 0, parentId: null, locked: false, hidden: false, version: 1 };
}

function lowestZIndex(objects: ObjectMap): number {
  let low = 0;
  for (const o of objects.values()) low = Math.min(low, o.zIndex);
  return low;
}

/**
 * The batch that places the tool's object with its top-left corner at `at`; `size` when drawn
 * into a rectangle. A frame goes below everything and adopts the objects whose centre it covers.
 */
export function placeObject(
  tool: string, at: Point, size: { w: number; h: number } | null, objects: ObjectMap, options: ToolOptions, canvasId: string, id: string,
): ObjectBatch | null {
  const shape = TOOL_SHAPES[tool];
  if (!shape) return null;
  const { w, h } = shape.size(size?.w ?? DEFAULT_PLACE_SIZE, size?.h ?? DEFAULT_PLACE_SIZE);
  const object: CanvasObject = {
    ...base(canvasId, id), type: shape.type, x: at.x, y: at.y, width: w, height: h,
    zIndex: topZIndex(objects) + 1, style: shape.style(options), metadata: shape.metadata(options),
  };
  if (shape.type !== 'FRAME') {
    object.parentId = frameAtPoint(objects.values(), objectCentre(object))?.id ?? null;
    return { create: [object] };
  }
  object.zIndex = lowestZIndex(objects) - 1;
  const inside = { x: at.x, y: at.y, w, h };
  const update = [...objects.values()]
    .filter((o) => o.type !== 'FRAME' && !isLineObject(o) && pointInRect(objectCentre(o), inside))
    .map((o) => ({ id: o.id, parentId: id }));
  return { create: [object], update };
}

/** A connector with the given ends, measured around its route. */
export function newConnector(metadata: MetadataMap, objects: ObjectMap, options: ToolOptions, canvasId: string, id: string, zIndex?: number): CanvasObject {
  const connector: CanvasObject = {
    ...base(canvasId, id), type: 'CONNECTOR', x: 0, y: 0, width: 0, height: 0, zIndex: zIndex ?? topZIndex(objects) + 1,
    style: { routing: options.connectorRouting, endArrow: true, stroke: '#68758a', strokeWidth: 1.8 }, metadata,
  };
  const r = routeBounds(connector, objects);
  return { ...connector, x: r.x, y: r.y, width: r.w, height: r.h };
}

const DROPPED_KEYS = [
  'text', 'title', 'name', 'votes', 'startObjectId', 'endObjectId', 'startPoint', 'endPoint', 'startAnchor', 'endAnchor',
  'taskId', 'projectId', 'meetingId', 'fileId', 'userId', 'linkUrl', 'points', 'rows', 'src',
];

/** An empty object like the source, for quick-connect. */
export function objectLike(source: CanvasObject, options: ToolOptions, id: string): CanvasObject {
  const keep = (m: MetadataMap) => Object.fromEntries(Object.entries(m ?? {}).filter(([k]) => !DROPPED_KEYS.includes(k)));
  const out: CanvasObject = { ...base(source.canvasId, id), type: 'SHAPE', x: source.x, y: source.y, width: source.width, height: source.height, rotation: source.rotation, zIndex: 0, style: {}, metadata: {} };
  switch (source.type) {
    case 'STICKY':
      return { ...out, type: 'STICKY', style: { ...source.style }, metadata: keep(source.metadata) };
    case 'TEXT':
      return { ...out, type: 'TEXT', style: { ...source.style }, metadata: { ...keep(source.metadata), text: '' } };
    case 'SHAPE':
    case 'DIAGRAM':
      return { ...out, style: { ...source.style, text: '' }, metadata: keep(source.metadata) };
    case 'MINDMAP':
      return { ...out, type: 'MINDMAP', style: { ...source.style }, metadata: { ...keep(source.metadata), role: 'child' } };
    default:
      return { ...out, style: { shape: 'rounded', fill: options.fill, stroke: options.stroke, fontSize: 13 } };
  }
}

/** Where quick-connect puts the new object beside the source's side: the first place that overlaps nothing. */
export function autoPlace(source: CanvasObject, side: Side, w: number, h: number, objects: ObjectMap): Point {
  const horizontal = side === 'e' || side === 'w';
  const x0 = side === 'e' ? source.x + source.width + QUICK_CONNECT_OFFSET : side === 'w' ? source.x - QUICK_CONNECT_OFFSET - w : source.x + source.width / 2 - w / 2;
  const y0 = side === 's' ? source.y + source.height + QUICK_CONNECT_OFFSET : side === 'n' ? source.y - QUICK_CONNECT_OFFSET - h : source.y + source.height / 2 - h / 2;
  const step = (horizontal ? h : w) + QUICK_CONNECT_OFFSET;
  const blockers = [...objects.values()].filter((o) => o.id !== source.id && !o.hidden && o.type !== 'FRAME' && !isLineObject(o));
  let at = { x: x0, y: y0 };
  for (let k = 0; k < QUICK_CONNECT_TRIES; k++) {
    const offset = (-1) ** k * Math.ceil(k / 2) * step;
    at = horizontal ? { x: x0, y: y0 + offset } : { x: x0 + offset, y: y0 };
    const rect = { x: at.x, y: at.y, w, h };
    if (!blockers.some((o) => rectsOverlap(rect, { x: o.x, y: o.y, w: o.width, h: o.height }))) return at;
  }
  return at;
}

/** A new object beside the source (centred at `point` when given) and a connector from the source's side to it. */
export function quickConnect(
  source: CanvasObject, side: Side, point: Point | null, objects: ObjectMap, options: ToolOptions, newId: () => string,
): { batch: ObjectBatch; createdId: string } {
  const like = objectLike(source, options, newId());
  const at = point ? { x: point.x - like.width / 2, y: point.y - like.height / 2 } : autoPlace(source, side, like.width, like.height, objects);
  const top = topZIndex(objects);
  const placed: CanvasObject = { ...like, x: at.x, y: at.y, zIndex: top + 1 };
  placed.parentId = frameAtPoint(objects.values(), objectCentre(placed))?.id ?? null;
  const withNew = new Map(objects).set(placed.id, placed);
  const connector = newConnector({ startObjectId: source.id, startAnchor: side, endObjectId: placed.id }, withNew, options, source.canvasId, newId(), top + 2);
  return { batch: { create: [placed, connector] }, createdId: placed.id };
}

/** The update that stores edited text: a frame's name, otherwise the text (shapes and text also in their style). */
export function textUpdate(object: CanvasObject, text: string): ObjectBatch {
  if (object.type === 'FRAME') return { update: [{ id: object.id, metadata: { ...object.metadata, name: text } }] };
  const update: ObjectBatch['update'] = [{ id: object.id, metadata: { ...object.metadata, text } }];
  if (object.type === 'SHAPE' || object.type === 'TEXT') update[0]!.style = { ...object.style, text };
  return { update };
}

export const REACTION_EMOJIS = ['👍', '❤️', '🎉', '😄', '😕', '👀', '🔥', '✅'] as const;

/** Toggles the user's reaction; an emptied list is removed. Null for a locked object. */
export function toggleReaction(object: CanvasObject, emoji: string, userId: string): ObjectBatch | null {
  if (object.locked) return null;
  const reactions = { ...((object.metadata?.reactions as Record<string, string[]> | undefined) ?? {}) };
  const list = reactions[emoji] ?? [];
  const next = list.includes(userId) ? list.filter((u) => u !== userId) : [...list, userId];
  if (next.length) reactions[emoji] = next;
  else delete reactions[emoji];
  return { update: [{ id: object.id, metadata: { ...object.metadata, reactions } }] };
}

/** The reaction chips under an object: one per emoji with its count and whether the user gave it. */
export function reactionChips(object: CanvasObject, userId: string): { emoji: string; count: number; mine: boolean }[] {
  const reactions = (object.metadata?.reactions as Record<string, string[]> | undefined) ?? {};
  const chips = Object.entries(reactions).filter(([, l]) => Array.isArray(l) && l.length).map(([emoji, l]) => ({ emoji, count: l.length, mine: l.includes(userId) }));
  const single = object.metadata?.emoji;
  if (typeof single === 'string' && !(single in reactions)) chips.push({ emoji: single, count: 1, mine: false });
  return chips;
}
