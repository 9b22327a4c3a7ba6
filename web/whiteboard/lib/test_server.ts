/**
 * A board server for tests, with a network that delivers requests, answers and change events only
 * when the test says so: in any order between members and between a member's HTTP answers and its
 * realtime events, but each member's events in the server's order, as one socket delivers them.
 */
import { applyBatchInPlace, expandConnectorDeletes } from './batch';
import type { BoardDetail } from './board_saver';
import type { CanvasObject, ObjectBatch, ObjectUpdate } from './types';

export interface ChangeEvent {
  actorId: string;
  created: CanvasObject[];
  updated: ObjectUpdate[];
  deletedIds: string[];
  seq: number;
}

/** How the server meets one request: saved, lost on the way, saved with the answer lost, or refused. */
export type Fate = 'ok' | 'unreachable' | 'answer-lost' | 'server-error' | 'refused';

export class HttpError extends Error {
  constructor(readonly status: number) {
    super(`HTTP ${status}`);
  }
}

export interface Write {
  actor: string;
  seq: number;
  value: unknown;
}

export class FakeBoardServer {
  objects = new Map<string, CanvasObject>();
  seq = 0;
  /** Every write each (id, field) received, in the server's order; "__exists" for creates and deletes. */
  history = new Map<string, Write[]>();
  private listeners = new Map<string, (e: ChangeEvent) => void>();

  constructor(objects: CanvasObject[] = []) {
    for (const o of objects) this.objects.set(o.id, o);
  }

  listen(actor: string, onEvent: (e: ChangeEvent) => void) {
    this.listeners.set(actor, onEvent);
  }

  detail(): BoardDetail {
    return { objects: [...this.objects.values()], objectVersion: this.seq };
  }

  private record(id: string, key: string, actor: string, value: unknown) {
    const k = `${id}\u0000${key}`;
    const list = this.history.get(k) ?? [];
    list.push({ actor, seq: this.seq, value });
    this.history.set(k, list);
  }

  apply(actor: string, sent: ObjectBatch): number {
    this.seq += 1;
    const batch = { ...sent, delete: expandConnectorDeletes(sent.delete ?? [], this.objects) };
    for (const id of batch.delete ?? []) this.record(id, '__exists', actor, false);
    for (const o of batch.create ?? []) {
      this.record(o.id, '__exists', actor, true);
      for (const [k, v] of Object.entries(o)) this.record(o.id, k, actor, v);
    }
    for (const u of batch.update ?? []) for (const [k, v] of Object.entries(u)) if (k !== 'id') this.record(u.id, k, actor, v);
    applyBatchInPlace(this.objects, structuredClone(batch));
    const event: ChangeEvent = {
      actorId: actor, created: batch.create ?? [], updated: batch.update ?? [], deletedIds: batch.delete ?? [], seq: this.seq,
    };
    for (const [who, onEvent] of this.listeners) if (who !== actor) onEvent(structuredClone(event));
    return this.seq;
  }
}

/** Deliveries waiting on the wire; the test runs them one by one, in the order it picks. */
export class FakeNetwork {
  /** Requests and answers, in any order. */
  loose: (() => void)[] = [];
  /** Each member's events, in order. */
  sockets = new Map<string, (() => void)[]>();
  fates: Fate[] = [];

  /** The fate of the next request that reaches the server; "ok" when none was set. */
  nextFate(): Fate {
    return this.fates.shift() ?? 'ok';
  }

  request<T>(arrive: () => { fate: Fate; value?: T }): Promise<T> {
    return new Promise<T>((resolve, reject) => {
      this.loose.push(() => {
        const { fate, value } = arrive();
        if (fate === 'unreachable') return reject(new HttpError(0));
        this.loose.push(() => {
          if (fate === 'ok') resolve(value as T);
          else if (fate === 'answer-lost') reject(new HttpError(0));
          else if (fate === 'server-error') reject(new HttpError(503));
          else reject(new HttpError(403));
        });
      });
    });
  }

  event(member: string, deliver: () => void) {
    const q = this.sockets.get(member) ?? [];
    q.push(deliver);
    this.sockets.set(member, q);
  }

  /** Every queue that has something to deliver. */
  ready(): (() => void)[] {
    const out: (() => void)[] = this.loose.map((_, i) => () => this.loose.splice(i, 1)[0]!());
    for (const q of this.sockets.values()) if (q.length) out.push(() => q.shift()!());
    return out;
  }

  get idle(): boolean {
    return this.loose.length === 0 && [...this.sockets.values()].every((q) => q.length === 0);
  }
}
