import { documentFormat, previewKind } from './preview_kind';

describe('what a file previews as', () => {
  it.each([
    ['image/png', 'a.png', 'image'],
    ['IMAGE/SVG+XML', 'a.svg', 'image'],
    ['video/mp4', 'a.mp4', 'video'],
    ['audio/ogg', 'a.ogg', 'audio'],
    ['application/pdf', 'a.pdf', 'pdf'],
    ['application/x-pdf', 'a.bin', 'pdf'],
    ['application/vnd.openxmlformats-officedocument.wordprocessingml.document', 'a.docx', 'document'],
    ['application/vnd.ms-excel', 'a.xls', 'document'],
    ['application/vnd.oasis.opendocument.text', 'a.odt', 'document'],
    ['text/csv', 'a.csv', 'document'],
    ['text/html', 'a.html', 'document'],
    ['text/markdown', 'a.md', 'document'],
    ['application/zip', 'a.zip', 'archive'],
    ['application/octet-stream', 'backup.tar.gz', 'archive'],
    ['application/x-7z-compressed', 'a.7z', 'archive'],
    ['text/plain', 'notes.txt', 'text'],
    ['text/plain', 'logs.zip', 'archive'],
    ['application/octet-stream', 'a.bin', 'other'],
    ['', '', 'other'],
  ])('%s named %s is %s', (mimeType, originalName, kind) => {
    expect(previewKind({ mimeType, originalName })).toBe(kind);
  });
});

describe('which converter a document goes to', () => {
  it.each([
    ['application/octet-stream', 'Plan.DOCX', 'docx'],
    ['application/vnd.openxmlformats-officedocument.wordprocessingml.document', 'plan', 'docx'],
    ['application/octet-stream', 'budget.xlsx', 'sheet'],
    ['application/octet-stream', 'old.xls', 'sheet'],
    ['application/vnd.openxmlformats-officedocument.spreadsheetml.sheet', 'x', 'sheet'],
    ['application/vnd.ms-excel', 'export.csv', 'sheet'],
    ['text/csv', 'x', 'csv'],
    ['application/octet-stream', 'table.tsv', 'csv'],
    ['text/tab-separated-values', 'x', 'csv'],
    ['text/html', 'x', 'html'],
    ['application/octet-stream', 'page.htm', 'html'],
    ['application/msword', 'old.doc', 'text'],
    ['text/markdown', 'readme.md', 'text'],
  ])('%s named %s converts as %s', (mimeType, originalName, format) => {
    expect(documentFormat({ mimeType, originalName })).toBe(format);
  });
});
