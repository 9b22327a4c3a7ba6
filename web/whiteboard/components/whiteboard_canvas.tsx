/**
 * The drawing surface of an open board: draws the visible objects, and turns pointer, wheel and
 * keyboard input into store edits (placing, selecting, moving with snapping, resizing, rotating,
 * the pen, connecting with quick-connect dots, moving connector ends, zooming and panning). On a
 * read-only board it only pans, zooms, shows and copies.
 */
import { memo, useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type PointerEvent as ReactPointerEvent } from 'react';
import { Link2 } from 'lucide-react';
import { useStore } from 'zustand';
import { whiteboardStore as store } from '../board_session';
import { nearestAnchor, objectCentre, pointInRect, rectOf, rectsOverlap, resizeRect, screenToBoard, SIDES, sideEndPoint, unionBounds, connectorSide, type ResizeHandle } from '../lib/geometry';
import { buildHitIndex, hitTestIndexed, type HitIndex } from '../lib/hit_test';
import { frameAtPoint, frameChildren, isLineObject, newObjectId } from '../lib/objects';
import { autoPlace, newConnector, objectLike, placeObject, quickConnect, reactionChips, REACTION_EMOJIS, textUpdate, toggleReaction } from '../lib/placement';
import { connectorEnds, isConnector, previewConnectorPath, routeBounds, routingOf } from '../lib/routing';
import { snapBounds, snapCandidates, snapLines, type Guide } from '../lib/snap';
import type { CanvasObject, MetadataMap, ObjectMap, Point, Rect, Side } from '../lib/types';
import { fitView, focusView, zoomAt } from '../lib/viewport';
import { openBoardLink } from './board_page_links';
import { ObjectBox, stackLevel } from './object_box';
import type { RenderContext } from './object_renderers';
import { ConnectorToolbar, ObjectContextToolbar } from './object_toolbar';
import { drawDragLines, type DragGuides } from './drag_lines';
import { VectorLayer } from './vector_layer';

export const CANVAS_TEXT = {
  toggleReaction: 'Toggle your reaction',
  addReaction: 'Add reaction',
  openLink: 'Open link',
} as const;

const SNAP_PX = 6;
const REACH_PX = 58;
const DOT_OFFSET_PX = 44;
const MOVE_THRESHOLD_PX = 3;
const CURSOR_INTERVAL_MS = 50;
const SELECTION = '#1769e8';
const TEXT_TYPES = new Set(['TEXT', 'STICKY', 'SHAPE', 'FRAME', 'MINDMAP', 'COMMENT']);
const NO_GUIDES = { vertical: [] as Guide[], horizontal: [] as Guide[] };

export interface WhiteboardCanvasProps {
  readOnly: boolean;
  /** On a read-only board, whether the member may still pin comments (a commenter). */
  canComment?: boolean;
  selfUserId: string | null;
  onCursor?(p: Point): void;
  onOpenEntity?(object: CanvasObject): void;
  onPlaceComment?(p: Point): void;
  onRequestUpload?(kind: 'image' | 'file', p: Point, objectId: string): void;
  /** Offered by the board's context menu for the selected objects. */
  onConvertToTask?(ids: string[]): void;
  /** Opens the new-comment card on an object. */
  onAddComment?(objectId: string): void;
  /** Context of the renderers: names of creators, pictures of stored files. */
  resolveUserName?(userId: string): string | null;
  resolveFileUrl?(fileId: string): Promise<Blob>;
  /** Drawn over the canvas in screen space (comment pins, menus). */
  overlay?: React.ReactNode;
}

type Gesture =
  | { kind: 'pan'; last: Point }
  | { kind: 'marquee'; start: Point; shift: boolean }
  | { kind: 'move'; startScreen: Point; start: Point; origin: Map<string, Rect>; bounds: Rect; candidates: Rect[]; moved: boolean }
  | { kind: 'resize'; id: string; handle: ResizeHandle; start: Point; rect: Rect; candidates: Rect[] }
  | { kind: 'rotate'; id: string }
  | { kind: 'place'; tool: string; start: Point }
  | { kind: 'connect'; fromId: string; side: Side; start: Point }
  | { kind: 'endpoint'; id: string; end: 'start' | 'end'; startScreen: Point; moved: boolean }
  | { kind: 'pen' };

interface ConnectDraft { fromId: string; fromAnchor: Side; to: Point; toId?: string | null }

const isEditable = (el: EventTarget | null) =>
  el instanceof HTMLElement && (el.tagName === 'INPUT' || el.tagName === 'TEXTAREA' || el.tagName === 'SELECT' || el.isContentEditable);

function grown(o: CanvasObject, by: number): Rect {
  return { x: o.x - by, y: o.y - by, w: o.width + 2 * by, h: o.height + 2 * by };
}

/** The topmost visible object that is not a line, under p within `reach`, other than the excluded ones. */
function targetAt(objects: ObjectMap, p: Point, reach: number, exclude: ReadonlySet<string>): CanvasObject | null {
  let best: CanvasObject | null = null;
  for (const o of objects.values()) {
    if (o.hidden || isLineObject(o) || exclude.has(o.id) || !pointInRect(p, grown(o, reach))) continue;
    if (!best || o.zIndex > best.zIndex || (best.type === 'FRAME' && o.type !== 'FRAME')) best = o;
  }
  return best;
}

function boundsOf(objects: ObjectMap, ids: readonly string[]): Rect | null {
  const rects = ids.map((id) => objects.get(id)).filter((o): o is CanvasObject => !!o).map((o) => {
    const r = isLineObject(o) ? routeBounds(o, objects) : rectOf(o);
    return { x: r.x, y: r.y, width: r.w, height: r.h };
  });
  return unionBounds(rects);
}

export function WhiteboardCanvas({ readOnly, canComment = false, selfUserId, onCursor, onOpenEntity, onPlaceComment, onRequestUpload, onAddComment, resolveUserName, resolveFileUrl, overlay }: WhiteboardCanvasProps) {
  /** The drag under way, read by the objects' selector and by the pointer handlers between renders. */
  const liftRef = useRef<Lift | null>(null);
  const heldObjects = useRef<ObjectMap | null>(null);
  // While a drag whose every drawn mark slides runs, the surface keeps the objects it drew: the
  // moves only change lifted objects, which the sliding layer and the drag canvas show, so the
  // surface is not rendered again on every move. Any change elsewhere (another member's edit)
  // still renders it.
  const objects = useStore(store, (s) => {
    const lift = liftRef.current;
    const held = heldObjects.current;
    if (lift?.still && held && held !== s.objects && onlyDragMoved(s.objects, held, lift)) return held;
    return (heldObjects.current = s.objects);
  });
  const selection = useStore(store, (s) => s.selection);
  const viewport = useStore(store, (s) => s.viewport);
  const tool = useStore(store, (s) => s.tool);
  const marquee = useStore(store, (s) => s.marquee);
  const penDraft = useStore(store, (s) => s.penDraft);
  const connectDraft = useStore(store, (s) => s.connectDraft) as ConnectDraft | null;
  const editingId = useStore(store, (s) => s.editingId);
  const cursors = useStore(store, (s) => s.cursors);
  const boardSize = useStore(store, (s) => s.boardSize);
  const focusRequest = useStore(store, (s) => s.focusRequest);
  const presenting = useStore(store, (s) => s.presenting);
  const toolOptions = useStore(store, (s) => s.toolOptions);

  const rootRef = useRef<HTMLDivElement>(null);
  const gesture = useRef<Gesture | null>(null);
  const lastCursorAt = useRef(0);
  const hitIndex = useRef<HitIndex | null>(null);
  /** The object under p, through an index built once per version of the objects. */
  const hitAt = (all: ObjectMap, p: Point) => {
    if (hitIndex.current?.byId !== all) hitIndex.current = buildHitIndex(all);
    return hitTestIndexed(hitIndex.current, p, 0);
  };
  const [guides, setGuides] = useState(NO_GUIDES);
  const [hoverId, setHoverId] = useState<string | null>(null);
  const [hoverDot, setHoverDot] = useState<{ objectId: string; side: Side } | null>(null);
  const [pickerId, setPickerId] = useState<string | null>(null);
  const [spaceHeld, setSpaceHeld] = useState(false);
  /**
   * While objects are dragged they and the connectors touching them are lifted off the board; the
   * rest of the board stays drawn from the objects as they were at the lift, so a pointer move
   * neither renders nor repaints the whole board. The dragged objects, the connectors between
   * them and their selection marks are drawn where they were at the lift, on a layer that slides
   * by the drag's offset; only the connectors bent by the drag (one end staying) are drawn anew.
   */
  const [lifted, setLiftedState] = useState<Lift | null>(null);
  const setLifted = (lift: Lift | null) => {
    liftRef.current = lift;
    setLiftedState(lift);
  };
  const liftBase = useRef<ObjectMap | null>(null);
  const dragOffset = useRef<Point>({ x: 0, y: 0 });
  const dragLayer = useRef<HTMLDivElement | null>(null);
  const toolbarLayer = useRef<HTMLDivElement | null>(null);
  const slideLayers = (offset: Point, z: number) => {
    dragOffset.current = offset;
    slide(dragLayer.current, offset.x, offset.y);
    slide(toolbarLayer.current, offset.x * z, offset.y * z);
  };
  const onDragLayer = useCallback((el: HTMLDivElement | null) => {
    dragLayer.current = el;
    if (el) slide(el, dragOffset.current.x, dragOffset.current.y);
  }, []);
  /** The connectors bent by the drag and the guides, drawn on the drag canvas straight from the store on every move. */
  const dragCanvas = useRef<HTMLCanvasElement | null>(null);
  const dragGuides = useRef<DragGuides>(NO_GUIDES);
  const drawDrag = useCallback(() => {
    const canvas = dragCanvas.current;
    const lift = liftRef.current;
    const ctx = canvas?.getContext('2d');
    if (!canvas || !lift || !ctx) return;
    const s = store.getState();
    const bent: CanvasObject[] = [];
    for (const id of lift.ids) {
      const o = lift.rigid.has(id) ? undefined : s.objects.get(id);
      if (o && !o.hidden) bent.push(o);
    }
    bent.sort((a, c) => a.zIndex - c.zIndex);
    const { x, y, zoom: z } = s.viewport;
    drawDragLines(ctx, bent, s.objects, dragGuides.current, { x, y, zoom: z, width: s.boardSize.w, height: s.boardSize.h, ratio: canvas.width / Math.max(1, s.boardSize.w) }, getComputedStyle(canvas).fontFamily || undefined);
  }, []);
  const onDragCanvas = useCallback((el: HTMLCanvasElement | null) => {
    dragCanvas.current = el;
    if (el) drawDrag();
  }, [drawDrag]);
  // A zoom, a pan or a resize during the drag moves the canvas: draw it again for the new view.
  useLayoutEffect(drawDrag, [drawDrag, lifted, viewport, boardSize]);
  const { zoom } = viewport;

  // The canvas's place on the page, read at a press and on resize: reading it on every move would
  // make the browser lay out the whole board again between moves.
  const origin = useRef<{ left: number; top: number } | null>(null);
  const readOrigin = () => {
    const r = rootRef.current!.getBoundingClientRect();
    origin.current = { left: r.left, top: r.top };
    return origin.current;
  };
  const toScreen = (e: { clientX: number; clientY: number }): Point => {
    const r = origin.current ?? readOrigin();
    return { x: e.clientX - r.left, y: e.clientY - r.top };
  };
  const toBoard = (e: { clientX: number; clientY: number }): Point => screenToBoard(toScreen(e), store.getState().viewport);

  // The canvas size, kept in the store.
  useEffect(() => {
    const el = rootRef.current;
    if (!el) return;
    const observer = new ResizeObserver(() => {
      origin.current = null;
      store.getState().setBoardSize({ w: el.clientWidth, h: el.clientHeight });
    });
    observer.observe(el);
    store.getState().setBoardSize({ w: el.clientWidth, h: el.clientHeight });
    return () => observer.disconnect();
  }, []);

  // Bring a requested object into view.
  useEffect(() => {
    if (!focusRequest || !boardSize.w) return;
    const s = store.getState();
    s.clearFocus();
    const o = s.objects.get(focusRequest.id);
    if (!o) return;
    s.setViewport(focusView(isLineObject(o) ? routeBounds(o, s.objects) : rectOf(o), boardSize));
  }, [focusRequest, boardSize]);

  const zoomCenter = useCallback((z: number) => {
    const s = store.getState();
    s.setViewport(zoomAt(s.viewport, { x: s.boardSize.w / 2, y: s.boardSize.h / 2 }, z));
  }, []);

  // The wheel pans, or zooms with Ctrl/Cmd; the page never scrolls.
  useEffect(() => {
    const el = rootRef.current;
    if (!el) return;
    const onWheel = (e: WheelEvent) => {
      e.preventDefault();
      const s = store.getState();
      if (e.ctrlKey || e.metaKey) {
        const r = el.getBoundingClientRect();
        s.setViewport(zoomAt(s.viewport, { x: e.clientX - r.left, y: e.clientY - r.top }, s.viewport.zoom * Math.exp(-0.0022 * e.deltaY)));
      } else {
        s.setViewport({ x: s.viewport.x - e.deltaX, y: s.viewport.y - e.deltaY });
      }
    };
    el.addEventListener('wheel', onWheel, { passive: false });
    return () => el.removeEventListener('wheel', onWheel);
  }, []);

  const nudgeOrDelete = useCallback((e: KeyboardEvent) => {
    const s = store.getState();
    const ids = [...s.selection, ...frameChildren(s.objects.values(), s.selection).map((o) => o.id)];
    if (e.key === 'Delete' || e.key === 'Backspace') {
      s.applyBatch({ delete: ids }, 'delete');
      s.setSelection([]);
      return;
    }
    const step = e.shiftKey ? 24 : 4;
    const arrows: Record<string, [number, number]> = { ArrowLeft: [-step, 0], ArrowRight: [step, 0], ArrowUp: [0, -step], ArrowDown: [0, step] };
    const [dx, dy] = arrows[e.key] ?? [0, 0];
    const update = ids.map((id) => s.objects.get(id)).filter((o): o is CanvasObject => !!o).map((o) => ({ id: o.id, x: o.x + dx, y: o.y + dy }));
    const moved = new Map(s.objects);
    for (const u of update) moved.set(u.id, { ...moved.get(u.id)!, ...u });
    const measured = [...moved.values()].filter((o) => isConnector(o) && !ids.includes(o.id)).flatMap((c) => {
      const { startObjectId, endObjectId } = c.metadata ?? {};
      if (!ids.includes(startObjectId as string) && !ids.includes(endObjectId as string)) return [];
      const r = routeBounds(c, moved);
      return [{ id: c.id, x: r.x, y: r.y, width: r.w, height: r.h }];
    });
    s.applyBatch({ update: [...update, ...measured] }, 'nudge');
  }, []);

  // Keys on the window, except while typing.
  useEffect(() => {
    const onKeyDown = (e: KeyboardEvent) => {
      if (e.key === ' ' && !isEditable(e.target)) {
        setSpaceHeld(true);
        e.preventDefault();
        return;
      }
      if (isEditable(e.target)) return;
      const s = store.getState();
      const mod = e.ctrlKey || e.metaKey;
      const key = e.key.toLowerCase();
      if (mod && key === 'z') { e.preventDefault(); if (!readOnly) (e.shiftKey ? s.redo() : s.undo()); return; }
      if (mod && key === 'y') { e.preventDefault(); if (!readOnly) s.redo(); return; }
      if (mod && key === 'c') { s.copySelection(); return; }
      if (mod && key === 'v') { e.preventDefault(); if (!readOnly) s.pasteClipboard(); return; }
      if (mod && key === 'd') { e.preventDefault(); if (!readOnly) s.duplicateSelection(); return; }
      if (mod && key === 'a') { e.preventDefault(); s.setSelection([...s.objects.keys()]); return; }
      if (mod) return;
      if (e.key === 'Escape') {
        s.setSelection([]); s.setEditing(null); s.setContextMenu(null); s.setPresenting(null); s.setConnectDraft(null);
        return;
      }
      if ((e.key === 'Delete' || e.key === 'Backspace' || e.key.startsWith('Arrow')) && s.selection.length) {
        e.preventDefault();
        if (!readOnly) nudgeOrDelete(e);
        return;
      }
      if (e.key === '+' || e.key === '=') zoomCenter(s.viewport.zoom * 1.2);
      else if (e.key === '-') zoomCenter(s.viewport.zoom / 1.2);
      else if (e.key === '0') s.setViewport({ zoom: 1 });
      else if (e.key === '1') s.setViewport(fitView(s.objects.values(), s.boardSize));
    };
    const onKeyUp = (e: KeyboardEvent) => {
      if (e.key === ' ') setSpaceHeld(false);
    };
    window.addEventListener('keydown', onKeyDown);
    window.addEventListener('keyup', onKeyUp);
    return () => {
      window.removeEventListener('keydown', onKeyDown);
      window.removeEventListener('keyup', onKeyUp);
    };
  }, [readOnly, nudgeOrDelete, zoomCenter]);

  const endpointMetadata = (connector: CanvasObject, end: 'start' | 'end', p: Point, all: ObjectMap): MetadataMap => {
    const m: MetadataMap = { ...connector.metadata };
    delete m[`${end}ObjectId`];
    delete m[`${end}Anchor`];
    delete m[`${end}Point`];
    const other = m[end === 'start' ? 'endObjectId' : 'startObjectId'];
    const exclude = new Set([connector.id, ...(typeof other === 'string' ? [other] : [])]);
    const target = targetAt(all, p, REACH_PX / store.getState().viewport.zoom, exclude);
    if (target) {
      m[`${end}ObjectId`] = target.id;
      m[`${end}Anchor`] = nearestAnchor(target, p).side;
    } else {
      m[`${end}Point`] = { x: p.x, y: p.y };
    }
    return m;
  };

  const place = (toolName: string, at: Point, size: { w: number; h: number } | null) => {
    const s = store.getState();
    if (toolName === 'comment') {
      onPlaceComment?.(at);
      s.setTool('select');
      return;
    }
    const id = newObjectId();
    const batch = placeObject(toolName, at, size, s.objects, s.toolOptions, s.canvasId ?? '', id);
    if (!batch) return;
    s.applyBatch(batch, `create ${toolName}`);
    s.setTool('select');
    s.setSelection([id]);
    if (toolName === 'image' || toolName === 'file') onRequestUpload?.(toolName, at, id);
  };

  const onPointerDown = (e: ReactPointerEvent<HTMLDivElement>) => {
    if (e.button === 2 || editingId) return;
    readOrigin();
    const s = store.getState();
    const p = toBoard(e);
    setGuides(NO_GUIDES);
    setPickerId(null);
    const el = e.target as HTMLElement;
    if (el.closest('[data-ui]')) return;
    rootRef.current?.setPointerCapture?.(e.pointerId);
    // A commenter cannot change the board but pins comments on it with the comment tool.
    if (readOnly && canComment && s.tool === 'comment' && e.button === 0 && !spaceHeld) {
      onPlaceComment?.(p);
      s.setTool('select');
      return;
    }
    if (spaceHeld || s.tool === 'hand' || e.button === 1 || readOnly) {
      gesture.current = { kind: 'pan', last: toScreen(e) };
      return;
    }
    if (s.tool === 'pen') {
      gesture.current = { kind: 'pen' };
      s.setPenDraft([p]);
      return;
    }
    if (s.tool !== 'select') {
      gesture.current = { kind: 'place', tool: s.tool, start: p };
      return;
    }
    const handle = el.closest<HTMLElement>('[data-handle]')?.dataset.handle;
    const single = s.selection.length === 1 ? s.objects.get(s.selection[0]!) : undefined;
    if (handle && single && !single.locked) {
      gesture.current = handle === 'rotate'
        ? { kind: 'rotate', id: single.id }
        : { kind: 'resize', id: single.id, handle: handle as ResizeHandle, start: p, rect: rectOf(single), candidates: snapCandidates(s.objects.values(), new Set([single.id])) };
      return;
    }
    const end = el.closest<HTMLElement>('[data-end]')?.dataset.end as 'start' | 'end' | undefined;
    if (end && single && isConnector(single) && !single.locked) {
      gesture.current = { kind: 'endpoint', id: single.id, end, startScreen: toScreen(e), moved: false };
      return;
    }
    const dot = el.closest<HTMLElement>('[data-dot]')?.dataset.dot;
    if (dot) {
      const [fromId, side] = dot.split(':') as [string, Side];
      const source = s.objects.get(fromId);
      if (source && !source.locked) {
        if (!s.selection.includes(fromId)) s.setSelection([fromId]);
        s.setConnectDraft({ fromId, fromAnchor: side, to: p } satisfies ConnectDraft);
        gesture.current = { kind: 'connect', fromId, side, start: p };
        return;
      }
    }
    const hit = hitAt(s.objects, p);
    if (hit && !hit.locked) {
      let next = s.selection;
      if (e.shiftKey) next = s.selection.includes(hit.id) ? s.selection.filter((id) => id !== hit.id) : [...s.selection, hit.id];
      else if (!s.selection.includes(hit.id)) next = [hit.id];
      s.setSelection(next);
      const movingIds = [...next.filter((id) => { const o = s.objects.get(id); return o && !isLineObject(o); }), ...frameChildren(s.objects.values(), next).map((o) => o.id)];
      const origin = new Map<string, Rect>();
      for (const id of movingIds) origin.set(id, rectOf(s.objects.get(id)!));
      const bounds = unionBounds([...origin.values()].map((r) => ({ x: r.x, y: r.y, width: r.w, height: r.h }))) ?? { x: p.x, y: p.y, w: 0, h: 0 };
      gesture.current = { kind: 'move', startScreen: toScreen(e), start: p, origin, bounds, candidates: snapCandidates(s.objects.values(), new Set(origin.keys())), moved: false };
      return;
    }
    if (hit) {
      s.setSelection([hit.id]);
      return;
    }
    if (!e.shiftKey) s.setSelection([]);
    s.setMarquee({ x: p.x, y: p.y, w: 0, h: 0 });
    gesture.current = { kind: 'marquee', start: p, shift: e.shiftKey };
  };

  const onPointerMove = (e: ReactPointerEvent<HTMLDivElement>) => {
    const s = store.getState();
    const p = toBoard(e);
    const now = performance.now();
    if (onCursor && now - lastCursorAt.current >= CURSOR_INTERVAL_MS) {
      lastCursorAt.current = now;
      onCursor(p);
    }
    const g = gesture.current;
    const z = s.viewport.zoom;
    if (!g) {
      if (s.tool !== 'select' || readOnly) return;
      const dotEl = (e.target as HTMLElement).closest<HTMLElement>('[data-dot]')?.dataset.dot;
      setHoverDot(dotEl ? { objectId: dotEl.split(':')[0]!, side: dotEl.split(':')[1] as Side } : null);
      const hit = hitAt(s.objects, p);
      if (hit && !hit.locked && !isLineObject(hit)) setHoverId(hit.id);
      else if (hoverId) {
        const was = s.objects.get(hoverId);
        if (!was || !pointInRect(p, grown(was, REACH_PX / z))) setHoverId(null);
      }
      return;
    }
    switch (g.kind) {
      case 'pan': {
        const at = toScreen(e);
        s.setViewport({ x: s.viewport.x + at.x - g.last.x, y: s.viewport.y + at.y - g.last.y });
        g.last = at;
        return;
      }
      case 'marquee':
        s.setMarquee({ x: Math.min(g.start.x, p.x), y: Math.min(g.start.y, p.y), w: Math.abs(p.x - g.start.x), h: Math.abs(p.y - g.start.y) });
        return;
      case 'move': {
        const at = toScreen(e);
        if (!g.moved && Math.hypot(at.x - g.startScreen.x, at.y - g.startScreen.y) < MOVE_THRESHOLD_PX) return;
        if (!g.moved) {
          dragOffset.current = { x: 0, y: 0 };
          dragGuides.current = NO_GUIDES;
          setLifted(liftOf(s.objects, g.origin.keys(), s.selection));
        }
        g.moved = true;
        const dx = p.x - g.start.x;
        const dy = p.y - g.start.y;
        const snap = snapBounds({ ...g.bounds, x: g.bounds.x + dx, y: g.bounds.y + dy }, g.candidates, SNAP_PX / z);
        const offset = { x: dx + snap.dx, y: dy + snap.dy };
        slideLayers(offset, z);
        s.previewObjectChanges([...g.origin].map(([id, r]) => ({ id, x: r.x + offset.x, y: r.y + offset.y })));
        dragGuides.current = { vertical: snap.vertical, horizontal: snap.horizontal };
        drawDrag();
        return;
      }
      case 'resize': {
        const shift = e.shiftKey;
        const dx = p.x - g.start.x;
        const dy = p.y - g.start.y;
        let r = resizeRect(g.rect, g.handle, dx, dy, shift);
        const xs = [...(g.handle.includes('w') ? [r.x] : []), ...(g.handle.includes('e') ? [r.x + r.w] : [])];
        const ys = [...(g.handle.includes('n') ? [r.y] : []), ...(g.handle.includes('s') ? [r.y + r.h] : [])];
        const c = snapLines(xs, ys, g.candidates, SNAP_PX / z);
        if (c.dx || c.dy) r = resizeRect(g.rect, g.handle, dx + c.dx, dy + c.dy, shift);
        s.previewObjectChanges([{ id: g.id, x: r.x, y: r.y, width: r.w, height: r.h }]);
        const snapped = snapBounds(r, g.candidates, 0.01);
        setGuides({ vertical: snapped.vertical, horizontal: snapped.horizontal });
        return;
      }
      case 'rotate': {
        const o = s.objects.get(g.id);
        if (!o) return;
        const c = objectCentre(o);
        const angle = (Math.atan2(p.y - c.y, p.x - c.x) * 180) / Math.PI + 90;
        s.previewObjectChanges([{ id: g.id, rotation: ((Math.round(angle) % 360) + 360) % 360 }]);
        return;
      }
      case 'connect': {
        const target = targetAt(s.objects, p, REACH_PX / z, new Set([g.fromId]));
        s.setConnectDraft({ fromId: g.fromId, fromAnchor: g.side, to: p, toId: target?.id ?? null } satisfies ConnectDraft);
        setHoverId(target?.id ?? g.fromId);
        return;
      }
      case 'endpoint': {
        const at = toScreen(e);
        if (!g.moved && Math.hypot(at.x - g.startScreen.x, at.y - g.startScreen.y) < MOVE_THRESHOLD_PX) return;
        g.moved = true;
        const connector = s.objects.get(g.id);
        if (connector) s.previewObjectChanges([{ id: g.id, metadata: endpointMetadata(connector, g.end, p, s.objects) }]);
        return;
      }
      case 'pen':
        s.setPenDraft([...(s.penDraft ?? []), p]);
        return;
      default:
    }
  };

  const onPointerUp = (e: ReactPointerEvent<HTMLDivElement>) => {
    const g = gesture.current;
    gesture.current = null;
    setGuides(NO_GUIDES);
    // The board is drawn as SVG again from the committed objects.
    if (liftRef.current) setLifted(null);
    dragGuides.current = NO_GUIDES;
    unslide(toolbarLayer.current);
    rootRef.current?.releasePointerCapture?.(e.pointerId);
    if (!g) return;
    const s = store.getState();
    const p = toBoard(e);
    const z = s.viewport.zoom;
    switch (g.kind) {
      case 'move': {
        if (g.moved) {
          const all = s.objects;
          const reparent = [];
          for (const id of g.origin.keys()) {
            const o = all.get(id);
            if (!o || o.type === 'FRAME' || isLineObject(o)) continue;
            const frame = frameAtPoint([...all.values()].filter((f) => f.id !== id), objectCentre(o));
            if ((frame?.id ?? null) === o.parentId) continue;
            reparent.push({ id, parentId: frame?.id ?? null, ...(frame && o.zIndex <= frame.zIndex ? { zIndex: frame.zIndex + 1 } : {}) });
          }
          if (reparent.length) s.previewObjectChanges(reparent);
        }
        s.commitLiveEdit('move');
        return;
      }
      case 'resize':
        s.commitLiveEdit('resize');
        return;
      case 'rotate':
        s.commitLiveEdit('rotate');
        return;
      case 'marquee': {
        const m = s.marquee;
        s.setMarquee(null);
        if (!m || (m.w <= 4 && m.h <= 4)) return;
        const inside = [...s.objects.values()].filter((o) => !o.hidden && !isLineObject(o) && rectsOverlap({ x: m.x, y: m.y, w: m.w, h: m.h }, rectOf(o))).map((o) => o.id);
        s.setSelection(g.shift ? [...new Set([...s.selection, ...inside])] : inside);
        return;
      }
      case 'place': {
        if (Math.abs(p.x - g.start.x) > 12 && Math.abs(p.y - g.start.y) > 12) {
          const c = snapLines([p.x], [p.y], snapCandidates(s.objects.values(), new Set()), SNAP_PX / z);
          const end = { x: p.x + c.dx, y: p.y + c.dy };
          place(g.tool, { x: Math.min(g.start.x, end.x), y: Math.min(g.start.y, end.y) }, { w: Math.abs(end.x - g.start.x), h: Math.abs(end.y - g.start.y) });
        } else {
          place(g.tool, p, null);
        }
        return;
      }
      case 'connect': {
        s.setConnectDraft(null);
        const source = s.objects.get(g.fromId);
        if (!source) return;
        const d = Math.hypot(p.x - g.start.x, p.y - g.start.y);
        const target = d >= 6 ? targetAt(s.objects, p, REACH_PX / z, new Set([g.fromId])) : null;
        if (target) {
          const c = newConnector({ startObjectId: source.id, startAnchor: g.side, endObjectId: target.id, endAnchor: nearestAnchor(target, p).side }, s.objects, s.toolOptions, s.canvasId ?? '', newObjectId());
          s.applyBatch({ create: [c] }, 'connect');
          return;
        }
        const far = d >= 6 && !pointInRect(p, grown(source, 24));
        const made = quickConnect(source, g.side, far ? p : null, s.objects, s.toolOptions, () => newObjectId());
        s.applyBatch(made.batch, 'connect new object');
        s.setSelection([made.createdId]);
        return;
      }
      case 'endpoint': {
        const connector = s.objects.get(g.id);
        if (g.moved && connector) {
          const metadata = endpointMetadata(connector, g.end, p, s.objects);
          const r = routeBounds({ ...connector, metadata }, s.objects);
          s.previewObjectChanges([{ id: g.id, metadata, x: r.x, y: r.y, width: r.w, height: r.h }]);
        }
        s.commitLiveEdit('move connector end');
        return;
      }
      case 'pen': {
        const points = s.penDraft ?? [];
        s.setPenDraft(null);
        if (points.length < 2) return;
        const xs = points.map((q) => q.x);
        const ys = points.map((q) => q.y);
        const x = Math.min(...xs);
        const y = Math.min(...ys);
        const top = Math.max(0, ...[...s.objects.values()].map((o) => o.zIndex));
        s.applyBatch({ create: [{
          id: newObjectId(), canvasId: s.canvasId ?? '', type: 'PEN', x, y, width: Math.max(...xs) - x, height: Math.max(...ys) - y, rotation: 0,
          zIndex: top + 1, parentId: null, locked: false, hidden: false, version: 1, style: { stroke: '#465168', strokeWidth: 2.5 }, metadata: { points },
        }] }, 'pen stroke');
        return;
      }
      default:
    }
  };

  const onDoubleClick = (e: React.MouseEvent) => {
    if (readOnly) return;
    const s = store.getState();
    const hit = hitAt(s.objects, toBoard(e));
    if (!hit) return;
    // A locked object keeps its text: unlock it first to edit it in place.
    if (TEXT_TYPES.has(hit.type)) { if (!hit.locked) s.setEditing(hit.id); }
    else onOpenEntity?.(hit);
  };

  const onContextMenu = (e: React.MouseEvent) => {
    e.preventDefault();
    const s = store.getState();
    const p = toBoard(e);
    const hit = hitAt(s.objects, p);
    if (hit && !s.selection.includes(hit.id)) s.setSelection([hit.id]);
    const r = rootRef.current!.getBoundingClientRect();
    s.setContextMenu({ x: e.clientX - r.left, y: e.clientY - r.top, worldX: p.x, worldY: p.y, objectId: hit?.id ?? null });
  };

  // What is drawn: visible objects in or near the view, lines always.
  const view = {
    x: -viewport.x / zoom - 200, y: -viewport.y / zoom - 200, w: boardSize.w / zoom + 400, h: boardSize.h / zoom + 400,
  };
  // The still board keeps the objects of the lift until something else on it changes (another
  // member's edit arriving mid-drag), then takes the new ones.
  let layerObjects = objects;
  if (lifted) {
    const base = liftBase.current ?? lifted.board;
    if (base.size === objects.size && unchangedOutside(objects, base, lifted.ids)) layerObjects = base;
    else liftBase.current = objects;
  } else liftBase.current = null;
  const { boxes, lines } = useMemo(() => {
    const b: CanvasObject[] = [];
    const l: CanvasObject[] = [];
    for (const o of layerObjects.values()) {
      if (o.hidden || lifted?.ids.has(o.id)) continue;
      if (isLineObject(o)) l.push(o);
      else if (rectsOverlap(view, rectOf(o))) b.push(o);
    }
    l.sort((a, c) => a.zIndex - c.zIndex);
    return { boxes: b, lines: l };
    // The view rectangle is recomputed from these on every render.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [layerObjects, lifted, viewport.x, viewport.y, zoom, boardSize.w, boardSize.h]);
  // What slides with the drag is drawn as it was at the lift, the rest of the lifted as it is now.
  const atLift = (id: string) => (lifted ? shownAtLift(objects.get(id), lifted.board.get(id)) : objects.get(id));
  const byZ = (a: CanvasObject, c: CanvasObject) => a.zIndex - c.zIndex;
  const sliding = lifted ? [...lifted.rigid].map(atLift).filter((o): o is CanvasObject => !!o && !o.hidden) : [];
  const slidingLines = sliding.filter(isLineObject).sort(byZ);
  const slidingBoxes = sliding.filter((o) => !isLineObject(o));

  const selected = selection.map((id) => objects.get(id)).filter((o): o is CanvasObject => !!o);
  const single = selected.length === 1 ? selected[0]! : null;
  // The selection's frame slides with the drag when everything in it does.
  const frameSlides = !!lifted && selection.length > 0 && selection.every((id) => lifted.rigid.has(id));
  const frame = !readOnly && selected.length ? boundsOf(frameSlides ? lifted!.board : objects, selection) : null;
  const pad = 20 / zoom;
  const showDots = tool === 'select' && !readOnly && !presenting;
  const dotObjects = showDots
    ? [...new Set([...(single && !isLineObject(single) ? [single.id] : []), ...(hoverId ? [hoverId] : [])])]
      .map((id) => (lifted?.rigid.has(id) ? atLift(id) : objects.get(id))).filter((o): o is CanvasObject => !!o && !o.locked && !o.hidden && !isLineObject(o) && o.id !== editingId)
    : [];
  const slidingDots = dotObjects.filter((o) => lifted?.rigid.has(o.id));
  const stillDots = dotObjects.filter((o) => !lifted?.rigid.has(o.id));
  const frameMarks = frame && (
    <>
      <div data-selection-frame className="pointer-events-none absolute" style={{ left: frame.x - pad, top: frame.y - pad, width: frame.w + 2 * pad, height: frame.h + 2 * pad, border: `${2 / zoom}px solid ${SELECTION}b3`, borderRadius: 6 / zoom, zIndex: 3_000_000 }} />
      {single && !single.locked && !isLineObject(single) && (
        <Handles rect={{ x: frame.x - pad, y: frame.y - pad, w: frame.w + 2 * pad, h: frame.h + 2 * pad }} zoom={zoom} />
      )}
    </>
  );
  const dots = (of: CanvasObject[]) => of.map((o) => SIDES.map((side) => {
    const anchor = sideEndPoint(o, side);
    const d = DOT_OFFSET_PX / zoom - 20;
    const dir = { n: [0, -1], e: [1, 0], s: [0, 1], w: [-1, 0] }[side];
    const hot = hoverDot?.objectId === o.id && hoverDot.side === side;
    const size = (hot ? 16 : 12) / zoom;
    return (
      <div
        key={`${o.id}${side}`} data-dot={`${o.id}:${side}`} aria-label="Connect"
        className="absolute rounded-full"
        style={{ left: anchor.x + dir![0]! * d - size / 2, top: anchor.y + dir![1]! * d - size / 2, width: size, height: size, zIndex: 3_000_001, background: hot ? SELECTION : '#fff', border: `${1.5 / zoom}px solid ${SELECTION}`, cursor: 'crosshair' }}
      />
    );
  }));

  // Dashed previews: the connector being dragged out, or the ghost of quick-connect.
  const previews: string[] = [];
  let ghost: CanvasObject | null = null;
  const routing = routingOf({ style: { routing: toolOptions.connectorRouting } });
  if (connectDraft) {
    const source = objects.get(connectDraft.fromId);
    const target = connectDraft.toId ? objects.get(connectDraft.toId) : null;
    if (source) {
      const start = sideEndPoint(source, connectDraft.fromAnchor);
      const end = target ? sideEndPoint(target, connectorSide(target, start)) : connectDraft.to;
      previews.push(previewConnectorPath(start, end, routing, source, { start: connectDraft.fromAnchor, end: target ? connectorSide(target, start) : null }));
    }
  } else if (hoverDot) {
    const source = objects.get(hoverDot.objectId);
    if (source) {
      const like = objectLike(source, toolOptions, 'ghost');
      const at = autoPlace(source, hoverDot.side, like.width, like.height, objects);
      ghost = { ...like, ...at };
      const start = sideEndPoint(source, hoverDot.side);
      const endSide = connectorSide(ghost, start);
      previews.push(previewConnectorPath(start, sideEndPoint(ghost, endSide), routing, source, { start: hoverDot.side, end: endSide }));
    }
  }

  const editing = editingId ? objects.get(editingId) : null;
  const renderContext = useMemo(
    () => ({ selected: false, zoom, byId: objects, editing: false, readOnly, onOpenEntity, resolveFileUrl, resolveUserName }),
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [readOnly, resolveFileUrl, resolveUserName],
  );
  const cursor = tool === 'hand' || spaceHeld || gesture.current?.kind === 'pan' ? 'grab' : tool === 'select' ? 'default' : 'crosshair';
  const ends = single && isConnector(single) && !single.locked && !readOnly ? connectorEnds(single, objects) : null;

  return (
    <div
      ref={rootRef}
      data-testid="whiteboard-canvas"
      className="relative h-full w-full touch-none select-none overflow-hidden bg-[#f7f8fa]"
      style={{
        cursor,
        backgroundImage: 'radial-gradient(rgba(120,130,150,.35) 1px, transparent 1px)',
        backgroundSize: `${24 * zoom}px ${24 * zoom}px`,
        backgroundPosition: `${viewport.x}px ${viewport.y}px`,
      }}
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={onPointerUp}
      onPointerLeave={() => { if (!gesture.current) { setHoverId(null); setHoverDot(null); } }}
      onDoubleClick={onDoubleClick}
      onContextMenu={onContextMenu}
    >
      <div className="absolute left-0 top-0" style={{ transform: `translate(${viewport.x}px, ${viewport.y}px) scale(${zoom})`, transformOrigin: '0 0' }}>
        <BoardLayer boxes={boxes} lines={lines} byId={layerObjects} editingId={editingId} context={renderContext} zoom={zoom} />
        <VectorLayer lines={NO_LINES} byId={objects} penDraft={penDraft} previews={previews} guides={lifted ? NO_GUIDES : guides} zoom={zoom} />
        {lifted && (
          <>
            {/* Drawn anew on every move, in place of their SVG: covers the view at one device pixel per canvas pixel. */}
            <canvas
              ref={onDragCanvas} data-testid="drag-lines" className="pointer-events-none absolute"
              width={Math.round(boardSize.w * devicePixelRatio())} height={Math.round(boardSize.h * devicePixelRatio())}
              style={{ left: -viewport.x / zoom, top: -viewport.y / zoom, width: boardSize.w / zoom, height: boardSize.h / zoom, zIndex: 2_400_000 }}
            />
            <div ref={onDragLayer} data-testid="drag-layer" className="pointer-events-none absolute left-0 top-0" style={{ ...OWN_LAYER, zIndex: 2_500_000 }}>
              <VectorLayer lines={slidingLines} byId={lifted.board} penDraft={null} previews={NO_PREVIEWS} guides={NO_GUIDES} zoom={zoom} />
              {slidingBoxes.map((o) => <ObjectBox key={o.id} object={o} editing={false} context={renderContext} />)}
              {frameSlides && frameMarks}
              {dots(slidingDots)}
            </div>
          </>
        )}
        {boxes.filter((o) => linkOf(o)).map((o) => <LinkBadge key={`l${o.id}`} object={o} url={linkOf(o)!} />)}
        {boxes.filter((o) => o.id === single?.id || o.metadata?.reactions || o.metadata?.emoji).map((o) => <Reactions key={`r${o.id}`} object={o} selfUserId={selfUserId} selected={!readOnly && single?.id === o.id} pickerOpen={pickerId === o.id} onPicker={setPickerId} readOnly={readOnly} />)}
        {ghost && <div className="pointer-events-none absolute opacity-45" style={{ left: ghost.x, top: ghost.y, width: ghost.width, height: ghost.height, zIndex: stackLevel(ghost) + 10 }}><ObjectBox object={{ ...ghost, x: 0, y: 0 }} editing={false} /></div>}
        {!frameSlides && frameMarks}
        {dots(stillDots)}
        {ends && (['start', 'end'] as const).map((end) => (
          <div key={end} data-end={end} className="absolute rounded-full bg-white" style={{ left: ends[end].x - 6, top: ends[end].y - 6, width: 12, height: 12, border: `2px solid ${SELECTION}`, zIndex: 3_000_002, cursor: 'move' }} />
        ))}
        {marquee && <div className="pointer-events-none absolute" style={{ left: marquee.x, top: marquee.y, width: marquee.w, height: marquee.h, border: `${1 / zoom}px solid ${SELECTION}`, background: `${SELECTION}1a`, zIndex: 3_000_003 }} />}
        {editing && <TextEditor object={editing} zoom={zoom} />}
        {[...cursors.values()].map((c) => (
          <div key={c.userId} data-remote-cursor={c.userId} className="pointer-events-none absolute" style={{ left: c.x, top: c.y, zIndex: 4_000_000, transform: `scale(${1 / zoom})`, transformOrigin: '0 0' }}>
            <svg width="16" height="18" viewBox="0 0 16 18"><path d="M1 1 L1 15 L5 11 L8 17 L10 16 L7 10 L13 10 Z" fill={c.color} stroke="#fff" strokeWidth="1" /></svg>
            <span className="ml-3 whitespace-nowrap rounded px-1.5 py-0.5 text-[11px] font-medium text-white" style={{ background: c.color }}>{c.name || c.userId.slice(0, 6)}</span>
          </div>
        ))}
      </div>
      {/* The toolbar of a dragged object stays where it was at the lift and slides with the drag (the bar sizes to its tools, not to this box). */}
      <div ref={toolbarLayer} className="absolute left-0 top-0" style={{ zIndex: 20, willChange: 'transform' }}>
        {single && !readOnly && !presenting && !editingId && (
          isLineObject(single)
            ? (isConnector(single) && !single.locked && <ConnectorToolbar key={single.id} object={single} viewport={viewport} />)
            : <ObjectContextToolbar key={single.id} object={(lifted?.rigid.has(single.id) ? atLift(single.id) : null) ?? single} viewport={viewport} selfUserId={selfUserId} onAddComment={onAddComment} />
        )}
      </div>
      {overlay}
    </div>
  );
}

const NO_LINES: CanvasObject[] = [];
const NO_PREVIEWS: string[] = [];
/** A layer the browser composites apart: painting inside it leaves the board alone, and laying it out lays out nothing else. */
const OWN_LAYER = { width: 1, height: 1, contain: 'layout size style', willChange: 'transform' } as const;

/** What a drag lifts: every id off the board, those that slide unchanged with it, and the board at the lift. */
interface Lift {
  ids: ReadonlySet<string>;
  rigid: ReadonlySet<string>;
  board: ObjectMap;
  /** Whether the selection slides whole, so that nothing drawn by the surface itself changes during the drag. */
  still: boolean;
}

const devicePixelRatio = () => (typeof window !== 'undefined' && window.devicePixelRatio) || 1;

/**
 * Slides an element by a translation the compositor applies: an animation held at one value whose
 * keyframes change per move. Setting `transform` itself would make the browser sort every paint
 * chunk of the board into layers again on each move; an animated transform does not.
 */
function slide(el: HTMLElement | null, x: number, y: number) {
  if (!el) return;
  const transform = `translate(${x}px, ${y}px)`;
  const held = slides.get(el);
  if (held) (held.effect as KeyframeEffect).setKeyframes([{ transform }, { transform }]);
  else if (typeof el.animate === 'function') slides.set(el, el.animate([{ transform }, { transform }], { duration: 1e9, fill: 'forwards' }));
  else el.style.transform = transform;
}

function unslide(el: HTMLElement | null) {
  if (!el) return;
  slides.get(el)?.cancel();
  slides.delete(el);
  el.style.transform = '';
}

const slides = new WeakMap<HTMLElement, Animation>();

/** The object as it is now, placed where it was at the lift; the lift's own version when nothing else changed. */
function shownAtLift(now: CanvasObject | undefined, then: CanvasObject | undefined): CanvasObject | undefined {
  if (!now || !then || now === then) return now;
  for (const key of Object.keys(now) as (keyof CanvasObject)[]) {
    if (key !== 'x' && key !== 'y' && now[key] !== then[key]) return { ...now, x: then.x, y: then.y };
  }
  return then;
}

function unchangedOutside(now: ObjectMap, before: ObjectMap, ids: ReadonlySet<string>): boolean {
  for (const [id, o] of now) if (before.get(id) !== o && !ids.has(id)) return false;
  return true;
}

/**
 * Whether the drag's own moves are all that changed: nothing outside the lift, and the objects
 * that slide differ only in where they are (a remote change of their look must still show).
 */
function onlyDragMoved(now: ObjectMap, before: ObjectMap, lift: Lift): boolean {
  if (now.size !== before.size || !unchangedOutside(now, before, lift.ids)) return false;
  for (const id of lift.rigid) {
    const was = before.get(id);
    if (now.get(id) !== was && shownAtLift(now.get(id), was) !== was) return false;
  }
  return true;
}

/**
 * The objects being dragged and every connector with an end on one of them; of those, the dragged
 * objects and the connectors with both ends on them slide unchanged (connectors that jump over
 * others are drawn anew, as their crossings change).
 */
function liftOf(all: ObjectMap, moved: Iterable<string>, selection: readonly string[]): Lift {
  const moving = new Set(moved);
  const ids = new Set(moving);
  const rigid = new Set(moving);
  for (const o of all.values()) {
    if (!isConnector(o) || ids.has(o.id)) continue;
    const m = o.metadata ?? {};
    const start = moving.has(String(m.startObjectId ?? ''));
    const end = moving.has(String(m.endObjectId ?? ''));
    if (start || end) ids.add(o.id);
    if (start && end && !o.style?.lineJumps) rigid.add(o.id);
  }
  return { ids, rigid, board: all, still: selection.every((id) => rigid.has(id)) };
}

/** The board's lines and boxes; skipped as a whole while its inputs stay the same, as during a drag. */
const BoardLayer = memo(function BoardLayer({ boxes, lines, byId, editingId, context, zoom }: {
  boxes: CanvasObject[]; lines: CanvasObject[]; byId: ObjectMap; editingId: string | null; context: RenderContext; zoom: number;
}) {
  return (
    <>
      <VectorLayer lines={lines} byId={byId} penDraft={null} previews={NO_PREVIEWS} guides={NO_GUIDES} zoom={zoom} />
      {boxes.map((o) => <ObjectBox key={o.id} object={o} editing={o.id === editingId} context={context} />)}
    </>
  );
});

function Handles({ rect, zoom }: { rect: Rect; zoom: number }) {
  const size = 14 / zoom;
  const corners: [ResizeHandle, number, number][] = [['nw', rect.x, rect.y], ['ne', rect.x + rect.w, rect.y], ['se', rect.x + rect.w, rect.y + rect.h], ['sw', rect.x, rect.y + rect.h]];
  const rot = 12 / zoom;
  return (
    <>
      {corners.map(([h, x, y]) => (
        <div key={h} data-handle={h} className="absolute rounded-full bg-white" style={{ left: x - size / 2, top: y - size / 2, width: size, height: size, border: `${2 / zoom}px solid ${SELECTION}`, zIndex: 3_000_002, cursor: `${h}-resize` }} />
      ))}
      <div data-handle="rotate" className="absolute rounded-full bg-white" style={{ left: rect.x + rect.w / 2 - rot / 2, top: rect.y - 30 / zoom - rot / 2, width: rot, height: rot, border: `${2 / zoom}px solid ${SELECTION}`, zIndex: 3_000_002, cursor: 'grab' }} />
    </>
  );
}

function TextEditor({ object, zoom }: { object: CanvasObject; zoom: number }) {
  const initial = String(object.type === 'FRAME' ? object.metadata?.name ?? '' : object.metadata?.text ?? object.style?.text ?? '');
  const [text, setText] = useState(initial);
  const commit = () => {
    const s = store.getState();
    const current = s.objects.get(object.id);
    if (current && text !== initial) s.applyBatch(textUpdate(current, text), 'edit text');
    s.setEditing(null);
  };
  return (
    <textarea
      data-ui
      autoFocus
      aria-label="Text"
      className="absolute resize-none rounded border border-[#1769e8] bg-white/95 p-2 text-slate-800 outline-none"
      style={{ left: object.x, top: object.y, width: object.width, height: Math.max(object.height, 40), zIndex: 3_500_000, fontSize: Math.max(12, 14 / Math.max(zoom, 0.5)) }}
      value={text}
      onChange={(e) => setText(e.target.value)}
      onBlur={commit}
      onKeyDown={(e) => {
        if (e.key === 'Escape' || (e.key === 'Enter' && (e.metaKey || e.ctrlKey))) commit();
      }}
    />
  );
}

const linkOf = (o: CanvasObject): string | null => (typeof o.metadata?.linkUrl === 'string' && o.metadata.linkUrl.trim() ? o.metadata.linkUrl : null);

/** The badge at the lower right of an object with a link: opens it outside the app, web addresses only. */
function LinkBadge({ object, url }: { object: CanvasObject; url: string }) {
  return (
    <button data-ui type="button" title={CANVAS_TEXT.openLink} aria-label={CANVAS_TEXT.openLink}
      className="absolute flex size-5 items-center justify-center rounded-full border border-slate-300 bg-white text-[#4f46e5] shadow-sm hover:bg-[#eef4ff]"
      style={{ left: object.x + object.width - 22, top: object.y + object.height - 22, zIndex: 3_000_004 }}
      onPointerDown={(e) => e.stopPropagation()}
      onClick={(e) => { e.stopPropagation(); openBoardLink(url); }}>
      <Link2 className="size-3" />
    </button>
  );
}

function Reactions({ object, selfUserId, selected, pickerOpen, onPicker, readOnly }: {
  object: CanvasObject; selfUserId: string | null; selected: boolean; pickerOpen: boolean; onPicker(id: string | null): void; readOnly: boolean;
}) {
  const me = selfUserId ?? 'me';
  const chips = reactionChips(object, me);
  if (!chips.length && !selected) return null;
  const toggle = (emoji: string) => {
    if (readOnly) return;
    const s = store.getState();
    const current = s.objects.get(object.id);
    const batch = current && toggleReaction(current, emoji, me);
    if (batch) s.applyBatch(batch, 'reaction');
  };
  return (
    <div data-ui className="absolute flex select-none gap-1 whitespace-nowrap" style={{ left: object.x, top: object.y + object.height + 6, zIndex: 3_000_004 }}>
      {chips.map((c) => (
        <button key={c.emoji} type="button" title={CANVAS_TEXT.toggleReaction} onClick={() => toggle(c.emoji)}
          className={`rounded-full border px-2 text-[12px] ${c.mine ? 'border-[#1769e8] bg-[#eef4ff]' : 'border-slate-300 bg-white'}`}>
          {c.emoji} {c.count}
        </button>
      ))}
      {selected && !object.locked && (
        <button type="button" className="rounded-full border border-slate-300 bg-white px-2 text-[12px]" onClick={() => onPicker(pickerOpen ? null : object.id)}>{CANVAS_TEXT.addReaction}</button>
      )}
      {pickerOpen && (
        <div className="absolute top-7 grid grid-cols-4 gap-1 rounded-md border border-slate-200 bg-white p-1 shadow">
          {REACTION_EMOJIS.map((emoji) => (
            <button key={emoji} type="button" className="rounded px-1 text-[16px] hover:bg-slate-100" onClick={() => { toggle(emoji); onPicker(null); }}>{emoji}</button>
          ))}
        </div>
      )}
    </div>
  );
}

