// @vitest-environment jsdom
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import ExcelJS from 'exceljs';
import * as XLSX from '@e965/xlsx';
import { convertDocument } from './convert_document';
import { UnreadableWorkbookError } from './read_workbook';
import { sanitizeHtml } from './sanitize_html';

const fixture = (name: string) => new Blob([readFileSync(resolve(__dirname, '../fixtures', name))]);
const textBlob = (text: string) => new Blob([text]);

async function workbook(sheets: Record<string, unknown[][]>): Promise<Blob> {
  const book = new ExcelJS.Workbook();
  for (const [name, rows] of Object.entries(sheets)) book.addWorksheet(name).addRows(rows);
  return new Blob([await book.xlsx.writeBuffer()]);
}

describe('converting documents for preview', () => {
  it('turns a Word document into HTML, keeping its headings and tables', async () => {
    const result = await convertDocument('docx', fixture('plan.docx'), 'plan.docx');
    expect(result.kind).toBe('html');
    const html = result.kind === 'html' ? result.html : '';
    expect(html).toContain('<h1>Quarterly plan</h1>');
    expect(html).toContain('<td><p>Design review</p></td>');
    expect(html).not.toContain('<script');
  });

  it('reads delimited text, skipping empty lines, with the header first', async () => {
    const result = await convertDocument('csv', textBlob('name,city\nAda,London\n\n"Grace, R.",Arlington\n'), 'people.csv');
    expect(result).toMatchObject({ kind: 'table', note: '', table: { header: ['name', 'city'], body: [['Ada', 'London'], ['Grace, R.', 'Arlington']] } });
  });

  it('says when a long CSV file was cut', async () => {
    const text = ['n', ...Array.from({ length: 2500 }, (_, i) => String(i))].join('\n');
    const result = await convertDocument('csv', textBlob(text), 'long.csv');
    expect(result.kind === 'table' && result.note).toBe(`Showing first ${(2000).toLocaleString()} rows.`);
  });

  it('shows the first sheet of a workbook with formatted values and names the sheet count', async () => {
    const blob = await workbook({ Budget: [['Item', 'Cost'], ['Laptops', 1200], [], ['Desks', 300]], Notes: [['x']], Old: [['y']] });
    const result = await convertDocument('sheet', blob, 'budget.xlsx');
    expect(result).toMatchObject({
      kind: 'table',
      note: 'Showing "Budget" — 3 sheets total.',
      table: { header: ['Item', 'Cost'], body: [['Laptops', '1200'], ['Desks', '300']] },
    });
  });

  /** A workbook in one of the binary formats, as Excel would save it. */
  function binaryWorkbook(bookType: 'xls' | 'biff8' | 'xlsb', sheets: Record<string, unknown[][]>): Blob {
    const book = XLSX.utils.book_new();
    for (const [name, rows] of Object.entries(sheets)) XLSX.utils.book_append_sheet(book, XLSX.utils.aoa_to_sheet(rows), name);
    return new Blob([XLSX.write(book, { type: 'array', bookType: bookType === 'xls' ? 'biff8' : bookType })]);
  }

  it.each([
    ['an Excel 97–2003 workbook', 'xls', 'old.xls'],
    ['an Excel binary workbook', 'xlsb', 'report.xlsb'],
  ] as const)('shows the first sheet of %s', async (_kind, bookType, name) => {
    const blob = binaryWorkbook(bookType, { Budget: [['Item', 'Cost'], ['Laptops', 1200], [], ['Desks', 300]], Notes: [['x']] });
    const result = await convertDocument('sheet', blob, name);
    expect(result).toMatchObject({
      kind: 'table',
      note: 'Showing "Budget" — 2 sheets total.',
      table: { header: ['Item', 'Cost'], body: [['Laptops', '1200'], ['Desks', '300']] },
    });
  });

  it('refuses a damaged binary workbook so the extracted text is shown instead', async () => {
    const ole = new Blob([new Uint8Array([0xd0, 0xcf, 0x11, 0xe0, 0xa1, 0xb1, 0x1a, 0xe1, 0, 0, 0, 0])]);
    await expect(convertDocument('sheet', ole, 'old.xls')).rejects.toBeInstanceOf(UnreadableWorkbookError);
  });

  it('reads a .csv file uploaded with a spreadsheet type as delimited text', async () => {
    const result = await convertDocument('sheet', textBlob('a;b\n1;2'), 'export.csv');
    expect(result).toMatchObject({ kind: 'table', table: { header: ['a', 'b'], body: [['1', '2']] } });
  });

  it('shows the body of an HTML file without scripts or event handlers', async () => {
    const page = '<html><head><script>parent.__ZENTROVA_ONE__.invoke("x")</script></head><body><h1>Hi</h1><img src="x" onerror="alert(1)"><script>alert(2)</script><a href="javascript:alert(3)">j</a><a href="https://example.org">ok</a><iframe src="https://e.org"></iframe></body></html>';
    const result = await convertDocument('html', textBlob(page), 'page.html');
    const html = result.kind === 'html' ? result.html : '';
    expect(html).toContain('<h1>Hi</h1>');
    expect(html).not.toMatch(/script|onerror|javascript:|iframe|__ZENTROVA_ONE__/i);
    expect(html).toContain('<a href="https://example.org" target="_blank" rel="noopener noreferrer">ok</a>');
  });

  it.each([
    ['<p>a</p><script>alert(1)</script>', '<p>a</p>'],
    ['<img src="data:image/png;base64,AA==" onerror="alert(1)">', '<img src="data:image/png;base64,AA==">'],
    ['<p style="position:fixed" onclick="x()">b</p>', '<p>b</p>'],
    ['<form action="/x"><input name="p"></form><style>*{}</style>', ''],
    ['<svg><script>alert(1)</script></svg>', '<svg></svg>'],
  ])('sanitises converter output %s', async (dirty, clean) => {
    expect(await sanitizeHtml(dirty)).toBe(clean);
  });
});
