import JSZip from 'jszip';
import { cellInputValue, createSheetEvaluator } from '@zentrova-one/formula';
import { importSheets, SheetImportError, type FidelityIssue } from './io';

/** A package written by hand, as a hostile or a foreign producer writes it: each sheet is its XML. */
async function packageOf(sheets: string[], styles?: string) {
  const zip = new JSZip();
  const ids = sheets.map((_, i) => i + 1);
  zip.file('[Content_Types].xml', `<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>${ids.map((i) => `<Override PartName="/xl/worksheets/sheet${i}.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>`).join('')}${styles ? '<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>' : ''}</Types>`);
  zip.file('_rels/.rels', '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>');
  zip.file('xl/workbook.xml', `<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>${ids.map((i) => `<sheet name="S${i}" sheetId="${i}" r:id="rId${i}"/>`).join('')}</sheets></workbook>`);
  zip.file('xl/_rels/workbook.xml.rels', `<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">${ids.map((i) => `<Relationship Id="rId${i}" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet${i}.xml"/>`).join('')}${styles ? `<Relationship Id="rId${ids.length + 1}" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>` : ''}</Relationships>`);
  if (styles) zip.file('xl/styles.xml', styles);
  sheets.forEach((xml, i) => zip.file(`xl/worksheets/sheet${i + 1}.xml`, xml));
  const bytes = await zip.generateAsync({ type: 'uint8array', compression: 'DEFLATE' });
  return { name: 'book.xlsx', size: bytes.byteLength, arrayBuffer: async () => bytes.slice().buffer as ArrayBuffer };
}

const worksheet = (data: string, after = '', before = '') =>
  `<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">${before}<sheetData>${data}</sheetData>${after}</worksheet>`;
const text = (ref: string, t: string) => `<c r="${ref}" t="inlineStr"><is><t>${t}</t></is></c>`;

describe('bounded .xlsx import', () => {
  it('reads only the cells a sheet holds: 26 sheets naming A1 and XFD1048576 give their A1 and are marked clipped', async () => {
    const hostile = Array.from({ length: 26 }, (_, i) =>
      worksheet(`<row r="1">${text('A1', `a${i}`)}</row><row r="1048576"><c r="XFD1048576"><v>1</v></c></row>`, '', '<dimension ref="A1:XFD1048576"/>'));
    const file = await packageOf(hostile);
    expect(file.size).toBeLessThan(12_000);
    const sheets = await importSheets(file);
    expect(sheets).toHaveLength(26);
    expect(sheets.map((s) => s.rows)).toEqual(Array.from({ length: 26 }, (_, i) => [[`a${i}`]]));
    expect(sheets.every((s) => s.clipped)).toBe(true);
  });

  it('cuts rows past the grid while reading, keeps what follows the cell data, and leaves out cells and merges beyond it', async () => {
    const rows = Array.from({ length: 10_003 }, (_, i) => `<row r="${i + 1}"><c r="A${i + 1}"><v>${i + 1}</v></c></row>`).join('');
    const wide = `<row r="1">${text('A1', 'x')}${text('IV1', 'last')}${text('IW1', 'beyond')}</row>`;
    const merges = '<mergeCells count="3"><mergeCell ref="B2:C3"/><mergeCell ref="A1:XFD1048576"/><mergeCell ref="E5:F10005"/></mergeCells>';
    const issues: FidelityIssue[] = [];
    const [long, broad] = await importSheets(await packageOf([worksheet(rows, merges), worksheet(wide)]), issues);
    expect(long!.rows).toHaveLength(10_000);
    expect(long!.rows[9_999]).toEqual(['10000']);
    expect(long!.clipped).toBe(true);
    expect(long!.merges).toEqual([{ r1: 1, c1: 1, r2: 2, c2: 2 }]);
    expect(issues).toContainEqual({ sheet: 'S1', feature: 'Merged ranges', detail: '2 ranges outside the grid dropped' });
    expect(broad!.rows[0]![0]).toBe('x');
    expect(broad!.rows[0]![255]).toBe('last');
    expect(broad!.rows[0]).toHaveLength(256);
    expect(broad!.clipped).toBe(true);
  });

  it.each([
    ['inflated bytes', { unpackedBytes: 2_000, cells: 1_000_000, merges: 100 }, /is too large to import: its content unpacks to more than the import allows/],
    ['cells', { unpackedBytes: 1e9, cells: 50, merges: 100 }, /is too large to import: it holds more than 50 cells/],
  ])('refuses a package over its budget of %s with a clear error', async (_what, limits, message) => {
    const rows = Array.from({ length: 60 }, (_, i) => `<row r="${i + 1}"><c r="A${i + 1}"><v>${i}</v></c></row>`).join('');
    const file = await packageOf([worksheet(rows)]);
    const error = await importSheets(file, [], limits).catch((e: unknown) => e);
    expect(error).toBeInstanceOf(SheetImportError);
    expect((error as Error).message).toMatch(message);
  });

  it('keeps texts as texts: "=1+2", "007" and "\'x" arrive marked and show as written', async () => {
    const [sheet] = await importSheets(await packageOf([worksheet(`<row r="1">${text('A1', '=1+2')}${text('B1', '007')}${text('C1', "'x")}${text('D1', 'plain')}</row>`)]));
    expect(sheet!.rows[0]).toEqual(["'=1+2", "'007", "''x", 'plain']);
    const value = createSheetEvaluator((r, c) => sheet!.rows[r]?.[c], 'S1');
    expect(sheet!.rows[0]!.map((raw) => cellInputValue(raw, value))).toEqual(['=1+2', '007', "'x", 'plain']);
    expect([0, 1, 2].map((c) => value(0, c))).toEqual(['=1+2', '007', "'x"]);
  });

  it('counts no custom sizes or fonts for a producer’s defaults (heights it did not set, its own default font)', async () => {
    const styles = '<?xml version="1.0" encoding="UTF-8"?><styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><fonts count="2"><font><sz val="10"/><name val="Arial"/></font><font><b/><sz val="10"/><name val="Arial"/></font></fonts><fills count="1"><fill><patternFill patternType="none"/></fill></fills><borders count="1"><border/></borders><cellStyleXfs count="1"><xf/></cellStyleXfs><cellXfs count="2"><xf fontId="0"/><xf fontId="1" applyFont="1"/></cellXfs></styleSheet>';
    const data = `<row r="1" ht="12.8" customHeight="false">${text('A1', 'a')}<c r="B1" s="1"><v>1</v></c></row><row r="2" ht="30" customHeight="1">${text('A2', 'b')}</row>`;
    const cols = '<cols><col min="1" max="1" width="11.52" customWidth="false"/><col min="2" max="2" width="20" customWidth="true"/></cols>';
    const issues: FidelityIssue[] = [];
    await importSheets(await packageOf([worksheet(data, '', cols)], styles), issues);
    expect(issues.filter((i) => i.feature !== 'Custom sizes')).toEqual([]);
    expect(issues).toContainEqual({ sheet: 'S1', feature: 'Custom sizes', detail: '2 row/columns with custom sizes' });
  });
});
