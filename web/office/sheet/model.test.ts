import * as Y from 'yjs';
import {
  addSheet, applyStyle, createUndoManager, deleteSheet, ensureFirstSheet, listSheets, MAIN_SHEET, readCell, readMerges,
  readSheetCells, readStyle, readValidations, readView, renameSheet, replaceAllSheets, uniqueSheetName, writeCell,
  writeMerges, writeValidations, SHARED,
} from './model';

function workbook() {
  const doc = new Y.Doc();
  ensureFirstSheet(doc);
  return doc;
}

describe('cells from peers', () => {
  it('keeps only the parts of a style that a style may hold', () => {
    const doc = workbook();
    const cells = doc.getMap<string>(SHARED.cells);
    cells.set('main:0,0', JSON.stringify({ v: 'x', s: { color: 5, bg: '#AABBCC', b: true, i: 'yes', align: 'middle', fmt: ['date'] } }));
    cells.set('main:0,1', JSON.stringify({ v: 'y', s: 'bold' }));
    const read = readSheetCells(doc, MAIN_SHEET);
    expect(read.styles.get('0,0')).toEqual({ bg: '#AABBCC', b: true });
    expect(read.styles.has('0,1')).toBe(false);
    expect(readStyle(doc, MAIN_SHEET, 0, 0)).toEqual({ bg: '#AABBCC', b: true });
  });
});

describe('sheets', () => {
  it('a new document gets Sheet1 with id main, and older unprefixed cells move onto it', () => {
    const doc = new Y.Doc();
    doc.getMap<string>(SHARED.cells).set('0,0', 'old plain');
    doc.getMap<string>(SHARED.cells).set('1,1', JSON.stringify({ v: '=A1', s: { b: true } }));
    ensureFirstSheet(doc);
    ensureFirstSheet(doc);
    expect(listSheets(doc)).toEqual([{ id: 'main', name: 'Sheet1' }]);
    expect(readCell(doc, MAIN_SHEET, 0, 0)).toBe('old plain');
    expect(readStyle(doc, MAIN_SHEET, 1, 1)).toEqual({ b: true });
    expect([...doc.getMap(SHARED.cells).keys()].sort()).toEqual(['main:0,0', 'main:1,1']);
  });

  it.each([
    [['Sheet1', 'Sheet2'], undefined, 'Sheet3'],
    [['Sheet1', 'Sheet3'], undefined, 'Sheet3 2'],
    [['Sheet1'], 'sheet1', 'sheet1 2'],
    [['Sheet1'], 'a[b]:c', 'abc'],
    [['Sheet1'], ' */?\\ ', 'Sheet'],
    [['Sheet1'], 'x'.repeat(40), 'x'.repeat(31)],
  ])('with %j adding %j names it %j', (names, wanted, expected) => {
    const doc = workbook();
    renameSheet(doc, MAIN_SHEET, names[0]!);
    for (const n of names.slice(1)) addSheet(doc, n);
    const id = addSheet(doc, wanted);
    expect(listSheets(doc).find((s) => s.id === id)?.name).toBe(expected);
  });

  it('renaming keeps its own name out of the comparison', () => {
    const doc = workbook();
    renameSheet(doc, MAIN_SHEET, 'SHEET1');
    expect(listSheets(doc)[0]!.name).toBe('SHEET1');
  });

  it('unique names give up numbering after 99 and take a random suffix', () => {
    const sheets = [{ id: 'a', name: 'T' }, ...Array.from({ length: 98 }, (_, i) => ({ id: `s${i}`, name: `T ${i + 2}` }))];
    expect(uniqueSheetName(sheets, 'T')).toMatch(/^T [0-9a-z-]{4}$/);
  });

  it('deleting removes the sheet, its cells and merges; the last sheet stays', () => {
    const doc = workbook();
    const id = addSheet(doc, 'Data');
    writeCell(doc, id, 0, 0, 'x');
    writeCell(doc, MAIN_SHEET, 0, 0, 'keep');
    writeMerges(doc, id, [{ r1: 0, c1: 0, r2: 1, c2: 1 }]);
    expect(deleteSheet(doc, id)).toBe(true);
    expect(listSheets(doc).map((s) => s.id)).toEqual([MAIN_SHEET]);
    expect(readCell(doc, id, 0, 0)).toBe('');
    expect(readMerges(doc, id)).toEqual([]);
    expect(readCell(doc, MAIN_SHEET, 0, 0)).toBe('keep');
    expect(deleteSheet(doc, MAIN_SHEET)).toBe(false);
    expect(listSheets(doc)).toHaveLength(1);
  });

  it('lists skip entries without an id or with a repeated id; a missing name reads Sheet', () => {
    const doc = workbook();
    const arr = doc.getArray<Y.Map<unknown>>(SHARED.sheets);
    const dup = new Y.Map<unknown>(); dup.set('id', MAIN_SHEET); dup.set('name', 'Dup');
    const noId = new Y.Map<unknown>(); noId.set('name', 'Nobody');
    const noName = new Y.Map<unknown>(); noName.set('id', 'x');
    arr.push([dup, noId, noName]);
    expect(listSheets(doc)).toEqual([{ id: 'main', name: 'Sheet1' }, { id: 'x', name: 'Sheet' }]);
  });
});

describe('cells and styles', () => {
  it('clearing the value of a bold cell keeps its style; clearing formatting of an empty cell removes it', () => {
    const doc = workbook();
    writeCell(doc, MAIN_SHEET, 2, 3, '42');
    applyStyle(doc, MAIN_SHEET, [{ r1: 2, c1: 3, r2: 2, c2: 3 }], { b: true });
    writeCell(doc, MAIN_SHEET, 2, 3, '');
    expect(doc.getMap(SHARED.cells).get('main:2,3')).toBe(JSON.stringify({ v: '', s: { b: true } }));
    applyStyle(doc, MAIN_SHEET, [{ r1: 2, c1: 3, r2: 2, c2: 3 }], null);
    expect(doc.getMap(SHARED.cells).has('main:2,3')).toBe(false);
  });

  it('a patch sets and removes keys over every cell of every range, keeping values', () => {
    const doc = workbook();
    writeCell(doc, MAIN_SHEET, 0, 0, 'a');
    applyStyle(doc, MAIN_SHEET, [{ r1: 0, c1: 0, r2: 1, c2: 1 }, { r1: 5, c1: 5, r2: 5, c2: 5 }], { b: true, color: '#FF0000' });
    applyStyle(doc, MAIN_SHEET, [{ r1: 0, c1: 0, r2: 0, c2: 0 }], { b: undefined });
    const { raw, styles } = readSheetCells(doc, MAIN_SHEET);
    expect(raw).toEqual(new Map([['0,0', 'a']]));
    expect(styles.get('0,0')).toEqual({ color: '#FF0000' });
    expect(styles.get('1,1')).toEqual({ b: true, color: '#FF0000' });
    expect(styles.get('5,5')).toEqual({ b: true, color: '#FF0000' });
    expect(styles.size).toBe(5);
  });

  it('writing a value keeps the style, and unreadable JSON reads as the raw text', () => {
    const doc = workbook();
    applyStyle(doc, MAIN_SHEET, [{ r1: 0, c1: 0, r2: 0, c2: 0 }], { i: true });
    writeCell(doc, MAIN_SHEET, 0, 0, '=1+1');
    expect(readStyle(doc, MAIN_SHEET, 0, 0)).toEqual({ i: true });
    doc.getMap<string>(SHARED.cells).set('main:1,0', '{not json');
    expect(readCell(doc, MAIN_SHEET, 1, 0)).toBe('{not json');
  });
});

describe('rule lists', () => {
  it('read leniently: bad JSON is empty, entries without four ordered integers or a text id are dropped', () => {
    const doc = workbook();
    doc.getMap<string>(SHARED.merges).set(MAIN_SHEET, JSON.stringify([{ r1: 0, c1: 0, r2: 1, c2: 1 }, { r1: 2, c1: 0, r2: 1, c2: 0 }, { r1: 'a' }, 7]));
    expect(readMerges(doc, MAIN_SHEET)).toEqual([{ r1: 0, c1: 0, r2: 1, c2: 1 }]);
    doc.getMap<string>(SHARED.merges).set(MAIN_SHEET, 'nonsense');
    expect(readMerges(doc, MAIN_SHEET)).toEqual([]);
    doc.getMap<string>(SHARED.validations).set(MAIN_SHEET, JSON.stringify([{ r1: 0, c1: 0, r2: 0, c2: 0, kind: 'checkbox' }, { id: 'v', r1: 0, c1: 0, r2: 0, c2: 0, kind: 'checkbox' }]));
    expect(readValidations(doc, MAIN_SHEET).map((v) => v.id)).toEqual(['v']);
    doc.getMap<string>(SHARED.view).set(`view:${MAIN_SHEET}`, '{');
    expect(readView(doc, MAIN_SHEET).freezeAt).toBeNull();
  });

  it('writing an empty list removes the sheet entry', () => {
    const doc = workbook();
    writeMerges(doc, MAIN_SHEET, [{ r1: 0, c1: 0, r2: 0, c2: 1 }]);
    writeMerges(doc, MAIN_SHEET, []);
    expect(doc.getMap(SHARED.merges).has(MAIN_SHEET)).toBe(false);
  });
});

describe('replaceAllSheets', () => {
  it('replaces sheets, cells and merges, clips at the grid, and keeps main rules for the first sheet', () => {
    const doc = workbook();
    writeCell(doc, MAIN_SHEET, 0, 0, 'old');
    const other = addSheet(doc, 'Old');
    writeCell(doc, other, 0, 0, 'old too');
    writeValidations(doc, MAIN_SHEET, [{ id: 'v1', r1: 0, c1: 0, r2: 0, c2: 0, kind: 'checkbox' }]);
    const wide = Array.from({ length: 300 }, (_, i) => String(i));
    const ids = replaceAllSheets(doc, [
      { name: 'Data', rows: [['1', '', '=A1*2'], wide], styles: [{ row: 0, column: 1, style: { b: true } }, { row: 0, column: 400, style: { b: true } }], merges: [{ r1: 5, c1: 0, r2: 6, c2: 1 }, { r1: 0, c1: 250, r2: 0, c2: 300 }], clipped: true },
      { name: 'data', rows: [['x']], styles: [], merges: [], clipped: false },
    ]);
    expect(ids[0]).toBe(MAIN_SHEET);
    expect(listSheets(doc).map((s) => s.name)).toEqual(['Data', 'data 2']);
    const first = readSheetCells(doc, MAIN_SHEET);
    expect(first.raw.get('0,0')).toBe('1');
    expect(first.raw.get('0,2')).toBe('=A1*2');
    expect(first.raw.get('1,255')).toBe('255');
    expect(first.raw.has('1,256')).toBe(false);
    expect(first.styles.get('0,1')).toEqual({ b: true });
    expect(readMerges(doc, MAIN_SHEET)).toEqual([{ r1: 5, c1: 0, r2: 6, c2: 1 }]);
    expect(readCell(doc, ids[1]!, 0, 0)).toBe('x');
    expect(readCell(doc, other, 0, 0)).toBe('');
    expect(readValidations(doc, MAIN_SHEET).map((v) => v.id)).toEqual(['v1']);
  });
});

describe('undo', () => {
  it('undoes only this member’s edits, grouping those within the capture time-out', () => {
    const mine = workbook();
    const theirs = new Y.Doc();
    Y.applyUpdate(theirs, Y.encodeStateAsUpdate(mine));
    const undo = createUndoManager(mine);
    writeCell(mine, MAIN_SHEET, 0, 0, 'a');
    writeCell(mine, MAIN_SHEET, 0, 1, 'b');
    writeCell(theirs, MAIN_SHEET, 5, 5, 'theirs');
    Y.applyUpdate(mine, Y.encodeStateAsUpdate(theirs), 'remote');
    undo.undo();
    expect(readCell(mine, MAIN_SHEET, 0, 0)).toBe('');
    expect(readCell(mine, MAIN_SHEET, 0, 1)).toBe('');
    expect(readCell(mine, MAIN_SHEET, 5, 5)).toBe('theirs');
    undo.redo();
    expect(readCell(mine, MAIN_SHEET, 0, 1)).toBe('b');
  });

  it('does not cover view settings', () => {
    const doc = workbook();
    const undo = createUndoManager(doc);
    doc.getMap<string>(SHARED.view).set('view:main', JSON.stringify({ filterText: 'x' }));
    expect(undo.canUndo()).toBe(false);
  });
});
