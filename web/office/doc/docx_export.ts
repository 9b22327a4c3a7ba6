/**
 * Writes a document as a .docx file with the docx library (loaded on first use). Pictures come
 * only from inline data addresses or from the file store: a web address written into a document
 * by a collaborator is never fetched, so exporting cannot make this machine call other hosts.
 */
import type { JSONContent } from '@tiptap/core';
import { acceptedDocument } from './transfer';

type Json = JSONContent;
type Docx = typeof import('docx');

export interface Picture {
  data: Uint8Array;
  type: 'png' | 'jpg' | 'gif' | 'bmp';
  width: number;
  height: number;
}

/** Where the exporter gets bytes for a file-store id (the download address of the file). */
export interface PictureSource {
  fileBytes(fileId: string): Promise<{ bytes: Uint8Array; mimeType: string }>;
  /** Draws an SVG picture as PNG; absent outside a browser. */
  rasterSvg?(bytes: Uint8Array): Promise<Uint8Array>;
}

/** The picture's format by its first bytes; anything but PNG, JPEG, GIF and BMP is null. */
export function pictureType(bytes: Uint8Array): Picture['type'] | null {
  if (bytes[0] === 0x89 && bytes[1] === 0x50 && bytes[2] === 0x4e && bytes[3] === 0x47) return 'png';
  if (bytes[0] === 0xff && bytes[1] === 0xd8) return 'jpg';
  if (bytes[0] === 0x47 && bytes[1] === 0x49 && bytes[2] === 0x46) return 'gif';
  if (bytes[0] === 0x42 && bytes[1] === 0x4d) return 'bmp';
  return null;
}

/** The picture's own size from its header, or null when it cannot be read. */
export function pictureSize(bytes: Uint8Array, type: Picture['type']): { width: number; height: number } | null {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  try {
    if (type === 'png') return { width: view.getUint32(16), height: view.getUint32(20) };
    if (type === 'gif') return { width: view.getUint16(6, true), height: view.getUint16(8, true) };
    if (type === 'bmp') return { width: view.getInt32(18, true), height: Math.abs(view.getInt32(22, true)) };
    let at = 2;
    while (at + 9 < bytes.length) {
      if (bytes[at] !== 0xff) return null;
      const marker = bytes[at + 1]!;
      const length = view.getUint16(at + 2);
      if (marker >= 0xc0 && marker <= 0xcf && marker !== 0xc4 && marker !== 0xc8 && marker !== 0xcc) {
        return { width: view.getUint16(at + 7), height: view.getUint16(at + 5) };
      }
      at += 2 + length;
    }
  } catch {
    return null;
  }
  return null;
}

/** Wider than 500 px is scaled to 500 wide, the height in proportion; a zero size becomes 500 x 300. */
export function exportSize(size: { width: number; height: number } | null): { width: number; height: number } {
  if (!size || size.width <= 0 || size.height <= 0) return { width: 500, height: 300 };
  if (size.width <= 500) return size;
  return { width: 500, height: Math.round((size.height * 500) / size.width) };
}

function dataUrlBytes(url: string): { bytes: Uint8Array; mimeType: string } | null {
  const match = /^data:([^;,]*)(;base64)?,(.*)$/is.exec(url);
  if (!match) return null;
  const body = match[3]!;
  if (match[2]) {
    const text = atob(body.replace(/\s+/g, ''));
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
    return { bytes, mimeType: match[1] || 'application/octet-stream' };
  }
  return { bytes: new TextEncoder().encode(decodeURIComponent(body)), mimeType: match[1] || 'text/plain' };
}

/** The key of an image node: its file id, else its address. */
const imageKey = (node: Json) => (typeof node.attrs?.fileId === 'string' && node.attrs.fileId ? node.attrs.fileId : String(node.attrs?.src ?? ''));

/** Fetches one picture; any failure, a web address or an unusable format leaves it out (null). */
export async function loadPicture(key: string, source: PictureSource): Promise<Picture | null> {
  try {
    if (!key || /^(https?:|blob:|file:|\/\/)/i.test(key) || /^[a-z][a-z0-9+.-]*:/i.test(key) && !key.startsWith('data:')) return null;
    let got = key.startsWith('data:') ? dataUrlBytes(key) : await source.fileBytes(key);
    if (!got) return null;
    if (/svg/i.test(got.mimeType)) {
      if (!source.rasterSvg) return null;
      got = { bytes: await source.rasterSvg(got.bytes), mimeType: 'image/png' };
    }
    const type = pictureType(got.bytes);
    if (!type) return null;
    return { data: got.bytes, type, ...exportSize(pictureSize(got.bytes, type)) };
  } catch {
    return null;
  }
}

function collect(node: Json, test: (n: Json) => boolean, out: Json[] = []): Json[] {
  if (test(node)) out.push(node);
  for (const child of node.content ?? []) collect(child, test, out);
  return out;
}

interface ListContext {
  kind: 'bullet' | 'ordered';
  depth: number;
  position: number;
}

/** Builds the .docx file of a document (tracked changes accepted). */
export async function DocxExporter(document: Json, source: PictureSource): Promise<Blob> {
  const docx: Docx = await import('docx');
  const { Document, Packer, Paragraph, TextRun, ImageRun, HeadingLevel, Table, TableRow, TableCell, WidthType, BorderStyle } = docx;
  const doc = acceptedDocument(document);

  const pictures = new Map<string, Picture | null>();
  for (const image of collect(doc, (n) => n.type === 'image')) {
    const key = imageKey(image);
    if (!pictures.has(key)) pictures.set(key, await loadPicture(key, source));
  }
  const headings = collect(doc, (n) => n.type === 'heading').map((h) => ({
    level: Math.min(6, Math.max(1, Number(h.attrs?.level) || 1)),
    text: (h.content ?? []).map((c) => c.text ?? '').join(''),
  }));

  const runs = (nodes: Json[] = []) => nodes.map((node) => {
    if (node.type === 'hardBreak') return new TextRun({ text: '', break: 1 });
    const marks = new Set((node.marks ?? []).map((m) => m.type));
    return new TextRun({
      text: node.text ?? '',
      bold: marks.has('bold') || undefined,
      italics: marks.has('italic') || undefined,
      strike: marks.has('strike') || undefined,
      font: marks.has('code') ? 'Courier New' : undefined,
    });
  });
  const HEADINGS = [HeadingLevel.HEADING_1, HeadingLevel.HEADING_2, HeadingLevel.HEADING_3];
  const allBorders = { style: BorderStyle.SINGLE, size: 4, color: '000000' };

  type Block = InstanceType<typeof Paragraph> | InstanceType<typeof Table>;
  const blocks = (node: Json, list: ListContext | null): Block[] => {
    switch (node.type) {
      case 'paragraph': {
        if (list?.kind === 'ordered') return [new Paragraph({ children: [new TextRun({ text: `${list.position}. `, bold: true }), ...runs(node.content)] })];
        if (list?.kind === 'bullet') return [new Paragraph({ children: runs(node.content), bullet: { level: Math.min(8, list.depth) } })];
        return [new Paragraph({ children: runs(node.content) })];
      }
      case 'heading': {
        const level = Math.min(3, Math.max(1, Number(node.attrs?.level) || 1));
        return [new Paragraph({ children: runs(node.content), heading: HEADINGS[level - 1] })];
      }
      case 'bulletList':
      case 'orderedList': {
        const depth = list ? list.depth + 1 : 0;
        const kind = node.type === 'bulletList' ? 'bullet' : 'ordered';
        return (node.content ?? []).flatMap((item, i) => (item.content ?? []).flatMap((child) => blocks(child, { kind, depth, position: i + 1 })));
      }
      case 'listItem':
        return (node.content ?? []).flatMap((child) => blocks(child, list));
      case 'table':
        return [new Table({
          width: { size: 100, type: WidthType.PERCENTAGE },
          borders: { top: allBorders, bottom: allBorders, left: allBorders, right: allBorders, insideHorizontal: allBorders, insideVertical: allBorders },
          rows: (node.content ?? []).map((row) => new TableRow({
            children: (row.content ?? []).map((cell) => {
              const inner = (cell.content ?? []).flatMap((child) => blocks(child, null));
              return new TableCell({ width: { size: 100, type: WidthType.PERCENTAGE }, children: inner.length ? inner : [new Paragraph({})] });
            }),
          })),
        })];
      case 'image': {
        const picture = pictures.get(imageKey(node));
        if (!picture) return [];
        return [new Paragraph({ children: [new ImageRun({ type: picture.type, data: picture.data, transformation: { width: picture.width, height: picture.height } })] })];
      }
      case 'codeBlock': {
        const lines = (node.content ?? []).map((c) => c.text ?? '').join('').split('\n');
        return [new Paragraph({ children: lines.map((line, i) => new TextRun({ text: line, break: i ? 1 : undefined, font: 'Courier New', size: 20 })) })];
      }
      case 'horizontalRule':
        return [new Paragraph({ thematicBreak: true, children: [] })];
      case 'pageBreak':
        return [new Paragraph({ pageBreakBefore: true, children: [] })];
      case 'tableOfContents':
        return headings.map((h) => new Paragraph({ children: [new TextRun(`${'    '.repeat(h.level - 1)}${h.text.trim() || '(untitled)'}`)] }));
      default:
        return (node.content ?? []).flatMap((child) => blocks(child, list));
    }
  };

  const children = (doc.content ?? []).flatMap((node) => blocks(node, null));
  // The heading styles carry their outline level, which navigators and tables of contents read.
  const outline = (level: number) => ({ paragraph: { outlineLevel: level } });
  const styles = { default: { heading1: outline(0), heading2: outline(1), heading3: outline(2) } };
  const file = new Document({ styles, sections: [{ children: children.length ? children : [new Paragraph({})] }] });
  return Packer.toBlob(file);
}
