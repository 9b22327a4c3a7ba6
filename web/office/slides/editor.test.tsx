import { act, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import * as Y from 'yjs';
import { Awareness } from 'y-protocols/awareness';
import type { OfficeSessionHandle } from '../session';
import SlidesEditor, { nextShown } from './editor';
import { readSlides, replaceDeck, type Slide } from './model';

/** A session whose server sync is under the test's control. */
function fakeSession() {
  const doc = new Y.Doc();
  const listeners: ((synced: boolean) => void)[] = [];
  const provider = {
    synced: false,
    on: (event: string, l: (s: boolean) => void) => event === 'sync' && listeners.push(l),
    off: () => undefined,
  };
  const session = {
    doc, provider, awareness: new Awareness(doc), role: 'editor', canWrite: true,
    isConnected: () => true,
    onStatus: (l: (c: boolean) => void) => { l(true); return () => undefined; },
    dispose: () => undefined,
  } as unknown as OfficeSessionHandle;
  const sync = () => act(() => {
    provider.synced = true;
    for (const l of listeners) l(true);
  });
  return { session, doc, sync };
}

afterEach(() => document.body.replaceChildren());

describe('deck editor', () => {
  it('waits for the first sync: an existing deck arriving then gets no title slide', async () => {
    const { session, doc, sync } = fakeSession();
    render(<SlidesEditor session={session} canWrite title="Deck" documentId="d1" />);
    expect(screen.getByText('Preparing slide deck…')).toBeTruthy();
    expect(readSlides(doc)).toHaveLength(0);
    // The server's copy arrives with the first sync.
    const server = new Y.Doc();
    replaceDeck(server, [{ elements: [{ type: 'text', text: 'Existing' }] }]);
    act(() => Y.applyUpdate(doc, Y.encodeStateAsUpdate(server)));
    sync();
    expect(readSlides(doc).map((s) => s.elements.map((e) => e.text))).toEqual([['Existing']]);
  });

  it('gives a new deck its title slide after the first sync, for a member who may write', async () => {
    const { session, doc, sync } = fakeSession();
    render(<SlidesEditor session={session} canWrite title="Deck" documentId="d1" />);
    sync();
    expect(readSlides(doc)[0]!.elements.map((e) => e.text)).toEqual(['Click to add a title', 'Click to add a subtitle']);
  });

  it('shows a read-only member an empty deck as empty and adds nothing', async () => {
    const { session, doc, sync } = fakeSession();
    render(<SlidesEditor session={session} canWrite={false} title="Deck" documentId="d1" />);
    sync();
    expect(screen.getByText('This slide deck is empty.')).toBeTruthy();
    expect(readSlides(doc)).toHaveLength(0);
  });

  it('presents past hidden slides', () => {
    const slide = (hidden?: boolean): Slide => ({ id: crypto.randomUUID(), bg: '#ffffff', notes: '', master: 'blank', elements: [], ...(hidden ? { hidden } : {}) });
    const deck = [slide(), slide(true), slide()];
    expect(nextShown(deck, 0, 1)).toBe(2);
    expect(nextShown(deck, 2, -1)).toBe(0);
    expect(nextShown(deck, 2, 1)).toBe(2);
  });
});
