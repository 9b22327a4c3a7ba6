import { describe, expect, it } from 'vitest';
import { cellInputValue, createSheetEvaluator, parseCellRef } from './index';
import { sheetFixture } from './sheet_fixture';

function permutations<T>(items: T[]): T[][] {
  if (items.length <= 1) return [items];
  return items.flatMap((x, i) => permutations([...items.slice(0, i), ...items.slice(i + 1)]).map((rest) => [x, ...rest]));
}

function valuesInOrder(cells: Record<string, string>, order: string[]): Record<string, unknown> {
  const ev = sheetFixture(cells).evaluator();
  const out: Record<string, unknown> = {};
  for (const ref of order) {
    const { row, col } = parseCellRef(ref)!;
    out[ref] = ev(row, col);
  }
  return out;
}

describe('createSheetEvaluator', () => {
  const cycle = {
    A1: '=IFERROR(B1, 5)',
    B1: '=A1+1',
    C1: '=IFERROR(A1, 9)',
    D1: '=D1',
    E1: '=SUM(E1:E2)',
    F1: '=IF(1, 5, F1)',
    G1: '=H1',
    H1: '=I1',
    I1: '=IFERROR(G1, 0)',
  };
  const refs = ['A1', 'B1', 'C1'];

  it.each(permutations(refs))('marks every cell of a cycle "#CYCLE!", evaluated in the order %s, %s, %s', (...order) => {
    expect(valuesInOrder(cycle, order)).toEqual({ A1: '#CYCLE!', B1: '#CYCLE!', C1: 9 });
  });

  it.each(permutations(['G1', 'H1', 'I1']))('a three-cell cycle read from %s first is all "#CYCLE!"', (...order) => {
    expect(Object.values(valuesInOrder(cycle, order))).toEqual(['#CYCLE!', '#CYCLE!', '#CYCLE!']);
  });

  it.each(['D1', 'E1', 'F1'])('a cell that refers to itself (%s) is "#CYCLE!"', (ref) => {
    expect(sheetFixture(cycle).value(ref)).toBe('#CYCLE!');
  });

  it('shows the error text a referenced cell holds, and sums formula texts inside ranges', () => {
    const sheet = sheetFixture({ A1: '#hello', B1: '=A1', C1: '1', C2: '=LEFT("25", 1)', D1: '=SUM(C1:C3)' });
    expect(sheet.value('B1')).toBe('#hello');
    expect(sheet.value('C2')).toBe('2');
    expect(sheet.value('D1')).toBe(3);
  });

  it('reads each cell once per evaluator and again after a change', () => {
    const sheet = sheetFixture({ A1: '1', A2: '=A1*2', A3: '=A1+A2', A4: '=SUM(A1:A3)+A1' });
    const ev = sheet.evaluator();
    for (let r = 0; r < 4; r++) ev(r, 0);
    ev(3, 0);
    expect([...sheet.reads.values()].every((n) => n === 1)).toBe(true);
    expect(ev(3, 0)).toBe(7);
    sheet.set('A1', '10');
    expect(ev(3, 0)).toBe(7);
    expect(sheet.evaluator()(3, 0)).toBe(70);
  });

  it('computes a chain of 10,000 cells from its far end without overflowing the stack', () => {
    const reader = (row: number, col: number) => (col !== 0 ? undefined : row === 0 ? '1' : `=A${row}+1`);
    expect(createSheetEvaluator(reader, 'main')(9_999, 0)).toBe(10_000);
    const back = (row: number, col: number) => (col !== 0 ? undefined : row === 9_999 ? '1' : `=SUM(A${row + 2}:A${row + 2})+1`);
    expect(createSheetEvaluator(back, 'main')(0, 0)).toBe(10_000);
  });

  it('keeps running totals linear and a ring of 10,000 cells is all "#CYCLE!"', () => {
    const running = (row: number, col: number) =>
      col === 0 ? String(row + 1) : col === 1 ? `=SUM($A$1:A${row + 1})` : undefined;
    const ev = createSheetEvaluator(running, 'main');
    expect(ev(9_999, 1)).toBe(50_005_000);
    const ring = (row: number, col: number) => (col === 0 ? `=A${((row + 1) % 10_000) + 1}` : undefined);
    const ringEv = createSheetEvaluator(ring, 'main');
    expect(ringEv(5_000, 0)).toBe('#CYCLE!');
    expect(ringEv(0, 0)).toBe('#CYCLE!');
  });

  it('carries running sums and lookup indexes within one evaluator without changing a result', () => {
    const cells: Record<string, string> = { C1: '=LEFT("7", 1)', C2: '#bad', D1: '=VLOOKUP(2, Lookup!A1:B3, 2, 0)', D2: '=VLOOKUP("c", Lookup!B1:B3, 1, 0)',
      E1: '=COUNTIF(Lookup!A1:A3, 2)', E2: '=COUNTIF(Lookup!A1:A3, "<2")', E3: '=COUNTIF(Lookup!A1:A3, "2")', E4: '=COUNTIF(Lookup!A1:A3, E5)' };
    for (let r = 1; r <= 30; r++) {
      cells[`A${r}`] = '0.1';
      cells[`B${r}`] = `=SUM($A$1:A${r})`;
    }
    Object.assign(cells, { 'Lookup!A1': '1', 'Lookup!A2': '2', 'Lookup!A3': '2', 'Lookup!B1': 'a', 'Lookup!B2': 'b', 'Lookup!B3': 'c' });
    const sheet = sheetFixture(cells);
    for (const order of [[...Array(30).keys()], [...Array(30).keys()].reverse()]) {
      const ev = sheet.evaluator();
      for (const r of order) {
        let straight = 0;
        for (let k = 0; k <= r; k++) straight += 0.1;
        expect(ev(r, 1)).toBe(straight);
      }
    }
    const ev = sheet.evaluator();
    expect([ev(0, 3), ev(1, 3)]).toEqual(['b', 'c']);
    expect([ev(0, 4), ev(1, 4), ev(2, 4), ev(3, 4)]).toEqual([2, 1, 2, 0]);
    expect(sheet.formula('SUM(C1:C3)')).toBe(7);
  });

  it('reads references without a sheet name on the sheet of the cell that holds them', () => {
    const sheet = sheetFixture({ B1: '100', 'Data!A1': '=B1*2', 'Data!B1': '5', A1: '=Data!A1+B1' });
    expect(sheet.value('A1')).toBe(110);
    expect(sheet.value('Data!A1')).toBe(10);
  });

  it('never asks the reader beyond the grid, and clips huge ranges to it', () => {
    let outside = 0;
    const ev = createSheetEvaluator((row, col) => {
      if (row >= 10_000 || col >= 256) outside++;
      if (row === 0) return col === 0 ? '=SUM(A2:XFD999999)' : col === 1 ? '=IW1+A10001' : undefined;
      return row === 1 && col === 0 ? '2' : row === 9_999 && col === 255 ? '3' : undefined;
    }, 'main');
    expect(ev(0, 0)).toBe(5);
    expect(ev(0, 1)).toBe(0);
    expect(ev(20_000, 0)).toBe(null);
    expect(outside).toBe(0);
  });

  it('turns a failing reader into "#VALUE!" for that cell only', () => {
    const reader = (row: number) => {
      if (row === 1) throw new Error('storage failed');
      return row === 0 ? '=A2+1' : undefined;
    };
    const ev = createSheetEvaluator(reader, 'main');
    expect(ev(0, 0)).toBe('#VALUE!');
    expect(ev(2, 0)).toBe(null);
  });

  it('is what cellInputValue reads references through', () => {
    const ev = sheetFixture({ A1: '2', A2: '=A1*3' }).evaluator();
    expect(cellInputValue('=A2+A1', ev)).toBe(8);
    expect(ev(0, 0)).toBe(2);
    expect(ev(5, 5)).toBe(null);
  });
});
