/** Copy, paste and duplicate: new objects built from copies of others, as batches for the store. */
import { objectCentre } from './geometry';
import { frameAtPoint, frameChildren, isLineObject, topZIndex } from './objects';
import { connectorEnds, isConnector } from './routing';
import type { CanvasObject, ObjectMap, Point } from './types';

export const PASTE_OFFSET = 24;
export const DUPLICATE_OFFSET = 16;

/**
 * The selected objects and the contents of selected frames, as they are now. A connector also
 * keeps where its ends are drawn, so that an end let go later stays where it was.
 */
export function copyObjects(objects: ObjectMap, selection: readonly string[]): CanvasObject[] {
  const chosen = selection.map((id) => objects.get(id)).filter((o): o is CanvasObject => !!o);
  if (chosen.length === 0) return [];
  return [...chosen, ...frameChildren(objects.values(), selection)].map((o) => pinEnds(o, objects));
}

function pinEnds(o: CanvasObject, objects: ObjectMap): CanvasObject {
  if (!isConnector(o)) return o;
  const { start, end } = connectorEnds(o, objects);
  return { ...o, metadata: { ...o.metadata, startPoint: start, endPoint: end } };
}

/** Each copy that is neither a frame nor a line joins the frame under its centre, among the board and the copies. */
function adoptFrames(copies: CanvasObject[], objects: ObjectMap): CanvasObject[] {
  const all = [...objects.values(), ...copies];
  return copies.map((c) => {
    if (c.type === 'FRAME' || isLineObject(c)) return c;
    const frame = frameAtPoint(all, objectCentre(c));
    return { ...c, parentId: frame ? frame.id : null };
  });
}

const END_KEYS = {
  start: ['startObjectId', 'startAnchor'],
  end: ['endObjectId', 'endAnchor'],
} as const;

/**
 * Copies of the clipboard for pasting into `objects`: new ids, moved so that the clipboard's top-left
 * lands on `point` (or 24 right and down), stacked on top. A connector copied with the objects at its
 * ends joins their copies; an end that names an object missing from this board (copied from another
 * board, or deleted since) is let go and becomes a free end where the copy sits.
 */
export function pasteObjects(
  clipboard: readonly CanvasObject[],
  objects: ObjectMap,
  canvasId: string,
  newId: () => string,
  point?: Point,
): CanvasObject[] {
  if (clipboard.length === 0) return [];
  const minX = Math.min(...clipboard.map((o) => o.x));
  const minY = Math.min(...clipboard.map((o) => o.y));
  const dx = point ? point.x - minX : PASTE_OFFSET;
  const dy = point ? point.y - minY : PASTE_OFFSET;
  const top = topZIndex(objects);
  const idMap = new Map(clipboard.map((o) => [o.id, newId()]));
  const copies = clipboard.map((o, i) => {
    const metadata: Record<string, unknown> = { ...o.metadata };
    for (const [end, [idKey, anchorKey]] of Object.entries(END_KEYS) as [keyof typeof END_KEYS, readonly [string, string]][]) {
      const target = metadata[idKey];
      if (typeof target !== 'string' || target === '') continue;
      const copied = idMap.get(target);
      if (copied) metadata[idKey] = copied;
      else if (!objects.has(target)) {
        delete metadata[idKey];
        delete metadata[anchorKey];
        metadata[`${end}Point`] = freeEnd(o, end, dx, dy);
      }
    }
    for (const key of ['startPoint', 'endPoint'] as const) {
      const p = o.metadata?.[key] as Point | undefined;
      if (p && metadata[key] === p) metadata[key] = { x: p.x + dx, y: p.y + dy };
    }
    return {
      ...o,
      id: idMap.get(o.id)!,
      canvasId,
      x: o.x + dx,
      y: o.y + dy,
      zIndex: top + 1 + i,
      parentId: null,
      version: 1,
      metadata,
    };
  });
  return adoptFrames(copies, objects);
}

/** Where a let-go end sits: its stored free point, else the corner of the connector's box it starts or ends at. */
function freeEnd(o: CanvasObject, end: 'start' | 'end', dx: number, dy: number): Point {
  const stored = o.metadata?.[`${end}Point`] as Point | undefined;
  if (stored && Number.isFinite(stored.x) && Number.isFinite(stored.y)) return { x: stored.x + dx, y: stored.y + dy };
  return end === 'start' ? { x: o.x + dx, y: o.y + dy } : { x: o.x + o.width + dx, y: o.y + o.height + dy };
}

/** Copies of the selection and the contents of selected frames, 16 right and down, detached from every object. */
export function duplicateObjects(objects: ObjectMap, selection: readonly string[], newId: () => string): CanvasObject[] {
  const chosen = copyObjects(objects, selection).sort((a, b) => a.zIndex - b.zIndex);
  if (chosen.length === 0) return [];
  const top = topZIndex(objects);
  const copies = chosen.map((o, i) => {
    const metadata = { ...o.metadata };
    delete metadata.startObjectId;
    delete metadata.endObjectId;
    delete metadata.startAnchor;
    delete metadata.endAnchor;
    for (const key of ['startPoint', 'endPoint'] as const) {
      const p = metadata[key] as Point | undefined;
      if (p) metadata[key] = { x: p.x + DUPLICATE_OFFSET, y: p.y + DUPLICATE_OFFSET };
    }
    return {
      ...o,
      id: newId(),
      x: o.x + DUPLICATE_OFFSET,
      y: o.y + DUPLICATE_OFFSET,
      zIndex: top + 1 + i,
      parentId: null,
      version: 1,
      metadata,
    };
  });
  return adoptFrames(copies, objects);
}
