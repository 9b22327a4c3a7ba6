// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import JSZip from 'jszip';
import { PptxError, PptxExporter, PptxImporter, resolveTarget } from './pptx';
import type { Slide } from './model';

const P = 'xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main" xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"';
const slideXml = (shapes: string, bg = '') => `<?xml version="1.0"?><p:sld ${P}><p:cSld>${bg}<p:spTree>${shapes}</p:spTree></p:cSld></p:sld>`;
const textShape = (text: string, x = 914400, rPr = '<a:rPr lang="en-US"/>', algn = '') =>
  `<p:sp><p:spPr><a:xfrm><a:off x="${x}" y="0"/><a:ext cx="1828800" cy="457200"/></a:xfrm><a:prstGeom prst="rect"/></p:spPr><p:txBody><a:p>${algn}<a:r>${rPr}<a:t>${text}</a:t></a:r></a:p></p:txBody></p:sp>`;

async function pptxOf(slides: Record<string, string>, extra: Record<string, string> = {}): Promise<Blob> {
  const zip = new JSZip();
  for (const [n, xml] of Object.entries(slides)) zip.file(`ppt/slides/slide${n}.xml`, xml);
  for (const [name, text] of Object.entries(extra)) zip.file(name, text);
  return new Blob([await zip.generateAsync({ type: 'uint8array' }) as BlobPart]);
}

const deck: Slide[] = [
  { id: 's1', bg: '#112233', notes: 'Say hello', master: 'blank', elements: [
    { id: 'a', type: 'text', x: 72, y: 48, w: 480, h: 96, text: 'Hello <world> & "friends"', fontSize: 32, bold: true, color: '#ff0000', align: 'center', fontFamily: 'Georgia' },
    { id: 'b', type: 'rect', x: 100, y: 200, w: 200, h: 100, fill: '#00ff00', stroke: '#0000ff' },
    { id: 'c', type: 'table', x: 400, y: 200, w: 300, h: 120, rows: 2, cols: 2, cells: ['a', 'b', 'c', 'd'] },
  ] },
  { id: 's2', bg: '#ffffff', notes: '', master: 'blank', elements: [{ id: 'd', type: 'text', x: 0, y: 0, w: 960, h: 540, text: 'Second' }] },
  { id: 's3', bg: '#ffffff', notes: '', master: 'blank', elements: [{ id: 'e', type: 'line', x: 600, y: 300, w: -200, h: -100, arrow: 'end' }] },
];

describe('.pptx import', () => {
  it('imports slides 1, 2 and 10 in number order and at most 100 slides', async () => {
    const three = await PptxImporter(await pptxOf({ 10: slideXml(textShape('ten')), 2: slideXml(textShape('two')), 1: slideXml(textShape('one')) }));
    expect(three.map((s) => s.elements![0]!.text)).toEqual(['one', 'two', 'ten']);
    const many = Object.fromEntries(Array.from({ length: 120 }, (_, i) => [String(i + 1), slideXml('')]));
    expect(await PptxImporter(await pptxOf(many))).toHaveLength(100);
  });

  it('places a text box one inch from the left at x 72 and reads its run (24 pt is 32 px)', async () => {
    const [slide] = await PptxImporter(await pptxOf({ 1: slideXml(textShape('t', 914400, '<a:rPr sz="2400" b="1"><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill><a:latin typeface="Verdana"/></a:rPr>', '<a:pPr algn="ctr"/>')) }));
    expect(slide!.elements![0]).toMatchObject({ type: 'text', x: 72, fontSize: 32, bold: true, color: '#ff0000', fontFamily: 'Verdana', align: 'center' });
  });

  it('imports a rounded rectangle without fill but with a border as a rectangle of radius 16', async () => {
    const shape = '<p:sp><p:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="914400" cy="914400"/></a:xfrm><a:prstGeom prst="roundRect"/><a:noFill/><a:ln><a:solidFill><a:srgbClr val="00FF00"/></a:solidFill></a:ln></p:spPr></p:sp>';
    const [slide] = await PptxImporter(await pptxOf({ 1: slideXml(shape) }));
    expect(slide!.elements).toEqual([{ type: 'rect', x: 0, y: 0, w: 72, h: 72, stroke: '#00ff00', radius: 16 }]);
  });

  it.each([
    ['a broken zip', new Blob(['PK\u0003\u0004 broken']), 'That file is not a readable .pptx presentation.'],
    ['a file over the limit', { size: 200 * 1024 * 1024 } as Blob, 'That file is too large to import (the limit is 100 MB).'],
  ])('gives a clear error for %s', async (_name, file, message) => {
    await expect(PptxImporter(file)).rejects.toThrow(new PptxError(message));
  });

  it('resolves relationship targets against the slide folder', () => {
    expect(resolveTarget('ppt/slides', '../media/./image1.png')).toBe('ppt/media/image1.png');
  });
});

describe('.pptx export', () => {
  it('re-imports as the same deck: size, order, texts, colours and notes', async () => {
    const bytes = await PptxExporter(deck, async () => null, 'uint8array') as Uint8Array;
    const back = await PptxImporter(new Blob([bytes as BlobPart]));
    expect(back).toHaveLength(3);
    expect(back.map((s) => s.notes)).toEqual(['Say hello', '', '']);
    expect(back[0]!.bg).toBe('#112233');
    const [text, rect, table] = back[0]!.elements!;
    expect(text).toMatchObject({ type: 'text', x: 72, y: 48, w: 480, h: 96, text: 'Hello <world> & "friends"', fontSize: 32, bold: true, color: '#ff0000', align: 'center', fontFamily: 'Georgia' });
    expect(rect).toMatchObject({ type: 'rect', x: 100, y: 200, w: 200, h: 100, fill: '#00ff00', stroke: '#0000ff' });
    expect(table).toMatchObject({ type: 'table', x: 400, y: 200, w: 300, h: 120, rows: 2, cols: 2, cells: ['a', 'b', 'c', 'd'] });
    expect(back[1]!.elements).toEqual([expect.objectContaining({ x: 0, y: 0, w: 960, h: 540, text: 'Second' })]);
  });

  it('keeps every font size through repeated round trips, writing points exactly', async () => {
    let slides: Slide[] = [{ id: 's', bg: '#ffffff', notes: '', master: 'blank', elements: [54, 42, 28, 13].map((fontSize, i) => ({ id: `t${i}`, type: 'text' as const, x: 0, y: i * 100, w: 400, h: 80, text: `T${i}`, fontSize })) }];
    for (let round = 0; round < 3; round++) {
      const bytes = await PptxExporter(slides, async () => null, 'uint8array') as Uint8Array;
      if (round === 0) {
        const xml = await (await JSZip.loadAsync(bytes)).file('ppt/slides/slide1.xml')!.async('string');
        expect([...xml.matchAll(/<a:rPr[^>]*\bsz="(\d+)"/g)].map((m) => m[1])).toEqual(['4050', '3150', '2100', '975']);
      }
      const back = await PptxImporter(new Blob([bytes as BlobPart]));
      slides = [{ ...slides[0]!, elements: back[0]!.elements!.map((e, i) => ({ ...e, id: `t${i}` }) as Slide['elements'][number]) }];
    }
    expect(slides[0]!.elements.map((e) => e.fontSize)).toEqual([54, 42, 28, 13]);
  });

  it('writes a line drawn from right to left as a flipped line', async () => {
    const bytes = await PptxExporter([deck[2]!], async () => null, 'uint8array') as Uint8Array;
    const xml = await (await JSZip.loadAsync(bytes)).file('ppt/slides/slide1.xml')!.async('string');
    expect(xml).toMatch(/<a:xfrm[^>]*flipH="1"[^>]*flipV="1"/);
    expect(xml).toContain('<a:tailEnd type="triangle"/>');
  });
});
