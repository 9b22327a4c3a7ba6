import { describe, expect, it } from 'vitest';
import * as Y from 'yjs';
import {
  addBlankSlide, addElements, alignPatches, applyTheme, copyElements, deleteSlide, distributePatches, duplicateSlide, ensureFirstSlide, groupElements, list, moveSlide,
  readElement, readSlides, replaceDeck, resizeTable, ungroupElements, updateElement, withGroups, type SlideElement,
} from './model';

const el = (id: string, x: number, w = 100, more: Partial<SlideElement> = {}): SlideElement => ({ id, type: 'rect', x, y: 0, w, h: 40, ...more });

function linked(): [Y.Doc, Y.Doc] {
  const a = new Y.Doc();
  const b = new Y.Doc();
  a.on('update', (u: Uint8Array, origin: unknown) => origin !== 'peer' && Y.applyUpdate(b, u, 'peer'));
  b.on('update', (u: Uint8Array, origin: unknown) => origin !== 'peer' && Y.applyUpdate(a, u, 'peer'));
  return [a, b];
}

describe('deck model', () => {
  it('reads elements, dropping values of the wrong type or outside their sets', () => {
    const read = readElement({ id: 'e', type: 'video', x: 5, y: '7', fontFamily: 'Comic Sans', color: 'red', rot: 400, opacity: 0.5, arrow: 'both', rows: 20 });
    expect(read).toEqual({ id: 'e', type: 'text', x: 5, y: 0, w: 100, h: 40, opacity: 0.5, arrow: 'both' });
  });

  it('adds the title slide once, to an empty deck only', () => {
    const doc = new Y.Doc();
    expect(ensureFirstSlide(doc)).toBe(true);
    expect(ensureFirstSlide(doc)).toBe(false);
    expect(readSlides(doc)[0]!.elements.map((e) => e.text)).toEqual(['Click to add a title', 'Click to add a subtitle']);
  });

  it('moves a slide keeping its id, and an edit another member makes to another slide meanwhile survives', () => {
    const [a, b] = linked();
    replaceDeck(a, [{ notes: 'one' }, { notes: 'two' }, { notes: 'three' }]);
    const ids = readSlides(a).map((s) => s.id);
    // Both members act before hearing from each other.
    const pending: Uint8Array[] = [];
    const hold = (u: Uint8Array, origin: unknown) => origin !== 'peer' && pending.push(u);
    const [ua, ub] = [new Y.Doc(), new Y.Doc()];
    Y.applyUpdate(ua, Y.encodeStateAsUpdate(a));
    Y.applyUpdate(ub, Y.encodeStateAsUpdate(b));
    ua.on('update', hold);
    ub.on('update', hold);
    moveSlide(ua, 0, 2);
    list(ub).get(1).set('notes', 'two edited');
    for (const u of pending) {
      Y.applyUpdate(ua, u, 'peer');
      Y.applyUpdate(ub, u, 'peer');
    }
    for (const doc of [ua, ub]) {
      expect(readSlides(doc).map((s) => s.notes)).toEqual(['two edited', 'three', 'one']);
      expect(readSlides(doc).map((s) => s.id)).toEqual([ids[1], ids[2], ids[0]]);
    }
  });

  /** Two members who act before hearing from each other, then exchange what they did. */
  function apart(setup: (doc: Y.Doc) => void, actA: (doc: Y.Doc) => void, actB: (doc: Y.Doc) => void): [Y.Doc, Y.Doc] {
    const base = new Y.Doc();
    setup(base);
    const [ua, ub] = [new Y.Doc(), new Y.Doc()];
    Y.applyUpdate(ua, Y.encodeStateAsUpdate(base));
    Y.applyUpdate(ub, Y.encodeStateAsUpdate(base));
    const before = [Y.encodeStateVector(ua), Y.encodeStateVector(ub)] as const;
    actA(ua);
    actB(ub);
    const [fromA, fromB] = [Y.encodeStateAsUpdate(ua, before[0]), Y.encodeStateAsUpdate(ub, before[1])];
    Y.applyUpdate(ua, fromB);
    Y.applyUpdate(ub, fromA);
    return [ua, ub];
  }
  const three = (doc: Y.Doc) => replaceDeck(doc, [{ notes: 'one' }, { notes: 'two' }, { notes: 'three' }]);
  const notes = (doc: Y.Doc) => readSlides(doc).map((s) => s.notes);

  it.each([
    ['two moves of one slide', (d: Y.Doc) => moveSlide(d, 0, 2), (d: Y.Doc) => moveSlide(d, 0, 1), 3],
    ['two moves of different slides', (d: Y.Doc) => moveSlide(d, 0, 2), (d: Y.Doc) => moveSlide(d, 2, 0), 3],
    ['a delete racing a move of that slide', (d: Y.Doc) => void deleteSlide(d, 1), (d: Y.Doc) => moveSlide(d, 1, 0), 2],
    ['a move racing an insert', (d: Y.Doc) => moveSlide(d, 2, 0), (d: Y.Doc) => addBlankSlide(d, 0), 4],
  ])('%s leave both members the same deck of unique slides', (_name, actA, actB, count) => {
    const [ua, ub] = apart(three, actA, actB);
    const ids = readSlides(ua).map((s) => s.id);
    expect(ids).toHaveLength(count);
    expect(new Set(ids).size).toBe(count);
    expect(readSlides(ub).map((s) => s.id)).toEqual(ids);
    expect(list(ua).length).toBe(count);
  });

  it('keeps a slide deleted while another member moves it', () => {
    const [ua] = apart(three, (d) => void deleteSlide(d, 1), (d) => moveSlide(d, 1, 0));
    expect(notes(ua)).toEqual(['one', 'three']);
  });

  it('reads a deck written without position keys in array order, and moves within it', () => {
    const doc = new Y.Doc();
    three(doc);
    for (const map of list(doc).toArray()) map.delete('order');
    expect(notes(doc)).toEqual(['one', 'two', 'three']);
    moveSlide(doc, 2, 0);
    addBlankSlide(doc, 0);
    deleteSlide(doc, 3);
    expect(notes(doc)).toEqual(['three', '', 'one']);
  });

  it('keeps the order through many moves into the same gap', () => {
    const doc = new Y.Doc();
    replaceDeck(doc, Array.from({ length: 5 }, (_, i) => ({ notes: String(i) })));
    for (let i = 0; i < 200; i++) moveSlide(doc, 4, 1);
    const expected = ['0', '1', '2', '3', '4'];
    // 200 moves of the last slide to place 1 rotate places 1 to 4 by 200 (a multiple of 4).
    expect(notes(doc)).toEqual(expected);
    moveSlide(doc, 4, 1);
    expect(notes(doc)).toEqual(['0', '4', '1', '2', '3']);
  });

  it('refuses to delete the last slide, and duplicates with new ids but the same groups', () => {
    const doc = new Y.Doc();
    replaceDeck(doc, [{ elements: [el('a', 0, 100, { groupId: 'g' }), el('b', 10, 100, { groupId: 'g' })] }]);
    expect(deleteSlide(doc, 0)).toBe(false);
    duplicateSlide(doc, 0);
    const [one, two] = readSlides(doc);
    expect(two!.id).not.toBe(one!.id);
    expect(two!.elements.map((e) => e.id)).not.toEqual(one!.elements.map((e) => e.id));
    expect(two!.elements.map((e) => e.groupId)).toEqual(['g', 'g']);
  });

  it('pasting two grouped elements twice gives two new groups', () => {
    const source = [el('a', 0, 100, { groupId: 'g' }), el('b', 10, 100, { groupId: 'g' })];
    const first = copyElements(source, 20);
    const second = copyElements(source, 20);
    expect(first[0]!.groupId).toBe(first[1]!.groupId);
    expect(second[0]!.groupId).toBe(second[1]!.groupId);
    expect(new Set([first[0]!.groupId, second[0]!.groupId, 'g']).size).toBe(3);
    expect(first[0]!.x).toBe(20);
  });

  it('distributes three rectangles at x 0, 100 and 500 with gaps of 150', () => {
    expect(distributePatches([el('c', 500), el('a', 0), el('b', 100)], 'x')).toEqual({ b: { x: 250 } });
  });

  it.each([
    ['one element centres on the slide', [el('a', 10, 100)], 'centerX', { a: { x: 430 } }],
    ['one element to the right edge', [el('a', 10, 100)], 'right', { a: { x: 860 } }],
    ['several to their common right edge', [el('a', 10, 100), el('b', 300, 50)], 'right', { a: { x: 250 }, b: { x: 300 } }],
  ] as const)('aligns: %s', (_name, elements, to, expected) => {
    expect(alignPatches([...elements], to)).toEqual(expected);
  });

  it('groups, expands selections to groups, and ungroups whole groups', () => {
    const doc = new Y.Doc();
    replaceDeck(doc, [{ elements: [el('a', 0), el('b', 10), el('c', 20)] }]);
    groupElements(doc, 0, ['a', 'b']);
    const elements = readSlides(doc)[0]!.elements;
    expect(withGroups(elements, ['a'])).toEqual(['a', 'b']);
    ungroupElements(doc, 0, ['b']);
    expect(readSlides(doc)[0]!.elements.map((e) => e.groupId)).toEqual([undefined, undefined, undefined]);
  });

  it('resizing a 3 x 3 table to 2 x 4 keeps the top-left cells and adds an empty column', () => {
    const doc = new Y.Doc();
    replaceDeck(doc, [{ elements: [{ id: 't', type: 'table', x: 0, y: 0, w: 10, h: 10, rows: 3, cols: 3, cells: ['a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'] }] }]);
    resizeTable(doc, 0, 't', 2, 4);
    expect(readSlides(doc)[0]!.elements[0]).toMatchObject({ rows: 2, cols: 4, cells: ['a', 'b', 'c', '', 'd', 'e', 'f', ''] });
  });

  it('applies a theme and removes a field set to nothing', () => {
    const doc = new Y.Doc();
    replaceDeck(doc, [{ elements: [{ id: 't', type: 'text', x: 0, y: 0, w: 1, h: 1, color: '#000000', rot: 30 }, el('r', 0)] }]);
    addElements(doc, 0, [{ type: 'line', x: 0, y: 0, w: 5, h: 0 }]);
    applyTheme(doc, 'midnight');
    updateElement(doc, 0, 't', { rot: undefined });
    const slide = readSlides(doc)[0]!;
    expect(slide.bg).toBe('#111827');
    expect(slide.elements.map((e) => [e.type, e.color, e.fill, e.rot])).toEqual([['text', '#f9fafb', undefined, undefined], ['rect', undefined, '#374151', undefined], ['line', undefined, undefined, undefined]]);
  });
});
