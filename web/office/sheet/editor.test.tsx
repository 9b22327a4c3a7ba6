import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import ExcelJS from 'exceljs';
import * as Y from 'yjs';
import { applyAwarenessUpdate, Awareness, encodeAwarenessUpdate } from 'y-protocols/awareness';
import { toastStore } from '@zentrova-one/ui';
import type { OfficeSessionHandle } from '../session';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import userEvent from '@testing-library/user-event';
import { setActiveOrganisation } from '../../app/auth';
import { PermissionProvider } from '../../app/permissions';
import { answer, installFakeRoutes, installMemoryVault, resetFakes } from '../../app/testing';
import { OfficeAiPanel, publishedOfficeAiEditor, type SheetAiEditor } from '../ai_assist';
import { usePublishedAiEditor } from '../ai_assist/editors';
import { SheetEditor } from './editor';
import { ensureFirstSheet, MAIN_SHEET, readCell, writeCell, writeValidations, writeView } from './model';

const exchange = vi.hoisted(() => ({ downloadOfficeFile: vi.fn(), preserveSourceFile: vi.fn() }));
vi.mock('../exchange', async (actual) => ({ ...(await actual<typeof import('../exchange')>()), ...exchange }));
// The page under test has no canvas drawing: the grid paints nothing and its cell layer is read.
beforeAll(() => { vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockReturnValue(null); });
afterEach(() => {
  document.body.replaceChildren();
  toastStore.getState().clear();
  for (const fn of Object.values(exchange)) fn.mockReset();
});

function session(doc = new Y.Doc()): OfficeSessionHandle & { awareness: Awareness } {
  return {
    doc, awareness: new Awareness(doc), provider: null as never, role: 'editor', canWrite: true,
    access: () => 'write' as const, onAccess: () => () => undefined,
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

  it('leaves the cells\' accessible layer out while the grid scrolls and draws it again, for the new place, once scrolling settles', async () => {
    const s = session();
    ensureFirstSheet(s.doc);
    writeCell(s.doc, MAIN_SHEET, 499, 0, 'far');
    render(<SheetEditor session={s} canWrite title="t" documentId="d" />);
    const layer = screen.getByRole('grid');
    expect(layer.hidden).toBe(false);
    act(() => {
      grid().scrollTop = 499 * 28;
      fireEvent.scroll(grid());
    });
    await waitFor(() => expect(layer.hidden).toBe(true));
    expect(cell('A500')).toBeNull();
    await waitFor(() => expect(cell('A500')?.textContent).toBe('far'));
    expect(layer.hidden).toBe(false);
    expect(cell('A1')).toBeNull();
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

describe('sheet editor overlays', () => {
  /** Where an overlay shows on the grid: its place plus the shift of the layer it is in. */
  function shownAt(el: HTMLElement) {
    const t = (el.parentElement as HTMLElement).style.transform;
    const dx = /translate(?:X)?\((-?[\d.]+)px/.exec(t)?.[1];
    const dy = /translate\([^,]+,\s*(-?[\d.]+)px|translateY\((-?[\d.]+)px/.exec(t);
    return { x: parseFloat(el.style.left) + Number(dx ?? 0), y: parseFloat(el.style.top) + Number(dy?.[1] ?? dy?.[2] ?? 0) };
  }

  it('keeps other members\' frames on their cells as the grid scrolls, frozen rows and columns staying put', async () => {
    const doc = new Y.Doc();
    ensureFirstSheet(doc);
    writeView(doc, MAIN_SHEET, { colWidths: {}, rowHeights: {}, freezeAt: { r: 1, c: 1 }, filterText: '' });
    const mine = session(doc);
    render(<SheetEditor session={mine} canWrite title="t" documentId="d" />);
    const at = { C4: { r: 3, c: 2 }, A5: { r: 4, c: 0 }, B1: { r: 0, c: 1 }, A1: { r: 0, c: 0 } };
    act(() => {
      for (const [name, place] of Object.entries(at)) {
        const theirs = new Awareness(new Y.Doc());
        theirs.setLocalState({ user: { name, color: '#b83280' }, selection: { ...place, sheet: MAIN_SHEET } });
        applyAwarenessUpdate(mine.awareness, encodeAwarenessUpdate(theirs, [theirs.clientID]), 'remote');
      }
    });
    act(() => {
      grid().scrollTop = 56;
      grid().scrollLeft = 96;
      fireEvent.scroll(grid());
    });
    const frames = () => Object.fromEntries(screen.getAllByTestId('peer-frame').map((f) => [f.textContent, shownAt(f)]));
    // Headers 48 × 28, cells 96 × 28; scrolled two rows down and one column right.
    await waitFor(() => expect(frames()).toEqual({
      C4: { x: 48 + 2 * 96 - 96, y: 28 + 3 * 28 - 56 },
      A5: { x: 48, y: 28 + 4 * 28 - 56 },
      B1: { x: 48 + 96 - 96, y: 28 },
      A1: { x: 48, y: 28 },
    }));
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

function goTo(range: string) {
  const box = screen.getByLabelText('Name box');
  fireEvent.change(box, { target: { value: range } });
  fireEvent.keyDown(box, { key: 'Enter' });
}

describe('sheet editor and the AI panel', () => {
  function withData(canWrite = true) {
    const s = session();
    ensureFirstSheet(s.doc);
    [['1', '2'], ['3', '=C2*2']].forEach((row, r) => row.forEach((v, c) => writeCell(s.doc, MAIN_SHEET, r + 1, c + 1, v)));
    const view = render(<SheetEditor session={s} canWrite={canWrite} title="t" documentId="d-sheet" />);
    return { s, view, ai: () => publishedOfficeAiEditor('d-sheet') as SheetAiEditor };
  }

  it.each([
    ['a single cell', 'D4', 'D4', 'D4', [['']]],
    ['a range, its shown values from the top-left', 'B2:C3', 'B2', 'B2:C3', [['1', '2'], ['3', '4']]],
    ['a huge range, cut to 30 rows of 15 columns', 'A1:Z100', 'A1', 'A1:Z100', 'cut'],
  ])('reads %s', (_name, range, cell, label, values) => {
    const { ai } = withData();
    act(() => goTo(range));
    expect([ai().activeCell(), ai().activeRange()]).toEqual([cell, label]);
    const got = ai().values();
    if (values === 'cut') expect([got.length, got[0]!.length, got[1]![1]]).toEqual([30, 15, '1']);
    else expect(got).toEqual(values);
  });

  it('writes a formula to the cell it names, never without write access, and withdraws when closed', () => {
    const { s, view, ai } = withData();
    act(() => ai().writeFormula('D4', '=SUM(B2:C3)'));
    expect(readCell(s.doc, MAIN_SHEET, 3, 3)).toBe('=SUM(B2:C3)');
    expect(cell('D4').textContent).toBe('10');
    view.unmount();
    expect(publishedOfficeAiEditor('d-sheet')).toBeUndefined();

    const reader = withData(false);
    act(() => reader.ai().writeFormula('D4', '=1'));
    expect(readCell(reader.s.doc, MAIN_SHEET, 3, 3)).toBe('');
  });
});

it('the page\'s AI panel writes the suggested formula to the active cell and follows the selection', async () => {
  resetFakes();
  installMemoryVault();
  setActiveOrganisation('org-1');
  installFakeRoutes({ 'POST /ai/office': answer(200, { result: 'Here you go:\nUse =SUM(B2:B9).\nDone' }) });
  const member = { id: 'me', organisationId: 'org-1', permissions: ['office.ai.use'], dataScopes: [], isSuperAdmin: false, roleName: 'Member', roleCategory: 'member' as const };
  function Panel() {
    return <OfficeAiPanel editor={usePublishedAiEditor('d-page')} canWrite onClose={() => undefined} />;
  }
  const s = session();
  render(
    <QueryClientProvider client={new QueryClient()}><PermissionProvider user={member}>
      <SheetEditor session={s} canWrite title="t" documentId="d-page" /><Panel />
    </PermissionProvider></QueryClientProvider>,
  );
  act(() => goTo('C10'));
  await userEvent.click(screen.getByRole('button', { name: 'Suggest formula' }));
  await userEvent.click(await screen.findByRole('button', { name: 'Use as formula in C10' }));
  expect(readCell(s.doc, MAIN_SHEET, 9, 2)).toBe('=SUM(B2:B9)');
  expect(toasts()).toContain('Wrote =SUM(B2:B9) to C10');
  act(() => goTo('D4'));
  expect(screen.getByRole('button', { name: 'Use as formula in D4' })).toBeTruthy();
  setActiveOrganisation(null);
});

describe('sheet editor files', () => {
  const input = () => document.querySelector('input[type=file]') as HTMLInputElement;

  it('saves an export under the safe title through the shared download', async () => {
    const s = session();
    ensureFirstSheet(s.doc);
    writeCell(s.doc, MAIN_SHEET, 0, 0, 'x');
    render(<SheetEditor session={s} canWrite title="Q3 Report: Sales & Costs" documentId="d" />);
    fireEvent.click(screen.getByTitle('Export'));
    fireEvent.click(screen.getByText('Export CSV'));
    await waitFor(() => expect(exchange.downloadOfficeFile).toHaveBeenCalled());
    expect(exchange.downloadOfficeFile.mock.calls[0]![0]).toBe('Q3-Report-Sales-Costs.csv');
    expect(await (exchange.downloadOfficeFile.mock.calls[0]![1] as Blob).text()).toBe('"x"');
  });

  it('an .xlsx import lists the package parts it cannot edit and keeps the upload; a failure to keep it writes nothing', async () => {
    const wb = new ExcelJS.Workbook();
    const ws = wb.addWorksheet('Data');
    ws.getCell('A1').value = 'kept';
    const bytes = await wb.xlsx.writeBuffer();
    const JSZip = (await import('jszip')).default;
    const zip = await JSZip.loadAsync(bytes);
    zip.file('xl/pivotTables/pivotTable1.xml', '<pivotTableDefinition/>');
    const file = new File([await zip.generateAsync({ type: 'arraybuffer' })], 'book.xlsx');
    const s = session();
    render(<SheetEditor session={s} canWrite title="t" documentId="d" />);

    exchange.preserveSourceFile.mockRejectedValueOnce(new Error('Upload failed'));
    fireEvent.change(input(), { target: { files: [file] } });
    await waitFor(() => expect(toasts()).toContain('Upload failed'));
    expect(readCell(s.doc, MAIN_SHEET, 0, 0)).toBe('');

    exchange.preserveSourceFile.mockResolvedValueOnce('f1');
    fireEvent.change(input(), { target: { files: [file] } });
    const report = await screen.findByRole('dialog', { name: 'Import report' });
    expect(report.textContent).toContain('(package) — Pivot tables (OOXML structure detected but not fully editable in Zentrova One)');
    expect(exchange.preserveSourceFile).toHaveBeenLastCalledWith('d', file, 'xlsx');
    expect(readCell(s.doc, MAIN_SHEET, 0, 0)).toBe('kept');
  });

  it.each([
    ['a .csv is imported without a package report or a kept source', new File(['a,b\n1,2'], 'rows.csv'), 'Imported 2 row(s)'],
    ['a broken .xlsx fails at the package report', new File(['not a zip'], 'broken.xlsx'), 'broken.xlsx is not a readable .xlsx file.'],
  ])('%s', async (_name, file, message) => {
    render(<SheetEditor session={session()} canWrite title="t" documentId="d" />);
    fireEvent.change(input(), { target: { files: [file] } });
    await waitFor(() => expect(toasts()).toContain(message));
    expect(exchange.preserveSourceFile).not.toHaveBeenCalled();
    expect(screen.queryByRole('dialog', { name: 'Import report' })).toBeNull();
  });
});
