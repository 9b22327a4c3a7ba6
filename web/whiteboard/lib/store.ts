/**
 * The open board in one client-side store. Every edit is a batch: applied to `objects` at once,
 * recorded for undo, and folded into `pending` for the next save. The store also keeps what the
 * server holds (`server`) and the one batch being saved (`inFlight`), so that after a load or a
 * change of another member the screen shows the server's objects with the own unsaved changes
 * laid over them: exactly what the board will be once those are saved.
 */
import { createStore, type StoreApi } from 'zustand/vanilla';
import {
  emptyPending, expandConnectorDeletes, invertBatch, isBatchEmpty, isPendingEmpty, mergeBackFailedBatch,
  mergeBatchIntoObjects, mergeIntoPending, mergeUpdate, overlay, pendingToBatch,
} from './batch';
import { copyObjects, duplicateObjects, pasteObjects } from './clipboard';
import { ObjectTable } from './object_table';
import { newObjectId } from './objects';
import { remeasureAttachedConnectors } from './routing';
import { serverViewApply, serverViewOf, serverViewReloaded, type ServerView } from './server_view';
import type { CanvasObject, ObjectBatch, ObjectMap, ObjectUpdate, PendingBatch, Point, UndoEntry, Viewport } from './types';

export const UNDO_LIMIT = 100;

export interface Collaborator {
  userId: string;
  role: string;
}

/** A comment on the board; its fields belong to the comments feature. */
export interface CanvasCommentRecord {
  id: string;
  [key: string]: unknown;
}

export interface RemoteCursor {
  userId: string;
  x: number;
  y: number;
  name?: string;
  color: string;
}

export interface ToolOptions {
  stickyColor: string;
  stickyType: string;
  shape: string;
  connectorRouting: string;
  fill: string;
  stroke: string;
  [key: string]: unknown;
}

/** Changes the server refused for good: they were dropped and the board was read again. */
export interface SaveRefusal {
  status: number;
  message: string;
  /** How many objects the dropped batch touched. */
  objectCount: number;
  at: number;
}

export type SaveStatus = 'idle' | 'saving' | 'retrying';

interface Gesture {
  before: Map<string, CanvasObject>;
  changes: Map<string, ObjectUpdate>;
}

export interface WhiteboardState {
  canvasId: string | null;
  objects: ObjectMap;
  comments: CanvasCommentRecord[];
  collaborators: Collaborator[];
  selection: string[];
  tool: string;
  toolOptions: ToolOptions;
  viewport: Viewport;
  editingId: string | null;
  connectDraft: unknown;
  marquee: { x: number; y: number; w: number; h: number } | null;
  penDraft: Point[] | null;
  clipboard: CanvasObject[];
  undoStack: UndoEntry[];
  redoStack: UndoEntry[];
  pending: PendingBatch;
  cursors: Map<string, RemoteCursor>;
  activeUsers: Map<string, { name?: string; color: string }>;
  rightPanelTab: string;
  rightPanelOpen: boolean;
  presenting: { frameIndex: number } | null;
  timerEnd: number | null;
  contextMenu: unknown;
  boardSize: { w: number; h: number };
  focusRequest: { id: string; at: number } | null;

  /** The server's objects as this client knows them. */
  server: ServerView;
  /** The batch being saved, at most one at a time. */
  inFlight: ObjectBatch | null;
  saveStatus: SaveStatus;
  /** Set when the server refused a save for good; the screen tells the member and then clears it. */
  saveRefusal: SaveRefusal | null;
  /** Counts boards opened, so that the answer to a save of an earlier board is not taken for this one. */
  boardGeneration: number;
  gesture: Gesture | null;
  /** Ids created by saves whose answer never came: the server may hold them even though no answer said so. */
  unconfirmedIds: Set<string>;

  reset(canvasId: string): void;
  hydrate(detail: { objects: CanvasObject[]; comments?: CanvasCommentRecord[]; collaborators?: Collaborator[]; objectVersion?: number }): void;
  restoreVersion(objects: CanvasObject[], seq?: number): void;
  applyBatch(batch: ObjectBatch, label?: string, options?: { undoable?: boolean }): void;
  applyRemote(change: { created?: CanvasObject[]; updated?: ObjectUpdate[]; deletedIds?: string[]; seq?: number }): void;
  undo(): void;
  redo(): void;
  flushPending(): ObjectBatch | null;
  saveSucceeded(generation: number, seq?: number): void;
  saveFailed(generation: number): void;
  saveRefused(generation: number, status: number, message: string): void;
  clearSaveRefusal(): void;
  hasUnsavedChanges(): boolean;
  previewObjectChanges(changes: ObjectUpdate[]): void;
  commitLiveEdit(label: string): void;
  copySelection(): void;
  pasteClipboard(point?: Point): void;
  duplicateSelection(): void;
  setSelection(ids: string[]): void;
  setViewport(partial: Partial<Viewport>): void;
  setTool(tool: string): void;
  setToolOption(key: string, value: unknown): void;
  setEditing(id: string | null): void;
  setConnectDraft(draft: unknown): void;
  setMarquee(m: WhiteboardState['marquee']): void;
  setPenDraft(points: Point[] | null): void;
  setContextMenu(menu: unknown): void;
  setPresenting(p: WhiteboardState['presenting']): void;
  setTimerEnd(end: number | null): void;
  setBoardSize(size: { w: number; h: number }): void;
  setRightPanel(open: boolean, tab?: string): void;
  focusObject(id: string): void;
  clearFocus(): void;
  setCursor(userId: string, cursor: RemoteCursor | null): void;
  addActiveUser(userId: string, who: { name?: string; color?: string }): void;
  removeActiveUser(userId: string): void;
  upsertComment(comment: CanvasCommentRecord): void;
  removeComment(id: string): void;
}

export interface WhiteboardStoreDeps {
  newId?: () => string;
  now?: () => number;
}

export type WhiteboardStore = StoreApi<WhiteboardState>;

const DEFAULT_COLOR = '#1769e8';

function boardState() {
  return {
    objects: ObjectTable.empty() as ObjectMap,
    comments: [] as CanvasCommentRecord[],
    collaborators: [] as Collaborator[],
    selection: [] as string[],
    undoStack: [] as UndoEntry[],
    redoStack: [] as UndoEntry[],
    pending: emptyPending(),
    cursors: new Map<string, RemoteCursor>(),
    activeUsers: new Map<string, { name?: string; color: string }>(),
    tool: 'select',
    viewport: { x: 0, y: 0, zoom: 1 },
    editingId: null,
    connectDraft: null,
    marquee: null,
    penDraft: null,
    presenting: null,
    contextMenu: null,
    focusRequest: null,
    server: serverViewOf(ObjectTable.empty()),
    inFlight: null,
    saveStatus: 'idle' as SaveStatus,
    gesture: null,
    unconfirmedIds: new Set<string>(),
  };
}

function pushUndo(stack: UndoEntry[], entry: UndoEntry): UndoEntry[] {
  const next = [...stack, entry];
  return next.length > UNDO_LIMIT ? next.slice(next.length - UNDO_LIMIT) : next;
}

function gestureBatch(g: Gesture | null): ObjectBatch[] {
  return g && g.changes.size ? [{ update: [...g.changes.values()] }] : [];
}

/** What the screen shows: the server's objects, then the batch being saved, the pending changes and a running drag. */
function shown(s: Pick<WhiteboardState, 'server' | 'inFlight' | 'pending' | 'gesture'>): ObjectMap {
  const layers: ObjectBatch[] = [];
  if (s.inFlight) layers.push(s.inFlight);
  if (!isPendingEmpty(s.pending)) layers.push(pendingToBatch(s.pending));
  layers.push(...gestureBatch(s.gesture));
  return overlay(s.server.objects, layers);
}

function batchSize(b: ObjectBatch): number {
  return new Set([...(b.create ?? []).map((o) => o.id), ...(b.update ?? []).map((u) => u.id), ...(b.delete ?? [])]).size;
}

export function createWhiteboardStore(deps: WhiteboardStoreDeps = {}): WhiteboardStore {
  const newId = deps.newId ?? (() => newObjectId());
  const now = deps.now ?? Date.now;

  return createStore<WhiteboardState>()((set, get) => {
    /** Whether the server may hold the id: then its delete must be sent even if it was re-created since. */
    const serverMayHave = (id: string) =>
      get().server.objects.has(id) || get().unconfirmedIds.has(id) || !!get().inFlight?.create?.some((o) => o.id === id);

    const applyLocal = (batch: ObjectBatch, label: string, undoable: boolean) => {
      const s = get();
      const expanded: ObjectBatch = {
        create: batch.create ?? [],
        update: batch.update ?? [],
        delete: batch.delete?.length ? expandConnectorDeletes(batch.delete, s.objects) : [],
      };
      if (isBatchEmpty(expanded)) return;
      const entry: UndoEntry = { undo: invertBatch(expanded, s.objects), redo: expanded, label };
      set({
        pending: mergeIntoPending(s.pending, expanded, serverMayHave),
        objects: mergeBatchIntoObjects(s.objects, expanded),
        ...(undoable ? { undoStack: pushUndo(s.undoStack, entry), redoStack: [] } : {}),
      });
    };

    return {
      canvasId: null,
      ...boardState(),
      toolOptions: { stickyColor: 'yellow', stickyType: 'IDEA', shape: 'rounded', connectorRouting: 'elbow', fill: '#eef4ff', stroke: DEFAULT_COLOR },
      clipboard: [],
      rightPanelTab: 'ai',
      rightPanelOpen: true,
      timerEnd: null,
      boardSize: { w: 0, h: 0 },
      saveRefusal: null,
      boardGeneration: 0,

      reset: (canvasId) => set({ canvasId, ...boardState(), saveRefusal: null, boardGeneration: get().boardGeneration + 1 }),

      hydrate: ({ objects, comments, collaborators, objectVersion }) => {
        const s = get();
        const server = serverViewReloaded(s.server, ObjectTable.from(objects), objectVersion);
        const next = { server, inFlight: s.inFlight, pending: s.pending, gesture: s.gesture };
        const shownNow = shown(next);
        set({
          server,
          objects: shownNow,
          comments: comments ?? s.comments,
          collaborators: collaborators ?? s.collaborators,
          selection: s.selection.filter((id) => shownNow.has(id)),
        });
      },

      restoreVersion: (objects, seq) => {
        const { comments, collaborators, canvasId } = get();
        get().reset(canvasId ?? '');
        get().hydrate({ objects, comments, collaborators, objectVersion: seq });
      },

      applyBatch: (batch, label = 'edit', options) => applyLocal(batch, label, options?.undoable ?? true),

      applyRemote: ({ created = [], updated = [], deletedIds = [], seq }) => {
        const s = get();
        // The server view deletes the connectors attached to deleted objects as it applies the change.
        const batch: ObjectBatch = { create: created, update: updated, delete: deletedIds };
        const server = serverViewApply(s.server, seq, batch);
        const objects = shown({ ...s, server });
        set({ server, objects, selection: s.selection.filter((id) => objects.has(id)) });
      },

      undo: () => {
        const s = get();
        const entry = s.undoStack[s.undoStack.length - 1];
        if (!entry) return;
        set({ undoStack: s.undoStack.slice(0, -1), redoStack: [...s.redoStack, entry] });
        applyLocal(entry.undo, `undo ${entry.label}`, false);
      },

      redo: () => {
        const s = get();
        const entry = s.redoStack[s.redoStack.length - 1];
        if (!entry) return;
        set({ redoStack: s.redoStack.slice(0, -1), undoStack: pushUndo(s.undoStack, entry) });
        applyLocal(entry.redo, `redo ${entry.label}`, false);
      },

      flushPending: () => {
        const s = get();
        if (s.inFlight || isPendingEmpty(s.pending)) return null;
        const batch = pendingToBatch(s.pending);
        set({ inFlight: batch, pending: emptyPending(), saveStatus: 'saving' });
        return batch;
      },

      saveSucceeded: (generation, seq) => {
        const s = get();
        if (generation !== s.boardGeneration || !s.inFlight) return;
        const server = serverViewApply(s.server, seq, s.inFlight);
        const next = { ...s, server, inFlight: null };
        set({ server, inFlight: null, saveStatus: 'idle', objects: shown(next) });
      },

      saveFailed: (generation) => {
        const s = get();
        if (generation !== s.boardGeneration || !s.inFlight) return;
        // The request may have been saved with only its answer lost.
        const unconfirmedIds = new Set(s.unconfirmedIds);
        for (const o of s.inFlight.create ?? []) unconfirmedIds.add(o.id);
        set({ unconfirmedIds });
        set({ inFlight: null, pending: mergeBackFailedBatch(s.inFlight, s.pending, serverMayHave), saveStatus: 'retrying' });
      },

      saveRefused: (generation, status, message) => {
        const s = get();
        if (generation !== s.boardGeneration || !s.inFlight) return;
        const refusal: SaveRefusal = { status, message, objectCount: batchSize(s.inFlight), at: now() };
        const next = { ...s, inFlight: null };
        set({ inFlight: null, saveStatus: 'idle', saveRefusal: refusal, objects: shown(next) });
      },

      clearSaveRefusal: () => set({ saveRefusal: null }),

      hasUnsavedChanges: () => {
        const s = get();
        return !!s.inFlight || !isPendingEmpty(s.pending) || !!s.gesture?.changes.size;
      },

      previewObjectChanges: (changes) => {
        const s = get();
        const gesture: Gesture = s.gesture ?? { before: new Map(), changes: new Map() };
        const objects = ObjectTable.of(s.objects).withChanges((edit) => {
          for (const change of changes) {
            const was = edit.get(change.id);
            if (!was) continue;
            if (!gesture.before.has(change.id)) gesture.before.set(change.id, was);
            const had = gesture.changes.get(change.id);
            gesture.changes.set(change.id, had ? mergeUpdate(had, change) : { ...change });
            edit.set(change.id, mergeUpdate(was, change));
          }
        });
        set({ gesture: { ...gesture }, objects });
      },

      commitLiveEdit: (label) => {
        const s = get();
        const g = s.gesture;
        if (!g || g.changes.size === 0) {
          if (g) set({ gesture: null });
          return;
        }
        const changes = new Map(g.changes);
        const before = new Map(g.before);
        let objects = s.objects;
        const measured = remeasureAttachedConnectors(objects, changes.keys());
        if (measured.length) {
          objects = ObjectTable.of(objects).withChanges((edit) => {
            for (const m of measured) {
              const was = edit.get(m.id)!;
              if (!before.has(m.id)) before.set(m.id, was);
              changes.set(m.id, changes.has(m.id) ? mergeUpdate(changes.get(m.id)!, m) : m);
              edit.set(m.id, mergeUpdate(was, m));
            }
          });
        }
        const inverse: ObjectUpdate[] = [];
        for (const [id, change] of changes) {
          const was = before.get(id)!;
          const back: ObjectUpdate = { id };
          for (const key of Object.keys(change)) {
            if (key === 'id' || key === 'version' || key === 'updatedAt') continue;
            (back as Record<string, unknown>)[key] = (was as unknown as Record<string, unknown>)[key];
          }
          inverse.push(back);
        }
        const redo: ObjectBatch = { update: [...changes.values()] };
        set({
          objects,
          gesture: null,
          pending: mergeIntoPending(s.pending, redo, serverMayHave),
          undoStack: pushUndo(s.undoStack, { undo: { update: inverse }, redo, label }),
          redoStack: [],
        });
      },

      copySelection: () => {
        const s = get();
        const copied = copyObjects(s.objects, s.selection);
        if (copied.length) set({ clipboard: copied });
      },

      pasteClipboard: (point) => {
        const s = get();
        const copies = pasteObjects(s.clipboard, s.objects, s.canvasId ?? '', newId, point);
        if (copies.length === 0) return;
        applyLocal({ create: copies }, 'paste', true);
        set({ selection: copies.map((c) => c.id) });
      },

      duplicateSelection: () => {
        const s = get();
        const copies = duplicateObjects(s.objects, s.selection, newId);
        if (copies.length === 0) return;
        applyLocal({ create: copies }, 'duplicate', true);
        set({ selection: copies.map((c) => c.id) });
      },

      setSelection: (ids) => set({ selection: [...ids] }),
      setViewport: (partial) => set({ viewport: { ...get().viewport, ...partial } }),
      setTool: (tool) => set({ tool, connectDraft: null, penDraft: null, editingId: null }),
      setToolOption: (key, value) => set({ toolOptions: { ...get().toolOptions, [key]: value } }),
      setEditing: (editingId) => set({ editingId }),
      setConnectDraft: (connectDraft) => set({ connectDraft }),
      setMarquee: (marquee) => set({ marquee }),
      setPenDraft: (penDraft) => set({ penDraft }),
      setContextMenu: (contextMenu) => set({ contextMenu }),
      setPresenting: (presenting) => set({ presenting }),
      setTimerEnd: (timerEnd) => set({ timerEnd }),
      setBoardSize: (boardSize) => set({ boardSize }),
      setRightPanel: (open, tab) => set({ rightPanelOpen: open, ...(tab ? { rightPanelTab: tab } : {}) }),
      focusObject: (id) => set({ selection: [id], focusRequest: { id, at: now() } }),
      clearFocus: () => set({ focusRequest: null }),
      setCursor: (userId, cursor) => {
        const cursors = new Map(get().cursors);
        if (cursor) cursors.set(userId, cursor);
        else cursors.delete(userId);
        set({ cursors });
      },
      addActiveUser: (userId, who) => {
        const activeUsers = new Map(get().activeUsers);
        activeUsers.set(userId, { name: who.name, color: who.color ?? DEFAULT_COLOR });
        set({ activeUsers });
      },
      removeActiveUser: (userId) => {
        const activeUsers = new Map(get().activeUsers);
        const cursors = new Map(get().cursors);
        activeUsers.delete(userId);
        cursors.delete(userId);
        set({ activeUsers, cursors });
      },
      upsertComment: (comment) => {
        const comments = get().comments;
        const i = comments.findIndex((c) => c.id === comment.id);
        set({ comments: i < 0 ? [...comments, comment] : comments.map((c, k) => (k === i ? comment : c)) });
      },
      removeComment: (id) => set({ comments: get().comments.filter((c) => c.id !== id) }),
    };
  });
}

export type { ObjectMap };
