import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import JSZip from 'jszip';
import * as Y from 'yjs';
import { Awareness } from 'y-protocols/awareness';
import type { OfficeSessionHandle } from '../session';
import { toastStore } from '@zentrova-one/ui';
import { publishedOfficeAiEditor, type SlidesAiEditor } from '../ai_assist';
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
    access: () => 'write' as const, onAccess: () => () => undefined,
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

const exchange = vi.hoisted(() => ({ downloadOfficeFile: vi.fn(), preserveSourceFile: vi.fn() }));
vi.mock('../exchange', async (actual) => ({ ...(await actual<typeof import('../exchange')>()), ...exchange }));
const files = vi.hoisted(() => ({ uploadFile: vi.fn() }));
vi.mock('../../app/files', async (actual) => ({ ...(await actual<typeof import('../../app/files')>()), ...files }));

afterEach(() => {
  document.body.replaceChildren();
  toastStore.getState().clear();
  for (const fn of [...Object.values(exchange), ...Object.values(files)]) fn.mockReset();
  vi.restoreAllMocks();
});
const toasts = () => toastStore.getState().toasts.map((t) => t.message);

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

describe('deck editor and the AI panel', () => {
  function withDeck(canWrite = true) {
    const { session, doc, sync } = fakeSession();
    replaceDeck(doc, [
      { elements: [{ type: 'text', text: 'Big title' }, { type: 'rect' }, { type: 'text', text: '' }, { type: 'text', text: 'Point one' }] },
      { elements: [{ type: 'text', text: 'Second' }] },
    ]);
    const view = render(<SlidesEditor session={session} canWrite={canWrite} title="Deck" documentId="d-deck" />);
    sync();
    const ids = readSlides(doc)[0]!.elements.map((e) => e.id);
    const pick = (...which: number[]) => which.forEach((i, n) => {
      fireEvent.pointerDown(document.querySelector(`[data-element-id="${ids[i]}"]`)!, { shiftKey: n > 0 });
      fireEvent.pointerUp(window);
    });
    return { doc, view, pick, ai: () => publishedOfficeAiEditor('d-deck') as SlidesAiEditor };
  }

  it.each([
    ['nothing selected', [], null],
    ['a shape that holds no text', [1], null],
    ['one text element', [0], 'Big title'],
    ['two text elements', [0, 3], null],
  ])('with %s reads the slide and the selected text', (_name, which, selected) => {
    const { pick, ai } = withDeck();
    pick(...which);
    expect([ai().slideNumber(), ai().slideCount(), ai().texts(), ai().selectedText()]).toEqual([1, 2, ['Big title', '', 'Point one'], selected]);
  });

  it('puts the answer into the selected text element, follows the current slide, and withdraws when closed', () => {
    const { doc, view, pick, ai } = withDeck();
    pick(3);
    act(() => ai().setSelectedText('Sharper point'));
    expect(readSlides(doc)[0]!.elements.map((e) => e.text ?? null)).toEqual(['Big title', null, '', 'Sharper point']);
    fireEvent.click(screen.getAllByTestId('office-slide-thumb')[1]!);
    expect([ai().slideNumber(), ai().texts(), ai().selectedText()]).toEqual([2, ['Second'], null]);
    view.unmount();
    expect(publishedOfficeAiEditor('d-deck')).toBeUndefined();
  });

  it('a read-only member selects nothing, so the answer changes nothing', () => {
    const { doc, pick, ai } = withDeck(false);
    pick(0);
    act(() => ai().setSelectedText('Changed'));
    expect([ai().selectedText(), readSlides(doc)[0]!.elements[0]!.text]).toEqual([null, 'Big title']);
  });
});

describe('deck editor files', () => {
  const P = 'xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main" xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"';
  const PICTURE = '<p:pic><p:blipFill><a:blip r:embed="rId1"/></p:blipFill><p:spPr><a:xfrm><a:off x="0" y="914400"/><a:ext cx="914400" cy="914400"/></a:xfrm></p:spPr></p:pic>';
  async function pptx(name: string) {
    const zip = new JSZip();
    zip.file('ppt/presentation.xml', `<p:presentation ${P}/>`);
    zip.file('ppt/slides/slide1.xml', `<p:sld ${P}><p:cSld><p:spTree><p:sp><p:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="1828800" cy="457200"/></a:xfrm></p:spPr><p:txBody><a:p><a:r><a:t>From the file</a:t></a:r></a:p></p:txBody></p:sp>${PICTURE}</p:spTree></p:cSld></p:sld>`);
    zip.file('ppt/slides/_rels/slide1.xml.rels', '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="../media/image1.png"/></Relationships>');
    zip.file('ppt/media/image1.png', 'png bytes');
    zip.file('ppt/animations/a1.xml', '<x/>');
    return new File([await zip.generateAsync({ type: 'uint8array' }) as BlobPart], name);
  }
  function open() {
    const { session, doc, sync } = fakeSession();
    replaceDeck(doc, [{ elements: [{ type: 'text', text: 'Before' }] }]);
    render(<SlidesEditor session={session} canWrite title="Q3 Report: Sales & Costs" documentId="d1" />);
    sync();
    return { doc, input: document.querySelector('input[accept=".pptx"]') as HTMLInputElement, texts: () => readSlides(doc).map((s) => s.elements.map((e) => e.text)) };
  }

  /** Answers the app's confirm dialog with the named button. */
  const answer = async (button: string) => fireEvent.click(within(await screen.findByRole('dialog')).getByRole('button', { name: button }));

  it('a .pptx import keeps the upload before it replaces the deck and names what it could not carry over', async () => {
    const file = await pptx('deck.pptx');
    const { input, texts, doc } = open();
    exchange.preserveSourceFile.mockRejectedValueOnce(new Error('Upload failed'));
    fireEvent.change(input, { target: { files: [file] } });
    await answer('Import');
    await waitFor(() => expect(toasts()).toContain('Upload failed'));
    expect(texts()).toEqual([['Before']]);

    expect(files.uploadFile).not.toHaveBeenCalled();

    exchange.preserveSourceFile.mockResolvedValueOnce('f1');
    files.uploadFile.mockResolvedValueOnce({ id: 'pic1' });
    fireEvent.change(input, { target: { files: [file] } });
    await answer('Import');
    await waitFor(() => expect(toasts()).toContain('Imported 1 slide(s)'));
    expect(toasts()).toContain('Imported with limitations: Animations');
    expect(exchange.preserveSourceFile).toHaveBeenLastCalledWith('d1', file, 'pptx');
    expect(files.uploadFile).toHaveBeenCalledTimes(1);
    expect(files.uploadFile.mock.calls[0]![1]).toEqual({ resourceType: 'office_doc', resourceId: 'd1' });
    expect(texts()).toEqual([['From the file', undefined]]);
    expect(readSlides(doc).at(0)!.elements[1]).toMatchObject({ type: 'image', fileId: 'pic1', y: 72 });
  });

  it('a cancelled import keeps nothing; a broken file fails at the package report, a huge one before it', async () => {
    const { input, texts } = open();
    fireEvent.change(input, { target: { files: [await pptx('deck.pptx')] } });
    expect((await screen.findByRole('dialog')).textContent).toContain('Import 1 slide(s)? This replaces the current deck.');
    await answer('Cancel');
    // Its picture never went up.
    expect(files.uploadFile).not.toHaveBeenCalled();
    fireEvent.change(input, { target: { files: [new File(['no zip'], 'broken.pptx')] } });
    await waitFor(() => expect(toasts()).toContain('broken.pptx is not a readable .pptx file.'));
    const huge = Object.defineProperty(new File(['PK'], 'huge.pptx'), 'size', { value: 101 * 1024 * 1024 });
    fireEvent.change(input, { target: { files: [huge] } });
    await waitFor(() => expect(toasts()).toContain('That file is too large to import (the limit is 100 MB).'));
    expect(exchange.preserveSourceFile).not.toHaveBeenCalled();
    expect(texts()).toEqual([['Before']]);
  });

  it('saves the .pptx export under the safe title through the shared download', async () => {
    open();
    fireEvent.click(screen.getByTitle('Export as .pptx'));
    await waitFor(() => expect(toasts()).toContain('Exported .pptx'));
    expect(exchange.downloadOfficeFile.mock.calls[0]![0]).toBe('Q3-Report-Sales-Costs.pptx');
    expect(exchange.downloadOfficeFile.mock.calls[0]![1]).toBeInstanceOf(Blob);
  });
});
