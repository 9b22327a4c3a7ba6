/**
 * The side panel of an open board: the whiteboard AI, an outline of the objects, the comment threads, the task cards,
 * the file objects, the properties of the selection or of the board, and the version history.
 */
import { useState } from 'react';
import { useStore } from 'zustand';
import { FileText, Image as ImageIcon, Loader2, PanelRightClose, PanelRightOpen } from 'lucide-react';
import { Button, toast, toastError } from '@zentrova-one/ui';
import { downloadFileToDisk } from '../../app/files';
import { useSettledObjects, whiteboardStore as store } from '../board_session';
import { frameAtPoint, objectsInStackOrder, topZIndex } from '../lib/objects';
import { screenToBoard } from '../lib/geometry';
import type { CanvasObject } from '../lib/types';
import { useCanvasVersions, useCreateCanvasVersion, useRestoreCanvasVersion, useUpdateCanvas } from '../queries';
import { WhiteboardAiPanel } from './ai_panel';
import { CommentsPanel } from './comments';
import { openBoardLink } from './board_page_links';

export const PANEL_TABS = [
  { id: 'ai', label: 'AI' }, { id: 'outline', label: 'Outline' }, { id: 'comments', label: 'Comments' }, { id: 'tasks', label: 'Tasks' },
  { id: 'files', label: 'Files' }, { id: 'properties', label: 'Properties' }, { id: 'versions', label: 'History' },
] as const;

export const PANEL_TEXT = {
  emptyOutline: 'The board is empty — add objects to see them here.',
  noTasks: 'No tasks yet — use the task tool, or convert selected objects to real project tasks.',
  noFiles: 'No files yet — drop one on the board with the file or image tool.',
  restored: 'Version restored',
  versionSaved: 'Version saved',
} as const;

const str = (v: unknown) => (typeof v === 'string' ? v : '');

export function objectDisplayName(o: CanvasObject): string {
  const m = o.metadata ?? {};
  return str(m.name) || str(m.title) || str(m.text) || str(o.style?.text) || str(m.fileName) || o.type.charAt(0) + o.type.slice(1).toLowerCase();
}

export function formatSize(size: unknown): string {
  const n = typeof size === 'number' ? size : 0;
  if (n <= 0) return '0 B';
  const k = Math.min(3, Math.floor(Math.log(n) / Math.log(1024)));
  const value = n / 1024 ** k;
  return `${k === 0 ? value.toFixed(0) : value.toFixed(1)} ${['B', 'KB', 'MB', 'GB'][k]}`;
}

export function WhiteboardSidePanel({ canvasId, readOnly, selfUserId, detail }: {
  canvasId: string; readOnly: boolean; selfUserId: string | null; detail: { name: string; description: string | null; visibility: string; role?: string; objectCount: number; createdAt: string };
}) {
  const open = useStore(store, (s) => s.rightPanelOpen);
  const tab = useStore(store, (s) => s.rightPanelTab);
  if (!open) {
    return (
      <button type="button" title="Open panel" className="absolute right-3 top-3 z-10 rounded-md border border-slate-200 bg-white p-1.5 shadow" onClick={() => store.getState().setRightPanel(true)}>
        <PanelRightOpen className="size-4" />
      </button>
    );
  }
  return (
    <aside aria-label="Side panel" className="flex w-[240px] shrink-0 flex-col border-l border-slate-200 bg-white xl:w-[300px]">
      <div className="flex flex-wrap items-center gap-0.5 border-b border-slate-100 p-1.5">
        {PANEL_TABS.map((t) => (
          <button key={t.id} type="button" aria-pressed={tab === t.id} onClick={() => store.getState().setRightPanel(true, t.id)}
            className={`rounded px-1.5 py-0.5 text-[11px] ${tab === t.id ? 'bg-[#eef4ff] text-[#1769e8]' : 'text-slate-600 hover:bg-slate-100'}`}>{t.label}</button>
        ))}
        <button type="button" title="Close panel" className="ml-auto rounded p-1 hover:bg-slate-100" onClick={() => store.getState().setRightPanel(false)}><PanelRightClose className="size-4" /></button>
      </div>
      <div className="min-h-0 flex-1 overflow-auto">
        {tab === 'ai' && <WhiteboardAiPanel canvasId={canvasId} readOnly={readOnly} />}
        {tab === 'outline' && <Outline />}
        {tab === 'comments' && <CommentsPanel canvasId={canvasId} selfUserId={selfUserId} />}
        {tab === 'tasks' && <Tasks readOnly={readOnly} />}
        {tab === 'files' && <Files />}
        {tab === 'properties' && <Properties canvasId={canvasId} readOnly={readOnly} detail={detail} />}
        {tab === 'versions' && <History canvasId={canvasId} readOnly={readOnly} />}
        {!PANEL_TABS.some((t) => t.id === tab) && <Outline />}
      </div>
    </aside>
  );
}

function Row({ o, indent, selected }: { o: CanvasObject; indent?: boolean; selected: boolean }) {
  return (
    <li>
      <button type="button" onClick={() => store.getState().focusObject(o.id)} className={`flex w-full items-center gap-2 px-3 py-1 text-left text-[12px] ${indent ? 'pl-7' : ''} ${selected ? 'bg-[#eef4ff]' : 'hover:bg-slate-50'}`}>
        <span className="text-[10px] text-slate-400">{o.type.toLowerCase()}</span><span className="truncate">{objectDisplayName(o)}</span>
      </button>
    </li>
  );
}

function Outline() {
  const objects = useSettledObjects();
  const selection = useStore(store, (s) => s.selection);
  const visible = objectsInStackOrder(objects).filter((o) => !o.hidden);
  if (!visible.length) return <p className="p-3 text-[12px] text-slate-500">{PANEL_TEXT.emptyOutline}</p>;
  const frames = visible.filter((o) => o.type === 'FRAME');
  const frameIds = new Set(frames.map((f) => f.id));
  return (
    <ul className="py-1">
      {frames.map((f) => (
        <li key={f.id}>
          <ul><Row o={f} selected={selection.includes(f.id)} />{visible.filter((o) => o.parentId === f.id).map((o) => <Row key={o.id} o={o} indent selected={selection.includes(o.id)} />)}</ul>
        </li>
      ))}
      {visible.filter((o) => o.type !== 'FRAME' && (!o.parentId || !frameIds.has(o.parentId))).map((o) => <Row key={o.id} o={o} selected={selection.includes(o.id)} />)}
    </ul>
  );
}

const TASK_STATUSES = ['Todo', 'In Progress', 'Done'] as const;

function Tasks({ readOnly }: { readOnly: boolean }) {
  const objects = useSettledObjects();
  const tasks = objectsInStackOrder(objects).filter((o) => o.type === 'TASK' && !o.hidden);
  const setMeta = (o: CanvasObject, changes: Record<string, unknown>, label: string) => store.getState().applyBatch({ update: [{ id: o.id, metadata: { ...o.metadata, ...changes } }] }, label);
  const add = () => {
    const s = store.getState();
    const size = s.boardSize.w ? s.boardSize : { w: 800, h: 480 };
    const c = screenToBoard({ x: size.w / 2, y: size.h / 2 }, s.viewport);
    const id = crypto.randomUUID();
    s.applyBatch({
      create: [{
        id, canvasId: s.canvasId ?? '', type: 'TASK', x: c.x - 110, y: c.y - 55, width: 220, height: 110, rotation: 0, zIndex: topZIndex(s.objects) + 1,
        parentId: frameAtPoint(s.objects.values(), c)?.id ?? null, locked: false, hidden: false, version: 1, style: {}, metadata: { title: 'New task', status: 'Todo' },
      }],
    }, 'create task');
    s.focusObject(id);
  };
  return (
    <div className="p-2">
      {!readOnly && <Button size="sm" className="mb-2" onClick={add}>Add task</Button>}
      {!tasks.length && <p className="text-[12px] text-slate-500">{PANEL_TEXT.noTasks}</p>}
      <ul className="flex flex-col gap-1">
        {tasks.map((o) => {
          const status = TASK_STATUSES.includes(o.metadata?.status as never) ? String(o.metadata.status) : 'Todo';
          const done = status === 'Done';
          return (
            <li key={o.id} className="flex items-center gap-1.5 rounded border border-slate-200 p-1.5 text-[12px]" title="Show on board" onClick={() => store.getState().focusObject(o.id)}>
              <input type="checkbox" aria-label="Done" checked={done} disabled={readOnly} onClick={(e) => e.stopPropagation()} onChange={() => setMeta(o, { status: done ? 'Todo' : 'Done' }, 'task status')} />
              <input aria-label="Task title" placeholder="Untitled task" defaultValue={str(o.metadata?.title)} disabled={readOnly} className={`min-w-0 flex-1 bg-transparent ${done ? 'line-through' : ''}`}
                onClick={(e) => e.stopPropagation()} onKeyDown={(e) => { e.stopPropagation(); if (e.key === 'Enter') (e.target as HTMLInputElement).blur(); }}
                onBlur={(e) => { const t = e.target.value.trim(); if (t && t !== o.metadata?.title) setMeta(o, { title: t }, 'rename task'); }} />
              <select aria-label="Task status" value={status} disabled={readOnly} onClick={(e) => e.stopPropagation()} onChange={(e) => setMeta(o, { status: e.target.value }, 'task status')} className="text-[11px]">
                {TASK_STATUSES.map((s) => <option key={s}>{s}</option>)}
              </select>
            </li>
          );
        })}
      </ul>
    </div>
  );
}

function Files() {
  const objects = useSettledObjects();
  const [busy, setBusy] = useState<string | null>(null);
  const files = objectsInStackOrder(objects).filter((o) => !o.hidden && ['FILE', 'IMAGE', 'PDF', 'VIDEO'].includes(o.type));
  if (!files.length) return <p className="p-3 text-[12px] text-slate-500">{PANEL_TEXT.noFiles}</p>;
  // A stored file is saved to disk (the shell then offers it to the system); a picture address opens only when it is a web address.
  const openFile = async (o: CanvasObject) => {
    const m = o.metadata ?? {};
    if (typeof m.fileId === 'string') {
      setBusy(o.id);
      try {
        await downloadFileToDisk(m.fileId, str(m.fileName) || 'file');
      } catch (error) {
        toastError(error);
      } finally {
        setBusy(null);
      }
    } else if (typeof m.src === 'string') openBoardLink(m.src);
  };
  return (
    <ul className="p-2">
      {files.map((o) => {
        const m = o.metadata ?? {};
        const second = [str(m.mimeType), m.size ? formatSize(m.size) : ''].filter(Boolean).join(' · ') || 'Attachment';
        return (
          <li key={o.id} className="flex items-center gap-2 rounded px-1.5 py-1 text-[12px] hover:bg-slate-50">
            {o.type === 'IMAGE' ? <ImageIcon className="size-4 text-slate-500" /> : <FileText className="size-4 text-slate-500" />}
            <button type="button" title="Show on board" className="min-w-0 flex-1 text-left" onClick={() => store.getState().focusObject(o.id)}>
              <span className="block truncate">{str(m.fileName) || objectDisplayName(o)}</span><span className="block truncate text-[11px] text-slate-500">{second}</span>
            </button>
            {Boolean(m.fileId || m.src) && (
              <button type="button" className="text-[11px] text-[#1769e8]" disabled={busy === o.id} onClick={() => void openFile(o)}>
                {busy === o.id ? <Loader2 className="size-3 animate-spin" /> : 'Open file'}
              </button>
            )}
          </li>
        );
      })}
    </ul>
  );
}

function Properties({ canvasId, readOnly, detail }: { canvasId: string; readOnly: boolean; detail: { name: string; description: string | null; visibility: string; role?: string; objectCount: number; createdAt: string } }) {
  const objects = useStore(store, (s) => s.objects);
  const selection = useStore(store, (s) => s.selection);
  const update = useUpdateCanvas();
  const chosen = selection.map((id) => objects.get(id)).filter((o): o is CanvasObject => !!o);
  if (chosen.length > 1) return <p className="p-3 text-[12px]">{chosen.length} objects selected</p>;
  const field = 'mt-0.5 block w-full rounded border border-slate-300 px-1.5 py-1 text-[12px]';
  if (chosen.length === 1) {
    const o = chosen[0]!;
    const s = o.style ?? {};
    const style = (changes: Record<string, unknown>) => store.getState().applyBatch({ update: [{ id: o.id, style: { ...o.style, ...changes } }] }, 'style');
    return (
      <div className="flex flex-col gap-2 p-3 text-[12px]">
        <h3 className="font-semibold">{o.type} properties</h3>
        {([['Fill', 'fill', str(s.fill) || '#eef4ff'], ['Stroke', 'stroke', str(s.stroke) || '#1769e8'], ['Text color', 'color', str(s.color) || '#273248']] as const).map(([label, key, value]) => (
          <label key={key} className="flex items-center justify-between">{label}<input type="color" disabled={readOnly} value={/^#[0-9a-f]{6}$/i.test(value) ? value : '#eef4ff'} onChange={(e) => style({ [key]: e.target.value })} /></label>
        ))}
        <label>Font size<input type="number" min={8} max={96} disabled={readOnly} defaultValue={typeof s.fontSize === 'number' ? s.fontSize : 13} className={field}
          onBlur={(e) => { const n = Math.min(96, Math.max(8, Number(e.target.value) || 13)); style({ fontSize: n }); }} /></label>
        <label>Opacity<input type="range" min={10} max={100} disabled={readOnly} value={Math.round((typeof s.opacity === 'number' ? s.opacity : 1) * 100)} onChange={(e) => style({ opacity: Number(e.target.value) / 100 })} className="block w-full" /></label>
        <label className="flex items-center gap-1"><input type="checkbox" disabled={readOnly} checked={o.locked} onChange={() => store.getState().applyBatch({ update: [{ id: o.id, locked: !o.locked }] }, 'style')} />Locked</label>
        <label className="flex items-center gap-1"><input type="checkbox" disabled={readOnly} checked={o.hidden} onChange={() => store.getState().applyBatch({ update: [{ id: o.id, hidden: !o.hidden }] }, 'style')} />Hidden</label>
        <p className="text-slate-500">X {Math.round(o.x)} · Y {Math.round(o.y)} · W {Math.round(o.width)} · H {Math.round(o.height)} · z {o.zIndex} · {Math.round(o.rotation)}°</p>
      </div>
    );
  }
  const send = (body: Parameters<typeof update.mutate>[0]['body']) => update.mutate({ id: canvasId, body }, { onError: (e) => toastError(e) });
  return (
    <div className="flex flex-col gap-2 p-3 text-[12px]">
      <h3 className="font-semibold">Whiteboard properties</h3>
      <label>Name<input disabled={readOnly} defaultValue={detail.name} className={field} onBlur={(e) => { const n = e.target.value.trim(); if (n && n !== detail.name) send({ name: n }); }} /></label>
      <label>Description<textarea disabled={readOnly} defaultValue={detail.description ?? ''} className={field} onBlur={(e) => send({ description: e.target.value })} /></label>
      <label>Visibility<select disabled={readOnly || detail.role !== 'owner'} defaultValue={detail.visibility} className={field} onChange={(e) => send({ visibility: e.target.value as 'team' })}>
        <option value="private">Private</option><option value="team">Team</option><option value="organisation">Organisation</option>
      </select></label>
      <p className="text-slate-500">Role: {detail.role}</p>
      <p className="text-slate-500">Objects: {detail.objectCount}</p>
      <p className="text-slate-500">Created: {new Date(detail.createdAt).toLocaleString()}</p>
    </div>
  );
}

function History({ canvasId, readOnly }: { canvasId: string; readOnly: boolean }) {
  const versions = useCanvasVersions(canvasId);
  const snapshot = useCreateCanvasVersion(canvasId);
  const restore = useRestoreCanvasVersion(canvasId);
  return (
    <div className="p-2">
      {!readOnly && <Button size="sm" className="mb-2" disabled={snapshot.isPending} onClick={() => snapshot.mutate('Manual snapshot', { onSuccess: () => toast.success(PANEL_TEXT.versionSaved), onError: (e) => toastError(e) })}>Save snapshot</Button>}
      <ul className="flex flex-col gap-1">
        {versions.data?.map((v) => (
          <li key={v.id} className="flex items-center gap-2 rounded border border-slate-200 p-1.5 text-[12px]">
            <span className="min-w-0 flex-1"><span className="block truncate font-medium">v{v.version} {v.label ?? ''}</span><span className="text-[11px] text-slate-500">{new Date(v.createdAt).toLocaleString()}</span></span>
            {!readOnly && (
              <button type="button" className="text-[11px] text-[#1769e8]" disabled={restore.isPending}
                onClick={() => restore.mutate(v.version, { onSuccess: (r) => { store.getState().restoreVersion(r.objects, r.seq); toast.success(PANEL_TEXT.restored); }, onError: (e) => toastError(e) })}>Restore</button>
            )}
          </li>
        ))}
      </ul>
    </div>
  );
}
