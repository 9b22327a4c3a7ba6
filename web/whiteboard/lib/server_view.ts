/**
 * What the server holds, as far as this client knows: the objects of the last load plus every
 * saved change since, in the server's own order. Answers to the own saves (over HTTP) and other
 * members' changes (over the realtime connection) may arrive in either order; a change that turns
 * up late is slotted in by its sequence number and the view is rebuilt, so both sides agree.
 */
import { applySavedBatch } from './batch';
import { ObjectTable } from './object_table';
import type { ObjectBatch, ObjectMap } from './types';

export interface ServerView {
  snapshot: ObjectMap;
  snapshotSeq: number;
  /** Changes after the snapshot, ascending by seq. */
  log: { seq: number; batch: ObjectBatch }[];
  objects: ObjectMap;
}

/** How many changes are kept for late arrivals before the oldest fold into the snapshot. */
export const SERVER_LOG_LIMIT = 256;

export function serverViewOf(objects: ObjectMap, seq = 0): ServerView {
  return { snapshot: objects, snapshotSeq: seq, log: [], objects };
}

function materialise(snapshot: ObjectMap, log: ServerView['log']): ObjectMap {
  let out: ObjectMap = ObjectTable.of(snapshot);
  for (const e of log) out = applySavedBatch(out, e.batch);
  return out;
}

/** A fresh load at `seq`: changes already known that are newer than it are laid over it again. */
export function serverViewReloaded(view: ServerView, objects: ObjectMap, seq: number | undefined): ServerView {
  if (seq === undefined) return serverViewOf(objects, view.snapshotSeq);
  const log = view.log.filter((e) => e.seq > seq);
  return { snapshot: objects, snapshotSeq: seq, log, objects: log.length ? materialise(objects, log) : objects };
}

/** The view with one saved change (seq from the server; undefined counts as the newest). */
export function serverViewApply(view: ServerView, seq: number | undefined, batch: ObjectBatch): ServerView {
  const last = view.log.length ? view.log[view.log.length - 1]!.seq : view.snapshotSeq;
  const s = seq ?? last + 1e-6;
  if (s <= view.snapshotSeq || view.log.some((e) => e.seq === s)) return view;
  let log: ServerView['log'];
  let objects: ObjectMap;
  if (s > last) {
    log = [...view.log, { seq: s, batch }];
    objects = applySavedBatch(view.objects, batch);
  } else {
    log = [...view.log, { seq: s, batch }].sort((a, b) => a.seq - b.seq);
    objects = materialise(view.snapshot, log);
  }
  if (log.length <= SERVER_LOG_LIMIT) return { snapshot: view.snapshot, snapshotSeq: view.snapshotSeq, log, objects };
  const folded = log.slice(0, log.length - SERVER_LOG_LIMIT / 2);
  const kept = log.slice(folded.length);
  return { snapshot: materialise(view.snapshot, folded), snapshotSeq: folded[folded.length - 1]!.seq, log: kept, objects };
}
