// @vitest-environment node
/**
 * Two members edit one board at random while the network delays, reorders, loses and refuses
 * their saves. Once everything is delivered, both show what the server holds, and the last value
 * each member gave a field is the last one of theirs the server received for it.
 */
import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { overlay, pendingToBatch } from './batch';
import { createBoardSaver } from './board_saver';
import { isLineObject } from './objects';
import { createWhiteboardStore, type WhiteboardStore } from './store';
import { box, connector } from './test_objects';
import { FakeBoardServer, FakeNetwork, type Fate } from './test_server';
import type { ObjectBatch } from './types';

const settle = () => new Promise<void>((resolve) => setImmediate(resolve));

type Action =
  | { kind: 'create' | 'connect' | 'move' | 'restyle' | 'delete' | 'drag' | 'undo' | 'redo' | 'tick'; who: number; pick: number; value: number }
  | { kind: 'deliver'; pick: number; fate: Fate };

function actions(fates: Fate[]) {
  const edit = fc.record({
    kind: fc.constantFrom('create', 'connect', 'move', 'restyle', 'delete', 'drag', 'undo', 'redo', 'tick' as const),
    who: fc.integer({ min: 0, max: 1 }),
    pick: fc.nat(50),
    value: fc.integer({ min: -500, max: 500 }),
  });
  const deliver = fc.record({ kind: fc.constant('deliver' as const), pick: fc.nat(50), fate: fc.constantFrom(...fates) });
  return fc.array(fc.oneof(edit, deliver, deliver), { minLength: 5, maxLength: 80 });
}

interface Member {
  name: string;
  store: WhiteboardStore;
  saver: ReturnType<typeof createBoardSaver>;
  /** The last value this member gave each (id, field), from the batches it made. */
  last: Map<string, unknown>;
  created: number;
}

function record(m: Member, batch: ObjectBatch) {
  for (const id of batch.delete ?? []) m.last.set(`${id}\u0000__exists`, false);
  for (const o of batch.create ?? []) {
    m.last.set(`${o.id}\u0000__exists`, true);
    for (const [k, v] of Object.entries(o)) m.last.set(`${o.id}\u0000${k}`, v);
  }
  for (const u of batch.update ?? []) for (const [k, v] of Object.entries(u)) if (k !== 'id') m.last.set(`${u.id}\u0000${k}`, v);
}

function sorted(objects: Iterable<unknown>) {
  return [...objects].map((o) => JSON.parse(JSON.stringify(o))).sort((a, b) => (a.id < b.id ? -1 : 1));
}

async function run(script: Action[], clock: { now: number }) {
  const server = new FakeBoardServer([box('a', 0, 0), box('b', 300, 0), connector('ab', 'a', 'b')]);
  const net = new FakeNetwork();
  const members: Member[] = ['m0', 'm1'].map((name) => {
    const store = createWhiteboardStore({ now: () => clock.now });
    store.getState().reset('c1');
    store.getState().hydrate(server.detail());
    server.listen(name, (e) => net.event(name, () => store.getState().applyRemote(e)));
    const saver = createBoardSaver({
      store,
      now: () => clock.now,
      sleep: async () => {},
      log: () => {},
      send: (_id, batch) => net.request(() => {
        const fate = net.nextFate();
        const applies = fate === 'ok' || fate === 'answer-lost';
        return { fate, value: applies ? { seq: server.apply(name, batch) } : undefined };
      }),
      reload: () => net.request(() => ({ fate: 'ok' as Fate, value: server.detail() })),
    });
    return { name, store, saver, last: new Map(), created: 0 };
  });

  /** The screen shows what the server holds with the unsaved changes over it: what the board will be once saved. */
  const showsWhatWillBeSaved = () => {
    for (const m of members) {
      const s = m.store.getState();
      const layers = [...(s.inFlight ? [s.inFlight] : []), pendingToBatch(s.pending)];
      expect(sorted(s.objects.values())).toEqual(sorted(overlay(s.server.objects, layers).values()));
    }
  };

  for (const step of script) {
    showsWhatWillBeSaved();
    clock.now += 300;
    if (step.kind === 'deliver') {
      const ready = net.ready();
      if (ready.length === 0) continue;
      net.fates.push(step.fate);
      ready[step.pick % ready.length]!();
      net.fates.length = 0;
      await settle();
      continue;
    }
    const m = members[step.who]!;
    const s = m.store.getState();
    const shapes = [...s.objects.values()].filter((o) => !isLineObject(o));
    const all = [...s.objects.values()];
    const target = shapes.length ? shapes[step.pick % shapes.length]! : null;
    switch (step.kind) {
      case 'create':
        s.applyBatch({ create: [box(`${m.name}-${++m.created}`, step.value, step.pick * 7)] });
        break;
      case 'connect':
        if (shapes.length >= 2) {
          const other = shapes[(step.pick + 1) % shapes.length]!;
          s.applyBatch({ create: [connector(`${m.name}-${++m.created}`, target!.id, other.id, { style: { routing: 'elbow' } })] });
        }
        break;
      case 'move':
        if (target) s.applyBatch({ update: [{ id: target.id, x: step.value }] });
        break;
      case 'restyle':
        if (target) s.applyBatch({ update: [{ id: target.id, style: { ...target.style, fill: `#${Math.abs(step.value)}` }, y: step.value }] });
        break;
      case 'delete':
        if (all.length) s.applyBatch({ delete: [all[step.pick % all.length]!.id] });
        break;
      case 'drag':
        if (target) {
          s.previewObjectChanges([{ id: target.id, x: target.x + 1 }]);
          s.previewObjectChanges([{ id: target.id, x: step.value, y: step.value }]);
          s.commitLiveEdit('move');
        }
        break;
      case 'undo':
        if (s.undoStack.length) {
          s.undo();
          record(m, m.store.getState().redoStack.at(-1)!.undo);
        }
        continue;
      case 'redo':
        if (s.redoStack.length) {
          s.redo();
          record(m, m.store.getState().undoStack.at(-1)!.redo);
        }
        continue;
      case 'tick':
        void m.saver.tick();
        await settle();
        continue;
    }
    const after = m.store.getState();
    if (after.undoStack !== s.undoStack) record(m, after.undoStack.at(-1)!.redo);
  }

  showsWhatWillBeSaved();
  // Everything gets through from here on.
  for (let round = 0; round < 200; round++) {
    clock.now += 60_000;
    for (const m of members) void m.saver.tick();
    await settle();
    while (!net.idle) {
      net.ready()[0]!();
      await settle();
    }
    if (members.every((m) => !m.store.getState().hasUnsavedChanges()) && net.idle) break;
  }
  return { server, members };
}

describe('two members editing one board', () => {
  it('converge, and each member\'s last value of a field is the last of theirs the server got', async () => {
    await fc.assert(
      fc.asyncProperty(actions(['ok', 'ok', 'unreachable', 'answer-lost', 'server-error']), async (script) => {
        const { server, members } = await run(script, { now: 0 });
        for (const m of members) {
          const s = m.store.getState();
          expect(s.hasUnsavedChanges()).toBe(false);
          expect(sorted(s.objects.values())).toEqual(sorted(server.objects.values()));
          for (const [key, value] of m.last) {
            const [id, field] = key.split('\u0000');
            const removed = m.last.get(`${id}\u0000__exists`) === false;
            // A later delete of the object overrides the member's earlier field values.
            if (removed && field !== '__exists') continue;
            const theirs = (server.history.get(key) ?? []).filter((w) => w.actor === m.name);
            if (theirs.length === 0) {
              // Only an object made and removed between two saves never reaches the server.
              expect(removed).toBe(true);
              continue;
            }
            expect(theirs.at(-1)!.value, key.replace('\u0000', ' ')).toEqual(value);
          }
        }
      }),
      { numRuns: 300 },
    );
  }, 120_000);

  it('converge when the server also refuses saves, and nothing stays unsaved', async () => {
    await fc.assert(
      fc.asyncProperty(actions(['ok', 'ok', 'refused', 'answer-lost', 'server-error']), async (script) => {
        const { server, members } = await run(script, { now: 0 });
        for (const m of members) {
          expect(m.store.getState().hasUnsavedChanges()).toBe(false);
          expect(sorted(m.store.getState().objects.values())).toEqual(sorted(server.objects.values()));
        }
      }),
      { numRuns: 200 },
    );
  }, 120_000);
});
