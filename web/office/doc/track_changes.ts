/**
 * Tracked changes: while a member's switch is on, their own edits are kept as marks (inserted
 * text underlined, deleted text put back struck through) until someone accepts or rejects them.
 */
import { Extension } from '@tiptap/core';
import { isChangeOrigin } from '@tiptap/extension-collaboration';
import { ChangeSet, simplifyChanges } from '@tiptap/pm/changeset';
import { Plugin, PluginKey, TextSelection, type EditorState, type Transaction } from '@tiptap/pm/state';
import type { Mark, MarkType, Node as PMNode } from '@tiptap/pm/model';

export interface TrackAuthor {
  name: string;
  id: string;
}

interface TrackState {
  enabled: boolean;
  author: TrackAuthor;
}

export const trackChangesKey = new PluginKey<TrackState>('trackChanges');
/** Flags the transactions the tracked-changes logic makes itself. */
const OWN = 'trackChangesOwn';

export type ChangeKind = 'insertion' | 'deletion';
export interface PendingChange {
  from: number;
  to: number;
  kind: ChangeKind;
  author: string | null;
  authorId: string | null;
  at: number | null;
}

const markName = (kind: ChangeKind) => (kind === 'insertion' ? 'trackInsertion' : 'trackDeletion');

function isRemote(tr: Transaction): boolean {
  if (tr.getMeta(OWN)) return true;
  try {
    return isChangeOrigin(tr);
  } catch {
    return false;
  }
}

/**
 * The follow-up transaction that marks the member's own edits, or null when there is nothing to
 * mark. `now` is the time written on the marks.
 */
export function trackTransactions(transactions: readonly Transaction[], oldState: EditorState, newState: EditorState, author: TrackAuthor, now: number): Transaction | null {
  const local = transactions.filter((tr) => tr.docChanged);
  if (!local.length || local.some(isRemote)) return null;
  const schema = newState.schema;
  const insertion = schema.marks.trackInsertion!;
  const deletion = schema.marks.trackDeletion!;
  const maps = local.flatMap((tr) => tr.mapping.maps);
  const set = ChangeSet.create(oldState.doc).addSteps(newState.doc, maps, null);
  const changes = simplifyChanges(set.changes, newState.doc);
  if (!changes.length) return null;
  const attrs = { author: author.name || null, authorId: author.id || null, at: now };
  const tr = newState.tr;
  const selection = newState.selection;
  let cursor: number | null = null;
  for (const change of [...changes].reverse()) {
    if (change.toB > change.fromB) {
      tr.removeMark(change.fromB, change.toB, deletion);
      tr.addMark(change.fromB, change.toB, insertion.create(attrs));
    }
    if (change.toA > change.fromA) {
      const slice = oldState.doc.slice(change.fromA, change.toA);
      // Text the member had inserted under tracking goes for good: it was never part of the accepted text.
      if (ownInsertionOnly(slice.content, insertion, author)) continue;
      const before = tr.doc.content.size;
      tr.replace(change.fromB, change.fromB, slice);
      const size = tr.doc.content.size - before;
      if (size <= 0) continue;
      tr.removeMark(change.fromB, change.fromB + size, insertion);
      tr.addMark(change.fromB, change.fromB + size, deletion.create(attrs));
      // A backward delete leaves the caret before the struck text, so the next one goes on leftwards.
      if (selection.empty && selection.from === change.fromB && change.toB === change.fromB && oldState.selection.from === change.toA) cursor = change.fromB;
    }
  }
  if (!tr.docChanged) return null;
  if (cursor !== null) tr.setSelection(TextSelection.create(tr.doc, cursor));
  tr.setMeta(OWN, true);
  return tr;
}

function ownInsertionOnly(content: PMNode['content'], insertion: MarkType, author: TrackAuthor): boolean {
  let inlineSeen = false;
  let all = true;
  content.descendants((node) => {
    if (!node.isInline) return true;
    inlineSeen = true;
    const mark = insertion.isInSet(node.marks);
    if (!mark || (mark.attrs.authorId ?? null) !== (author.id || null)) all = false;
    return false;
  });
  return inlineSeen && all;
}

/** Every tracked change of a document, merged where the same author's marks of one kind touch. */
export function pendingChanges(doc: PMNode): PendingChange[] {
  const raw: PendingChange[] = [];
  doc.descendants((node, pos) => {
    if (!node.isInline) return true;
    for (const mark of node.marks as readonly Mark[]) {
      const kind: ChangeKind | null = mark.type.name === 'trackInsertion' ? 'insertion' : mark.type.name === 'trackDeletion' ? 'deletion' : null;
      if (!kind) continue;
      raw.push({ from: pos, to: pos + node.nodeSize, kind, author: mark.attrs.author ?? null, authorId: mark.attrs.authorId ?? null, at: mark.attrs.at ?? null });
    }
    return false;
  });
  raw.sort((a, b) => a.from - b.from || a.to - b.to || a.kind.localeCompare(b.kind));
  const merged: PendingChange[] = [];
  for (const change of raw) {
    const last = merged[merged.length - 1];
    const sameAuthor = last && (last.authorId || change.authorId ? last.authorId === change.authorId : last.author === change.author);
    if (last && last.kind === change.kind && sameAuthor && change.from <= last.to) last.to = Math.max(last.to, change.to);
    else merged.push({ ...change });
  }
  return merged;
}

export const pendingLabel = (n: number) => `${n} pending change${n === 1 ? '' : 's'}`;

/**
 * The change to act on: the one last navigated to (while it still exists), else the one around
 * the cursor, else the first after it, else the last one.
 */
export function currentChange(changes: PendingChange[], cursor: number, navigated: { from: number; kind: ChangeKind } | null): PendingChange | null {
  if (!changes.length) return null;
  if (navigated) {
    const found = changes.find((c) => c.from === navigated.from && c.kind === navigated.kind);
    if (found) return found;
  }
  return changes.find((c) => c.from <= cursor && cursor <= c.to) ?? changes.find((c) => c.from >= cursor) ?? changes[changes.length - 1]!;
}

/** The next (or previous) change from the current one, cyclically. */
export function stepChange(changes: PendingChange[], current: PendingChange | null, direction: 1 | -1): PendingChange | null {
  if (!changes.length) return null;
  const at = current ? changes.findIndex((c) => c.from === current.from && c.kind === current.kind) : -1;
  if (at < 0) return direction > 0 ? changes[0]! : changes[changes.length - 1]!;
  return changes[(at + direction + changes.length) % changes.length]!;
}

/**
 * Accepts or rejects the given changes in one transaction, last first: an accepted insertion or a
 * rejected deletion keeps its text and loses the mark; the other two delete the text.
 */
export function resolveChanges(state: EditorState, changes: PendingChange[], accept: boolean): Transaction | null {
  if (!changes.length) return null;
  const tr = state.tr;
  const sorted = [...changes].sort((a, b) => b.from - a.from);
  for (const change of sorted) {
    const keep = (change.kind === 'insertion') === accept;
    const type = state.schema.marks[markName(change.kind)]!;
    if (keep) tr.removeMark(change.from, change.to, type);
    else tr.delete(change.from, change.to);
  }
  tr.setMeta(OWN, true);
  return tr;
}

declare module '@tiptap/core' {
  interface Commands<ReturnType> {
    trackChanges: {
      setTrackChanges: (enabled: boolean) => ReturnType;
      setTrackAuthor: (author: TrackAuthor) => ReturnType;
    };
  }
}

export const TrackChanges = Extension.create<{ now: () => number }>({
  name: 'trackChanges',
  addOptions: () => ({ now: () => Date.now() }),
  addCommands() {
    return {
      setTrackChanges: (enabled) => ({ tr, dispatch }) => {
        if (dispatch) tr.setMeta(trackChangesKey, { enabled });
        return true;
      },
      setTrackAuthor: (author) => ({ tr, dispatch }) => {
        if (dispatch) tr.setMeta(trackChangesKey, { author });
        return true;
      },
    };
  },
  addProseMirrorPlugins() {
    const now = this.options.now;
    return [
      new Plugin<TrackState>({
        key: trackChangesKey,
        state: {
          init: () => ({ enabled: false, author: { name: '', id: '' } }),
          apply: (tr, value) => {
            const meta = tr.getMeta(trackChangesKey) as Partial<TrackState> | undefined;
            return meta ? { ...value, ...meta } : value;
          },
        },
        appendTransaction(transactions, oldState, newState) {
          const track = trackChangesKey.getState(newState);
          if (!track?.enabled) return null;
          return trackTransactions(transactions, oldState, newState, track.author, now());
        },
      }),
    ];
  },
});
