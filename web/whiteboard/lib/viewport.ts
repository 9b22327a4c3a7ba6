/** Zooming and fitting the view, and the colour and name a member's cursor shows with. */
import { unionBounds } from './geometry';
import { isLineObject } from './objects';
import type { CanvasObject, Point, Viewport } from './types';

export const MIN_ZOOM = 0.1;
export const MAX_ZOOM = 4;
export const clampZoom = (z: number) => Math.min(MAX_ZOOM, Math.max(MIN_ZOOM, z));

/** Zooms keeping the board point under the screen point `p` where it is. */
export function zoomAt(viewport: Viewport, p: Point, zoom: number): Viewport {
  const z = clampZoom(zoom);
  const bx = (p.x - viewport.x) / viewport.zoom;
  const by = (p.y - viewport.y) / viewport.zoom;
  return { zoom: z, x: p.x - bx * z, y: p.y - by * z };
}

/** The view that shows every visible object that is not a line; the origin at 100 % when there are none. */
export function fitView(objects: Iterable<CanvasObject>, size: { w: number; h: number }): Viewport {
  const bounds = unionBounds([...objects].filter((o) => !o.hidden && !isLineObject(o)));
  if (!bounds) return { x: 80, y: 60, zoom: 1 };
  const zoom = clampZoom(Math.min(size.w / (bounds.w + 160), size.h / (bounds.h + 160)));
  return { zoom, x: size.w / 2 - (bounds.x + bounds.w / 2) * zoom, y: size.h / 2 - (bounds.y + bounds.h / 2) * zoom };
}

/** The view that centres a rectangle for a focus request. */
export function focusView(r: { x: number; y: number; w: number; h: number }, size: { w: number; h: number }): Viewport {
  const zoom = clampZoom(Math.min(size.w / (r.w + 320), size.h / (r.h + 320), 1.5));
  return { zoom, x: size.w / 2 - (r.x + r.w / 2) * zoom, y: size.h / 2 - (r.y + r.h / 2) * zoom };
}

export const USER_COLORS = ['#e11d48', '#7c3aed', '#2563eb', '#059669', '#d97706', '#0891b2', '#db2777'] as const;

/** A member's colour: the same for every viewer, from a 32-bit hash of the id. */
export function userColor(userId: string): string {
  let h = 0;
  for (let i = 0; i < userId.length; i++) h = (Math.imul(h, 31) + userId.charCodeAt(i)) | 0;
  return USER_COLORS[Math.abs(h) % USER_COLORS.length]!;
}

export function displayName(user: { firstName?: string | null; lastName?: string | null; email?: string | null }): string {
  const name = [user.firstName, user.lastName].filter(Boolean).join(' ').trim();
  return name || user.email || '';
}
