// @vitest-environment jsdom
import { describe, expect, it, vi } from 'vitest';
import JSZip from 'jszip';
import type { JSONContent } from '@tiptap/core';
import { DocxExporter, exportSize, loadPicture, pictureSize, pictureType, type PictureSource } from './docx_export';
import { acceptedDocument, acceptedHtml, docxToHtml, documentText, htmlPage, ImportError, replaceSharedDocument, sanitizeImportedHtml, textToDocument } from './transfer';

// A 2 x 3 PNG (red pixels).
const PNG_B64 = 'iVBORw0KGgoAAAANSUhEUgAAAAIAAAADCAIAAAA2iEnWAAAAEklEQVR4nGP4z8DAwMDAxAAAIAQCAdDBUPsAAAAASUVORK5CYII=';
const PNG = Uint8Array.from(atob(PNG_B64), (c) => c.charCodeAt(0));

const text = (t: string, marks?: string[]) => ({ type: 'text', text: t, ...(marks ? { marks: marks.map((type) => ({ type, attrs: type.startsWith('track') ? { author: 'A' } : undefined })) } : {}) });
const para = (...content: JSONContent[]): JSONContent => ({ type: 'paragraph', content });

const noFiles: PictureSource = { fileBytes: () => Promise.reject(new Error('no file store')) };

async function docxXml(blob: Blob): Promise<string> {
  const zip = await JSZip.loadAsync(await blob.arrayBuffer());
  return zip.file('word/document.xml')!.async('string');
}

async function mammothHtml(blob: Blob): Promise<string> {
  const mammoth = (await import('mammoth')).default;
  const bytes = await blob.arrayBuffer();
  return (await mammoth.convertToHtml({ arrayBuffer: bytes, buffer: Buffer.from(bytes) } as unknown as { arrayBuffer: ArrayBuffer })).value;
}

/** A .docx made with an independent writer (the docx library's own API, not our exporter). */
async function docxFixture(build: (d: typeof import('docx')) => InstanceType<typeof import('docx').Paragraph>[]): Promise<Blob> {
  const d = await import('docx');
  const blob = await d.Packer.toBlob(new d.Document({ sections: [{ children: build(d) }] }));
  return new Blob([await blob.arrayBuffer()]);
}

describe('accepted document and text', () => {
  it('drops deleted text and change marks, and paragraphs left empty by a deletion', () => {
    const doc = { type: 'doc', content: [para(text('keep '), text('gone', ['trackDeletion']), text('new', ['trackInsertion', 'bold'])), para(text('all gone', ['trackDeletion'])), { type: 'paragraph' }] };
    expect(acceptedDocument(doc)).toEqual({ type: 'doc', content: [para(text('keep '), { type: 'text', text: 'new', marks: [{ type: 'bold' }] }), { type: 'paragraph' }] });
    expect(documentText(doc)).toBe('keep new\n\n');
  });

  it('keeps three lines of a text file as three paragraphs, the middle one empty', () => {
    expect(textToDocument('one\r\n\ntwo')).toEqual({ type: 'doc', content: [para(text('one')), { type: 'paragraph' }, para(text('two'))] });
  });

  it('escapes the title of an HTML page', () => {
    expect(htmlPage('<script>x</script>', '<p>a</p>')).toContain('<title>&lt;script&gt;x&lt;/script&gt;</title>');
  });

  it('drops styles that could load anything and unsafe links from an export', () => {
    const doc = { type: 'doc', content: [para({ type: 'text', text: 'x', marks: [
      { type: 'textStyle', attrs: { color: 'red; background:url(http://h/)', fontFamily: 'x" onload="y', fontSize: '12px' } },
      { type: 'link', attrs: { href: 'javascript:alert(1)' } },
    ] })] };
    expect(acceptedDocument(doc).content![0]!.content![0]!.marks).toEqual([{ type: 'textStyle', attrs: { color: null, fontFamily: null, fontSize: '12px' } }]);
  });
});

describe('sanitising imported HTML', () => {
  it('removes scripts, handlers, script links and pictures from other places', async () => {
    const html = await sanitizeImportedHtml(
      '<p onclick="x()">a<script>alert(1)</script></p><img src="x" onerror="alert(2)"><a href="javascript:alert(3)">l</a><a href="https://ok.test/">k</a>'
      + `<img src="data:image/png;base64,${PNG_B64}"><iframe src="https://evil.test"></iframe>`,
    );
    expect(html).not.toMatch(/script|onerror|onclick|iframe|javascript/i);
    expect(html).toContain('<a href="https://ok.test/">k</a>');
    expect(html).toContain('<a>l</a>');
    expect(html).toContain('data:image/png');
    expect(html).not.toContain('src="x"');
  });
});

describe('.docx import', () => {
  it('drops a javascript: link from a .docx but keeps its text and the web links', async () => {
    const file = await docxFixture((d) => [new d.Paragraph({ children: [
      new d.ExternalHyperlink({ link: 'javascript:alert(1)', children: [new d.TextRun('bad link')] }),
      new d.TextRun(' and '),
      new d.ExternalHyperlink({ link: 'https://example.test/', children: [new d.TextRun('good link')] }),
    ] })]);
    const html = await docxToHtml(file);
    expect(html).not.toContain('javascript');
    expect(html).toContain('bad link');
    expect(html).toContain('<a href="https://example.test/">good link</a>');
  });

  it.each([
    ['a broken zip', new Blob(['PK\u0003\u0004 not really a zip']), 'That file is not a readable .docx document.'],
    ['a file over the limit', { size: 60 * 1024 * 1024, arrayBuffer: () => Promise.resolve(new ArrayBuffer(0)) } as Blob, 'That file is too large to import (the limit is 50 MB).'],
  ])('gives a clear error for %s', async (_name, file, message) => {
    await expect(docxToHtml(file)).rejects.toThrow(new ImportError(message));
  });

  it.each([
    ['a paragraph that starts a page', (d: typeof import('docx')) => [new d.Paragraph({ text: 'One' }), new d.Paragraph({ text: 'Two', pageBreakBefore: true })]],
    ['a page break run', (d: typeof import('docx')) => [new d.Paragraph({ text: 'One' }), new d.Paragraph({ children: [new d.PageBreak(), new d.TextRun('Two')] })]],
  ])('brings in a page break written as %s', async (_name, build) => {
    const html = await docxToHtml(await docxFixture(build));
    expect(html).toMatch(/One[\s\S]*<div data-page-break="true"><\/div>[\s\S]*Two/);
  });

  it('refuses a picture over the size limit with a clear error', async () => {
    const big = new Uint8Array(64 * 1024);
    big.set(PNG.subarray(0, 24));
    const file = await docxFixture((d) => [new d.Paragraph({ children: [new d.ImageRun({ type: 'png', data: big, transformation: { width: 10, height: 10 } })] })]);
    await expect(docxToHtml(file, 32 * 1024)).rejects.toThrow('The document holds a picture larger than 0.03 MB; make it smaller and import again.');
    await expect(docxToHtml(file, 128 * 1024)).resolves.toContain('<img src="data:image/png;base64,');
  });
});

describe('.docx export', () => {
  const doc: JSONContent = { type: 'doc', content: [
    { type: 'heading', attrs: { level: 1 }, content: [text('Title')] },
    { type: 'heading', attrs: { level: 5 }, content: [text('Deep')] },
    para(text('Kept '), text('removed', ['trackDeletion']), text('added', ['trackInsertion'])),
    { type: 'orderedList', content: [
      { type: 'listItem', content: [para(text('first')), { type: 'orderedList', content: [{ type: 'listItem', content: [para(text('inner'))] }] }] },
      { type: 'listItem', content: [para(text('second'))] },
    ] },
    { type: 'pageBreak' },
    { type: 'tableOfContents' },
    { type: 'image', attrs: { src: `data:image/png;base64,${PNG_B64}`, alt: 'dot' } },
    para(text('after')),
  ] };

  it('keeps headings, paragraphs, page breaks, pictures and accepted changes when read back', async () => {
    const blob = await DocxExporter(doc, noFiles);
    const html = await mammothHtml(blob);
    expect(html).toContain('<h1>Title</h1>');
    expect(html).toContain('<h3>Deep</h3>');
    expect(html).toContain('<p>Kept added</p>');
    expect(html).not.toContain('removed');
    expect(html).toContain('<p><strong>1. </strong>first</p><p><strong>1. </strong>inner</p><p><strong>2. </strong>second</p>');
    expect(html).toContain('<p>Title</p><p>                Deep</p>');
    expect(html).toMatch(/<img src="data:image\/png;base64,/);
    const xml = await docxXml(blob);
    expect(xml).toContain('<w:pageBreakBefore/>');
    const zip = await JSZip.loadAsync(await blob.arrayBuffer());
    expect(Object.keys(zip.files).some((name) => name.startsWith('word/media/'))).toBe(true);
  });

  it('never fetches a web address found in a document, and reads file-store pictures through the store', async () => {
    const fetchSpy = vi.spyOn(globalThis, 'fetch');
    const fileBytes = vi.fn(async () => ({ bytes: PNG, mimeType: 'image/png' }));
    const withImages: JSONContent = { type: 'doc', content: [
      { type: 'image', attrs: { src: 'http://192.168.1.1/admin.png' } },
      { type: 'image', attrs: { src: 'https://example.test/x.png' } },
      { type: 'image', attrs: { src: 'https://ignored.test/', fileId: 'f-1' } },
    ] };
    const xml = await docxXml(await DocxExporter(withImages, { fileBytes }));
    expect(fetchSpy).not.toHaveBeenCalled();
    expect(fileBytes).toHaveBeenCalledTimes(1);
    expect(fileBytes).toHaveBeenCalledWith('f-1');
    expect(xml.match(/<w:drawing>/g)).toHaveLength(1);
    fetchSpy.mockRestore();
  });

  it('reads picture sizes and scales wide ones to 500 px', async () => {
    expect(pictureType(PNG)).toBe('png');
    expect(pictureSize(PNG, 'png')).toEqual({ width: 2, height: 3 });
    expect(exportSize({ width: 1000, height: 600 })).toEqual({ width: 500, height: 300 });
    expect(exportSize({ width: 0, height: 0 })).toEqual({ width: 500, height: 300 });
    const webp = `data:image/webp;base64,${btoa('RIFF\u0000\u0000\u0000\u0000WEBPVP8 ')}`;
    expect(await loadPicture(webp, noFiles)).toBeNull();
  });
});

describe('replacing and serialising the shared document', () => {
  it('replaces the whole content for every member in one change, and refuses a document the schema cannot hold', async () => {
    const { linkedClients } = await import('./test_editors');
    const [a, b] = linkedClients(2);
    a!.editor.commands.setContent('<p>old text</p>');
    const updates: unknown[] = [];
    a!.doc.on('update', (u: Uint8Array) => updates.push(u));
    replaceSharedDocument(a!.doc, a!.editor.schema, textToDocument('one\n\nthree'));
    expect(updates).toHaveLength(1);
    expect(b!.editor.getText({ blockSeparator: '|' })).toBe('one||three');
    expect(() => replaceSharedDocument(a!.doc, a!.editor.schema, { type: 'doc', content: [{ type: 'text', text: 'bare' }] })).toThrow();
    expect(b!.editor.getText({ blockSeparator: '|' })).toBe('one||three');
    for (const c of [a!, b!]) c.editor.destroy();
  });

  it('exports HTML with every text and attribute escaped', async () => {
    const { linkedClients } = await import('./test_editors');
    const [a] = linkedClients(1);
    const doc = { type: 'doc', content: [para({ type: 'text', text: '<script>alert(1)</script>', marks: [{ type: 'link', attrs: { href: 'https://x.test/?a="b"&c' } }] }), { type: 'image', attrs: { src: 'x" onerror="alert(2)', alt: '"><svg onload=alert(3)>' } }] };
    const html = acceptedHtml(doc, a!.editor.schema);
    expect(html).toContain('&lt;script&gt;alert(1)&lt;/script&gt;');
    expect(html).toContain('href="https://x.test/?a=&quot;b&quot;&amp;c"');
    const parsed = new DOMParser().parseFromString(html, 'text/html').body;
    expect(parsed.querySelectorAll('script, svg')).toHaveLength(0);
    expect([...parsed.querySelectorAll('*')].flatMap((el) => [...el.attributes].map((x) => x.name)).filter((n) => n.startsWith('on'))).toEqual([]);
    a!.editor.destroy();
  });
});
