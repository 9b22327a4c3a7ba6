import * as Y from 'yjs';
import { Awareness } from 'y-protocols/awareness';
import { ApiError } from '../app/api';
import { collabBaseUrl, collabUser, OfficeSession, openForHost, sendKeptEdits, pickCollaboratorColor, TICKET_REFRESH_MS, type ProviderLike, type SessionParts } from './session';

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

/** A device's copies: by name, their state, owner and mark. */
type Copies = Map<string, { state?: Uint8Array; owner: string; unsynced: boolean }>;

function fakeParts(options: { localState?: Uint8Array; ticketDelay?: Promise<void>; owner?: string; offline?: boolean; copies?: Copies } = {}) {
  let clock = 0;
  // By default the copy given is the caller's own (or `owner`'s) under the name kept per member.
  const copies: Copies = options.copies ?? new Map(options.localState || options.owner
    ? [[`office-doc:d1:${options.owner ?? 'u1'}`, { state: options.localState, owner: options.owner ?? 'u1', unsynced: false }]] : []);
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
    localCopy: (name, doc) => {
      const onUpdate = (u: Uint8Array) => {
        const copy = copies.get(name)!;
        copy.state = copy.state ? Y.mergeUpdates([copy.state, u]) : u;
      };
      return {
        whenSynced: Promise.resolve().then(() => {
          const state = copies.get(name)?.state;
          if (state) Y.applyUpdate(doc, state);
          order.push(`local ${name}`);
          doc.on('update', onUpdate);
        }),
        destroy: () => {
          doc.off('update', onUpdate);
          order.push(`local destroyed ${name}`);
        },
      };
    },
    provider: (url, room, doc, params, connect) => {
      order.push(`${connect ? 'connect' : 'wait'} with ${doc.getText('t').toString() || 'nothing'}`);
      const p = new FakeProvider(url, room, doc, params);
      providers.push(p);
      return p;
    },
    now: () => clock,
    localOwner: {
      get: (name) => copies.get(name)?.owner ?? null,
      set: (name, id) => {
        const copy = copies.get(name);
        copies.set(name, { state: copy?.state, owner: id, unsynced: copy?.owner === id && copy.unsynced });
      },
    },
    setUnsynced: (name, userId, unsynced) => {
      marks.push(unsynced);
      copies.set(name, { ...copies.get(name), owner: userId, unsynced });
    },
    isUnsynced: async (name) => copies.get(name)?.unsynced === true,
    later: (task) => {
      pending.push(task);
      return () => void pending.splice(pending.indexOf(task), 1);
    },
    clearLocal: async (name) => {
      order.push(`cleared ${name}`);
      copies.delete(name);
    },
  };
  return {
    parts, providers, order, marks, copies, tick: (ms: number) => (clock += ms), tickets: () => tokenCount,
    online: () => void (offline = false), runLater: () => pending.splice(0).forEach((task) => task()), waiting: () => pending.length,
  };
}

const user = collabUser({ id: 'u1', firstName: 'Mike', lastName: 'Member', email: 'm@x.test' });

describe('OfficeSession', () => {
  it('reads the local copy before connecting, to the room of the document with the ticket', async () => {
    const local = new Y.Doc();
    local.getText('t').insert(0, 'offline edit');
    const fake = fakeParts({ copies: new Map([['office-doc:d 1:u1', { state: Y.encodeStateAsUpdate(local), owner: 'u1', unsynced: false }]]) });
    const session = await OfficeSession({ documentId: 'd 1', user, url: 'wss://collab.example/' }, fake.parts);
    expect(fake.order).toEqual(['ticket', 'local office-doc:d 1:u1', 'connect with offline edit']);
    expect([fake.providers[0]!.url, fake.providers[0]!.room, fake.providers[0]!.params]).toEqual(['wss://collab.example/office-collab', 'd 1', { ticket: 't1', generation: '' }]);
    expect(session.awareness.getLocalState()!.user).toEqual({ id: 'u1', name: 'Mike Member', color: pickCollaboratorColor('u1') });
    session.dispose();
  });

  it('keeps each member\'s copy apart: another member\'s unsent edits are never read nor deleted', async () => {
    const theirs = new Y.Doc();
    theirs.getText('t').insert(0, 'their offline edit');
    const copies: Copies = new Map([['office-doc:d1:u9', { state: Y.encodeStateAsUpdate(theirs), owner: 'u9', unsynced: true }]]);
    const fake = fakeParts({ copies });
    const session = await OfficeSession({ documentId: 'd1', user, url: 'ws://x' }, fake.parts);
    expect(fake.order).toEqual(['ticket', 'local office-doc:d1:u1', 'connect with nothing']);
    session.doc.getText('t').insert(0, 'mine');
    session.dispose();
    expect(copies.get('office-doc:d1:u9')).toMatchObject({ owner: 'u9', unsynced: true });
    expect(copies.get('office-doc:d1:u1')).toMatchObject({ owner: 'u1', unsynced: true });
  });

  it('two members\' offline edits on one device both reach the server when each opens the document again', async () => {
    const copies: Copies = new Map();
    const mike = user;
    const olivia = collabUser({ id: 'u2', firstName: 'Olivia', lastName: 'Owner', email: 'o@x.test' });
    for (const [who, text] of [[mike, 'from Mike'], [olivia, 'from Olivia']] as const) {
      const fake = fakeParts({ copies, offline: false });
      const session = await OfficeSession({ documentId: 'd1', user: who, url: 'ws://x' }, fake.parts);
      session.doc.getText('t').insert(0, text);
      session.dispose();
    }
    // Each opens it again later: their own copy goes to the server in the first exchange, marked until the server has it.
    for (const [who, text] of [[mike, 'from Mike'], [olivia, 'from Olivia']] as const) {
      const fake = fakeParts({ copies });
      const session = await OfficeSession({ documentId: 'd1', user: who, url: 'ws://x' }, fake.parts);
      expect(fake.order.at(-1)).toBe(`connect with ${text}`);
      expect(copies.get(`office-doc:d1:${who.id}`)!.unsynced).toBe(true);
      fake.providers[0]!.emit('status', { status: 'connected' });
      fake.providers[0]!.emit('sync', true);
      expect(copies.get(`office-doc:d1:${who.id}`)!.unsynced).toBe(false);
      session.dispose();
    }
  });

  it.each([
    ['the same member', 'u1', 'connect with old edit', false],
    ['another member', 'u9', 'connect with nothing', true],
  ])('a copy from before copies were kept per member, left by %s, moves into that member\'s own', async (_label, owner, last, kept) => {
    const old = new Y.Doc();
    old.getText('t').insert(0, 'old edit');
    const copies: Copies = new Map([['office-doc:d1', { state: Y.encodeStateAsUpdate(old), owner, unsynced: true }]]);
    const fake = fakeParts({ copies });
    const session = await OfficeSession({ documentId: 'd1', user, url: 'ws://x' }, fake.parts);
    expect(fake.order.at(-1)).toBe(last);
    expect(copies.has('office-doc:d1')).toBe(kept);
    if (!kept) expect(copies.get('office-doc:d1:u1')).toMatchObject({ unsynced: true });
    session.dispose();
  });

  it('opens the member\'s own copy at once when the server cannot be reached, and connects once a ticket comes', async () => {
    const local = new Y.Doc();
    local.getText('t').insert(0, 'kept');
    const fake = fakeParts({ localState: Y.encodeStateAsUpdate(local), owner: 'u1', offline: true });
    const session = await OfficeSession({ documentId: 'd1', user, url: 'ws://x' }, fake.parts);
    expect(fake.order).toEqual(['local office-doc:d1:u1', 'wait with kept']);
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
    await vi.waitFor(() => expect(fake.order).toContain('local destroyed office-doc:d1:u1'));
    expect(opened).not.toHaveBeenCalled();
    expect(fake.providers.every((p) => p.destroyed)).toBe(true);
  });
});

describe('sendKeptEdits', () => {
  it('opens the member\'s copy, closes once the server is in step, and fails when it never is', async () => {
    const kept = new Y.Doc();
    kept.getText('t').insert(0, 'kept');
    const copies: Copies = new Map([['office-doc:d1:u1', { state: Y.encodeStateAsUpdate(kept), owner: 'u1', unsynced: true }]]);
    const fake = fakeParts({ copies });
    const sending = sendKeptEdits('d1', user, fake.parts, 1000);
    await vi.waitFor(() => expect(fake.providers).toHaveLength(1));
    expect(fake.order).toContain('connect with kept');
    fake.providers[0]!.emit('status', { status: 'connected' });
    fake.providers[0]!.emit('sync', true);
    await sending;
    expect(fake.providers[0]!.destroyed).toBe(true);
    expect(copies.get('office-doc:d1:u1')!.unsynced).toBe(false);
    await expect(sendKeptEdits('d1', user, fakeParts({ copies }).parts, 10)).rejects.toThrow('The server did not take the edits in time; try again later.');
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
