/**
 * Reads the first sheet of a workbook. Office Open XML workbooks (.xlsx,
 * .xlsm) are read with ExcelJS; the binary formats, Excel 97–2003 (.xls, a
 * compound file) and Excel binary workbooks (.xlsb, a ZIP archive of binary
 * parts), with SheetJS. Each library loads on first use. Anything else fails
 * with `UnreadableWorkbookError`.
 */

export class UnreadableWorkbookError extends Error {
  constructor() {
    super('Only Excel workbooks can be previewed');
    this.name = 'UnreadableWorkbookError';
  }
}

export interface FirstSheet {
  name: string;
  sheetCount: number;
  /** Rows of formatted cell texts; blank rows left out; empty cells as "". */
  rows: string[][];
}

/** An Office Open XML workbook is a ZIP archive: it starts with "PK\x03\x04". */
export function isZipArchive(bytes: ArrayBuffer): boolean {
  const head = new Uint8Array(bytes, 0, Math.min(4, bytes.byteLength));
  return head.length === 4 && head[0] === 0x50 && head[1] === 0x4b && head[2] === 0x03 && head[3] === 0x04;
}

/** An Excel 97–2003 workbook is an OLE compound file: it starts with D0 CF 11 E0 A1 B1 1A E1. */
export function isCompoundFile(bytes: ArrayBuffer): boolean {
  const signature = [0xd0, 0xcf, 0x11, 0xe0, 0xa1, 0xb1, 0x1a, 0xe1];
  const head = new Uint8Array(bytes, 0, Math.min(8, bytes.byteLength));
  return head.length === 8 && signature.every((byte, i) => head[i] === byte);
}

/** `name` picks the reader of a ZIP workbook: ".xlsb" is binary inside. */
export async function readFirstSheet(bytes: ArrayBuffer, name = ''): Promise<FirstSheet> {
  if (isCompoundFile(bytes)) return readWithSheetJs(bytes);
  if (!isZipArchive(bytes)) throw new UnreadableWorkbookError();
  if (name.toLowerCase().endsWith('.xlsb')) return readWithSheetJs(bytes);
  return readWithExcelJs(bytes);
}

async function readWithSheetJs(bytes: ArrayBuffer): Promise<FirstSheet> {
  const XLSX = await import('@e965/xlsx');
  let workbook: ReturnType<typeof XLSX.read>;
  try {
    workbook = XLSX.read(new Uint8Array(bytes), { type: 'array', cellHTML: false, cellFormula: false });
  } catch {
    throw new UnreadableWorkbookError();
  }
  const name = workbook.SheetNames[0];
  const sheet = name === undefined ? undefined : workbook.Sheets[name];
  if (name === undefined || !sheet) return { name: '', sheetCount: 0, rows: [] };
  const rows = XLSX.utils.sheet_to_json<unknown[]>(sheet, { header: 1, raw: false, defval: '', blankrows: false });
  return { name, sheetCount: workbook.SheetNames.length, rows: rows.map((row) => row.map((cell) => (cell == null ? '' : String(cell)))) };
}

async function readWithExcelJs(bytes: ArrayBuffer): Promise<FirstSheet> {
  const module = await import('exceljs');
  const ExcelJS = (module as unknown as { default?: typeof module }).default ?? module;
  const workbook = new ExcelJS.Workbook();
  await workbook.xlsx.load(bytes);
  const sheet = workbook.worksheets[0];
  if (!sheet) return { name: '', sheetCount: 0, rows: [] };
  const rows: string[][] = [];
  sheet.eachRow({ includeEmpty: false }, (row) => {
    const cells: string[] = [];
    for (let column = 1; column <= row.cellCount; column++) cells.push(row.getCell(column).text ?? '');
    rows.push(cells);
  });
  return { name: sheet.name, sheetCount: workbook.worksheets.length, rows };
}
