/**
 * .pptx exchange of decks: `PptxImporter` reads slides (the bounded package reader and the
 * browser's XML parser), `PptxExporter` writes a 16:9 deck with PptxGenJS. Both libraries load on
 * first use. Speaker notes travel both ways. Font sizes are px of the design space in the deck and
 * points in the file (1 px = 0.75 pt), converted exactly both ways to the hundredth of a point the
 * file holds, so a size survives any number of round trips.
 */
import { NotAPackage, openPackage, PackageTooLarge, type OoxmlPackage, type PackageLimits } from '../exchange/package';
import { HEIGHT, WIDTH, readElement, type Slide, type SlideElement, type SlideInput } from './model';

export const DEFAULT_SLIDE_EMU = { cx: 12_192_000, cy: 6_858_000 };
export const MAX_SLIDES = 100;
export const MAX_PPTX_BYTES = 100 * 1024 * 1024;
export const MAX_PICTURE_BYTES = 20 * 1024 * 1024;
const FONTS = ['Arial', 'Georgia', 'Times New Roman', 'Verdana', 'Courier New'];

export class PptxError extends Error {
  constructor(message: string) {
    super(message);
    this.name = 'PptxError';
  }
}

type Zip = OoxmlPackage;

/** Points in the file for px of the design space, to the hundredth of a point the file keeps. */
export const pointsOf = (px: number) => Math.round(px * 75) / 100;
/** px of the design space for a run size in hundredths of a point. */
export const pxOfHundredths = (sz: number) => Math.round(sz / 75);

const DRAWING_NS = 'http://schemas.openxmlformats.org/drawingml/2006/main';
const all = (el: Element | Document, name: string) => Array.from(el.getElementsByTagNameNS('*', name));
const first = (el: Element | Document, name: string) => el.getElementsByTagNameNS('*', name)[0] ?? null;
const kids = (el: Element, name?: string) => Array.from(el.children).filter((c) => !name || c.localName === name);

function parseXml(text: string): Document | null {
  const xml = new DOMParser().parseFromString(text, 'application/xml');
  return xml.getElementsByTagName('parsererror').length ? null : xml;
}

/** "#" and the first solid RGB colour inside an element (not inside its a:ln when asked), else null. */
function solidColour(el: Element | null, skipLine = false): string | null {
  if (!el) return null;
  for (const fill of all(el, 'solidFill')) {
    if (skipLine && hasAncestor(fill, 'ln', el)) continue;
    const rgb = first(fill, 'srgbClr')?.getAttribute('val');
    if (rgb && /^[0-9a-f]{6}$/i.test(rgb)) return `#${rgb.toLowerCase()}`;
  }
  return null;
}

function hasAncestor(el: Element, name: string, stop: Element): boolean {
  for (let p = el.parentElement; p && p !== stop; p = p.parentElement) if (p.localName === name) return true;
  return false;
}

/** A relationship target resolved against the slide's folder ("." ignored, ".." goes up). */
export function resolveTarget(folder: string, target: string): string {
  const parts = target.startsWith('/') ? [] : folder.split('/').filter(Boolean);
  for (const part of target.split('/')) {
    if (!part || part === '.') continue;
    if (part === '..') parts.pop();
    else parts.push(part);
  }
  return parts.join('/');
}

function paragraphsOf(el: Element): string[] {
  return all(el, 'p').map((p) => all(p, 't').map((t) => t.textContent ?? '').join(''));
}

async function readRels(zip: Zip, slidePath: string): Promise<Element[]> {
  const name = slidePath.replace(/slides\/(slide\d+\.xml)$/, 'slides/_rels/$1.rels');
  const text = await zip.text(name);
  const xml = text ? parseXml(text) : null;
  return xml ? all(xml, 'Relationship') : [];
}

/** The text of a slide's notes (the body placeholder of its notes page), or empty. */
async function readNotes(zip: Zip, rels: Element[]): Promise<string> {
  const rel = rels.find((r) => /\/notesSlide$/.test(r.getAttribute('Type') ?? ''));
  if (!rel) return '';
  const text = await zip.text(resolveTarget('ppt/slides', rel.getAttribute('Target') ?? ''));
  const xml = text ? parseXml(text) : null;
  if (!xml) return '';
  for (const sp of all(xml, 'sp')) {
    const ph = first(sp, 'ph');
    if (ph?.getAttribute('type') === 'body') return paragraphsOf(first(sp, 'txBody') ?? sp).join('\n').trim();
  }
  return '';
}

function box(el: Element, scale: { x: number; y: number }): Pick<SlideElement, 'x' | 'y' | 'w' | 'h'> | null {
  // The drawing namespace's own: a p:ext of an extension list is no size.
  const off = el.getElementsByTagNameNS(DRAWING_NS, 'off')[0];
  const ext = el.getElementsByTagNameNS(DRAWING_NS, 'ext')[0];
  if (!off || !ext) return null;
  const n = (e: Element, a: string) => Number(e.getAttribute(a) ?? NaN);
  const [x, y, cx, cy] = [n(off, 'x'), n(off, 'y'), n(ext, 'cx'), n(ext, 'cy')];
  if (![x, y, cx, cy].every(Number.isFinite)) return null;
  return { x: Math.round(x * scale.x), y: Math.round(y * scale.y), w: Math.max(20, Math.round(cx * scale.x)), h: Math.max(16, Math.round(cy * scale.y)) };
}

function textElement(sp: Element, at: Pick<SlideElement, 'x' | 'y' | 'w' | 'h'>): Partial<SlideElement> | null {
  const body = first(sp, 'txBody');
  if (!body) return null;
  const paragraphs = kids(body, 'p');
  const text = paragraphs.map((p) => all(p, 't').map((t) => t.textContent ?? '').join('').trim()).filter(Boolean).join('\n');
  if (!text) return null;
  const el: Partial<SlideElement> = { type: 'text', text, ...at };
  for (const p of paragraphs) {
    const algn = first(p, 'pPr')?.getAttribute('algn');
    if (algn === 'ctr') el.align = 'center';
    else if (algn === 'r') el.align = 'right';
  }
  const runs = all(body, 'rPr');
  const truthy = (v: string | null) => v === '1' || v === 'true';
  for (const r of runs) {
    const sz = Number(r.getAttribute('sz'));
    if (el.fontSize === undefined && sz > 0) el.fontSize = pxOfHundredths(sz);
    if (truthy(r.getAttribute('b'))) el.bold = true;
    if (truthy(r.getAttribute('i'))) el.italic = true;
    const face = first(r, 'latin')?.getAttribute('typeface');
    if (!el.fontFamily && face && FONTS.includes(face)) el.fontFamily = face;
  }
  const firstColour = runs[0] ? solidColour(runs[0]) : null;
  if (firstColour) el.color = firstColour;
  return el;
}

function tableElement(frame: Element, at: Pick<SlideElement, 'x' | 'y' | 'w' | 'h'>): Partial<SlideElement> | null {
  const tbl = first(frame, 'tbl');
  if (!tbl) return null;
  const rows = all(tbl, 'tr').map((tr) => kids(tr, 'tc').map((tc) => paragraphsOf(tc).join('\n')));
  if (!rows.length) return null;
  const cols = Math.max(1, all(tbl, 'gridCol').length, ...rows.map((r) => r.length));
  const r = Math.min(12, rows.length);
  const c = Math.min(8, cols);
  const cells = rows.slice(0, r).flatMap((row) => Array.from({ length: c }, (_, i) => row[i] ?? ''));
  return { type: 'table', ...at, rows: r, cols: c, cells };
}

/** Refuses a file too large to import, before anything reads it. */
export function refuseLargePptx(file: Blob): void {
  if (file.size > MAX_PPTX_BYTES) throw new PptxError(`That file is too large to import (the limit is ${MAX_PPTX_BYTES / 1024 / 1024} MB).`);
}

/** An element read from a file; a picture waits in `picture` until it is uploaded. */
export type ImportedElement = Partial<SlideElement> & { picture?: File };
export type ImportedSlide = Omit<SlideInput, 'elements'> & { elements: ImportedElement[] };

/**
 * Reads the slides of a .pptx (the first 100, in number order) within the package caps. Pictures
 * are read from the package (when asked for) but not uploaded: `attachPictures` does that, once
 * the import is confirmed.
 */
export async function readPptx(file: Blob, options: { pictures?: boolean; limits?: PackageLimits } = {}): Promise<ImportedSlide[]> {
  refuseLargePptx(file);
  let zip: Zip;
  try {
    zip = await openPackage(file, options.limits);
  } catch (error) {
    throw pptxError(error);
  }
  try {
    return await readSlides(zip, Boolean(options.pictures));
  } catch (error) {
    throw pptxError(error);
  }
}

function pptxError(error: unknown): unknown {
  if (error instanceof NotAPackage) return new PptxError('That file is not a readable .pptx presentation.');
  if (error instanceof PackageTooLarge) return new PptxError(`That file is too large to import: ${error.message}.`);
  return error;
}

async function readSlides(zip: Zip, withPictures: boolean): Promise<ImportedSlide[]> {
  // Positions scale by the file's own slide size, so decks of any size come in at 960 x 540.
  const presentation = parseXml((await zip.text('ppt/presentation.xml')) ?? '');
  const sldSz = presentation ? first(presentation, 'sldSz') : null;
  const cx = Number(sldSz?.getAttribute('cx')) || DEFAULT_SLIDE_EMU.cx;
  const cy = Number(sldSz?.getAttribute('cy')) || DEFAULT_SLIDE_EMU.cy;
  const scale = { x: WIDTH / cx, y: HEIGHT / cy };

  const names = zip.names
    .map((name) => ({ name, n: /^ppt\/slides\/slide(\d+)\.xml$/.exec(name)?.[1] }))
    .filter((f): f is { name: string; n: string } => Boolean(f.n))
    .sort((a, b) => Number(a.n) - Number(b.n))
    .slice(0, MAX_SLIDES);

  const slides: ImportedSlide[] = [];
  for (const { name } of names) {
    const xml = parseXml((await zip.text(name)) ?? '');
    if (!xml) continue;
    const rels = await readRels(zip, name);
    const bg = solidColour(first(xml, 'bg')) ?? '#ffffff';
    const notes = await readNotes(zip, rels);
    const tree = first(xml, 'spTree');
    const elements: ImportedElement[] = [];
    for (const child of tree ? kids(tree) : []) {
      const at = ['sp', 'pic', 'graphicFrame'].includes(child.localName) ? box(child, scale) : null;
      if (!at) continue;
      if (child.localName === 'pic') {
        if (!withPictures) continue;
        const embed = first(child, 'blip')?.getAttributeNS('http://schemas.openxmlformats.org/officeDocument/2006/relationships', 'embed') ?? first(child, 'blip')?.getAttribute('r:embed');
        const rel = rels.find((r) => r.getAttribute('Id') === embed && /\/(image|media)\//.test(`${r.getAttribute('Type')}/`));
        if (!rel) continue;
        const path = resolveTarget('ppt/slides', rel.getAttribute('Target') ?? '');
        if (!zip.has(path)) continue;
        // Read within the package caps: a picture that unpacks beyond them refuses the whole file.
        const bytes = await zip.bytes(path);
        if (!bytes || bytes.length > MAX_PICTURE_BYTES) continue;
        elements.push({ type: 'image', ...at, picture: new File([bytes as BlobPart], path.split('/').pop() || 'image') });
      } else if (child.localName === 'graphicFrame') {
        const table = tableElement(child, at);
        if (table) elements.push(table);
      } else {
        const text = textElement(child, at);
        if (text) {
          elements.push(text);
          continue;
        }
        const geometry = first(child, 'prstGeom')?.getAttribute('prst');
        if (geometry !== 'rect' && geometry !== 'roundRect') continue;
        const spPr = first(child, 'spPr');
        const fill = solidColour(spPr, true);
        const line = spPr ? first(spPr, 'ln') : null;
        const stroke = line ? solidColour(line) : null;
        if (!fill && !stroke) continue;
        elements.push({ type: 'rect', ...at, ...(fill ? { fill } : {}), ...(stroke ? { stroke } : {}), ...(geometry === 'roundRect' ? { radius: 16 } : {}) });
      }
    }
    slides.push({ bg, notes, elements });
  }
  return slides;
}

/**
 * Uploads the pictures of imported slides, one after another; a picture whose upload fails (or
 * gives no id) is left out. Answers slides ready for the deck.
 */
export async function attachPictures(slides: ImportedSlide[], uploadPicture: (picture: File) => Promise<string | null | undefined>): Promise<SlideInput[]> {
  const out: SlideInput[] = [];
  for (const slide of slides) {
    const elements: Partial<SlideElement>[] = [];
    for (const { picture, ...el } of slide.elements) {
      if (!picture) {
        elements.push(el);
        continue;
      }
      const fileId = await uploadPicture(picture).catch(() => null);
      if (fileId) elements.push({ ...el, fileId });
    }
    out.push({ ...slide, elements });
  }
  return out;
}

/** Reads the slides of a .pptx; with uploadPicture, its pictures are uploaded and kept as image elements. */
export async function PptxImporter(file: Blob, uploadPicture?: (picture: File) => Promise<string | null | undefined>): Promise<SlideInput[]> {
  const slides = await readPptx(file, { pictures: Boolean(uploadPicture) });
  return uploadPicture ? attachPictures(slides, uploadPicture) : slides;
}

// ---------- export ----------

const hex = (c: string | undefined, fallback: string) => (c && /^#[0-9a-f]{6}$/i.test(c) ? c.slice(1).toUpperCase() : fallback);
const font = (f: string | undefined) => (f && FONTS.includes(f) ? f : 'Arial');
const X = (v: number) => (v * 10) / WIDTH;
const Y = (v: number) => (v * 5.625) / HEIGHT;

/** Pictures as data addresses by file id; a picture that cannot be fetched is left out. */
export type PictureLoader = (fileId: string) => Promise<string | null>;

type OutputType = 'blob' | 'uint8array';

/** Writes the deck as a 16:9 .pptx (10 x 5.625 in). */
export async function PptxExporter(slides: Slide[], pictures: PictureLoader, outputType: OutputType = 'blob'): Promise<Blob | Uint8Array> {
  const { default: PptxGenJS } = await import('pptxgenjs');
  const pptx = new PptxGenJS();
  pptx.defineLayout({ name: 'W16x9', width: 10, height: 5.625 });
  pptx.layout = 'W16x9';
  const images = new Map<string, string | null>();
  for (const el of slides.flatMap((s) => s.elements)) {
    if (el.type === 'image' && el.fileId && !images.has(el.fileId)) images.set(el.fileId, await pictures(el.fileId).catch(() => null));
  }
  for (const slide of slides) {
    const s = pptx.addSlide();
    s.background = { color: hex(slide.bg, 'FFFFFF') };
    for (const raw of slide.elements) {
      const el = readElement(raw as unknown as Record<string, unknown>);
      const at = { x: X(el.x), y: Y(el.y), w: X(el.w), h: Y(el.h) };
      if (el.type === 'rect') {
        s.addShape(el.radius ? pptx.ShapeType.roundRect : pptx.ShapeType.rect, {
          ...at,
          fill: { color: hex(el.fill, 'E5E7EB') },
          line: el.stroke ? { color: hex(el.stroke, '9CA3AF'), width: 1 } : { type: 'none' },
          ...(el.radius ? { rectRadius: Math.min(1, el.radius / Math.max(1, Math.min(el.w, el.h) / 2)) } : {}),
        });
      } else if (el.type === 'line') {
        const head = 'triangle' as const;
        s.addShape(pptx.ShapeType.line, {
          x: X(Math.min(el.x, el.x + el.w)), y: Y(Math.min(el.y, el.y + el.h)), w: X(Math.abs(el.w)), h: Y(Math.abs(el.h)),
          flipH: el.w < 0, flipV: el.h < 0,
          line: {
            color: hex(el.stroke ?? el.color, '374151'), width: 2,
            ...(el.arrow === 'end' || el.arrow === 'both' ? { endArrowType: head } : {}),
            ...(el.arrow === 'start' || el.arrow === 'both' ? { beginArrowType: head } : {}),
          },
        });
      } else if (el.type === 'image') {
        const data = el.fileId ? images.get(el.fileId) : null;
        if (data) s.addImage({ data: data.replace(/^data:/, ''), ...at });
      } else if (el.type === 'table') {
        const rows = el.rows ?? 0;
        const cols = el.cols ?? 0;
        if (rows > 0 && cols > 0) {
          const cells = Array.from({ length: rows }, (_, r) => Array.from({ length: cols }, (_, c) => ({ text: el.cells?.[r * cols + c] ?? '', options: el.bold ? { bold: true } : {} })));
          s.addTable(cells, {
            ...at, fontSize: pointsOf(el.fontSize ?? 16), fontFace: font(el.fontFamily), color: hex(el.color, '111827'), valign: 'top',
            border: { type: 'solid', pt: 1, color: hex(el.stroke, 'D1D5DB') },
          });
        }
      } else {
        s.addText(el.text ?? '', {
          ...at, fontSize: pointsOf(el.fontSize ?? 24), fontFace: font(el.fontFamily), bold: Boolean(el.bold), italic: Boolean(el.italic),
          color: hex(el.color, '111827'), align: el.align ?? 'left', valign: 'middle', wrap: true,
        });
      }
    }
    if (slide.notes.trim()) s.addNotes(slide.notes);
  }
  return pptx.write({ outputType }) as Promise<Blob | Uint8Array>;
}
