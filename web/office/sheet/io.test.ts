// @vitest-environment jsdom
import ExcelJS from 'exceljs';
import * as XLSX from '@e965/xlsx';
import JSZip from 'jszip';
import { createSheetEvaluator, cellInputValue } from '@zentrova-one/formula';
import {
  csvField, csvText, exportLossReport, exportOds, exportSheetNames, exportXlsx, formulaFromXlsx, formulaToXlsx, importSheets, isDateFormat,
  issueLine, odsFormula, SheetImportError, writtenCell, type ExportedSheet, type FidelityIssue,
} from './io';

const fileOf = (name: string, data: ArrayBuffer | Uint8Array | string) => {
  const bytes = typeof data === 'string' ? new TextEncoder().encode(data) : data instanceof Uint8Array ? data : new Uint8Array(data);
  return { name, size: bytes.byteLength, arrayBuffer: async () => bytes.slice().buffer as ArrayBuffer };
};

async function xlsxFixture(build: (wb: ExcelJS.Workbook) => void) {
  const wb = new ExcelJS.Workbook();
  build(wb);
  return fileOf('fixture.xlsx', (await wb.xlsx.writeBuffer()) as ArrayBuffer);
}

function sheetJsFixture(name: string, bookType: XLSX.BookType, build: (wb: XLSX.WorkBook) => void) {
  const wb = XLSX.utils.book_new();
  build(wb);
  return fileOf(name, XLSX.write(wb, { bookType, type: 'array' }) as ArrayBuffer);
}

const exported = (cells: ExportedSheet['cells'], extra: Partial<ExportedSheet> = {}): ExportedSheet =>
  ({ name: 'Sheet1', cells, merges: [], dvRules: 0, cfRules: 0, charts: 0, viewState: false, ...extra });

describe('formula prefixes', () => {
  it.each([
    ['_xlfn.IFS(A1>0,"a",TRUE,"b")', 'IFS(A1>0,"a",TRUE,"b")'],
    ['SUM(A1)+_xlfn.STDEV.S(B1:B3)', 'SUM(A1)+STDEV.S(B1:B3)'],
    ['_xlfn.CONCAT("_xlfn.x",_xlfn.TEXTJOIN(",",TRUE,A1:A2))', 'CONCAT("_xlfn.x",TEXTJOIN(",",TRUE,A1:A2))'],
  ])('%s reads as %s and writes back the same', (stored, engine) => {
    expect(formulaFromXlsx(stored)).toBe(engine);
    expect(formulaToXlsx(engine)).toBe(stored);
  });

  it('leaves other functions and look-alike names alone', () => {
    expect(formulaToXlsx('MYIFS(1)+SUM(VAR.S(A1:A2))+"VAR.P(x)"')).toBe('MYIFS(1)+SUM(_xlfn.VAR.S(A1:A2))+"VAR.P(x)"');
  });
});

describe('import of .xlsx quirks', () => {
  it('drops _xlfn. prefixes so the engine computes the formula', async () => {
    const file = await xlsxFixture((wb) => {
      const ws = wb.addWorksheet('S');
      ws.getCell('A1').value = 5;
      ws.getCell('B1').value = { formula: '_xlfn.IFS(A1>3,"big",A1<=3,"small")' } as never;
      ws.getCell('C1').value = { formula: '_xlfn.XOR(A1>1,A1>9)' } as never;
    });
    const [sheet] = await importSheets(file);
    expect(sheet!.rows[0]).toEqual(['5', '=IFS(A1>3,"big",A1<=3,"small")', '=XOR(A1>1,A1>9)']);
    const raw = (r: number, c: number) => sheet!.rows[r]?.[c];
    const value = createSheetEvaluator((r, c) => raw(r, c), 'S');
    expect(cellInputValue(raw(0, 1), value)).toBe('big');
  });

  it('gives every cell of a filled column its own moved formula', async () => {
    const file = await xlsxFixture((wb) => {
      const ws = wb.addWorksheet('S');
      [1, 2, 3].forEach((n, i) => { ws.getCell(i + 1, 1).value = n; });
      ws.fillFormula('B1:B3', 'A1*2', [2, 4, 6]);
    });
    const [sheet] = await importSheets(file);
    expect(sheet!.rows.map((r) => r[1])).toEqual(['=A1*2', '=A2*2', '=A3*2']);
  });

  it.each([
    ['1900', false, 45306],
    ['1904', true, 43844],
  ])('keeps the date of a %s-system workbook as its serial in the engine’s system', async (_label, date1904, stored) => {
    const file = sheetJsFixture('dates.xlsx', 'xlsx', (wb) => {
      const ws = XLSX.utils.aoa_to_sheet([[{ t: 'n', v: stored, z: 'yyyy-mm-dd' }]]);
      XLSX.utils.book_append_sheet(wb, ws, 'Dates');
      wb.Workbook = { WBProps: { date1904 } };
    });
    const [sheet] = await importSheets(file);
    // 2024-01-15 in both systems.
    expect(sheet!.rows[0]![0]).toBe('45306');
    expect(sheet!.styles[0]?.style.fmt).toBe('date');
  });

  it.each(['xlsx', 'xls'] as const)('keeps a time alone in a 1904-system .%s as a time, not a day of 1904', async (kind) => {
    const file = sheetJsFixture(`times.${kind}`, kind === 'xls' ? 'biff8' : 'xlsx', (wb) => {
      const ws = XLSX.utils.aoa_to_sheet([[{ t: 'n', v: 0.75, z: 'hh:mm' }, { t: 'n', v: 43844.5, z: 'yyyy-mm-dd hh:mm' }]]);
      XLSX.utils.book_append_sheet(wb, ws, 'Times');
      wb.Workbook = { WBProps: { date1904: true } };
    });
    const [sheet] = await importSheets(file);
    expect(sheet!.rows[0]).toEqual(['0.75', '45306.5']);
  });

  it('reads a formula as its raw text, styles, merges, and reports sheets beyond 26', async () => {
    const file = await xlsxFixture((wb) => {
      for (let i = 1; i <= 30; i++) wb.addWorksheet(`S${i}`);
      const ws = wb.worksheets[0]!;
      ws.getCell('A1').value = 1; ws.getCell('A2').value = 2; ws.getCell('A3').value = 3;
      ws.getCell('A4').value = { formula: 'SUM(A1:A3)', result: 6 } as never;
      ws.getCell('B1').value = 'x';
      ws.getCell('B1').font = { bold: true, color: { argb: 'FF112233' } };
      ws.getCell('B1').fill = { type: 'pattern', pattern: 'solid', fgColor: { argb: 'FFaabbcc' } };
      ws.getCell('B1').alignment = { horizontal: 'center' };
      ws.getCell('C1').value = 0.5;
      ws.getCell('C1').numFmt = '0.00%';
      ws.mergeCells('D1:E2');
      ws.getCell('D1').value = 'm';
    });
    const issues: FidelityIssue[] = [];
    const sheets = await importSheets(file, issues);
    expect(sheets).toHaveLength(26);
    expect(issues).toContainEqual({ sheet: '(workbook)', feature: 'Sheets', detail: '4 additional sheets not imported (limit 26)' });
    const first = sheets[0]!;
    expect(first.rows.map((r) => r[0])).toEqual(['1', '2', '3', '=SUM(A1:A3)']);
    expect(first.rows[0]![4]).toBe('');
    expect(first.styles).toContainEqual({ row: 0, column: 1, style: { b: true, color: '#112233', bg: '#AABBCC', align: 'center' } });
    expect(first.styles).toContainEqual({ row: 0, column: 2, style: { fmt: 'percent' } });
    expect(first.merges).toEqual([{ r1: 0, c1: 3, r2: 1, c2: 4 }]);
  });
});

describe('import of other formats', () => {
  it('.xls formulas arrive as values and are reported', async () => {
    // SpreadsheetML 2003, which spreadsheet programs save as .xls too; SheetJS writes formulas only there.
    const file = sheetJsFixture('old.xls', 'xlml', (wb) => {
      const ws = XLSX.utils.aoa_to_sheet([[3, { t: 'n', v: 6, f: 'A1*2' }]]);
      XLSX.utils.book_append_sheet(wb, ws, 'Old');
    });
    const issues: FidelityIssue[] = [];
    const [sheet] = await importSheets(file, issues);
    expect(sheet!.rows).toEqual([['3', '6']]);
    expect(issues.map(issueLine)).toEqual(['Old — Formulas (1 formula kept as values)']);
  });

  it('.ods values and merges arrive', async () => {
    const file = sheetJsFixture('calc.ods', 'ods', (wb) => {
      const ws = XLSX.utils.aoa_to_sheet([['a', 'b'], ['c', 7]]);
      ws['!merges'] = [{ s: { r: 0, c: 0 }, e: { r: 0, c: 1 } }];
      XLSX.utils.book_append_sheet(wb, ws, 'Calc');
    });
    const [sheet] = await importSheets(file);
    expect(sheet!.name).toBe('Calc');
    expect(sheet!.rows[1]).toEqual(['c', '7']);
    expect(sheet!.merges).toEqual([{ r1: 0, c1: 0, r2: 0, c2: 1 }]);
  });

  it('.csv drops trailing empty lines and keeps quotes and line breaks; .tsv splits at tabs', async () => {
    const [csv] = await importSheets(fileOf('a.csv', 'x,"say ""hi""","two\nlines"\n1,2,3\n\n\n'));
    expect(csv!.rows).toEqual([['x', 'say "hi"', 'two\nlines'], ['1', '2', '3']]);
    const [formulas] = await importSheets(fileOf('f.csv', '"=HYPERLINK(""http://x/?""&A2,""x"")",=1+2,\'kept,12\n'));
    expect(formulas!.rows).toEqual([["'=HYPERLINK(\"http://x/?\"&A2,\"x\")", "'=1+2", "''kept", '12']]);
    const [tsv] = await importSheets(fileOf('a.tsv', 'a\tb,c\n1\t2\n'));
    expect(tsv!.rows).toEqual([['a', 'b,c'], ['1', '2']]);
  });

  it.each(['bad.xlsx', 'bad.xls', 'bad.ods', 'bad.bin'])('a damaged %s gives a clear error', async (name) => {
    const junk = new Uint8Array(2048).map((_, i) => (i * 37) % 251);
    await expect(importSheets(fileOf(name, junk))).rejects.toBeInstanceOf(SheetImportError);
  });

  it('a file over the size limit is refused before it is read', async () => {
    const read = vi.fn();
    await expect(importSheets({ name: 'huge.xlsx', size: 51 * 1024 * 1024, arrayBuffer: read })).rejects.toThrow(/larger than/);
    expect(read).not.toHaveBeenCalled();
  });
});

describe('export', () => {
  const sheets: ExportedSheet[] = [
    exported([
      { row: 0, column: 0, value: '10' },
      { row: 1, column: 0, value: '-2.5', style: { fmt: 'percent' } },
      { row: 2, column: 0, value: '=SUM(A1:A2)', result: 7.5, style: { b: true, color: '#ff0000', bg: '#00ff00', align: 'right' } },
      { row: 3, column: 0, value: '=IFS(A1>1,"y",A1<=1,"n")', result: 'y' },
      { row: 0, column: 1, value: 'text' },
    ], { name: 'Da:ta', merges: [{ r1: 5, c1: 0, r2: 6, c2: 2 }] }),
    exported([{ row: 0, column: 0, value: 'second' }], { name: 'da?ta' }),
  ];

  it('.xlsx keeps values, formulas, formats, merges and names for another reader', async () => {
    const blob = await exportXlsx(sheets);
    const wb = XLSX.read(new Uint8Array(await blob.arrayBuffer()), { type: 'array', cellFormula: true, cellNF: true, xlfn: true });
    expect(wb.SheetNames).toEqual(['Data', 'data_2']);
    const ws = wb.Sheets.Data!;
    expect(ws.A1!.v).toBe(10);
    expect(ws.A2!.v).toBe(-2.5);
    expect(ws.A2!.z).toBe('0.00%');
    expect(ws.A3!.f).toBe('SUM(A1:A2)');
    expect(ws.A3!.v).toBe(7.5);
    expect(ws.A4!.f).toBe('_xlfn.IFS(A1>1,"y",A1<=1,"n")');
    expect(ws.B1!.v).toBe('text');
    expect(ws['!merges']).toEqual([{ s: { r: 5, c: 0 }, e: { r: 6, c: 2 } }]);
    // and back through the import: styles and the engine's formula text
    const [again] = await importSheets(fileOf('again.xlsx', await blob.arrayBuffer()));
    expect(again!.rows[3]![0]).toBe('=IFS(A1>1,"y",A1<=1,"n")');
    expect(again!.styles).toContainEqual({ row: 2, column: 0, style: { b: true, color: '#FF0000', bg: '#00FF00', align: 'right' } });
  });

  it('.ods keeps values, formulas with their values and merges for another reader', async () => {
    const blob = await exportOds(sheets);
    const zip = await JSZip.loadAsync(await blob.arrayBuffer());
    const xml = await zip.file('content.xml')!.async('string');
    const doc = new DOMParser().parseFromString(xml, 'application/xml');
    const tables = [...doc.getElementsByTagName('table:table')];
    expect(tables.map((t) => t.getAttribute('table:name'))).toEqual(['Data', 'data_2']);
    const cells = [...tables[0]!.getElementsByTagName('table:table-cell')];
    expect(cells.map((c) => c.textContent)).toEqual(expect.arrayContaining(['10', '-2.5', 'text', '7.5', 'y']));
    const sum = cells.find((c) => c.textContent === '7.5')!;
    expect(sum.getAttribute('table:formula')).toBe('of:=SUM([.A1:.A2])');
    expect(sum.getAttribute('office:value')).toBe('7.5');
    expect(cells.find((c) => c.textContent === 'y')!.getAttribute('table:formula')).toBe('of:=IFS([.A1]>1;"y";[.A1]<=1;"n")');
    expect(cells.find((c) => c.textContent === '10')!.getAttribute('office:value-type')).toBe('float');
    expect(cells.some((c) => c.getAttribute('table:number-columns-spanned') === '3' && c.getAttribute('table:number-rows-spanned') === '2')).toBe(true);
  });

  it.each([
    ['=A1', '=cmd|calc', "'=cmd|calc"],
    ['+1+2 text', undefined, "'+1+2 text"],
    ['-foo', undefined, "'-foo"],
    ['@SUM(A1)', undefined, "'@SUM(A1)"],
    ['-5', undefined, '-5'],
    ['+3.5', undefined, '+3.5'],
    ['plain', undefined, 'plain'],
    ['=A1*2', 14, '14'],
    ['=CONCAT("=",A1)', '=7', "'=7"],
  ])('.csv writes %j as %j', (value, result, expected) => {
    expect(csvField({ row: 0, column: 0, value, result })).toBe(expected);
  });

  it('.csv quotes every field, doubles quotes, keeps line breaks, ends without one', async () => {
    const sheet = exported([{ row: 0, column: 0, value: 'say "hi"' }, { row: 0, column: 1, value: 'two\nlines' }, { row: 1, column: 0, value: '1' }]);
    const text = csvText(sheet);
    expect(text).toBe('"say ""hi""","two\nlines"\r\n"1",""');
    const [back] = await importSheets(fileOf('back.csv', text));
    expect(back!.rows[0]).toEqual(['say "hi"', 'two\nlines']);
  });

  it('lists what each format loses', () => {
    const withRules = [{ ...sheets[0]!, dvRules: 1, cfRules: 2, charts: 1, viewState: true }, sheets[1]!];
    expect(exportLossReport('csv', withRules).map(issueLine)).toEqual([
      '(workbook) — Multiple sheets (only "Da:ta" was exported)',
      'Da:ta — Formatting (2 styled cells not included)',
      'Da:ta — Merged cells (1 range not included)',
      'Da:ta — Formulas (2 formulas exported as their values)',
      'Da:ta — Data validation (1 rule)',
      'Da:ta — Conditional formatting (2 rules)',
      'Da:ta — Charts (1 chart)',
      "Da:ta — View settings (freeze panes, sizes and filters aren't exported)",
    ]);
    expect(exportLossReport('ods', sheets).map(issueLine)).toEqual(['Da:ta — Cell formatting (2 styled cells — .ods export keeps values and merges only)']);
    expect(exportLossReport('xlsx', sheets)).toEqual([]);
  });
});

describe('export that never fails nor turns texts into formulas', () => {
  it.each([
    ['=SUM(A1:A3)', 6, { kind: 'formula', formula: 'SUM(A1:A3)', result: 6 }],
    ["=cmd|' /C calc'!A0", undefined, { kind: 'text', value: "=cmd|' /C calc'!A0" }],
    ['=HYPERLINK("http://x/?"&A2,"x")', undefined, { kind: 'text', value: '=HYPERLINK("http://x/?"&A2,"x")' }],
    ["'=1+2", undefined, { kind: 'text', value: '=1+2' }],
    ["'007", undefined, { kind: 'text', value: '007' }],
    ['-2.5', undefined, { kind: 'number', value: -2.5 }],
    ['', undefined, { kind: 'empty' }],
  ] as const)('%s is written as %j', (value, result, written) => {
    expect(writtenCell({ row: 0, column: 0, value, ...(result === undefined ? {} : { result }) })).toEqual(written);
  });

  it.each([
    [["Q1 'plan'"], ["Q1 'plan"]],
    [["'quoted'", "''"], ['quoted', 'Sheet2']],
    [['a'.repeat(30) + "'x"], ['a'.repeat(30)]],
    [['Data', 'DATA', "'data'"], ['Data', 'DATA_2', 'data_3']],
  ])('sheet names %j are written as %j', (names, written) => {
    expect(exportSheetNames(names)).toEqual(written);
  });

  it('writes a workbook with a sheet named with apostrophes and a malformed style from a peer', async () => {
    const sheet = exported([
      { row: 0, column: 0, value: '1', style: { color: 5, bg: 'red', align: 'middle', b: 'yes' } as never },
      { row: 1, column: 0, value: '2', style: { color: '#aabbcc' } },
    ], { name: "'Q1 'plan''" });
    for (const write of [exportXlsx, exportOds]) await expect(write([sheet])).resolves.toBeInstanceOf(Blob);
    const wb = XLSX.read(new Uint8Array(await (await exportXlsx([sheet])).arrayBuffer()), { type: 'array', cellStyles: true });
    expect(wb.SheetNames).toEqual(["Q1 'plan"]);
  });

  it.each([
    ['SUM(A1:A3)', 'of:=SUM([.A1:.A3])'],
    ['IF(b2>1,"a, b; c",Data!C3)', 'of:=IF([.B2]>1;"a, b; c";[$\'Data\'.C3])'],
    ["SUM('Q1 ''plan'''!A1:B2)+LOG10(D4)", "of:=SUM([$'Q1 ''plan'''.A1:.B2])+LOG10([.D4])"],
    ['$A$1*2', 'of:=[.$A$1]*2'],
  ])('%s is %s in .ods', (formula, ods) => {
    expect(odsFormula(formula)).toBe(ods);
  });

  it.each([
    ['dd/mm/yyyy', true],
    ['hh:mm', true],
    ['[Red]#,##0', false],
    ['General;[Red]-General', false],
    ['0" d"', false],
    ['#,##0\\ "days"', false],
    ['[$-409]mmm d, yyyy', true],
  ])('the format %s is a date or time format: %s', (format, date) => {
    expect(isDateFormat(format)).toBe(date);
  });
});
