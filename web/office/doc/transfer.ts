/**
 * Import of .docx and text files into the document editor, and export of a document as HTML,
 * plain text and .docx. Every export starts from the accepted document: the text as it reads with
 * every tracked change accepted.
 */
import { getHTMLFromFragment, type JSONContent } from '@tiptap/core';
import { Node as PMNode, type Schema } from '@tiptap/pm/model';
import { prosemirrorJSONToYXmlFragment } from '@tiptap/y-tiptap';
import type * as Y from 'yjs';
import { NotAPackage, openPackage, PackageTooLarge, type PackageLimits } from '../exchange/package';
import { FONTS, isSafeLink } from './schema';

type Json = JSONContent;

const TRACK_MARKS = new Set(['trackInsertion', 'trackDeletion']);
const COLOUR = /^(#[0-9a-f]{3,8}|rgba?\(\s*[\d.%\s,]+\))$/i;
const LENGTH = /^\d+(\.\d+)?(px|pt|em|rem|%)?$/;

/** Style values kept in an export: colours, known fonts and plain lengths (no CSS that could load anything). */
function cleanMark(mark: NonNullable<Json['marks']>[number]): NonNullable<Json['marks']>[number] | null {
  if (TRACK_MARKS.has(mark.type)) return null;
  const attrs = { ...(mark.attrs ?? {}) } as Record<string, unknown>;
  if (mark.type === 'link') {
    if (typeof attrs.href !== 'string' || !isSafeLink(attrs.href)) return null;
  }
  for (const key of ['color', 'backgroundColor']) {
    if (attrs[key] != null && !(typeof attrs[key] === 'string' && COLOUR.test(attrs[key] as string))) attrs[key] = null;
  }
  if (attrs.fontFamily != null && !FONTS.includes(String(attrs.fontFamily))) attrs.fontFamily = null;
  for (const key of ['fontSize', 'lineHeight']) {
    if (attrs[key] != null && !LENGTH.test(String(attrs[key]))) attrs[key] = null;
  }
  return mark.attrs ? { ...mark, attrs } : mark;
}

/**
 * The document with every tracked change accepted: deleted text gone, the change marks dropped,
 * and a paragraph or heading that had content but has none left removed.
 */
export function acceptedDocument(doc: Json): Json {
  const walk = (node: Json): Json | null => {
    if (node.type === 'text' && node.marks?.some((m) => m.type === 'trackDeletion')) return null;
    const out: Json = { ...node };
    if (node.marks) {
      const marks = node.marks.map(cleanMark).filter((m): m is NonNullable<typeof m> => m !== null);
      if (marks.length) out.marks = marks;
      else delete out.marks;
    }
    if (node.content) {
      const content = node.content.map(walk).filter((n): n is Json => n !== null);
      if ((node.type === 'paragraph' || node.type === 'heading') && node.content.length > 0 && content.length === 0) return null;
      out.content = content;
    }
    return out;
  };
  return walk(doc) ?? { type: 'doc', content: [] };
}

/** The plain text of a document, its blocks apart by one empty line. */
export function documentText(doc: Json): string {
  const blocks: string[] = [];
  const inline = (node: Json): string => {
    if (node.type === 'text') return node.text ?? '';
    if (node.type === 'hardBreak') return '\n';
    return (node.content ?? []).map(inline).join('');
  };
  const walk = (node: Json) => {
    const children = node.content ?? [];
    const isTextBlock = node.type === 'paragraph' || node.type === 'heading' || node.type === 'codeBlock';
    if (isTextBlock) blocks.push(children.map(inline).join(''));
    else if (node.type === 'tableOfContents') blocks.push('Contents');
    else children.forEach(walk);
  };
  walk(acceptedDocument(doc));
  return blocks.join('\n\n');
}

/** The accepted document serialised with the editor's schema (the serialiser escapes every text and attribute). */
export function acceptedHtml(doc: Json, schema: Schema): string {
  return getHTMLFromFragment(PMNode.fromJSON(schema, acceptedDocument(doc)).content, schema);
}

/**
 * Replaces the whole shared document in one transaction: the fragment is cleared and the new
 * document written into it, so every member sees the replacement as one change.
 */
export function replaceSharedDocument(doc: Y.Doc, schema: Schema, json: Json) {
  const fragment = doc.getXmlFragment('default');
  // Checked against the schema first: a document it cannot hold leaves the content as it was.
  PMNode.fromJSON(schema, json).check();
  doc.transact(() => {
    fragment.delete(0, fragment.length);
    prosemirrorJSONToYXmlFragment(schema, json, fragment);
  });
}

const ESCAPES: Record<string, string> = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' };
export const escapeHtml = (text: string) => text.replace(/[&<>"']/g, (c) => ESCAPES[c]!);

/** A complete HTML page around already serialised content. */
export function htmlPage(title: string, body: string): string {
  return `<!doctype html>\n<html>\n<head>\n<meta charset="utf-8">\n<title>${escapeHtml(title)}</title>\n</head>\n<body>\n${body}\n</body>\n</html>\n`;
}

// ---------- import ----------

/** Split at line breaks (CR LF or LF): one plain paragraph per line, empty lines kept as empty paragraphs. */
export function textToDocument(text: string): Json {
  const lines = text.split(/\r?\n/);
  return { type: 'doc', content: lines.map((line) => (line ? { type: 'paragraph', content: [{ type: 'text', text: line }] } : { type: 'paragraph' })) };
}

export const MAX_IMPORT_BYTES = 50 * 1024 * 1024;
export const MAX_IMPORT_IMAGE_BYTES = 10 * 1024 * 1024;

export class ImportError extends Error {
  constructor(message: string) {
    super(message);
    this.name = 'ImportError';
  }
}

const FORBIDDEN_TAGS = ['style', 'form', 'input', 'button', 'textarea', 'select', 'iframe', 'frame', 'object', 'embed', 'base', 'meta', 'link', 'svg', 'math'];

/**
 * Outside HTML made safe for the editor: no scripts, handlers, frames, forms or styles; links only
 * to web, mail or telephone addresses; pictures only inline (data addresses) or on the web.
 */
export async function sanitizeImportedHtml(html: string): Promise<string> {
  const { default: DOMPurify } = await import('dompurify');
  const clean = DOMPurify.sanitize(html, { FORBID_TAGS: FORBIDDEN_TAGS, FORBID_ATTR: ['style', 'srcset', 'formaction'], ALLOW_DATA_ATTR: false });
  const holder = new DOMParser().parseFromString(`<div>${clean}</div>`, 'text/html').body.firstElementChild as HTMLElement;
  for (const a of Array.from(holder.querySelectorAll('a'))) {
    const href = a.getAttribute('href');
    if (href !== null && !isSafeLink(href)) a.removeAttribute('href');
  }
  for (const img of Array.from(holder.querySelectorAll('img'))) {
    const src = img.getAttribute('src') ?? '';
    if (!/^(data:image\/(png|jpe?g|gif|bmp|webp);base64,|https?:)/i.test(src)) img.remove();
  }
  return holder.innerHTML;
}

const formatMb = (bytes: number) => `${Number((bytes / 1024 / 1024).toFixed(2))} MB`;

/** Refuses a file too large to import, before anything reads it. */
export function refuseLargeImport(file: Blob): void {
  if (file.size > MAX_IMPORT_BYTES) throw new ImportError(`That file is too large to import (the limit is ${MAX_IMPORT_BYTES / 1024 / 1024} MB).`);
}

/** A page break in a paragraph's properties becomes a break run at its start, which the converter knows. */
export function pageBreaksAsRuns(xml: string): string {
  return xml.replace(/<w:p\b([^>]*)>(\s*<w:pPr\b[^>]*>)([\s\S]*?)(<\/w:pPr>)/g, (whole, attrs: string, open: string, props: string, close: string) => {
    const tag = /<w:pageBreakBefore\b([^>]*)\/?>/.exec(props);
    if (!tag || /\bw:val="(?:0|false|off)"/.test(tag[1] ?? '')) return whole;
    return `<w:p${attrs}>${open}${props.replace(tag[0], '')}${close}<w:r><w:br w:type="page"/></w:r>`;
  });
}

/** The class the converter gives a page break, turned into the editor's page break below. */
const PAGE_BREAK_CLASS = 'office-imported-page-break';

/**
 * A .docx turned into safe HTML; a file that is not one, or too large, gives a clear error. The
 * package is read through the bounded reader (its parts inflated within caps, whatever sizes they
 * declare) and handed on repacked at its true sizes, so the converter never inflates a bomb.
 */
export async function docxToHtml(file: Blob, maxImageBytes = MAX_IMPORT_IMAGE_BYTES, limits?: PackageLimits): Promise<string> {
  refuseLargeImport(file);
  let bytes: Uint8Array;
  try {
    const pkg = await openPackage(file, limits);
    const body = await pkg.text('word/document.xml');
    if (body === null) throw new NotAPackage('no document body');
    bytes = await pkg.repack({ 'word/document.xml': pageBreaksAsRuns(body) });
  } catch (error) {
    if (error instanceof PackageTooLarge) throw new ImportError(`That file is too large to import: ${error.message}.`);
    throw new ImportError('That file is not a readable .docx document.');
  }
  const mammothModule = await import('mammoth');
  const mammoth = (mammothModule as unknown as { default?: typeof mammothModule }).default ?? mammothModule;
  let tooLarge = false;
  const convertImage = mammoth.images.imgElement(async (image) => {
    const data = await image.readAsBase64String();
    if (data.length * 0.75 > maxImageBytes) {
      tooLarge = true;
      return { src: '' };
    }
    return { src: `data:${image.contentType};base64,${data}` };
  });
  let result: { value: string };
  try {
    // The browser build reads `arrayBuffer`, the Node build (tests) `buffer`.
    const buffer = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
    const input = { arrayBuffer: buffer, buffer } as unknown as { arrayBuffer: ArrayBuffer };
    result = await mammoth.convertToHtml(input, { convertImage, styleMap: [`br[type='page'] => hr.${PAGE_BREAK_CLASS}:fresh`] });
  } catch (error) {
    if (error instanceof ImportError) throw error;
    throw new ImportError('That file is not a readable .docx document.');
  }
  if (tooLarge) throw new ImportError(`The document holds a picture larger than ${formatMb(maxImageBytes)}; make it smaller and import again.`);
  const html = await sanitizeImportedHtml(result.value);
  return html.replace(new RegExp(`<hr class="${PAGE_BREAK_CLASS}">`, 'g'), '<div data-page-break="true"></div>');
}

/** Which way a file is imported: .docx by its name (any case), everything else as text. */
export const isDocxName = (name: string) => /\.docx$/i.test(name);
