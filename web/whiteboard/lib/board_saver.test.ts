// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { changesMemberEntries, createBoardSaver, isRefusal, retryDelay } from './board_saver';
import { addVote, voteCount } from './object_edits';
import type { ObjectBatch } from './types';
import { createWhiteboardStore } from './store';
import { box } from './test_objects';
import { FakeBoardServer, FakeNetwork, HttpError, type Fate } from './test_server';

const settle = () => new Promise<void>((resolve) => setImmediate(resolve));

/** One member on a fake server: the store, its saver, a clock and the network between them. */
function member(server: FakeBoardServer, net: FakeNetwork, name = 'me') {
  let clock = 0;
  const sent: unknown[] = [];
  const store = createWhiteboardStore({ now: () => clock });
  store.getState().reset('c1');
  store.getState().hydrate(server.detail());
  server.listen(name, (e) => net.event(name, () => store.getState().applyRemote(e)));
  const logged: string[] = [];
  const saver = createBoardSaver({
    store,
    now: () => clock,
    sleep: async () => {},
    log: (message) => logged.push(message),
    send: (_id, batch) => {
      sent.push(structuredClone(batch));
      return net.request(() => {
        const fate = net.nextFate();
        const applies = fate === 'ok' || fate === 'answer-lost';
        return { fate, value: applies ? { seq: server.apply(name, batch) } : undefined };
      });
    },
    reload: () => net.request(() => ({ fate: 'ok' as Fate, value: server.detail() })),
  });
  return {
    store, saver, sent, logged,
    s: () => store.getState(),
    advance: (ms: number) => { clock += ms; },
  };
}

/** Delivers everything on the wire, first come first served. */
async function drain(net: FakeNetwork) {
  for (let guard = 0; !net.idle && guard < 1000; guard++) {
    net.ready()[0]!();
    await settle();
  }
}

describe('isRefusal', () => {
  it.each([
    [new HttpError(403), true], [new HttpError(400), true], [new HttpError(404), true], [new HttpError(409), true],
    [new HttpError(401), false], [new HttpError(408), false], [new HttpError(429), false],
    [new HttpError(500), false], [new HttpError(503), false], [new HttpError(0), false], [new TypeError('network'), false],
  ])('%s is a refusal: %s', (error, want) => expect(isRefusal(error)).toBe(want));

  it('retries after 0.8 s, doubling up to 30 s', () => {
    expect([1, 2, 3, 6, 7, 20].map(retryDelay)).toEqual([800, 1600, 3200, 25_600, 30_000, 30_000]);
  });
});

describe('the save loop', () => {
  it('keeps one batch in flight; edits made meanwhile leave in the next one, after the answer', async () => {
    const server = new FakeBoardServer([box('a', 0, 0)]);
    const net = new FakeNetwork();
    const m = member(server, net);
    m.s().applyBatch({ update: [{ id: 'a', x: 1 }] });
    void m.saver.tick();
    m.s().applyBatch({ update: [{ id: 'a', x: 2 }] });
    void m.saver.tick();
    expect(m.sent).toHaveLength(1);
    expect(m.s().hasUnsavedChanges()).toBe(true);
    await drain(net);
    void m.saver.tick();
    await drain(net);
    expect(m.sent).toEqual([{ create: [], update: [{ id: 'a', x: 1 }], delete: [] }, { create: [], update: [{ id: 'a', x: 2 }], delete: [] }]);
    expect(server.objects.get('a')!.x).toBe(2);
    expect(m.s().hasUnsavedChanges()).toBe(false);
  });

  it('a batch that lands after another member restored a version is read back once it settles', async () => {
    const server = new FakeBoardServer([box('a', 0, 0)]);
    const net = new FakeNetwork();
    const m = member(server, net);
    m.s().applyBatch({ update: [{ id: 'a', x: 50 }] });
    void m.saver.tick();
    // The restore reaches this member while the save is still on the wire; the server applies the save after it.
    m.s().restoreVersion([box('a', 0, 0)]);
    expect(m.s().objects.get('a')!.x).toBe(0);
    await drain(net);
    await drain(net);
    expect(server.objects.get('a')!.x).toBe(50);
    expect(m.s().objects.get('a')!.x).toBe(50);
    expect(m.s().hasUnsavedChanges()).toBe(false);
  });

  it('a failed save followed by a further move sends the newer position, after a pause', async () => {
    const server = new FakeBoardServer([box('a', 0, 0)]);
    const net = new FakeNetwork();
    const m = member(server, net);
    net.fates.push('server-error');
    m.s().applyBatch({ update: [{ id: 'a', x: 1, y: 1 }] });
    void m.saver.tick();
    await drain(net);
    expect(m.logged).toEqual(['whiteboard autosave failed']);
    m.s().applyBatch({ update: [{ id: 'a', x: 5 }] });
    m.advance(799);
    void m.saver.tick();
    expect(m.sent).toHaveLength(1);
    m.advance(1);
    void m.saver.tick();
    await drain(net);
    expect(m.sent[1]).toEqual({ create: [], update: [{ id: 'a', x: 5, y: 1 }], delete: [] });
    expect(server.objects.get('a')).toMatchObject({ x: 5, y: 1 });
  });

  it('a refused batch is dropped, the board read again and the member told; later edits still save', async () => {
    const server = new FakeBoardServer([box('a', 0, 0), box('b', 0, 0)]);
    const net = new FakeNetwork();
    const m = member(server, net);
    net.fates.push('refused');
    m.s().applyBatch({ update: [{ id: 'a', x: 9 }], create: [box('n', 1, 1)] });
    void m.saver.tick();
    net.ready()[0]!(); // the request reaches the server
    m.s().applyBatch({ update: [{ id: 'b', x: 7 }] });
    await drain(net);
    expect(m.s().saveRefusal).toMatchObject({ status: 403, objectCount: 2 });
    expect([m.s().objects.get('a')!.x, m.s().objects.has('n'), m.s().objects.get('b')!.x]).toEqual([0, false, 7]);
    void m.saver.tick();
    await drain(net);
    expect(server.objects.get('b')!.x).toBe(7);
    expect(server.objects.get('a')!.x).toBe(0);
    expect(m.s().hasUnsavedChanges()).toBe(false);
    m.s().clearSaveRefusal();
    expect(m.s().saveRefusal).toBeNull();
  });

  it('an object whose save answer was lost and which is then deleted is deleted on the server too', async () => {
    const server = new FakeBoardServer();
    const net = new FakeNetwork();
    const m = member(server, net);
    net.fates.push('answer-lost');
    m.s().applyBatch({ create: [box('n', 0, 0)] });
    void m.saver.tick();
    await drain(net);
    expect(server.objects.has('n')).toBe(true);
    m.s().applyBatch({ delete: ['n'] });
    m.advance(60_000);
    void m.saver.tick();
    await drain(net);
    expect([server.objects.has('n'), m.s().objects.has('n'), m.s().hasUnsavedChanges()]).toEqual([false, false, false]);
  });

  it('the answer to a save of the previous board is not taken for the board opened since', async () => {
    const server = new FakeBoardServer([box('a', 0, 0)]);
    const net = new FakeNetwork();
    const m = member(server, net);
    net.fates.push('server-error');
    m.s().applyBatch({ update: [{ id: 'a', x: 3 }] });
    void m.saver.tick();
    m.s().reset('c2');
    m.s().hydrate({ objects: [box('z', 0, 0)] });
    await drain(net);
    expect([m.s().hasUnsavedChanges(), [...m.s().objects.keys()]]).toEqual([false, ['z']]);
  });

  it('leaving the board waits for the batch in flight and sends the rest, trying again after a failure', async () => {
    const server = new FakeBoardServer([box('a', 0, 0)]);
    const net = new FakeNetwork();
    const m = member(server, net);
    m.s().applyBatch({ update: [{ id: 'a', x: 1 }] });
    void m.saver.tick();
    m.s().applyBatch({ update: [{ id: 'a', y: 2 }] });
    net.fates.push('ok', 'unreachable');
    const left = m.saver.leave();
    await drain(net);
    await left;
    expect(server.objects.get('a')).toMatchObject({ x: 1, y: 2 });
  });
});

/** A server that, as the workspace's does, keeps each member's own votes and merges them with the rest. */
class MergingServer extends FakeBoardServer {
  override apply(actor: string, sent: ObjectBatch): number {
    const batch = structuredClone(sent);
    for (const u of batch.update ?? []) {
      const sentVotes = u.metadata?.votes as Record<string, number> | undefined;
      if (!sentVotes) continue;
      const stored = (this.objects.get(u.id)?.metadata?.votes ?? {}) as Record<string, number>;
      u.metadata = { ...u.metadata, votes: { ...stored, [actor]: sentVotes[actor] ?? 0 } };
    }
    return super.apply(actor, batch);
  }
}

describe('votes saved at the same moment', () => {
  it('are read back after the save, so each member sees both votes', async () => {
    const server = new MergingServer([box('a', 0, 0)]);
    const net = new FakeNetwork();
    const ann = member(server, net, 'ann');
    const bob = member(server, net, 'bob');
    ann.s().applyBatch(addVote(ann.s().objects.get('a')!, 'ann'));
    bob.s().applyBatch(addVote(bob.s().objects.get('a')!, 'bob'));
    // Both saves reach the server before either member hears of the other's.
    const saving = [ann.saver.tick(), bob.saver.tick()];
    for (let guard = 0; net.loose.length > 0 && guard < 100; guard++) {
      net.loose.shift()!();
      await settle();
    }
    await Promise.all(saving);
    net.sockets.clear();
    expect(voteCount(server.objects.get('a')!)).toBe(2);
    expect(voteCount(ann.s().objects.get('a')!)).toBe(2);
    expect(voteCount(bob.s().objects.get('a')!)).toBe(2);
  });

  it('a save that moves an object without touching votes or reactions is not read back', () => {
    const server = new Map([['a', box('a', 0, 0, 100, 100, { metadata: { votes: { ann: 1 } } })]]);
    expect(changesMemberEntries({ update: [{ id: 'a', x: 5 }] }, server)).toBe(false);
    expect(changesMemberEntries({ update: [{ id: 'a', metadata: { votes: { ann: 1 } } }] }, server)).toBe(false);
    expect(changesMemberEntries({ update: [{ id: 'a', metadata: { votes: { ann: 2 } } }] }, server)).toBe(true);
    expect(changesMemberEntries({ update: [{ id: 'a', metadata: { reactions: { ann: ['👍'] } } }] }, server)).toBe(true);
  });
});
