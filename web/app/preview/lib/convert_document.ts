import { hasDelimitedTextName, type DocumentFormat } from './preview_kind';
import { sanitizeHtml, sanitizedBodyOf } from './sanitize_html';
import { readFirstSheet, UnreadableWorkbookError } from './read_workbook';
import { buildTable, MAX_TABLE_ROWS, type PreviewTable } from './table';

/**
 * Converts a downloaded document for display. Converters load on first use.
 * Failures throw; the renderer falls back to the extracted text.
 */

export type ConvertedDocument =
  | { kind: 'html'; html: string }
  | { kind: 'table'; table: PreviewTable; note: string };

export const sheetNoteTexts = {
  sheetOfMany: (sheet: string, count: number) => `Showing "${sheet}" — ${count} sheets total.`,
  firstRows: (rows: number) => `Showing first ${rows.toLocaleString()} rows.`,
};

async function convertDocx(bytes: ArrayBuffer): Promise<ConvertedDocument> {
  const mammoth = await import('mammoth');
  const converter = (mammoth as unknown as { default?: typeof mammoth }).default ?? mammoth;
  // The browser build reads `arrayBuffer`, the Node build (tests) `buffer`.
  const input = { arrayBuffer: bytes, buffer: bytes } as unknown as { arrayBuffer: ArrayBuffer };
  const result = await converter.convertToHtml(input);
  return { kind: 'html', html: await sanitizeHtml(result.value) };
}

async function parseDelimited(bytes: ArrayBuffer): Promise<string[][]> {
  const { default: Papa } = await import('papaparse');
  const text = new TextDecoder('utf-8').decode(bytes);
  return Papa.parse<string[]>(text, { skipEmptyLines: true }).data;
}

async function convertCsv(bytes: ArrayBuffer): Promise<ConvertedDocument> {
  const table = buildTable(await parseDelimited(bytes));
  return { kind: 'table', table, note: table.truncated ? sheetNoteTexts.firstRows(MAX_TABLE_ROWS) : '' };
}

async function convertSheet(bytes: ArrayBuffer, name: string): Promise<ConvertedDocument> {
  try {
    const sheet = await readFirstSheet(bytes, name);
    const table = buildTable(sheet.rows);
    const notes = [
      sheet.sheetCount > 1 ? sheetNoteTexts.sheetOfMany(sheet.name, sheet.sheetCount) : '',
      table.truncated ? sheetNoteTexts.firstRows(MAX_TABLE_ROWS) : '',
    ];
    return { kind: 'table', table, note: notes.filter(Boolean).join(' ') };
  } catch (error) {
    // Delimited text uploaded under a spreadsheet type ("report.csv" as application/vnd.ms-excel).
    if (error instanceof UnreadableWorkbookError && hasDelimitedTextName(name)) return convertCsv(bytes);
    throw error;
  }
}

async function convertHtml(bytes: ArrayBuffer): Promise<ConvertedDocument> {
  return { kind: 'html', html: await sanitizedBodyOf(new TextDecoder('utf-8').decode(bytes)) };
}

export async function convertDocument(format: Exclude<DocumentFormat, 'text'>, blob: Blob, name: string): Promise<ConvertedDocument> {
  const bytes = await blob.arrayBuffer();
  switch (format) {
    case 'docx':
      return convertDocx(bytes);
    case 'csv':
      return convertCsv(bytes);
    case 'sheet':
      return convertSheet(bytes, name);
    case 'html':
      return convertHtml(bytes);
  }
}
