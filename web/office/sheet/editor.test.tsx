import { act, fireEvent, render, screen } from '@testing-library/react';
import * as Y from 'yjs';
import { applyAwarenessUpdate, Awareness, encodeAwarenessUpdate } from 'y-protocols/awareness';
import { toastStore } from '@zentrova-one/ui';
import type { OfficeSessionHandle } from '../session';
import { SheetEditor } from './editor';
import { ensureFirstSheet, MAIN_SHEET, readCell, writeCell, writeValidations } from './model';

function session(doc = new Y.Doc()): OfficeSessionHandle & { awareness: Awareness } {
  return {
    doc, awareness: new Awareness(doc), provider: null as never, role: 'editor', canWrite: true,
    isConnected: () => true, onStatus: (l) => { l(true); return () => undefined; }, dispose: () => undefined,
  };
}

const cell = (label: string) => document.querySelector(`[data-cell="${label}"]`) as HTMLElement;
const grid = () => screen.getByTestId('sheet-grid');
const toasts = () => toastStore.getState().toasts.map((t) => t.message);

function typeInto(label: string, text: string) {
  fireEvent.mouseDown(cell(label), { button: 0 });
  fireEvent.mouseUp(window);
  for (const ch of text) {
    const editor = screen.queryByLabelText('Cell editor') as HTMLInputElement | null;
    if (!editor) fireEvent.keyDown(grid(), { key: ch });
    else fireEvent.change(editor, { target: { value: editor.value + ch } });
  }
  fireEvent.keyDown(screen.getByLabelText('Cell editor'), { key: 'Enter' });
}

describe('sheet editor', () => {
  it('typing into a cell writes the whole text, shows the computed value, and moves down', () => {
    const s = session();
    render(<SheetEditor session={s} canWrite title="t" documentId="d" />);
    typeInto('A1', '42');
    typeInto('A2', '=A1*2');
    expect(readCell(s.doc, MAIN_SHEET, 0, 0)).toBe('42');
    expect(cell('A2').textContent).toBe('84');
    expect((screen.getByLabelText('Name box') as HTMLInputElement).value).toBe('A3');
  });

  it('a number rule refuses a value below its minimum and lets a text through', () => {
    const s = session();
    ensureFirstSheet(s.doc);
    writeValidations(s.doc, MAIN_SHEET, [{ id: 'v', r1: 0, c1: 0, r2: 0, c2: 0, kind: 'number', min: 10, max: 20 }]);
    render(<SheetEditor session={s} canWrite title="t" documentId="d" />);
    typeInto('A1', '5');
    expect(readCell(s.doc, MAIN_SHEET, 0, 0)).toBe('');
    expect(toasts()).toContain('Value must be ≥ 10');
    typeInto('A1', 'abc');
    expect(readCell(s.doc, MAIN_SHEET, 0, 0)).toBe('abc');
  });

  it('sorts a column below its header', () => {
    const s = session();
    ensureFirstSheet(s.doc);
    ['Score', '10', '9', '2'].forEach((v, r) => writeCell(s.doc, MAIN_SHEET, r, 0, v));
    writeCell(s.doc, MAIN_SHEET, 1, 1, 'ten');
    render(<SheetEditor session={s} canWrite title="t" documentId="d" />);
    fireEvent.click(screen.getByTitle('Sort selected column A→Z'));
    expect([0, 1, 2, 3].map((r) => readCell(s.doc, MAIN_SHEET, r, 0))).toEqual(['Score', '2', '9', '10']);
    expect(readCell(s.doc, MAIN_SHEET, 3, 1)).toBe('ten');
  });

  it('a read-only member can find and filter but not sort or import', () => {
    render(<SheetEditor session={session()} canWrite={false} title="t" documentId="d" />);
    expect(screen.queryByTitle('Sort selected column A→Z')).toBeNull();
    expect(screen.queryByTitle('Import .xlsx/.csv/.tsv (replaces all cells)')).toBeNull();
    expect((screen.getByTitle('Find and replace (Ctrl+F)') as HTMLButtonElement).disabled).toBe(false);
    expect((screen.getByTitle('Filter rows') as HTMLInputElement).readOnly).toBe(false);
  });

  it('draws another member on the same sheet with their name and colour', () => {
    const doc = new Y.Doc();
    const mine = session(doc);
    const theirs = new Awareness(new Y.Doc());
    render(<SheetEditor session={mine} canWrite title="t" documentId="d" />);
    act(() => {
      theirs.setLocalState({ user: { name: 'Mona', color: '#b83280' }, selection: { r: 2, c: 1, sheet: MAIN_SHEET } });
      applyAwarenessUpdate(mine.awareness, encodeAwarenessUpdate(theirs, [theirs.clientID]), 'remote');
    });
    const frame = screen.getByTestId('peer-frame');
    expect(frame.textContent).toBe('Mona');
    expect(frame.style.border).toContain('2px solid');
  });
});

describe('sheet editor clipboard', () => {
  it('copying A1:B2 and pasting with transpose at D1 puts the old B1 at D2 with its formula moved', () => {
    const s = session();
    ensureFirstSheet(s.doc);
    writeCell(s.doc, MAIN_SHEET, 0, 0, '1');
    writeCell(s.doc, MAIN_SHEET, 0, 1, '=A1*2');
    writeCell(s.doc, MAIN_SHEET, 1, 0, '3');
    render(<SheetEditor session={s} canWrite title="t" documentId="d" />);
    fireEvent.mouseDown(cell('A1'), { button: 0 });
    fireEvent.mouseDown(cell('B2'), { button: 0, shiftKey: true });
    fireEvent.mouseUp(window);
    const data = new Map<string, string>();
    const clipboardData = { setData: (t: string, v: string) => data.set(t, v), getData: (t: string) => data.get(t) ?? '' };
    fireEvent.copy(grid(), { clipboardData });
    expect(data.get('text/plain')).toBe('1\t2\n3\t');
    fireEvent.mouseDown(cell('D1'), { button: 0 });
    fireEvent.keyDown(grid(), { key: 'v', ctrlKey: true, shiftKey: true, altKey: true });
    fireEvent.paste(grid(), { clipboardData });
    expect(readCell(s.doc, MAIN_SHEET, 1, 3)).toBe('=C2*2');
    expect(readCell(s.doc, MAIN_SHEET, 0, 4)).toBe('3');
  });
});
