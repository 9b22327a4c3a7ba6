import * as Y from 'yjs';
import { Awareness } from 'y-protocols/awareness';
import { ApiError } from '../app/api';
import { collabBaseUrl, collabUser, OfficeSession, openForHost, pickCollaboratorColor, TICKET_REFRESH_MS, type ProviderLike, type SessionParts } from './session';

class FakeProvider implements ProviderLike {
  awareness: Awareness;
  wsconnected = false;
  destroyed = false;
  connects = 0;
  handlers: Record<string, ((e: never) => void)[]> = {};
  constructor(readonly url: string, readonly room: string, doc: Y.Doc, public params: Record<string, string>) {
    this.awareness = new Awareness(doc);
  }
  on(event: string, listener: (e: never) => void) {
    (this.handlers[event] ??= []).push(listener);
  }
  off(event: string, listener: (e: never) => void) {
    this.handlers[event] = (this.handlers[event] ?? []).filter((l) => l !== listener);
  }
  emit(event: string, payload?: unknown) {
    for (const l of this.handlers[event] ?? []) l(payload as never);
  }
  connect() {
    this.connects++;
  }
  disconnect() {}
  destroy() {
    this.destroyed = true;
  }
}

function fakeParts(options: { localState?: Uint8Array; ticketDelay?: Promise<void>; owner?: string; offline?: boolean } = {}) {
  let clock = 0;
  const owners = new Map<string, string>(options.owner ? [['office-doc:d1', options.owner]] : []);
  let localState = options.localState;
  let tokenCount = 0;
  const providers: FakeProvider[] = [];
  const order: string[] = [];
  const marks: boolean[] = [];
  const pending: (() => void)[] = [];
  let offline = options.offline ?? false;
  const parts: SessionParts = {
    ticket: async () => {
      await options.ticketDelay;
      if (offline) throw new ApiError(0, '');
      order.push('ticket');
      tokenCount++;
      return { token: `t${tokenCount}`, role: 'editor', canWrite: true };
    },
    localCopy: (_name, doc) => ({
      whenSynced: Promise.resolve().then(() => {
        if (localState) Y.applyUpdate(doc, localState);
        order.push('local');
      }),
      destroy: () => order.push('local destroyed'),
    }),
    provider: (url, room, doc, params, connect) => {
      order.push(`${connect ? 'connect' : 'wait'} with ${doc.getText('t').toString() || 'nothing'}`);
      const p = new FakeProvider(url, room, doc, params);
      providers.push(p);
      return p;
    },
    now: () => clock,
    localOwner: { get: (name) => owners.get(name) ?? null, set: (name, id) => void owners.set(name, id) },
    setUnsynced: (_name, _user, unsynced) => void marks.push(unsynced),
    later: (task) => {
      pending.push(task);
      return () => void pending.splice(pending.indexOf(task), 1);
    },
    clearLocal: async (name) => {
      order.push(`cleared ${name}`);
      localState = undefined;
    },
  };
  return {
    parts, providers, order, marks, tick: (ms: number) => (clock += ms), tickets: () => tokenCount,
    online: () => void (offline = false), runLater: () => pending.splice(0).forEach((task) => task()), waiting: () => pending.length,
  };
}

const user = collabUser({ id: 'u1', firstName: 'Mike', lastName: 'Member', email: 'm@x.test' });

describe('OfficeSession', () => {
  it('reads the local copy before connecting, to the room of the document with the ticket', async () => {
    const local = new Y.Doc();
    local.getText('t').insert(0, 'offline edit');
    const fake = fakeParts({ localState: Y.encodeStateAsUpdate(local) });
    const session = await OfficeSession({ documentId: 'd 1', user, url: 'wss://collab.example/' }, fake.parts);
    expect(fake.order).toEqual(['ticket', 'local', 'connect with offline edit']);
    expect([fake.providers[0]!.url, fake.providers[0]!.room, fake.providers[0]!.params]).toEqual(['wss://collab.example/office-collab', 'd 1', { ticket: 't1', generation: '' }]);
    expect(session.awareness.getLocalState()!.user).toEqual({ id: 'u1', name: 'Mike Member', color: pickCollaboratorColor('u1') });
    session.dispose();
  });

  it.each([
    ['another member', 'u9', ['ticket', 'cleared office-doc:d1', 'local', 'connect with nothing']],
    ['the same member', 'u1', ['ticket', 'local', 'connect with offline edit']],
  ])('a local copy left by %s is read only by its own member', async (_label, owner, order) => {
    const local = new Y.Doc();
    local.getText('t').insert(0, 'offline edit');
    const fake = fakeParts({ localState: Y.encodeStateAsUpdate(local), owner });
    const session = await OfficeSession({ documentId: 'd1', user, url: 'ws://x' }, fake.parts);
    expect(fake.order).toEqual(order);
    session.dispose();
  });

  it('opens the member\'s own copy at once when the server cannot be reached, and connects once a ticket comes', async () => {
    const local = new Y.Doc();
    local.getText('t').insert(0, 'kept');
    const fake = fakeParts({ localState: Y.encodeStateAsUpdate(local), owner: 'u1', offline: true });
    const session = await OfficeSession({ documentId: 'd1', user, url: 'ws://x' }, fake.parts);
    expect(fake.order).toEqual(['local', 'wait with kept']);
    expect(session.doc.getText('t').toString()).toBe('kept');
    const provider = fake.providers[0]!;
    fake.runLater();
    await vi.waitFor(() => expect(fake.waiting()).toBe(1));
    expect(provider.connects).toBe(0);
    fake.online();
    fake.runLater();
    await vi.waitFor(() => expect(provider.connects).toBe(1));
    expect(provider.params.ticket).toBe('t1');
    session.dispose();
  });

  it.each([['no copy', undefined], ['another member\'s copy', 'u9']])('offline with %s fails as before', async (_label, owner) => {
    const fake = fakeParts({ owner, offline: true });
    await expect(OfficeSession({ documentId: 'd1', user, url: 'ws://x' }, fake.parts)).rejects.toBeInstanceOf(ApiError);
    expect(fake.providers).toHaveLength(0);
  });

  it('marks the copy while edits wait for the server and clears the mark after the next full exchange', async () => {
    const fake = fakeParts();
    const session = await OfficeSession({ documentId: 'd1', user, url: 'ws://x' }, fake.parts);
    const provider = fake.providers[0]!;
    session.doc.getText('t').insert(0, 'offline');
    session.doc.getText('t').insert(0, 'more ');
    expect(fake.marks).toEqual([true]);
    provider.emit('status', { status: 'connected' });
    provider.emit('sync', true);
    expect(fake.marks).toEqual([true, false]);
    session.doc.getText('t').insert(0, 'live ');
    Y.applyUpdate(session.doc, Y.encodeStateAsUpdate(new Y.Doc()), provider);
    expect(fake.marks).toEqual([true, false]);
    session.dispose();
  });

  it('asks for one new ticket for two closes within 30 s, and again once 30 s have passed', async () => {
    const fake = fakeParts();
    const session = await OfficeSession({ documentId: 'd1', user, url: 'ws://x' }, fake.parts);
    const provider = fake.providers[0]!;
    provider.emit('connection-close');
    fake.tick(TICKET_REFRESH_MS - 1);
    provider.emit('connection-close');
    await vi.waitFor(() => expect(provider.params.ticket).toBe('t2'));
    expect(fake.tickets()).toBe(2);
    fake.tick(1);
    provider.emit('connection-close');
    await vi.waitFor(() => expect(provider.params.ticket).toBe('t3'));
    session.dispose();
  });

  it('reports connection changes to listeners at once and on every status', async () => {
    const fake = fakeParts();
    const session = await OfficeSession({ documentId: 'd1', user, url: 'ws://x' }, fake.parts);
    const seen: boolean[] = [];
    const stop = session.onStatus((c) => seen.push(c));
    fake.providers[0]!.emit('status', { status: 'connected' });
    fake.providers[0]!.emit('status', { status: 'disconnected' });
    stop();
    fake.providers[0]!.emit('status', { status: 'connected' });
    expect(seen).toEqual([false, true, false]);
    expect(session.isConnected()).toBe(true);
    session.dispose();
    expect(fake.providers[0]!.destroyed).toBe(true);
  });

  it('disposes a session that opens after its host went away, leaving no socket', async () => {
    let release!: () => void;
    const fake = fakeParts({ ticketDelay: new Promise<void>((r) => (release = r)) });
    const opened = vi.fn();
    const cancel = openForHost({ documentId: 'd1', user, url: 'ws://x' }, opened, () => {}, fake.parts);
    cancel();
    release();
    await vi.waitFor(() => expect(fake.order).toContain('local destroyed'));
    expect(opened).not.toHaveBeenCalled();
    expect(fake.providers.every((p) => p.destroyed)).toBe(true);
  });
});

describe('presence', () => {
  it.each([
    [{ id: 'u2', firstName: '', lastName: '', email: 'e@x.test' }, 'e@x.test'],
    [null, 'You'],
  ])('names %j as %s', (me, name) => expect(collabUser(me).name).toBe(name));

  it('colours by the id the same way every time, from the palette', () => {
    expect(pickCollaboratorColor('abc')).toBe(pickCollaboratorColor('abc'));
    // h = ((97*31 + 98)*31 + 99) = 96354; 96354 % 10 = 4
    expect(pickCollaboratorColor('abc')).toBe('#319795');
    expect(collabUser(null).id).toBe('anon');
  });

  it('turns the API address into the socket base, dropping one trailing slash', () => {
    expect(collabBaseUrl('', 'https://api.example.com')).toBe('wss://api.example.com');
    expect(collabBaseUrl('wss://c.example//', 'x')).toBe('wss://c.example/');
  });
});
