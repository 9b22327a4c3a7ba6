/**
 * What stands around the canvas of an open board: the header, the tool palette with its shape and
 * sticky panels, the zoom bar and minimap, the context menu, the share dialog and the presenter.
 */
import { useEffect, useMemo, useState, type ReactNode } from 'react';
import { useStore } from 'zustand';
import {
  ArrowLeft, Calendar, CheckSquare, ChevronLeft, ChevronRight, Circle, File, Frame, Hand, Image as ImageIcon, Maximize, MessageSquare, Minus, MoreHorizontal, MousePointer2,
  Network, Pencil, Play, Plus, Presentation, Redo2, Shapes, Share2, Star, StickyNote, Table, Timer, Type, Undo2, User, X, FolderKanban,
} from 'lucide-react';
import { Button, toast, toastError } from '@zentrova-one/ui';
import { setActiveView } from '../../app/navigation';
import * as api from '../api';
import { useSettledObjects, whiteboardStore as store } from '../board_session';
import { deleteWithChildren, addVote, bringToFront, sendToBack } from '../lib/object_edits';
import { frameTitle, headerAvatars, minimapLayout, minimapPoint, MINIMAP, presentedFrame, presentedFrames, slideObjects, slideScale, tabCounts } from '../lib/frame';
import { openCommentCount, memberName, type CanvasComment, type MemberUser } from '../lib/comments';
import { SHAPE_PATHS, searchShapes, shapeLabel, STICKY_PALETTE, STICKY_TYPES } from '../lib/shapes';
import type { CanvasObject, ObjectMap } from '../lib/types';
import { fitView, zoomAt } from '../lib/viewport';
import { useUpdateCanvas } from '../queries';
import { ObjectBox } from './object_box';
import { VectorLayer } from './vector_layer';

export const FRAME_TEXT = {
  noFrames: 'Add a frame to present',
  versionSaved: 'Version saved',
  collaboratorAdded: 'Collaborator added',
} as const;

/* ---------------------------------------------------------------- header */

const VIEW_TABS = [
  { label: 'Board', tab: null },
  { label: 'Outline', tab: 'outline' },
  { label: 'Comments', tab: 'comments' },
  { label: 'Tasks', tab: 'tasks' },
  { label: 'Files', tab: 'files' },
  { label: 'History', tab: 'versions' },
] as const;

export interface HeaderProps {
  canvasId: string;
  name: string;
  isFavorite: boolean;
  readOnly: boolean;
  role: string | undefined;
  collaboratorIds: string[];
  me: string | null;
  connected: boolean;
  members: Map<string, MemberUser>;
  saveText: string;
  onShare(): void;
}

export function WhiteboardHeader({ canvasId, name, isFavorite, readOnly, role, collaboratorIds, me, connected, members, saveText, onShare }: HeaderProps) {
  const update = useUpdateCanvas();
  const [editing, setEditing] = useState(false);
  const [draft, setDraft] = useState(name);
  const [favorite, setFavorite] = useState(isFavorite);
  const [timerOpen, setTimerOpen] = useState(false);
  const [moreOpen, setMoreOpen] = useState(false);
  const panelOpen = useStore(store, (s) => s.rightPanelOpen);
  const panelTab = useStore(store, (s) => s.rightPanelTab);
  const objects = useSettledObjects();
  const comments = useStore(store, (s) => s.comments) as unknown as CanvasComment[];
  const active = useStore(store, (s) => s.activeUsers);
  const counts = tabCounts(objects);
  const badge: Record<string, number> = { comments: openCommentCount(comments), tasks: counts.tasks, files: counts.files };
  const avatars = headerAvatars(collaboratorIds, [...(me ? [me] : []), ...active.keys()]);
  useEffect(() => setFavorite(isFavorite), [isFavorite]);
  const rename = () => {
    setEditing(false);
    const next = draft.trim();
    if (next && next !== name) update.mutate({ id: canvasId, body: { name: next } }, { onError: (e) => toastError(e) });
  };
  const present = () => {
    if (presentedFrames(store.getState().objects).length) store.getState().setPresenting({ frameIndex: 0 });
    else toast.info(FRAME_TEXT.noFrames);
  };
  const owner = role === 'owner';
  return (
    <div className="flex h-12 shrink-0 items-center gap-2 border-b border-slate-200 bg-white px-3 text-[13px]">
      <button type="button" title="Back to whiteboards" aria-label="Back to whiteboards" className="rounded p-1 hover:bg-slate-100" onClick={() => setActiveView('canvas')}><ArrowLeft className="size-4" /></button>
      <Presentation className="size-4 text-[#1769e8]" />
      <span className="text-slate-500">Whiteboard</span><ChevronRight className="size-3 text-slate-400" />
      {editing ? (
        <input aria-label="Rename" autoFocus value={draft} className="w-48 rounded border border-slate-300 px-1.5 py-0.5" onChange={(e) => setDraft(e.target.value)} onBlur={rename}
          onKeyDown={(e) => { e.stopPropagation(); if (e.key === 'Enter') rename(); }} />
      ) : (
        <button type="button" title={readOnly ? undefined : 'Rename'} disabled={readOnly} className="max-w-56 truncate font-semibold text-slate-800" onClick={() => { setDraft(name); setEditing(true); }}>{name}</button>
      )}
      <button type="button" title={favorite ? 'Remove from favourites' : 'Add to favourites'} aria-pressed={favorite} className="rounded p-1 hover:bg-slate-100"
        onClick={() => { const next = !favorite; setFavorite(next); api.favoriteCanvas(canvasId, next).catch((e) => { setFavorite(!next); toastError(e); }); }}>
        <Star className={`size-4 ${favorite ? 'fill-amber-400 text-amber-400' : 'text-slate-400'}`} />
      </button>
      {!readOnly && <span className="text-[12px] text-slate-400" data-testid="save-status">{saveText}</span>}
      <nav className="mx-auto flex gap-0.5" aria-label="Views">
        {VIEW_TABS.map(({ label, tab }) => {
          const on = tab === null ? !panelOpen || panelTab === 'ai' : panelOpen && panelTab === tab;
          const n = tab ? badge[tab] ?? 0 : 0;
          return (
            <button key={label} type="button" aria-pressed={on} className={`relative rounded-md px-2.5 py-1 ${on ? 'bg-[#eef4ff] text-[#1769e8]' : 'text-slate-600 hover:bg-slate-100'}`}
              onClick={() => store.getState().setRightPanel(tab !== null, tab ?? undefined)}>
              {label}
              {n > 0 && <span className="ml-1 rounded-full bg-red-500 px-1.5 text-[10px] font-semibold text-white">{n}</span>}
            </button>
          );
        })}
      </nav>
      <div className="flex -space-x-1.5">
        {avatars.shown.map((id) => {
          const u = members.get(id);
          const initials = u && (u.firstName || u.lastName) ? `${u.firstName?.[0] ?? ''}${u.lastName?.[0] ?? ''}`.toUpperCase() : id.slice(0, 2).toUpperCase();
          const colour = id === me || active.has(id) ? active.get(id)?.color ?? '#1769e8' : '#94a3b8';
          return <span key={id} title={u ? memberName(u) : id} className="flex size-7 items-center justify-center rounded-full border-2 border-white text-[10px] font-semibold text-white" style={{ background: colour }}>{initials}</span>;
        })}
        {avatars.more > 0 && <span className="flex size-7 items-center justify-center rounded-full border-2 border-white bg-slate-200 text-[10px] font-semibold text-slate-700">+{avatars.more}</span>}
      </div>
      <span title={connected ? 'Realtime connected' : 'Offline'} className={`size-2 rounded-full ${connected ? 'bg-emerald-500' : 'bg-slate-400'}`} />
      <div className="relative">
        <button type="button" title="Workshop timer" className="rounded p-1 hover:bg-slate-100" onClick={() => setTimerOpen(!timerOpen)}><Timer className="size-4" /></button>
        {timerOpen && (
          <input type="number" min={1} max={120} placeholder="min" aria-label="Minutes" autoFocus className="absolute right-0 top-8 z-30 w-20 rounded border border-slate-300 bg-white px-2 py-1 shadow"
            onKeyDown={(e) => {
              e.stopPropagation();
              if (e.key === 'Escape') setTimerOpen(false);
              if (e.key !== 'Enter') return;
              const minutes = Number((e.target as HTMLInputElement).value);
              if (minutes > 0) { store.getState().setTimerEnd(Date.now() + minutes * 60_000); setTimerOpen(false); }
            }} />
        )}
      </div>
      <Button size="sm" variant="secondary" onClick={present}><Play className="size-3.5" />Present</Button>
      <Button size="sm" onClick={onShare}><Share2 className="size-3.5" />Share</Button>
      <div className="relative">
        <button type="button" title="More" className="rounded p-1 hover:bg-slate-100" onClick={() => setMoreOpen(!moreOpen)}><MoreHorizontal className="size-4" /></button>
        {moreOpen && (
          <div role="menu" className="absolute right-0 top-8 z-30 w-52 rounded-md border border-slate-200 bg-white py-1 shadow-lg">
            {!readOnly && <MenuItem onClick={() => { setMoreOpen(false); api.createCanvasVersion(canvasId, 'Manual snapshot').then(() => toast.success(FRAME_TEXT.versionSaved), (e) => toastError(e)); }}>Save version snapshot</MenuItem>}
            <MenuItem onClick={() => { setMoreOpen(false); store.getState().setRightPanel(true, 'versions'); }}>Version history</MenuItem>
            {owner && <MenuItem onClick={() => { setMoreOpen(false); update.mutate({ id: canvasId, body: { status: 'archived' } }, { onSuccess: () => setActiveView('canvas'), onError: (e) => toastError(e) }); }}>Archive whiteboard</MenuItem>}
          </div>
        )}
      </div>
    </div>
  );
}

function MenuItem({ onClick, children, danger }: { onClick(): void; children: ReactNode; danger?: boolean }) {
  return <button type="button" role="menuitem" className={`block w-full px-3 py-1.5 text-left text-[13px] hover:bg-slate-100 ${danger ? 'text-red-600' : ''}`} onClick={onClick}>{children}</button>;
}

/* ---------------------------------------------------------------- tool palette */

export const TOOLS = [
  { tool: 'select', label: 'Select', icon: MousePointer2 }, { tool: 'hand', label: 'Hand', icon: Hand }, { tool: 'text', label: 'Text', icon: Type },
  { tool: 'sticky', label: 'Sticky', icon: StickyNote }, { tool: 'shape', label: 'Shape', icon: Shapes }, { tool: 'pen', label: 'Pen', icon: Pencil },
  { tool: 'comment', label: 'Comment', icon: MessageSquare }, { tool: 'frame', label: 'Frame', icon: Frame }, { tool: 'image', label: 'Image', icon: ImageIcon },
  { tool: 'file', label: 'File', icon: File }, { tool: 'table', label: 'Table', icon: Table }, { tool: 'mindmap', label: 'Mind Map', icon: Network },
  { tool: 'task', label: 'Task', icon: CheckSquare }, { tool: 'project', label: 'Project', icon: FolderKanban }, { tool: 'meeting', label: 'Meeting', icon: Calendar },
  { tool: 'person', label: 'Person', icon: User },
] as const;

const SHAPE_FILLS = ['#eef4ff', '#ffffff', '#fee2e2', '#dcfce7', '#fef9c3', '#e0e7ff', '#fce7f3', '#1769e8'] as const;

/** The palette of a commenter: pointing and the comment tool only. */
export function CommenterToolbar() {
  const active = useStore(store, (s) => s.tool);
  return (
    <div role="toolbar" aria-label="Tools" className="flex w-14 shrink-0 flex-col items-center gap-0.5 border-r border-slate-200 bg-white py-2">
      {TOOLS.filter((t) => t.tool === 'select' || t.tool === 'hand' || t.tool === 'comment').map(({ tool, label, icon: Icon }) => (
        <button key={tool} type="button" title={label} aria-label={label} aria-pressed={active === tool} onClick={() => store.getState().setTool(tool)}
          className={`flex w-12 flex-col items-center rounded-md py-1 text-[9px] ${active === tool ? 'bg-[#eef4ff] text-[#1769e8]' : 'text-slate-600 hover:bg-slate-100'}`}>
          <Icon className="size-[17px]" />{label}
        </button>
      ))}
    </div>
  );
}

export function WhiteboardToolbar() {
  const active = useStore(store, (s) => s.tool);
  const options = useStore(store, (s) => s.toolOptions);
  const [panel, setPanel] = useState<'shape' | 'sticky' | null>(null);
  const [search, setSearch] = useState('');
  const [closed, setClosed] = useState<Set<string>>(new Set());
  const pick = (tool: string) => {
    store.getState().setTool(tool);
    setPanel((p) => (tool === 'shape' ? (p === 'shape' ? null : 'shape') : tool === 'sticky' ? (p === 'sticky' ? null : 'sticky') : null));
  };
  return (
    <div className="relative flex shrink-0">
      <div role="toolbar" aria-label="Tools" className="flex w-14 flex-col items-center gap-0.5 overflow-y-auto border-r border-slate-200 bg-white py-2">
        {TOOLS.map(({ tool, label, icon: Icon }) => (
          <button key={tool} type="button" title={label} aria-label={label} aria-pressed={active === tool} onClick={() => pick(tool)}
            className={`flex w-12 flex-col items-center rounded-md py-1 text-[9px] ${active === tool ? 'bg-[#eef4ff] text-[#1769e8]' : 'text-slate-600 hover:bg-slate-100'}`}>
            <Icon className="size-[17px]" />{label}
          </button>
        ))}
      </div>
      {panel === 'shape' && (
        <div role="dialog" aria-label="Diagramming shapes" className="absolute left-14 top-2 z-20 w-72 rounded-lg border border-slate-200 bg-white p-3 shadow-xl">
          <div className="mb-2 flex items-center"><span className="text-[13px] font-semibold">Diagramming shapes</span>
            <button type="button" title="Close" className="ml-auto rounded p-0.5 hover:bg-slate-100" onClick={() => setPanel(null)}><X className="size-4" /></button></div>
          <input aria-label="Search shapes" placeholder="Search shapes" value={search} onChange={(e) => setSearch(e.target.value)} onKeyDown={(e) => e.stopPropagation()}
            className="mb-2 w-full rounded border border-slate-300 px-2 py-1 text-[12px]" />
          <div className="mb-2 flex items-center gap-1 text-[11px] text-slate-500">Fill
            {SHAPE_FILLS.map((c) => <button key={c} type="button" title={c} aria-label={`Fill ${c}`} onClick={() => store.getState().setToolOption('fill', c)}
              className={`size-4 rounded-full border ${options.fill === c ? 'ring-2 ring-[#1769e8]' : 'border-slate-300'}`} style={{ background: c }} />)}
          </div>
          <div className="max-h-80 overflow-auto">
            {searchShapes(search).map((g) => (
              <div key={g.title} className="mb-2">
                <button type="button" className="mb-1 text-[11px] font-semibold uppercase text-slate-500" onClick={() => setClosed((s) => { const n = new Set(s); if (n.has(g.title)) n.delete(g.title); else n.add(g.title); return n; })}>{g.title}</button>
                {!closed.has(g.title) && (
                  <div className="grid grid-cols-6 gap-1">
                    {g.kinds.map((k) => (
                      <button key={k} type="button" title={shapeLabel(k)} aria-label={shapeLabel(k)} aria-pressed={options.shape === k}
                        className={`flex size-9 items-center justify-center rounded ${options.shape === k ? 'bg-[#eef4ff] ring-1 ring-[#1769e8]' : 'hover:bg-slate-100'}`}
                        onClick={() => { store.getState().setToolOption('shape', k); setPanel(null); }}>
                        <svg viewBox="-4 -4 108 108" className="size-6"><path d={SHAPE_PATHS[k]!.path} fill="none" stroke="#465168" strokeWidth="6" /></svg>
                      </button>
                    ))}
                  </div>
                )}
              </div>
            ))}
          </div>
        </div>
      )}
      {panel === 'sticky' && (
        <div role="dialog" aria-label="Sticky notes" className="absolute left-14 top-10 z-20 w-56 rounded-lg border border-slate-200 bg-white p-3 shadow-xl">
          <div className="mb-2 flex gap-1.5">
            {Object.entries(STICKY_PALETTE).map(([key, c]) => <button key={key} type="button" title={key} aria-label={`Sticky ${key}`} onClick={() => store.getState().setToolOption('stickyColor', key)}
              className={`size-6 rounded ${options.stickyColor === key ? 'ring-2 ring-[#1769e8]' : ''}`} style={{ background: c.background, border: `1px solid ${c.border}` }} />)}
          </div>
          <div className="grid grid-cols-3 gap-1">
            {STICKY_TYPES.map((t) => <button key={t} type="button" className={`rounded px-1 py-0.5 text-[10px] ${options.stickyType === t ? 'bg-[#eef4ff] text-[#1769e8]' : 'hover:bg-slate-100'}`}
              onClick={() => { store.getState().setToolOption('stickyType', t); setPanel(null); }}>{t}</button>)}
          </div>
        </div>
      )}
    </div>
  );
}

/* ---------------------------------------------------------------- zoom bar and minimap */

function zoomCenter(z: number) {
  const s = store.getState();
  s.setViewport(zoomAt(s.viewport, { x: s.boardSize.w / 2, y: s.boardSize.h / 2 }, z));
}

export function WhiteboardZoomBar({ onToggleFullscreen }: { onToggleFullscreen(): void }) {
  const zoom = useStore(store, (s) => s.viewport.zoom);
  const canUndo = useStore(store, (s) => s.undoStack.length > 0);
  const canRedo = useStore(store, (s) => s.redoStack.length > 0);
  const btn = 'flex size-7 items-center justify-center rounded hover:bg-slate-100 disabled:opacity-40';
  return (
    <div data-ui className="absolute bottom-3 left-3 z-10 flex items-center gap-0.5 rounded-lg border border-slate-200 bg-white px-1 py-1 shadow" onPointerDown={(e) => e.stopPropagation()}>
      <button type="button" title="Zoom out" className={btn} onClick={() => zoomCenter(zoom / 1.2)}><Minus className="size-4" /></button>
      <button type="button" title="Zoom to fit" className="min-w-12 rounded px-1 text-[12px] hover:bg-slate-100" onClick={() => { const s = store.getState(); s.setViewport(fitView(s.objects.values(), s.boardSize)); }}>{Math.round(zoom * 100)}%</button>
      <button type="button" title="Zoom in" className={btn} onClick={() => zoomCenter(zoom * 1.2)}><Plus className="size-4" /></button>
      <span className="mx-1 h-4 w-px bg-slate-200" />
      <button type="button" title="Undo" disabled={!canUndo} className={btn} onClick={() => store.getState().undo()}><Undo2 className="size-4" /></button>
      <button type="button" title="Redo" disabled={!canRedo} className={btn} onClick={() => store.getState().redo()}><Redo2 className="size-4" /></button>
      <button type="button" title="Fullscreen" className={btn} onClick={onToggleFullscreen}><Maximize className="size-4" /></button>
    </div>
  );
}

export function WhiteboardMinimap() {
  const objects = useSettledObjects();
  const viewport = useStore(store, (s) => s.viewport);
  const size = useStore(store, (s) => s.boardSize);
  const presenting = useStore(store, (s) => s.presenting);
  if (size.w <= MINIMAP.minCanvasWidth || presenting) return null;
  const visible = { x: -viewport.x / viewport.zoom, y: -viewport.y / viewport.zoom, w: size.w / viewport.zoom, h: size.h / viewport.zoom };
  const layout = minimapLayout(objects, visible);
  if (!layout) return null;
  const press = (e: React.PointerEvent<SVGSVGElement>) => {
    e.stopPropagation();
    const r = e.currentTarget.getBoundingClientRect();
    const p = minimapPoint(layout, { x: e.clientX - r.left, y: e.clientY - r.top });
    const z = store.getState().viewport.zoom;
    store.getState().setViewport({ x: size.w / 2 - p.x * z, y: size.h / 2 - p.y * z });
  };
  return (
    <div data-ui data-testid="minimap" className="absolute bottom-3 right-3 z-10 rounded-lg border border-slate-200 bg-white p-1.5 shadow" style={{ width: MINIMAP.w, height: MINIMAP.h }}>
      <svg width={MINIMAP.drawW} height={MINIMAP.drawH} onPointerDown={press} className="cursor-pointer overflow-hidden">
        {layout.boxes.map((b) => <rect key={b.id} x={b.x} y={b.y} width={b.w} height={b.h} fill={b.color} />)}
        <rect x={layout.view.x} y={layout.view.y} width={layout.view.w} height={layout.view.h} fill="none" stroke="#1769e8" strokeWidth={1.5} />
      </svg>
    </div>
  );
}

/* ---------------------------------------------------------------- context menu */

interface MenuAt { x: number; y: number; worldX: number; worldY: number; objectId: string | null }

export function WhiteboardContextMenu({ selfUserId, readOnly, onConvertToTask, onAddComment }: {
  selfUserId: string | null; readOnly: boolean; onConvertToTask(ids: string[]): void; onAddComment(objectId: string): void;
}) {
  const menu = useStore(store, (s) => s.contextMenu) as MenuAt | null;
  useEffect(() => {
    if (!menu) return;
    const close = (e: PointerEvent) => {
      if (!(e.target as Element).closest?.('[data-context-menu]')) store.getState().setContextMenu(null);
    };
    window.addEventListener('pointerdown', close, true);
    return () => window.removeEventListener('pointerdown', close, true);
  }, [menu]);
  if (!menu || readOnly) return null;
  const s = store.getState();
  const targets = menu.objectId && !s.selection.includes(menu.objectId) ? [menu.objectId] : menu.objectId ? s.selection : [];
  const single = targets.length === 1 ? s.objects.get(targets[0]!) : undefined;
  const run = (fn: () => void) => () => { fn(); store.getState().setContextMenu(null); };
  const batch = (b: Parameters<typeof s.applyBatch>[0], label: string) => store.getState().applyBatch(b, label);
  return (
    <div data-ui data-context-menu role="menu" className="absolute z-[40] w-52 rounded-md border border-slate-200 bg-white py-1 shadow-xl" style={{ left: menu.x, top: menu.y }}
      onPointerDown={(e) => e.stopPropagation()}>
      {targets.length > 0 ? (
        <>
          <MenuItem onClick={run(() => { store.getState().setSelection(targets); store.getState().duplicateSelection(); })}>Duplicate{targets.length > 1 ? ` (${targets.length})` : ''}</MenuItem>
          <MenuItem onClick={run(() => { store.getState().setSelection(targets); store.getState().copySelection(); })}>Copy</MenuItem>
          {single && (
            <>
              <MenuItem onClick={run(() => batch(bringToFront(single, store.getState().objects), 'bring to front'))}>Bring to front</MenuItem>
              <MenuItem onClick={run(() => batch(sendToBack(single, store.getState().objects), 'send to back'))}>Send to back</MenuItem>
              <MenuItem onClick={run(() => batch({ update: [{ id: single.id, locked: !single.locked }] }, 'lock'))}>{single.locked ? 'Unlock' : 'Lock'}</MenuItem>
              <MenuItem onClick={run(() => batch({ update: [{ id: single.id, hidden: !single.hidden }] }, 'hide'))}>{single.hidden ? 'Show' : 'Hide'}</MenuItem>
              {single.type === 'FRAME' && <MenuItem onClick={run(() => store.getState().setPresenting({ frameIndex: Math.max(0, presentedFrames(store.getState().objects).findIndex((f) => f.id === single.id)) }))}>Present frame</MenuItem>}
              <MenuItem onClick={run(() => onAddComment(single.id))}>Add comment</MenuItem>
            </>
          )}
          <MenuItem onClick={run(() => onConvertToTask(targets))}>{targets.length > 1 ? `Convert ${targets.length} objects to tasks` : 'Convert to task'}</MenuItem>
          {single && <MenuItem onClick={run(() => batch(addVote(single, selfUserId), 'vote'))}>Vote</MenuItem>}
          <MenuItem danger onClick={run(() => { batch(deleteWithChildren(targets, store.getState().objects), 'delete'); store.getState().setSelection([]); })}>Delete</MenuItem>
        </>
      ) : (
        <>
          <MenuItem onClick={run(() => store.getState().pasteClipboard({ x: menu.worldX, y: menu.worldY }))}>Paste here</MenuItem>
          <MenuItem onClick={run(() => store.getState().setTool('sticky'))}>Add sticky</MenuItem>
          <MenuItem onClick={run(() => store.getState().setViewport({ zoom: 1 }))}>Zoom to fit</MenuItem>
        </>
      )}
    </div>
  );
}

/* ---------------------------------------------------------------- presenter */

const NOT_PRESENTING: ObjectMap = new Map();

export function WhiteboardPresenter() {
  const presenting = useStore(store, (s) => s.presenting);
  // Only a presentation reads the objects: otherwise edits and drags leave this alone.
  const objects = useStore(store, (s) => (s.presenting ? s.objects : NOT_PRESENTING));
  const [win, setWin] = useState({ w: window.innerWidth, h: window.innerHeight });
  useEffect(() => {
    const onResize = () => setWin({ w: window.innerWidth, h: window.innerHeight });
    window.addEventListener('resize', onResize);
    return () => window.removeEventListener('resize', onResize);
  }, []);
  useEffect(() => {
    if (!presenting) return;
    const onKey = (e: KeyboardEvent) => { if (e.key === 'Escape') store.getState().setPresenting(null); };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [presenting]);
  const shown = presenting ? presentedFrame(objects, presenting.frameIndex) : null;
  const inside = useMemo(() => (shown ? slideObjects(shown.frame, objects) : []), [shown, objects]);
  if (!presenting || !shown) return null;
  const { frame, index, count } = shown;
  const s = slideScale(frame, win);
  const go = (i: number) => store.getState().setPresenting({ frameIndex: i });
  const boxes = inside.filter((o) => o.type !== 'PEN' && o.type !== 'CONNECTOR' && o.type !== 'ARROW');
  const lines = inside.filter((o) => o.type === 'PEN' || o.type === 'CONNECTOR' || o.type === 'ARROW');
  return (
    <div role="dialog" aria-label="Presenting" data-testid="presenter" className="fixed inset-0 z-[100] flex flex-col items-center bg-[#0d1117] text-white">
      <div className="flex w-full items-center px-6 py-3 text-[14px]">
        <span className="font-semibold">{frameTitle(frame)} — {index + 1} / {count}</span>
        <button type="button" className="ml-auto rounded px-2 py-1 text-[13px] hover:bg-white/10" onClick={() => store.getState().setPresenting(null)}>Exit (Esc)</button>
      </div>
      <div className="relative overflow-hidden rounded-xl bg-white" style={{ width: frame.width * s, height: frame.height * s }}>
        <div className="absolute left-0 top-0" style={{ transform: `scale(${s}) translate(${-frame.x}px, ${-frame.y}px)`, transformOrigin: '0 0' }}>
          <VectorLayer lines={lines} byId={objects} penDraft={null} previews={[]} guides={{ vertical: [], horizontal: [] }} zoom={s} />
          {boxes.map((o: CanvasObject) => <ObjectBox key={o.id} object={o} editing={false} />)}
        </div>
        {inside.length === 0 && <div className="absolute inset-0 flex items-center justify-center text-3xl font-semibold text-slate-700">{frameTitle(frame)}</div>}
      </div>
      <div className="mt-4 flex gap-2">
        <Button size="sm" variant="secondary" disabled={index === 0} onClick={() => go(index - 1)}><ChevronLeft className="size-4" />Previous</Button>
        <Button size="sm" variant="secondary" onClick={() => go(0)}><Circle className="size-3" />Overview</Button>
        <Button size="sm" variant="secondary" disabled={index >= count - 1} onClick={() => go(index + 1)}>Next<ChevronRight className="size-4" /></Button>
      </div>
    </div>
  );
}

/* ---------------------------------------------------------------- share dialog */

export function ShareWhiteboardDialog({ canvasId, visibility, isOwner, members, onClose }: {
  canvasId: string; visibility: string; isOwner: boolean; members: MemberUser[]; onClose(): void;
}) {
  const update = useUpdateCanvas();
  const collaborators = useStore(store, (s) => s.collaborators);
  const [userId, setUserId] = useState('');
  const [role, setRole] = useState('editor');
  const [busy, setBusy] = useState(false);
  const byId = new Map(members.map((m) => [m.id, m]));
  const candidates = members.filter((m) => !collaborators.some((c) => c.userId === m.id));
  const add = async () => {
    setBusy(true);
    try {
      await api.addCanvasCollaborator(canvasId, { userId, role });
      store.setState({ collaborators: [...store.getState().collaborators.filter((c) => c.userId !== userId), { userId, role }] });
      toast.success(FRAME_TEXT.collaboratorAdded);
      setUserId('');
    } catch (error) {
      toastError(error);
    } finally {
      setBusy(false);
    }
  };
  return (
    <div className="fixed inset-0 z-[90] flex items-center justify-center bg-slate-900/30" onClick={onClose}>
      <div role="dialog" aria-label="Share whiteboard" className="w-[420px] rounded-lg bg-white p-5 shadow-xl" onClick={(e) => e.stopPropagation()}>
        <h2 className="mb-3 text-[15px] font-semibold">Share whiteboard</h2>
        <label className="mb-3 block text-[12px] text-slate-600">Visibility
          <select className="mt-1 block w-full rounded border border-slate-300 px-2 py-1.5 text-[13px]" defaultValue={visibility} disabled={!isOwner}
            onChange={(e) => update.mutate({ id: canvasId, body: { visibility: e.target.value as 'private' } }, { onError: (err) => toastError(err) })}>
            <option value="private">Private — collaborators only</option>
            <option value="team">Team — organisation members</option>
            <option value="organisation">Organisation — everyone</option>
          </select>
        </label>
        {isOwner && (
          <div className="mb-3">
            <div className="mb-1 text-[12px] text-slate-600">Add collaborator</div>
            <div className="flex gap-1.5">
              <select aria-label="Member" className="min-w-0 flex-1 rounded border border-slate-300 px-2 py-1.5 text-[13px]" value={userId} onChange={(e) => setUserId(e.target.value)}>
                <option value="">Choose a member…</option>
                {candidates.map((m) => <option key={m.id} value={m.id}>{memberName(m) === '…' ? m.id.slice(0, 8) : memberName(m)}</option>)}
              </select>
              <select aria-label="Role" className="rounded border border-slate-300 px-2 py-1.5 text-[13px]" value={role} onChange={(e) => setRole(e.target.value)}>
                <option value="editor">Editor</option><option value="commenter">Commenter</option><option value="viewer">Viewer</option>
              </select>
              <Button size="sm" disabled={!userId || busy} onClick={() => void add()}>Add</Button>
            </div>
          </div>
        )}
        <ul className="mb-4 max-h-48 overflow-auto">
          {collaborators.map((c) => {
            const u = byId.get(c.userId);
            const name = u ? memberName(u) : c.userId.slice(0, 8);
            return (
              <li key={c.userId} className="flex items-center gap-2 py-1 text-[13px]">
                <span className="flex size-6 items-center justify-center rounded-full bg-slate-200 text-[10px] font-semibold">{name.slice(0, 2).toUpperCase()}</span>
                {name}<span className="ml-auto text-slate-500">{c.role}</span>
              </li>
            );
          })}
        </ul>
        <div className="flex justify-end"><Button size="sm" onClick={onClose}>Done</Button></div>
      </div>
    </div>
  );
}
