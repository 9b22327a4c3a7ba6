/**
 * The document editor's node and mark types. The same list builds the live editor, the headless
 * editors of import and export, and the tests, so a document reads the same everywhere.
 */
import { Mark, Node, mergeAttributes, type AnyExtension } from '@tiptap/core';
import StarterKit from '@tiptap/starter-kit';
import { BackgroundColor, Color, FontFamily, FontSize, LineHeight, TextStyle } from '@tiptap/extension-text-style';
import Highlight from '@tiptap/extension-highlight';
import Image from '@tiptap/extension-image';
import Subscript from '@tiptap/extension-subscript';
import Superscript from '@tiptap/extension-superscript';
import TextAlign from '@tiptap/extension-text-align';
import { Table, TableCell, TableHeader, TableRow } from '@tiptap/extension-table';

/** Link addresses the editor keeps: web, mail and telephone only (no script or data addresses). */
export function isSafeLink(href: string): boolean {
  return /^(https?:|mailto:|tel:)/i.test(href.trim());
}

export const PageBreak = Node.create({
  name: 'pageBreak',
  group: 'block',
  atom: true,
  selectable: true,
  parseHTML: () => [
    { tag: 'div[data-page-break]' },
    { tag: 'div', getAttrs: (el) => (/page-break/i.test((el as HTMLElement).getAttribute('style') ?? '') ? {} : false) },
  ],
  renderHTML: () => ['div', { 'data-page-break': 'true', class: 'office-page-break' }],
});

export const TableOfContents = Node.create({
  name: 'tableOfContents',
  group: 'block',
  atom: true,
  draggable: true,
  selectable: true,
  parseHTML: () => [{ tag: 'div[data-toc]' }],
  renderHTML: () => ['div', { 'data-toc': 'true', class: 'office-toc' }, 'Contents'],
});

export const CommentAnchor = Mark.create({
  name: 'commentAnchor',
  inclusive: false,
  excludes: '',
  addAttributes: () => ({
    id: { default: null, parseHTML: (el) => el.getAttribute('data-comment-id'), renderHTML: (a) => (a.id ? { 'data-comment-id': a.id } : {}) },
  }),
  parseHTML: () => [{ tag: 'span[data-comment-id]' }],
  renderHTML: ({ HTMLAttributes }) => ['span', mergeAttributes(HTMLAttributes, { class: 'comment-anchor' }), 0],
});

const trackAttributes = () => ({
  author: { default: null, parseHTML: (el: HTMLElement) => el.getAttribute('data-author'), renderHTML: (a: Record<string, unknown>) => (a.author ? { 'data-author': a.author } : {}) },
  authorId: { default: null, parseHTML: (el: HTMLElement) => el.getAttribute('data-author-id'), renderHTML: (a: Record<string, unknown>) => (a.authorId ? { 'data-author-id': a.authorId } : {}) },
  at: {
    default: null,
    parseHTML: (el: HTMLElement) => (el.getAttribute('data-at') ? Number(el.getAttribute('data-at')) : null),
    renderHTML: (a: Record<string, unknown>) => (a.at ? { 'data-at': String(a.at) } : {}),
  },
});

const trackTitle = (label: string, author: unknown) => (typeof author === 'string' && author ? `${label} — ${author}` : label);

export const TrackInsertion = Mark.create({
  name: 'trackInsertion',
  inclusive: false,
  excludes: 'trackDeletion',
  addAttributes: trackAttributes,
  parseHTML: () => [{ tag: 'span[data-track-insertion]' }],
  renderHTML: ({ mark, HTMLAttributes }) => ['span', mergeAttributes(HTMLAttributes, { 'data-track-insertion': 'true', title: trackTitle('Inserted', mark.attrs.author) }), 0],
});

export const TrackDeletion = Mark.create({
  name: 'trackDeletion',
  inclusive: false,
  excludes: 'trackInsertion',
  addAttributes: trackAttributes,
  parseHTML: () => [{ tag: 'span[data-track-deletion]' }],
  renderHTML: ({ mark, HTMLAttributes }) => ['span', mergeAttributes(HTMLAttributes, { 'data-track-deletion': 'true', title: trackTitle('Deleted', mark.attrs.author) }), 0],
});

export type ImageAlign = 'left' | 'center' | 'right';
const MARGINS: Record<ImageAlign, string> = { left: '0', center: '0 auto', right: '0 0 0 auto' };

/** A width in percent of the text width, in steps of 10 between 10 and 100. */
export function clampImageWidth(width: unknown): number {
  const n = typeof width === 'number' ? width : Number.parseFloat(String(width ?? ''));
  if (!Number.isFinite(n)) return 100;
  return Math.min(100, Math.max(10, Math.round(n / 10) * 10));
}

export const OfficeImage = Image.extend({
  addAttributes() {
    return {
      ...this.parent?.(),
      src: { default: '', parseHTML: (el) => el.getAttribute('src') ?? '' },
      alt: { default: null },
      fileId: { default: null, parseHTML: (el) => el.getAttribute('data-file-id'), renderHTML: (a) => (a.fileId ? { 'data-file-id': a.fileId } : {}) },
      align: {
        default: 'left',
        parseHTML: (el) => (['left', 'center', 'right'].includes(el.getAttribute('data-align') ?? '') ? el.getAttribute('data-align') : 'left'),
        renderHTML: (a) => ({ 'data-align': a.align }),
      },
      width: {
        default: 100,
        parseHTML: (el) => clampImageWidth((el as HTMLElement).style?.width || 100),
        renderHTML: (a) => {
          const align = (a.align as ImageAlign) in MARGINS ? (a.align as ImageAlign) : 'left';
          return { style: `width:${clampImageWidth(a.width)}%; display:block; margin:${MARGINS[align]}; max-width:100%; height:auto` };
        },
      },
    };
  },
}).configure({ allowBase64: true });

/** Every extension of the document schema, without the collaboration binding; the live editor draws pictures and contents its own way. */
export function documentExtensions(views: { image?: AnyExtension; contents?: AnyExtension } = {}): AnyExtension[] {
  return [
    StarterKit.configure({
      undoRedo: false,
      trailingNode: false,
      link: { openOnClick: false, autolink: true, isAllowedUri: (url) => isSafeLink(url) },
    }),
    TextStyle, Color, BackgroundColor, FontFamily, FontSize, LineHeight,
    Highlight.configure({ multicolor: true }),
    views.image ?? OfficeImage,
    Subscript, Superscript,
    TextAlign.configure({ types: ['heading', 'paragraph'] }),
    Table.configure({ resizable: false }), TableRow, TableHeader, TableCell,
    PageBreak, views.contents ?? TableOfContents, CommentAnchor, TrackInsertion, TrackDeletion,
  ];
}

export const FONTS = ['Arial', 'Calibri', 'Cambria', 'Comic Sans MS', 'Courier New', 'Georgia', 'Impact', 'Segoe UI', 'Tahoma', 'Times New Roman', 'Trebuchet MS', 'Verdana'];
export const FONT_SIZES = [8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 32, 36, 48, 60, 72];
export const LINE_SPACINGS = ['1.0', '1.15', '1.5', '2.0', '2.5', '3.0'];
