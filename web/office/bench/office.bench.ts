// Documents and decks at size: a tracked edit in a 50-page document, opening a 100-slide deck, a .pptx of 100 slides,
// and refusing packages that unpack far beyond what they declare.
import { bench, describe } from 'vitest';
import * as Y from 'yjs';
import { linkedClients } from '../doc/test_editors';
import { docxToHtml } from '../doc/transfer';
import { OfficeImportReport } from '../exchange';
import { handMadeZip } from '../exchange/test_packages';
import { PptxExporter } from '../slides/pptx';
import { readSlides, replaceDeck, type SlideInput } from '../slides/model';

// About 50 pages: 1,000 paragraphs of 25 words.
const words = 'the quick brown fox jumps over the lazy dog and keeps running through the long field until evening comes back home again tonight'.split(' ');
const paragraph = (i: number) => ({ type: 'paragraph', content: [{ type: 'text', text: `${i} ${words.slice(0, 24).join(' ')}` }] });
const [client] = linkedClients(1, () => Date.now());
client!.editor.commands.setContent({ type: 'doc', content: Array.from({ length: 1000 }, (_, i) => paragraph(i)) });
client!.editor.commands.setTrackAuthor({ name: 'Bench', id: 'bench' });
client!.editor.commands.setTrackChanges(true);
let at = 500;

const deck: SlideInput[] = Array.from({ length: 100 }, (_, s) => ({
  bg: '#ffffff',
  notes: `Notes ${s}`,
  elements: [
    { type: 'text', text: `Slide ${s} title`, x: 80, y: 50, w: 800, h: 70, fontSize: 40, bold: true },
    { type: 'text', text: 'Point one\nPoint two\nPoint three', x: 90, y: 160, w: 780, h: 300, fontSize: 26 },
    { type: 'rect', x: 475, y: 155, w: 2, h: 280, fill: '#d1d5db' },
    { type: 'line', x: 100, y: 500, w: 700, h: 0, arrow: 'end' },
    { type: 'table', x: 270, y: 180, w: 420, h: 180, rows: 3, cols: 3, cells: ['a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'] },
  ],
}));
const source = new Y.Doc();
replaceDeck(source, deck);
const state = Y.encodeStateAsUpdate(source);
const slides = readSlides(source);

describe('documents', () => {
  bench('tracked-change transaction (type one word over a selection), 50 pages', () => {
    const pos = (at = (at * 7919) % 40_000) + 10;
    client!.editor.chain().setTextSelection({ from: pos, to: pos + 3 }).insertContent('new').run();
  }, { iterations: 50 });
  bench('the same edit untracked (the binding alone), 50 pages', () => {
    client!.editor.commands.setTrackChanges(false);
    const pos = (at = (at * 7919) % 40_000) + 10;
    client!.editor.chain().setTextSelection({ from: pos, to: pos + 3 }).insertContent('new').run();
    client!.editor.commands.setTrackChanges(true);
  }, { iterations: 50 });
});

describe('decks', () => {
  bench('open a 100-slide deck (apply the server state and read it)', () => {
    const doc = new Y.Doc();
    Y.applyUpdate(doc, state);
    readSlides(doc);
  });
  bench('.pptx export of 100 slides', async () => {
    await PptxExporter(slides, async () => null, 'uint8array');
  }, { iterations: 5 });
});

// A .docx whose body declares 1,000 bytes and unpacks to 700 MB, and a deck whose first slide is 300 MB.
const MB = 1024 * 1024;
const lying = new File([await handMadeZip([{ name: 'word/document.xml', text: '<w:document>', repeat: { piece: 'a'.repeat(MB), times: 700 }, declared: 1000 }]) as BlobPart], 'liar.docx');
const hugeSlide = new File([await handMadeZip([{ name: 'ppt/slides/slide1.xml', text: '<p:sld>', repeat: { piece: 'a'.repeat(MB), times: 300 } }]) as BlobPart], 'huge.pptx');
const refused = (work: Promise<unknown>) => work.then(() => { throw new Error('accepted a bomb'); }, () => undefined);

describe('packages', () => {
  bench('refuse the lying .docx (package report)', () => refused(OfficeImportReport(lying, 'docx')), { iterations: 5 });
  bench('refuse the lying .docx (converter)', () => refused(docxToHtml(lying)), { iterations: 5 });
  bench('refuse the 300 MB slide (deck importer)', async () => {
    const { PptxImporter } = await import('../slides/pptx');
    await refused(PptxImporter(hugeSlide));
  }, { iterations: 5 });
});
