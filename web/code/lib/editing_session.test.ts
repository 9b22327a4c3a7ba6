import { CODE_SAVE_DELAY_MS, CodeEditingSession, type CodeEditingDeps } from './editing_session';

/** A server with one version counter per file that answers after `delayMs` and refuses stale versions with 409. */
function fakeServer(files: Record<string, string>, delayMs = 1000) {
  const store = new Map(Object.entries(files).map(([p, content]) => [p, { content, version: 1 }]));
  const requests: Array<{ path: string; content: string; expectedVersion: number; answer?: number | 409 }> = [];
  let inFlight = 0;
  let overlapped = false;
  const later = <T>(work: () => T) =>
    new Promise<T>((resolve, reject) => {
      inFlight++;
      if (inFlight > 1) overlapped = true;
      setTimeout(() => {
        inFlight--;
        try {
          resolve(work());
        } catch (e) {
          reject(e);
        }
      }, delayMs);
    });
  const deps: CodeEditingDeps & { errors: unknown[]; renamed: string[] } = {
    errors: [],
    renamed: [],
    loadFile: async (path) => ({ ...store.get(path)!, language: 'typescript' }),
    saveFile: (input) => {
      const request: (typeof requests)[number] = { ...input };
      requests.push(request);
      return later(() => {
        const file = store.get(input.path)!;
        if (file.version !== input.expectedVersion) {
          request.answer = 409;
          throw Object.assign(new Error('That conflicts with something that already exists.'), { status: 409 });
        }
        file.content = input.content;
        file.version++;
        request.answer = file.version;
        return { version: file.version };
      });
    },
    createFile: async () => undefined,
    renameFile: async (from, to) => {
      for (const [p, f] of [...store]) if (p === from || p.startsWith(`${from}/`)) (store.delete(p), store.set(to + p.slice(from.length), f));
    },
    deleteFile: async () => undefined,
    onFilesChanged: () => undefined,
    onError: (e) => void deps.errors.push(e),
    onRenamed: (from, to) => void deps.renamed.push(`${from} → ${to}`),
    bind: async () => false,
    unbind: () => undefined,
    move: () => undefined,
  };
  return { deps, store, requests, overlapped: () => overlapped };
}

async function opened(files: Record<string, string>, ...paths: string[]) {
  const server = fakeServer(files);
  const session = new CodeEditingSession(server.deps);
  for (const p of paths) await session.open(p);
  return { server, session };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('saving REST files', () => {
  it('saves once, 1500 ms after the last keystroke', async () => {
    const { server, session } = await opened({ 'a.ts': '' }, 'a.ts');
    for (const text of ['h', 'he', 'hel']) {
      session.edit('a.ts', text);
      await vi.advanceTimersByTimeAsync(CODE_SAVE_DELAY_MS - 100);
    }
    expect(server.requests).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(100);
    expect(server.requests.map((r) => r.content)).toEqual(['hel']);
  });

  it('queues a save asked for during a slow save and sends it after, with the answered version: no 409 of its own making', async () => {
    const { server, session } = await opened({ 'a.ts': 'v1' }, 'a.ts');
    session.edit('a.ts', 'first');
    await vi.advanceTimersByTimeAsync(CODE_SAVE_DELAY_MS);
    expect(server.requests).toHaveLength(1);
    session.edit('a.ts', 'second');
    // Ctrl+S while the first request is still out, then the timer of the second edit.
    const saved = session.save('a.ts');
    await vi.advanceTimersByTimeAsync(CODE_SAVE_DELAY_MS);
    await vi.advanceTimersByTimeAsync(3000);
    await saved;
    expect(server.overlapped()).toBe(false);
    expect(server.requests.map((r) => [r.content, r.expectedVersion, r.answer])).toEqual([['first', 1, 2], ['second', 2, 3]]);
    expect(session.file('a.ts')).toMatchObject({ content: 'second', version: 3, dirty: false, conflict: false });
    expect(server.deps.errors).toEqual([]);
  });

  it('keeps text typed during a save dirty and saves it by the next timer', async () => {
    const { server, session } = await opened({ 'a.ts': '' }, 'a.ts');
    session.edit('a.ts', 'one');
    await vi.advanceTimersByTimeAsync(CODE_SAVE_DELAY_MS + 10);
    session.edit('a.ts', 'one two');
    await vi.advanceTimersByTimeAsync(990);
    expect(session.file('a.ts')).toMatchObject({ content: 'one two', version: 2, dirty: true });
    await vi.advanceTimersByTimeAsync(CODE_SAVE_DELAY_MS + 1000);
    expect(server.store.get('a.ts')).toEqual({ content: 'one two', version: 3 });
  });

  it('shows the conflict and keeps the local text, including what was typed during the refused request', async () => {
    const { server, session } = await opened({ 'a.ts': 'base' }, 'a.ts');
    server.store.get('a.ts')!.version = 5; // someone else saved meanwhile
    session.edit('a.ts', 'mine');
    await vi.advanceTimersByTimeAsync(CODE_SAVE_DELAY_MS + 10);
    session.edit('a.ts', 'mine, more');
    await vi.advanceTimersByTimeAsync(1000);
    expect(session.file('a.ts')).toMatchObject({ content: 'mine, more', dirty: true, conflict: true });
    expect(server.deps.errors).toEqual([]);
    await session.reload('a.ts');
    expect(session.file('a.ts')).toMatchObject({ content: 'base', version: 5, dirty: false, conflict: false });
  });

  it('reports other failures and keeps the file dirty', async () => {
    const { server, session } = await opened({ 'a.ts': '' }, 'a.ts');
    server.deps.saveFile = () => Promise.reject(new Error('Network down'));
    session.edit('a.ts', 'x');
    await session.save('a.ts');
    expect(server.deps.errors).toHaveLength(1);
    expect(session.file('a.ts')).toMatchObject({ dirty: true, conflict: false });
  });
});

describe('leaving with unsaved text', () => {
  it('saves text still waiting for its timer when the screen goes away without a question', async () => {
    const { server, session } = await opened({ 'a.ts': '' }, 'a.ts');
    session.edit('a.ts', 'kept');
    session.dispose();
    await vi.advanceTimersByTimeAsync(CODE_SAVE_DELAY_MS + 1000);
    expect(server.requests.map((r) => r.content)).toEqual(['kept']);
    expect(server.store.get('a.ts')!.content).toBe('kept');
  });

  it('sends nothing once the member chose to drop the text', async () => {
    const { server, session } = await opened({ 'a.ts': 'old' }, 'a.ts');
    session.edit('a.ts', 'dropped');
    session.discardUnsaved();
    expect(session.dirtyPaths()).toEqual([]);
    session.dispose();
    await vi.advanceTimersByTimeAsync(CODE_SAVE_DELAY_MS + 1000);
    expect(server.requests).toEqual([]);
    expect(server.store.get('a.ts')!.content).toBe('old');
  });
});

describe('tabs', () => {
  it('moves the tabs under a renamed folder and leaves look-alike folders alone', async () => {
    const { server, session } = await opened({ 'src/app.py': '', 'src2/app.py': '' }, 'src/app.py', 'src2/app.py');
    await session.open('src/app.py');
    await session.rename('src', 'lib');
    expect(session.snapshot().tabs).toEqual(['lib/app.py', 'src2/app.py']);
    expect(session.snapshot().active).toBe('lib/app.py');
    expect(Object.keys(session.snapshot().files).sort()).toEqual(['lib/app.py', 'src2/app.py']);
    expect(server.deps.renamed).toEqual(['src → lib']);
  });

  it('closes every tab under a deleted folder and leaves no file active', async () => {
    const { session } = await opened({ 'd/a': '', 'd/e/b': '', 'x': '' }, 'x', 'd/a', 'd/e/b');
    await session.remove('d');
    expect(session.snapshot()).toMatchObject({ tabs: ['x'], active: null });
  });

  it('makes the last remaining tab active when the active one closes', async () => {
    const { session } = await opened({ a: '', b: '', c: '' }, 'a', 'b', 'c');
    await session.open('b');
    session.close('b');
    expect(session.snapshot()).toMatchObject({ tabs: ['a', 'c'], active: 'c' });
  });

  it('reloads a clean file named by a room event but not a dirty one', async () => {
    const { server, session } = await opened({ a: 'old', b: 'old' }, 'a', 'b');
    server.store.get('a')!.content = 'new';
    server.store.get('b')!.content = 'new';
    session.edit('b', 'typed');
    session.onRoomEvent('a');
    session.onRoomEvent('b');
    await vi.advanceTimersByTimeAsync(0);
    expect(session.file('a')!.content).toBe('new');
    expect(session.file('b')!.content).toBe('typed');
  });

  it('opens a file live when a binding is had, holding no text of its own, and never saves it', async () => {
    const server = fakeServer({ 'l.ts': 'x' });
    server.deps.bind = async () => true;
    const session = new CodeEditingSession(server.deps);
    await session.open('l.ts');
    session.edit('l.ts', 'typed');
    await session.save('l.ts');
    expect(session.file('l.ts')).toMatchObject({ live: true, content: '', version: 0, dirty: false, language: 'typescript' });
    expect(server.requests).toEqual([]);
  });
});

describe('files others rename or delete', () => {
  it('open tabs follow a rename by another member', async () => {
    const { session } = await opened({ 'src/a.ts': 'a', 'src2/b.ts': 'b' }, 'src/a.ts', 'src2/b.ts');
    session.onMoved('src', 'lib');
    expect(session.snapshot().tabs).toEqual(['lib/a.ts', 'src2/b.ts']);
    expect(session.snapshot().active).toBe('src2/b.ts');
    expect(Object.keys(session.snapshot().files).sort()).toEqual(['lib/a.ts', 'src2/b.ts']);
  });

  it('a deleted file closes when clean, and stays as an unsaved copy that is never saved to the old path when it holds typed text', async () => {
    const { server, session } = await opened({ 'a.ts': 'a', 'b.ts': 'b' }, 'a.ts', 'b.ts');
    session.edit('b.ts', 'b typed');
    session.onDeleted('a.ts', () => null);
    session.onDeleted('b.ts', () => null);
    expect(session.snapshot().tabs).toEqual(['b.ts']);
    expect(session.file('b.ts')).toMatchObject({ content: 'b typed', dirty: true, gone: 'deleted' });
    await vi.advanceTimersByTimeAsync(CODE_SAVE_DELAY_MS * 2);
    expect(server.requests).toEqual([]);
  });

  it('a live file whose room ended keeps its text, and "save as" creates it elsewhere and opens it', async () => {
    const { server, session } = await opened({ 'a.ts': 'a' });
    server.deps.bind = async () => true;
    const created: Array<[string, string | undefined]> = [];
    server.deps.createFile = async (path, _kind, content) => void created.push([path, content]);
    server.deps.loadFile = async () => ({ content: 'x', version: 1, language: 'typescript' });
    await session.open('a.ts');
    session.markLost('a.ts', 'typed live', 'deleted');
    expect(session.file('a.ts')).toMatchObject({ live: false, content: 'typed live', gone: 'deleted' });
    expect(await session.saveAs('a.ts', 'kept.ts')).toBe(true);
    expect(created).toEqual([['kept.ts', 'typed live']]);
    expect(session.snapshot().tabs).toEqual(['kept.ts']);
  });
});
