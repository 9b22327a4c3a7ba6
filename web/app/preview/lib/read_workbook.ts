/**
 * Reads the first sheet of an Office Open XML workbook (.xlsx, .xlsm) with
 * ExcelJS, loaded on first use. The older binary formats (.xls, .xlsb) are
 * not read: ExcelJS has no reader for them, so they fail here with
 * `UnreadableWorkbookError` and the preview shows the server's extracted
 * text or the download note instead.
 */

export class UnreadableWorkbookError extends Error {
  constructor() {
    super('Only Office Open XML workbooks can be previewed');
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

export async function readFirstSheet(bytes: ArrayBuffer): Promise<FirstSheet> {
  if (!isZipArchive(bytes)) throw new UnreadableWorkbookError();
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
