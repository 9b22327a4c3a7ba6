/**
 * The page of an open board: loads it into the whiteboard store, joins its realtime room, sends
 * the member's cursor, saves the local changes one batch at a time, and shows the canvas with the
 * tool palette (not on a read-only board).
 */
import { useContext, useEffect, useMemo, useRef, useState } from 'react';
import { useStore } from 'zustand';
import { Loader2 } from 'lucide-react';
import { humanizeError } from '../../app/api';
import { setActiveView, useAppStore } from '../../app/navigation';
import { useMe } from '../../app/query';
import { RealtimeContext } from '../../app/realtime';
import { uploadFile } from '../../app/files';
import { Button, toastError } from '@zentrova-one/ui';
import { LINK_REFUSED_TEXT, openBoardLink } from './board_page_links';
import { WhiteboardSidePanel } from './side_panel';
import * as api from '../api';
import { boardSelf, setBoardSelf, whiteboardStore as store } from '../board_session';
import { createBoardSaver, SAVE_INTERVAL_MS } from '../lib/board_saver';
import type { CanvasDetail, CanvasObject, Point } from '../lib/types';
import { boardToScreen } from '../lib/geometry';
import { memberName, type MemberUser } from '../lib/comments';
import { displayName, userColor } from '../lib/viewport';
import { useCanvas } from '../queries';
import { CommentComposer, CommentPins, useBoardMembers } from './comments';
import { ConvertToTasksDialog } from './convert_dialog';
import { ShareWhiteboardDialog, WhiteboardContextMenu, WhiteboardHeader, WhiteboardMinimap, WhiteboardPresenter, WhiteboardToolbar, WhiteboardZoomBar, CommenterToolbar } from './board_frame';
import { WhiteboardCanvas } from './whiteboard_canvas';

export const BOARD_PAGE_TEXT = {
  linkRefused: LINK_REFUSED_TEXT,
  noBoard: 'No whiteboard selected.',
  loadFailed: "Couldn't open this whiteboard.",
  back: 'Back to whiteboards',
  uploadFailed: "Couldn't upload the file — please try again.",
  readOnly: 'View only',
  saving: 'Saving…',
  saved: 'All changes saved',
  retrying: 'Not saved yet — trying again',
  refused: (n: number, message: string) => `${n} change${n === 1 ? '' : 's'} could not be saved (${message}). The board now shows what is saved.`,
  dismiss: 'Dismiss',
} as const;

const JOIN_AGAIN_MS = 1500;

export { openBoardLink };
const TIMER_TICK_MS = 500;

export function WhiteboardBoardPage() {
  const canvasId = useAppStore((s) => s.activeCanvasId);
  if (!canvasId) return <div className="flex h-full items-center justify-center text-sm text-slate-500">{BOARD_PAGE_TEXT.noBoard}</div>;
  return <OpenBoard key={canvasId} canvasId={canvasId} />;
}

/** Loads the board into the store, at once from the cached detail and again from a fresh read. */
function useBoardLoad(canvasId: string) {
  const detail = useCanvas(canvasId);
  const data = detail.data;
  useEffect(() => {
    if (!data || data.id !== canvasId) return;
    const s = store.getState();
    if (s.canvasId !== canvasId) s.reset(canvasId);
    store.getState().hydrate(data);
  }, [data, canvasId]);
  useEffect(() => {
    let gone = false;
    void api.openCanvas(canvasId).catch(() => {});
    api.getCanvas(canvasId).then((fresh) => {
      if (gone) return;
      if (store.getState().canvasId !== canvasId) store.getState().reset(canvasId);
      store.getState().hydrate(fresh);
    }, () => {});
    return () => {
      gone = true;
    };
  }, [canvasId]);
  return detail;
}

/** Joins the board's room while connected; after a reconnect reads the board again for the changes missed meanwhile. */
function useBoardRoom(canvasId: string) {
  const realtime = useContext(RealtimeContext);
  const socket = realtime?.socket ?? null;
  const connected = realtime?.connected ?? false;
  const wasConnected = useRef(false);
  useEffect(() => {
    if (!socket || !connected) return;
    socket.emit('join-canvas', canvasId);
    const again = setTimeout(() => socket.emit('join-canvas', canvasId), JOIN_AGAIN_MS);
    if (wasConnected.current) {
      api.getCanvas(canvasId).then((fresh) => {
        if (store.getState().canvasId === canvasId) store.getState().hydrate(fresh);
      }, () => {});
    }
    wasConnected.current = true;
    return () => {
      clearTimeout(again);
      if (socket.connected) socket.emit('leave-canvas', canvasId);
    };
  }, [socket, connected, canvasId]);
  return socket;
}

/** Saves every 800 ms, one batch at a time; the last save runs when the page leaves the board. */
function useAutosave(canvasId: string, readOnly: boolean | null) {
  useEffect(() => {
    if (readOnly !== false) return;
    const saver = createBoardSaver({ store, send: api.applyCanvasBatch, reload: api.getCanvas, now: Date.now });
    const timer = setInterval(() => void saver.tick(), SAVE_INTERVAL_MS);
    const onBeforeUnload = (e: BeforeUnloadEvent) => {
      if (!store.getState().hasUnsavedChanges()) return;
      e.preventDefault();
      e.returnValue = '';
    };
    window.addEventListener('beforeunload', onBeforeUnload);
    return () => {
      clearInterval(timer);
      window.removeEventListener('beforeunload', onBeforeUnload);
      void saver.leave();
    };
  }, [canvasId, readOnly]);
}

function OpenBoard({ canvasId }: { canvasId: string }) {
  const detail = useBoardLoad(canvasId);
  const me = useMe().data;
  const socket = useBoardRoom(canvasId);
  const role = detail.data?.role;
  const readOnly = role === undefined ? null : role === 'viewer' || role === 'commenter';
  useAutosave(canvasId, readOnly);
  const selfId = me?.id ?? null;
  useEffect(() => setBoardSelf(selfId), [selfId]);

  const who = useMemo(() => ({ name: me ? displayName(me) : '', color: userColor(me?.id ?? '') }), [me]);
  const onCursor = (p: Point) => socket?.emit('canvas.op', { canvasId, kind: 'cursor', payload: { x: p.x, y: p.y, name: who.name, color: who.color } });

  const [converting, setConverting] = useState<string[] | null>(null);
  const [sharing, setSharing] = useState(false);
  const [composing, setComposing] = useState<{ objectId: string } | Point | null>(null);
  const { byId: members } = useBoardMembers();
  const resolveUserName = useMemo(() => (id: string) => (members.has(id) ? memberName(members.get(id)) : null), [members]);
  const composerAt = (() => {
    if (!composing) return null;
    const vp = store.getState().viewport;
    if ('objectId' in composing) {
      const o = store.getState().objects.get(composing.objectId);
      return o ? boardToScreen({ x: o.x + o.width, y: o.y }, vp) : null;
    }
    return boardToScreen(composing, vp);
  })();
  const fileInput = useRef<HTMLInputElement>(null);
  const upload = useRef<{ kind: 'image' | 'file'; objectId: string } | null>(null);
  const onRequestUpload = (kind: 'image' | 'file', _p: Point, objectId: string) => {
    upload.current = { kind, objectId };
    const input = fileInput.current;
    if (!input) return;
    input.accept = kind === 'image' ? 'image/*' : '*/*';
    input.value = '';
    input.click();
  };
  const onFileChosen = async (file: File | undefined) => {
    const asked = upload.current;
    if (!file || !asked) return;
    try {
      const stored = await uploadFile(file, { resourceType: 'canvas', resourceId: canvasId });
      store.getState().applyBatch({ update: [{ id: asked.objectId, metadata: { fileId: stored.id, fileName: stored.originalName, mimeType: stored.mimeType, size: stored.size } }] }, `upload ${asked.kind}`);
    } catch (error) {
      toastError(error, BOARD_PAGE_TEXT.uploadFailed);
      store.getState().applyBatch({ delete: [asked.objectId] }, 'remove failed upload');
    }
  };
  const onOpenEntity = (o: CanvasObject) => {
    const m = o.metadata ?? {};
    if (typeof m.taskId === 'string') setActiveView('my-tasks', m.projectId ? { projectId: String(m.projectId) } : {});
    else if (typeof m.projectId === 'string') setActiveView('project', { projectId: m.projectId });
    else if (typeof m.meetingId === 'string') setActiveView('meeting', { meetingId: m.meetingId });
    else if (typeof m.fileId === 'string') setActiveView('files');
    else if (typeof m.linkUrl === 'string' && m.linkUrl.trim()) openBoardLink(m.linkUrl);
  };

  if (detail.isPending) {
    return <div className="flex h-full items-center justify-center"><Loader2 className="size-6 animate-spin text-slate-400" aria-label="Loading" /></div>;
  }
  if (detail.isError || !detail.data) {
    return (
      <div className="flex h-full flex-col items-center justify-center gap-3 text-sm text-slate-600">
        <p>{detail.error ? humanizeError(detail.error, BOARD_PAGE_TEXT.loadFailed) : BOARD_PAGE_TEXT.loadFailed}</p>
        <Button variant="secondary" onClick={() => setActiveView('canvas')}>{BOARD_PAGE_TEXT.back}</Button>
      </div>
    );
  }
  return (
    <div className="flex h-full min-h-0 flex-col">
      <OpenBoardHeader canvasId={canvasId} detail={detail.data} readOnly={!!readOnly} me={selfId} members={members} onShare={() => setSharing(true)} />
      <div className="relative flex min-h-0 flex-1">
        {!readOnly && <WhiteboardToolbar />}
        {readOnly && role === 'commenter' && <CommenterToolbar />}
        <div className="relative min-w-0 flex-1">
          <WhiteboardCanvas
            readOnly={!!readOnly} canComment={role === 'commenter'} selfUserId={selfId ?? boardSelf()} onCursor={onCursor} onOpenEntity={onOpenEntity}
            onRequestUpload={onRequestUpload} onConvertToTask={setConverting}
            onPlaceComment={(p) => setComposing(p)} onAddComment={(objectId) => setComposing({ objectId })}
            resolveUserName={resolveUserName}
            overlay={(
              <>
                <CommentPins canvasId={canvasId} selfUserId={selfId} role={role} />
                {composing && composerAt && <CommentComposer canvasId={canvasId} place={composing} screen={composerAt} onClose={() => setComposing(null)} />}
              </>
            )}
          />
          <TimerBadge />
          <RefusalNotice />
          <WhiteboardZoomBar onToggleFullscreen={toggleFullscreen} />
          <WhiteboardMinimap />
          <WhiteboardContextMenu selfUserId={selfId} readOnly={!!readOnly} onConvertToTask={setConverting} onAddComment={(objectId) => setComposing({ objectId })} />
        </div>
        <WhiteboardSidePanel canvasId={canvasId} readOnly={!!readOnly} selfUserId={selfId} detail={detail.data} />
      </div>
      <WhiteboardPresenter />
      {sharing && (
        <ShareWhiteboardDialog canvasId={canvasId} visibility={detail.data.visibility} isOwner={role === 'owner'} members={[...members.values()]} onClose={() => setSharing(false)} />
      )}
      {converting && (
        <ConvertToTasksDialog canvasId={canvasId} objectIds={converting} defaultProjectId={detail.data.projectId} onClose={() => setConverting(null)} />
      )}
      <input ref={fileInput} type="file" className="hidden" onChange={(e) => void onFileChosen(e.target.files?.[0])} />
    </div>
  );
}

function toggleFullscreen() {
  if (document.fullscreenElement) void document.exitFullscreen().catch(() => {});
  else void document.documentElement.requestFullscreen?.().catch(() => {});
}

function OpenBoardHeader({ canvasId, detail, readOnly, me, members, onShare }: {
  canvasId: string; detail: CanvasDetail; readOnly: boolean; me: string | null; members: Map<string, MemberUser>; onShare(): void;
}) {
  const saveStatus = useStore(store, (s) => s.saveStatus);
  const connected = useContext(RealtimeContext)?.connected ?? false;
  const saveText = saveStatus === 'saving' ? BOARD_PAGE_TEXT.saving : saveStatus === 'retrying' ? BOARD_PAGE_TEXT.retrying : BOARD_PAGE_TEXT.saved;
  return (
    <>
      <WhiteboardHeader
        canvasId={canvasId} name={detail.name} isFavorite={detail.isFavorite} readOnly={readOnly} role={detail.role} collaboratorIds={detail.collaboratorIds ?? []}
        me={me} connected={connected} members={members} saveText={saveText} onShare={onShare}
      />
      {readOnly && <div className="shrink-0 bg-slate-50 px-4 py-1 text-[11px] text-slate-600">{BOARD_PAGE_TEXT.readOnly}</div>}
    </>
  );
}

/** The changes the server refused for good, until the member dismisses the notice. */
function RefusalNotice() {
  const refusal = useStore(store, (s) => s.saveRefusal);
  if (!refusal) return null;
  return (
    <div role="alert" className="absolute left-1/2 top-3 z-10 flex -translate-x-1/2 items-center gap-3 rounded-md border border-amber-300 bg-amber-50 px-4 py-2 text-[13px] text-amber-900 shadow">
      <span>{BOARD_PAGE_TEXT.refused(refusal.objectCount, refusal.message)}</span>
      <Button size="sm" variant="secondary" onClick={() => store.getState().clearSaveRefusal()}>{BOARD_PAGE_TEXT.dismiss}</Button>
    </div>
  );
}

function TimerBadge() {
  const timerEnd = useStore(store, (s) => s.timerEnd);
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    if (timerEnd === null) return;
    const t = setInterval(() => setNow(Date.now()), TIMER_TICK_MS);
    return () => clearInterval(t);
  }, [timerEnd]);
  if (timerEnd === null) return null;
  const left = Math.max(0, Math.ceil((timerEnd - now) / 1000));
  return (
    <div className="absolute left-1/2 top-3 -translate-x-1/2 rounded-full bg-slate-900 px-3 py-1 text-[13px] font-semibold text-white">
      {Math.floor(left / 60)}:{String(left % 60).padStart(2, '0')}
    </div>
  );
}
