// @vitest-environment node
// Files the office suite (LibreOffice, headless) wrote, read here; and files written here, read back
// by the suite. The fixtures were made by the suite from one workbook: C2:C5 hold 1000.5, 200.25,
// 17.006 and -0.25 as numbers formatted #,##0.00, B2:B5 dates, D2:D5 =IF(C2>100,"big","small"),
// E2 the text =1+2, E3 the text 007, E4 the time 18:00 and C6 =SUM(C2:C5).
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { cellInputValue, createSheetEvaluator } from '@zentrova-one/formula';
import { exportOds, exportXlsx, importSheets, type ExportedSheet, type FidelityIssue } from './io';

const fixture = (name: string) => {
  const bytes = readFileSync(new URL(`./fixtures/${name}`, import.meta.url));
  return { name, size: bytes.byteLength, arrayBuffer: async () => bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength) as ArrayBuffer };
};

describe('files the office suite wrote', () => {
  it.each(['costs.ods', 'costs.xls', 'costs.xlsx'])('%s gives 1,217.506 for SUM(C2:C5), keeps "big", dates as serials and texts as texts, and reports no false losses', async (name) => {
    const issues: FidelityIssue[] = [];
    const [sheet] = await importSheets(fixture(name), issues);
    const rows = sheet!.rows;
    const value = createSheetEvaluator((r, c) => rows[r]?.[c], 'Costs');
    expect(cellInputValue('=SUM(C2:C5)', value)).toBeCloseTo(1217.506, 9);
    expect(value(1, 3)).toBe('big');
    expect(value(3, 3)).toBe('small');
    // 15/01/2024 as its serial, shown as a date.
    expect(value(1, 1)).toBe(45306);
    expect(sheet!.styles).toContainEqual({ row: 1, column: 1, style: { fmt: 'date' } });
    expect(value(1, 4)).toBe('=1+2');
    expect(value(2, 4)).toBe('007');
    expect(value(3, 4)).toBe(0.75);
    const kept = name.endsWith('.xlsx') ? [] : [{ sheet: 'Costs', feature: 'Formulas', detail: '5 formulas kept as values' }];
    expect(issues).toEqual(kept);
  });
});

/** Converts a file with the suite and returns the first sheet as .csv text. */
function suiteReadsAsCsv(file: string, dir: string): string {
  execFileSync('soffice', [`-env:UserInstallation=file://${join(dir, 'profile')}`, '--headless', '--convert-to', 'csv', '--outdir', join(dir, 'out'), file], { stdio: 'pipe', timeout: 120_000 });
  return readFileSync(join(dir, 'out', file.replace(/^.*\//, '').replace(/\.\w+$/, '.csv')), 'utf8');
}

describe('files written here, read by the office suite', () => {
  const sheet: ExportedSheet = {
    name: "Q1 'plan'",
    cells: [
      { row: 0, column: 0, value: '1' },
      { row: 1, column: 0, value: '2', style: { color: 5 } as never },
      { row: 2, column: 0, value: '3', style: { bg: '#ffeeaa', b: true } },
      { row: 3, column: 0, value: '=SUM(A1:A3)', result: 6 },
      { row: 0, column: 1, value: "=cmd|' /C calc'!A0" },
      { row: 1, column: 1, value: "'=1+2" },
      { row: 2, column: 1, value: '=HYPERLINK("http://x/?"&A2,"x")' },
      { row: 3, column: 1, value: '=IF(A4>5,"big, really","small")', result: 'big, really' },
    ],
    merges: [], dvRules: 0, cfRules: 0, charts: 0, viewState: false,
  };

  it.each([
    ['xlsx', exportXlsx],
    ['ods', exportOds],
  ] as const)('.%s: the suite reads 6 for the sum, the formulas computed, and the texts as texts', async (format, write) => {
    const dir = mkdtempSync(join(tmpdir(), 'sheet-suite-'));
    try {
      const blob = await write([sheet]);
      const file = join(dir, `book.${format}`);
      writeFileSync(file, new Uint8Array(await blob.arrayBuffer()));
      const lines = suiteReadsAsCsv(file, dir).trim().split(/\r?\n/);
      expect(lines).toEqual([
        "1,=cmd|' /C calc'!A0",
        '2,=1+2',
        '3,"=HYPERLINK(""http://x/?""&A2,""x"")"',
        '6,"big, really"',
      ]);
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  }, 180_000);
});
