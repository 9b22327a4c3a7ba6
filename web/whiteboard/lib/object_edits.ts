/** The edits the object and connector toolbars and the context menu make, each as one batch. */
import { expandConnectorDeletes } from './batch';
import { frameChildren } from './objects';
import { STICKY_PALETTE, stickyColors } from './shapes';
import type { CanvasObject, ObjectBatch, ObjectMap, StyleMap } from './types';

export const SCALE_FACTORS = { s: 0.7, m: 1, l: 1.5 } as const;
export type ScaleKey = keyof typeof SCALE_FACTORS;

const isScale = (v: unknown): v is ScaleKey => v === 's' || v === 'm' || v === 'l';

/** The style with `key` set, or removed when the value is undefined or null. */
export function withStyle(object: CanvasObject, changes: StyleMap): ObjectBatch {
  const style: StyleMap = { ...object.style };
  for (const [k, v] of Object.entries(changes)) {
    if (v === undefined || v === null) delete style[k];
    else style[k] = v;
  }
  return { update: [{ id: object.id, style }] };
}

export function withMetadata(object: CanvasObject, changes: Record<string, unknown>): ObjectBatch {
  const metadata = { ...object.metadata };
  for (const [k, v] of Object.entries(changes)) {
    if (v === undefined || v === null) delete metadata[k];
    else metadata[k] = v;
  }
  return { update: [{ id: object.id, metadata }] };
}

function defaultFontSize(o: CanvasObject): number {
  if (o.type === 'STICKY') return 12;
  if (o.type === 'MINDMAP' && o.metadata?.role === 'root') return 15;
  return 13;
}

/** Scales the object about its centre from its current scale to `target`; sizes never go below 24, text below 8. */
export function scaleObject(o: CanvasObject, target: ScaleKey): ObjectBatch {
  const current = isScale(o.style?.scale) ? o.style.scale : 'm';
  const f = SCALE_FACTORS[target] / SCALE_FACTORS[current];
  const width = Math.max(24, Math.round(o.width * f));
  const height = Math.max(24, Math.round(o.height * f));
  const cx = o.x + o.width / 2;
  const cy = o.y + o.height / 2;
  const font = typeof o.style?.fontSize === 'number' ? o.style.fontSize : defaultFontSize(o);
  return {
    update: [{
      id: o.id, width, height, x: Math.round(cx - width / 2), y: Math.round(cy - height / 2),
      style: { ...o.style, fontSize: Math.max(8, Math.round(font * f)), scale: target },
    }],
  };
}

/** Adds one vote of the member (or of "me" while the member's id is unknown). */
export function addVote(o: CanvasObject, userId: string | null): ObjectBatch {
  const votes = { ...(o.metadata?.votes as Record<string, number> | undefined) };
  const key = userId || 'me';
  votes[key] = (Number(votes[key]) || 0) + 1;
  return withMetadata(o, { votes });
}

export function voteCount(o: CanvasObject): number {
  const votes = o.metadata?.votes;
  if (!votes || typeof votes !== 'object') return 0;
  return Object.values(votes as Record<string, unknown>).reduce<number>((sum, v) => sum + (Number(v) || 0), 0);
}

export function bringToFront(o: CanvasObject, objects: ObjectMap): ObjectBatch {
  let top = 0;
  for (const other of objects.values()) top = Math.max(top, other.zIndex);
  return { update: [{ id: o.id, zIndex: top + 1 }] };
}

export function sendToBack(o: CanvasObject, objects: ObjectMap): ObjectBatch {
  let low = 0;
  for (const other of objects.values()) low = Math.min(low, other.zIndex);
  return { update: [{ id: o.id, zIndex: low - 1 }] };
}

/** Deletes the objects, what lies in the frames among them, and every connector attached to any of those. */
export function deleteWithChildren(ids: readonly string[], objects: ObjectMap): ObjectBatch {
  const all = [...ids, ...frameChildren(objects.values(), ids).map((o) => o.id)];
  return { delete: expandConnectorDeletes(all, objects) };
}

/** A sticky becomes a rounded shape in its palette's colours, and a shape becomes a sticky. */
export function changeType(o: CanvasObject, to: 'SHAPE' | 'STICKY', shape = 'rounded'): ObjectBatch {
  const text = typeof o.metadata?.text === 'string' ? o.metadata.text : typeof o.style?.text === 'string' ? o.style.text : '';
  if (to === 'SHAPE') {
    const c = stickyColors(o.style);
    return { update: [{ id: o.id, type: 'SHAPE', style: { ...o.style, shape, fill: c.background, stroke: c.border, color: c.text, text } }] };
  }
  const color = typeof o.style?.stickyColor === 'string' && STICKY_PALETTE[o.style.stickyColor] ? o.style.stickyColor : 'yellow';
  return { update: [{ id: o.id, type: 'STICKY', style: { ...o.style, stickyColor: color, fontSize: typeof o.style?.fontSize === 'number' ? o.style.fontSize : 12 } }] };
}

const SWAPPED_METADATA = [['startPoint', 'endPoint'], ['startObjectId', 'endObjectId'], ['startAnchor', 'endAnchor']] as const;
const SWAPPED_STYLE = [['startArrow', 'endArrow'], ['startCap', 'endCap']] as const;

/** Exchanges a connector's ends: points, objects, anchors, arrows and caps. */
export function swapConnectorEnds(c: CanvasObject): ObjectBatch {
  const metadata = { ...c.metadata };
  const style = { ...c.style };
  const swap = (map: Record<string, unknown>, [a, b]: readonly [string, string]) => {
    const va = map[a];
    const vb = map[b];
    if (vb === undefined) delete map[a]; else map[a] = vb;
    if (va === undefined) delete map[b]; else map[b] = va;
  };
  for (const pair of SWAPPED_METADATA) swap(metadata, pair);
  for (const pair of SWAPPED_STYLE) swap(style, pair);
  return { update: [{ id: c.id, metadata, style }] };
}

/** Sets a connector's start or end cap, with the arrow flag that older clients read. */
export function setConnectorCap(c: CanvasObject, end: 'start' | 'end', cap: string): ObjectBatch {
  return withStyle(c, { [`${end}Cap`]: cap, [`${end}Arrow`]: cap !== 'none' });
}

/** Addresses a link on the board may open: web pages only (and mail where a field allows it). */
export function openableLink(url: unknown, allowMail = false): string | null {
  if (typeof url !== 'string') return null;
  let parsed: URL;
  try {
    parsed = new URL(url.trim());
  } catch {
    return null;
  }
  if (parsed.protocol === 'http:' || parsed.protocol === 'https:' || (allowMail && parsed.protocol === 'mailto:')) return parsed.href;
  return null;
}
