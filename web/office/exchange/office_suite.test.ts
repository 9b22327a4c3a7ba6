// @vitest-environment jsdom
// Documents and decks written here, opened by the office suite (LibreOffice, headless), and what the
// suite writes back, read here again.
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import JSZip from 'jszip';
import { DocxExporter } from '../doc/docx_export';
import { docxToHtml } from '../doc/transfer';
import { PptxExporter, PptxImporter } from '../slides/pptx';
import type { Slide } from '../slides/model';

let dir: string;
beforeAll(() => {
  dir = mkdtempSync(join(tmpdir(), 'office-suite-'));
});
afterAll(() => rmSync(dir, { recursive: true, force: true }));

/** Has the suite convert a file; answers the bytes it wrote. */
function suiteConverts(name: string, bytes: Uint8Array, to: string): Uint8Array {
  const inDir = join(dir, `in-${to}`);
  const outDir = join(dir, `out-${to}`);
  mkdirSync(inDir, { recursive: true });
  writeFileSync(join(inDir, name), bytes);
  execFileSync('soffice', [`-env:UserInstallation=file://${join(dir, 'profile')}`, '--headless', '--convert-to', to, '--outdir', outDir, join(inDir, name)], { stdio: 'pipe', timeout: 120_000 });
  return new Uint8Array(readFileSync(join(outDir, name.replace(/\.\w+$/, `.${to}`))));
}

const blobBytes = async (b: Blob | Uint8Array) => (b instanceof Uint8Array ? b : new Uint8Array(await b.arrayBuffer()));
const picturesNone = { fileBytes: async () => { throw new Error('no pictures here'); } };

describe('the office suite', () => {
  it('keeps a deck\'s text sizes through the suite and back', async () => {
    const deck: Slide[] = [{ id: 's', bg: '#ffffff', notes: '', master: 'blank', elements: [54, 42, 28].map((fontSize, i) => ({ id: `t${i}`, type: 'text' as const, x: 40, y: 40 + i * 150, w: 800, h: 120, text: `Size ${fontSize}`, fontSize })) }];
    const ours = await blobBytes(await PptxExporter(deck, async () => null, 'uint8array'));
    const back = await PptxImporter(new Blob([suiteConverts('deck.pptx', ours, 'pptx') as BlobPart]));
    expect(back[0]!.elements!.map((e) => [e.text, e.fontSize])).toEqual([['Size 54', 54], ['Size 42', 42], ['Size 28', 28]]);
  }, 180_000);

  it('finds one heading per heading of our .docx, at its level, and its page break comes back in', async () => {
    const doc = {
      type: 'doc',
      content: [
        { type: 'heading', attrs: { level: 1 }, content: [{ type: 'text', text: 'Plan' }] },
        { type: 'paragraph', content: [{ type: 'text', text: 'Intro' }] },
        { type: 'heading', attrs: { level: 2 }, content: [{ type: 'text', text: 'Costs' }] },
        { type: 'pageBreak' },
        { type: 'heading', attrs: { level: 3 }, content: [{ type: 'text', text: 'Detail' }] },
        { type: 'paragraph', content: [{ type: 'text', text: 'After the break' }] },
      ],
    };
    const ours = await blobBytes(await DocxExporter(doc, picturesNone));
    const odt = await JSZip.loadAsync(suiteConverts('plan.docx', ours, 'odt'));
    const content = await odt.file('content.xml')!.async('string');
    const headings = [...content.matchAll(/<text:h\b[^>]*text:outline-level="(\d)"[^>]*>([^<]*)/g)].map((m) => [m[2], Number(m[1])]);
    expect(headings).toEqual([['Plan', 1], ['Costs', 2], ['Detail', 3]]);
    // The suite's own .docx of it: the page break is kept on import.
    const theirs = suiteConverts('plan.docx', ours, 'docx');
    const html = await docxToHtml(new Blob([theirs as BlobPart]));
    expect(html).toMatch(/Costs[\s\S]*<div data-page-break="true"><\/div>[\s\S]*Detail/);
  }, 180_000);
});
