/**
 * The word-processing editor of an office document: rich text bound to the session's shared
 * document, with tracked changes, anchored comments, contents, page layout, import and export.
 */
import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { EditorContent, useEditor } from '@tiptap/react';
import { generateJSON, type JSONContent } from '@tiptap/core';
import { DOMParser as PMDOMParser } from '@tiptap/pm/model';
import Collaboration from '@tiptap/extension-collaboration';
import CollaborationCaret from '@tiptap/extension-collaboration-caret';
import {
  AlignCenter, AlignJustify, AlignLeft, AlignRight, Bold, ChevronLeft, ChevronRight, Code2, FileText, FileType, Image as ImageIcon, Italic, List,
  ListOrdered, ListTree, MessageSquarePlus, Printer, Redo2, RemoveFormatting, Strikethrough, Subscript, Superscript, Table, Underline, Undo2, Upload,
} from 'lucide-react';
import { toast, toastError } from '@zentrova-one/ui';
import { downloadFile, uploadFile } from '../../app/files';
import { createOfficeDocumentComment } from '../api';
import { publishOfficeAiEditor } from '../ai_assist';
import { downloadOfficeFile, downloadOfficeText, officeFileName, OfficeImportReport, preserveSourceFile } from '../exchange';
import type { OfficeSessionHandle, CollabUser } from '../session';
import type { OfficeComment, OfficePageSettings, PageSize } from '../types';
import { activeHeading, anchorsToRemove, commentQuote, countText, outline, pageGeometry, printPageRule, ZOOMS } from './layout';
import { documentExtensions, FONT_SIZES, FONTS, LINE_SPACINGS } from './schema';
import { currentChange, pendingChanges, pendingLabel, resolveChanges, stepChange, TrackChanges, type ChangeKind } from './track_changes';
import { acceptedHtml, docxToHtml, documentText, escapeHtml, htmlPage, isDocxName, refuseLargeImport, replaceSharedDocument, textToDocument } from './transfer';
import { HeadingNumbers, headingNumbersKey, LiveContents, LiveImage } from './views';
import './editor.css';

export interface DocEditorProps {
  session: OfficeSessionHandle;
  user: CollabUser;
  canWrite: boolean;
  title: string;
  documentId: string;
  pageSettings?: OfficePageSettings;
  onPageSettingsChange?(settings: OfficePageSettings): void;
  comments?: OfficeComment[];
  commentsReady?: boolean;
  onCommentsChanged?(): void;
}

const DEFAULT_PAGE: OfficePageSettings = { size: 'A4', orientation: 'portrait' };
const MM_TO_PX = 96 / 25.4;

function useSessionState(session: OfficeSessionHandle) {
  const [connected, setConnected] = useState(session.isConnected());
  const provider = session.provider as unknown as { synced?: boolean; on(e: 'sync', l: (s: boolean) => void): void; off(e: 'sync', l: (s: boolean) => void): void };
  const [synced, setSynced] = useState(Boolean(provider.synced));
  useEffect(() => session.onStatus(setConnected), [session]);
  useEffect(() => {
    if (typeof provider.on !== 'function') return;
    provider.on('sync', setSynced);
    return () => provider.off?.('sync', setSynced);
  }, [provider]);
  return { connected, synced };
}

/** The document's extensions for the live editor. */
function liveExtensions(session: OfficeSessionHandle, user: CollabUser) {
  return [
    ...documentExtensions({ image: LiveImage, contents: LiveContents }),
    Collaboration.configure({ document: session.doc, field: 'default' }),
    CollaborationCaret.configure({ provider: session.provider, user: { ...user } }),
    TrackChanges,
    HeadingNumbers,
  ];
}

function Tool({ label, onClick, active, disabled, children }: { label: string; onClick(): void; active?: boolean; disabled?: boolean; children: ReactNode }) {
  return (
    <button type="button" title={label} aria-label={label} aria-pressed={active} disabled={disabled} onMouseDown={(e) => e.preventDefault()} onClick={onClick}
      className={`inline-flex h-7 min-w-7 items-center justify-center gap-1 rounded px-1.5 text-xs hover:bg-surface-muted disabled:opacity-40 ${active ? 'bg-primary/15 text-primary' : ''}`}>
      {children}
    </button>
  );
}

function Pick({ label, value, onChange, options }: { label: string; value: string; onChange(v: string): void; options: [string, string][] }) {
  return (
    <select aria-label={label} title={label} value={value} onChange={(e) => onChange(e.target.value)} className="h-7 rounded border border-border bg-surface px-1 text-xs">
      {options.map(([v, text]) => <option key={v} value={v}>{text}</option>)}
    </select>
  );
}

function Colour({ label, value, onChange }: { label: string; value: string; onChange(v: string): void }) {
  return <input type="color" aria-label={label} title={label} value={value} onChange={(e) => onChange(e.target.value)} className="h-7 w-7 cursor-pointer rounded border border-border" />;
}

const Sep = () => <span className="mx-1 h-5 w-px bg-border" />;

async function fileBytes(fileId: string) {
  const blob = await downloadFile(fileId);
  return { bytes: new Uint8Array(await blob.arrayBuffer()), mimeType: blob.type };
}

/** An SVG drawn at its own size (300 x 150 when it has none) and taken as PNG. */
async function rasterSvg(bytes: Uint8Array): Promise<Uint8Array> {
  const url = URL.createObjectURL(new Blob([bytes as BlobPart], { type: 'image/svg+xml' }));
  try {
    const img = new Image();
    await new Promise<void>((resolve, reject) => {
      img.onload = () => resolve();
      img.onerror = () => reject(new Error('Unreadable SVG'));
      img.src = url;
    });
    const canvas = document.createElement('canvas');
    canvas.width = img.naturalWidth || 300;
    canvas.height = img.naturalHeight || 150;
    canvas.getContext('2d')!.drawImage(img, 0, 0, canvas.width, canvas.height);
    const blob = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, 'image/png'));
    if (!blob) throw new Error('Unreadable SVG');
    return new Uint8Array(await blob.arrayBuffer());
  } finally {
    URL.revokeObjectURL(url);
  }
}

/** Prints the document alone, in a frame of its own, with the page layout and header and footer on every page. */
function printDocument(html: string, title: string, page: OfficePageSettings) {
  const geometry = pageGeometry(page);
  const edge = `${6 - geometry.paddingMm}mm`;
  const header = page.header ? `<div class="hdr">${escapeHtml(page.header)}</div>` : '';
  const footer = page.footer ? `<div class="ftr">${escapeHtml(page.footer)}</div>` : '';
  const style = `${printPageRule(page)} body{font-family:Arial,sans-serif;color:#1f2937;margin:0}
.hdr,.ftr{position:fixed;left:0;right:0;font-size:10pt;color:#6b7280}.hdr{top:${edge}}.ftr{bottom:${edge}}
.office-page-break{break-after:page;height:0}.office-toc{border:1px solid #d1d5db;padding:8px}
span[data-track-deletion]{display:none} table{border-collapse:collapse}td,th{border:1px solid #d1d5db;padding:4px}`;
  const frame = document.createElement('iframe');
  frame.style.cssText = 'position:fixed;width:0;height:0;border:0;right:0;bottom:0';
  document.body.appendChild(frame);
  const doc = frame.contentDocument!;
  doc.open();
  doc.write(htmlPage(title, `${header}${footer}${html}`).replace('</head>', `<style>${style}</style></head>`));
  doc.close();
  const win = frame.contentWindow!;
  win.focus();
  win.print();
  setTimeout(() => frame.remove(), 1000);
}

export default function DocEditor(props: DocEditorProps) {
  const { session, user, canWrite, title, documentId } = props;
  const page = props.pageSettings ?? DEFAULT_PAGE;
  const { connected, synced } = useSessionState(session);
  const [tracking, setTracking] = useState(false);
  const [numbers, setNumbers] = useState(false);
  const [outlineOpen, setOutlineOpen] = useState(false);
  const [zoom, setZoom] = useState(100);
  const [commentBox, setCommentBox] = useState<string | null>(null);
  const [posting, setPosting] = useState(false);
  const [navigated, setNavigated] = useState<{ from: number; kind: ChangeKind } | null>(null);
  const importInput = useRef<HTMLInputElement>(null);
  const imageInput = useRef<HTMLInputElement>(null);
  const uploadImageRef = useRef<(file: File) => void>(() => undefined);

  const extensions = useMemo(() => liveExtensions(session, user), [session]); // eslint-disable-line react-hooks/exhaustive-deps
  const editor = useEditor({
    extensions,
    editable: canWrite,
    immediatelyRender: true,
    shouldRerenderOnTransaction: true,
    editorProps: {
      attributes: { class: 'office-doc-content focus:outline-none', 'data-testid': 'office-doc-text' },
      handlePaste: (_view, event) => {
        const file = Array.from(event.clipboardData?.files ?? []).find((f) => f.type.startsWith('image/'));
        if (!file) return false;
        uploadImageRef.current(file);
        return true;
      },
    },
  }, [extensions]);

  // Under React's double mounting the first editor is gone before its effects run; they wait for the next.
  useEffect(() => {
    if (editor.isDestroyed) return;
    editor.setEditable(canWrite);
    editor.commands.setTrackAuthor({ name: user.name, id: user.id });
  }, [editor, canWrite, user]);
  useEffect(() => {
    if (editor.isDestroyed) return;
    editor.commands.setTrackChanges(tracking && canWrite);
  }, [editor, tracking, canWrite]);
  useEffect(() => {
    if (editor.isDestroyed) return;
    editor.view.dispatch(editor.state.tr.setMeta(headingNumbersKey, numbers));
  }, [editor, numbers]);
  useEffect(() => {
    if (editor.isDestroyed) return;
    editor.commands.updateUser?.({ ...user });
  }, [editor, user]);

  // Anchors of resolved comments, and of open ones that disappeared, lose their marks.
  const seenComments = useRef<OfficeComment[] | null>(null);
  useEffect(() => {
    if (!props.commentsReady || !props.comments) return;
    const remove = anchorsToRemove(seenComments.current, props.comments);
    seenComments.current = props.comments;
    if (!remove.size || !canWrite || editor.isDestroyed) return;
    const tr = editor.state.tr;
    editor.state.doc.descendants((node, pos) => {
      for (const mark of node.marks) {
        if (mark.type.name === 'commentAnchor' && remove.has(mark.attrs.id)) tr.removeMark(pos, pos + node.nodeSize, mark);
      }
    });
    if (tr.docChanged) editor.view.dispatch(tr);
  }, [editor, props.comments, props.commentsReady, canWrite]);

  // The AI panel of this document reads the selection and text and inserts its answers here.
  useEffect(() => {
    if (editor.isDestroyed) return;
    return publishOfficeAiEditor(documentId, {
      kind: 'doc',
      selection: () => {
        const { from, to, empty } = editor.state.selection;
        return empty ? '' : editor.state.doc.textBetween(from, to, '\n', ' ');
      },
      text: () => editor.state.doc.textBetween(0, editor.state.doc.content.size, '\n', ' '),
      insertHtml: (html, at) => {
        if (!editor.isEditable) return;
        if (at === 'end') editor.chain().insertContentAt(editor.state.doc.content.size, html).run();
        else {
          // Put in as an open slice, as a paste is, so a one-paragraph answer joins the paragraph around the cursor.
          const holder = new DOMParser().parseFromString(html, 'text/html').body;
          const slice = PMDOMParser.fromSchema(editor.schema).parseSlice(holder);
          editor.view.dispatch(editor.state.tr.replaceSelection(slice).scrollIntoView());
        }
      },
    });
    // Published again when text gets selected or unselected, so the open panel offers what applies now.
  }, [editor, documentId, editor.state.selection.empty]);

  const uploadImage = useCallback(async (file: File) => {
    try {
      const record = await uploadFile(file, { resourceType: 'office_doc', resourceId: documentId });
      editor.chain().focus().insertContent({ type: 'image', attrs: { src: record.downloadUrl ?? '', fileId: record.id, alt: file.name } }).run();
      toast.success('Image inserted');
    } catch (error) {
      toastError(error);
    }
  }, [editor, documentId]);
  uploadImageRef.current = (file) => void uploadImage(file);

  const importFile = async (file: File) => {
    try {
      let json: JSONContent;
      let limitations: string[] = [];
      if (isDocxName(file.name)) {
        refuseLargeImport(file);
        const report = await OfficeImportReport(file, 'docx');
        limitations = report.unsupported;
        const html = await docxToHtml(file);
        json = generateJSON(`<div>${html}</div>`, extensions);
        // The source is kept before the content changes, so a failure to keep it leaves the document as it was.
        await preserveSourceFile(documentId, file, 'docx');
      } else {
        json = textToDocument(await file.text());
      }
      replaceSharedDocument(session.doc, editor.schema, json);
      if (limitations.length) toast.info(`Imported with limitations: ${limitations.join(', ')}`);
      toast.success(`Imported ${file.name}`);
    } catch (error) {
      toastError(error);
    }
  };

  const exportHtml = () => void downloadOfficeText(officeFileName(title, 'html'), htmlPage(title, acceptedHtml(editor.getJSON(), editor.schema)), 'text/html');
  const exportText = () => void downloadOfficeText(officeFileName(title, 'txt'), documentText(editor.getJSON()));
  const exportDocx = async () => {
    try {
      const { DocxExporter } = await import('./docx_export');
      const blob = await DocxExporter(editor.getJSON(), { fileBytes, rasterSvg });
      await downloadOfficeFile(officeFileName(title, 'docx'), blob);
      toast.success('Exported .docx');
    } catch (error) {
      toastError(error);
    }
  };
  const print = () => printDocument(acceptedHtml(editor.getJSON(), editor.schema), title, page);

  const openComment = () => {
    if (editor.state.selection.empty) {
      toast.info('Select some text first, then add a comment.');
      return;
    }
    setCommentBox('');
  };
  const sendComment = async () => {
    const body = (commentBox ?? '').trim();
    if (!body) return;
    const { from, to, empty } = editor.state.selection;
    if (empty) {
      setCommentBox(null);
      return;
    }
    setPosting(true);
    try {
      const quote = commentQuote(editor.state.doc.textBetween(from, to, ' ', ' '));
      const created = await createOfficeDocumentComment(documentId, { body, anchor: { kind: 'doc', quote, from, to } }) as unknown as OfficeComment | undefined;
      if (created?.id) editor.chain().setTextSelection({ from, to }).setMark('commentAnchor', { id: created.id }).run();
      setCommentBox(null);
      props.onCommentsChanged?.();
    } catch (error) {
      toastError(error);
    } finally {
      setPosting(false);
    }
  };

  // Tracked changes
  const changes = pendingChanges(editor.state.doc);
  const current = currentChange(changes, editor.state.selection.from, navigated);
  const go = (direction: 1 | -1) => {
    const next = stepChange(changes, current, direction);
    if (!next) return;
    setNavigated({ from: next.from, kind: next.kind });
    editor.chain().focus().setTextSelection(next.from).scrollIntoView().run();
  };
  const resolve = (all: boolean, accept: boolean) => {
    const target = all ? changes : current ? [current] : [];
    const tr = resolveChanges(editor.state, target, accept);
    if (tr) editor.view.dispatch(tr);
    setNavigated(null);
  };

  const headings = outline(editor.state.doc);
  const counts = countText(editor.state.doc);
  const number = (n: number) => n.toLocaleString();
  const geometry = pageGeometry(page);
  const setPage = (patch: Partial<OfficePageSettings>) => props.onPageSettingsChange?.({ ...page, ...patch });
  const styleValue = editor.isActive('heading') ? `h${editor.getAttributes('heading').level}` : 'p';
  const textStyle = editor.getAttributes('textStyle') as { fontFamily?: string; fontSize?: string; lineHeight?: string; color?: string; backgroundColor?: string };
  const paperWidthPx = geometry.widthMm * MM_TO_PX;
  const empty = editor.isEmpty;

  return (
    <div className="flex h-full min-h-0 flex-col gap-1" data-testid="office-editor">
      <div className="flex flex-wrap items-center gap-0.5 rounded border border-border bg-surface p-1" role="toolbar" aria-label="Document">
        {canWrite && <Tool label="Import .docx or .txt (replaces content)" onClick={() => importInput.current?.click()}><Upload className="size-3.5" /> Import</Tool>}
        {canWrite && <Tool label="Insert image (uploads to this document)" onClick={() => imageInput.current?.click()}><ImageIcon className="size-3.5" /> Image</Tool>}
        <Tool label="Export as HTML" onClick={exportHtml}><Code2 className="size-3.5" /> HTML</Tool>
        <Tool label="Export as plain text" onClick={exportText}><FileText className="size-3.5" /> TXT</Tool>
        <Tool label="Export as Word document" onClick={() => void exportDocx()}><FileType className="size-3.5" /> DOCX</Tool>
        <Tool label="Print / save as PDF" onClick={print}><Printer className="size-3.5" /> PDF</Tool>
        <Tool label="Document outline" active={outlineOpen} onClick={() => setOutlineOpen((o) => !o)}><ListTree className="size-3.5" /> Outline</Tool>
        <span className="flex-1" />
        {!connected && <span className="text-xs text-warning">Offline — edits saved on this device</span>}
        {connected && !synced && <span className="text-xs text-text-muted"> Syncing…</span>}
        <input ref={importInput} type="file" hidden accept=".docx,.txt,.md,text/plain" onChange={(e) => { const f = e.target.files?.[0]; e.target.value = ''; if (f) void importFile(f); }} />
        <input ref={imageInput} type="file" hidden accept="image/*" onChange={(e) => { const f = e.target.files?.[0]; e.target.value = ''; if (f) void uploadImage(f); }} />
      </div>

      {canWrite && (
        <div className="flex flex-wrap items-center gap-0.5 rounded border border-border bg-surface p-1" role="toolbar" aria-label="Formatting">
          <Pick label="Text style" value={styleValue} onChange={(v) => (v === 'p' ? editor.chain().focus().setParagraph().run() : editor.chain().focus().setHeading({ level: Number(v.slice(1)) as 1 }).run())}
            options={[['p', 'Normal text'], ...[1, 2, 3, 4, 5, 6].map((l): [string, string] => [`h${l}`, `Heading ${l}`])]} />
          <Pick label="Font" value={textStyle.fontFamily ?? ''} onChange={(v) => (v ? editor.chain().focus().setFontFamily(v).run() : editor.chain().focus().unsetFontFamily().run())}
            options={[['', 'Font'], ...FONTS.map((f): [string, string] => [f, f])]} />
          <Pick label="Size" value={textStyle.fontSize ?? ''} onChange={(v) => (v ? editor.chain().focus().setFontSize(v).run() : editor.chain().focus().unsetFontSize().run())}
            options={[['', 'Size'], ...FONT_SIZES.map((s): [string, string] => [`${s}px`, String(s)])]} />
          <Pick label="Spacing" value={textStyle.lineHeight ?? ''} onChange={(v) => (v ? editor.chain().focus().setLineHeight(v).run() : editor.chain().focus().unsetLineHeight().run())}
            options={[['', 'Spacing'], ...LINE_SPACINGS.map((s): [string, string] => [s, s])]} />
          <Colour label="Text background" value={textStyle.backgroundColor ?? '#ffffff'} onChange={(v) => editor.chain().focus().setBackgroundColor(v).run()} />
          <Tool label="Clear formatting" onClick={() => editor.chain().focus().clearNodes().unsetAllMarks().run()}><RemoveFormatting className="size-3.5" /></Tool>
          <Sep />
          <Tool label="Bold" active={editor.isActive('bold')} onClick={() => editor.chain().focus().toggleBold().run()}><Bold className="size-3.5" /></Tool>
          <Tool label="Italic" active={editor.isActive('italic')} onClick={() => editor.chain().focus().toggleItalic().run()}><Italic className="size-3.5" /></Tool>
          <Tool label="Underline" active={editor.isActive('underline')} onClick={() => editor.chain().focus().toggleUnderline().run()}><Underline className="size-3.5" /></Tool>
          <Tool label="Strikethrough" active={editor.isActive('strike')} onClick={() => editor.chain().focus().toggleStrike().run()}><Strikethrough className="size-3.5" /></Tool>
          <Tool label="Subscript" active={editor.isActive('subscript')} onClick={() => editor.chain().focus().toggleSubscript().run()}><Subscript className="size-3.5" /></Tool>
          <Tool label="Superscript" active={editor.isActive('superscript')} onClick={() => editor.chain().focus().toggleSuperscript().run()}><Superscript className="size-3.5" /></Tool>
          <Colour label="Text colour" value={textStyle.color ?? '#1f2937'} onChange={(v) => editor.chain().focus().setColor(v).run()} />
          <Colour label="Highlight colour" value={(editor.getAttributes('highlight').color as string | undefined) ?? '#fde68a'} onChange={(v) => editor.chain().focus().setHighlight({ color: v }).run()} />
          <Sep />
          <Tool label="Align left" active={editor.isActive({ textAlign: 'left' })} onClick={() => editor.chain().focus().setTextAlign('left').run()}><AlignLeft className="size-3.5" /></Tool>
          <Tool label="Align centre" active={editor.isActive({ textAlign: 'center' })} onClick={() => editor.chain().focus().setTextAlign('center').run()}><AlignCenter className="size-3.5" /></Tool>
          <Tool label="Align right" active={editor.isActive({ textAlign: 'right' })} onClick={() => editor.chain().focus().setTextAlign('right').run()}><AlignRight className="size-3.5" /></Tool>
          <Tool label="Justify" active={editor.isActive({ textAlign: 'justify' })} onClick={() => editor.chain().focus().setTextAlign('justify').run()}><AlignJustify className="size-3.5" /></Tool>
          <Tool label="Bulleted list" active={editor.isActive('bulletList')} onClick={() => editor.chain().focus().toggleBulletList().run()}><List className="size-3.5" /></Tool>
          <Tool label="Numbered list" active={editor.isActive('orderedList')} onClick={() => editor.chain().focus().toggleOrderedList().run()}><ListOrdered className="size-3.5" /></Tool>
          <Tool label="Insert table" onClick={() => editor.chain().focus().insertTable({ rows: 3, cols: 3, withHeaderRow: true }).run()}><Table className="size-3.5" /></Tool>
          <Tool label="Insert table of contents" onClick={() => editor.chain().focus().insertContent({ type: 'tableOfContents' }).run()}>TOC</Tool>
          <Tool label="Insert page break" onClick={() => editor.chain().focus().insertContent({ type: 'pageBreak' }).run()}>⤓</Tool>
          <Tool label="Heading numbers" active={numbers} onClick={() => setNumbers((n) => !n)}>1.1</Tool>
          <Tool label="Comment on selected text" onClick={openComment}><MessageSquarePlus className="size-3.5" /></Tool>
          <Sep />
          <Tool label={tracking ? 'Track changes: on' : 'Track changes: off'} active={tracking} onClick={() => setTracking((t) => !t)}>{tracking ? 'Track changes: on' : 'Track changes: off'}</Tool>
          {(tracking || changes.length > 0) && (
            <span className="flex items-center gap-0.5" data-testid="office-doc-changes">
              <span className="rounded bg-surface-muted px-1 text-xs" title={pendingLabel(changes.length)}>{changes.length}</span>
              <Tool label="Previous change" disabled={!changes.length} onClick={() => go(-1)}><ChevronLeft className="size-3.5" /></Tool>
              <Tool label="Next change" disabled={!changes.length} onClick={() => go(1)}><ChevronRight className="size-3.5" /></Tool>
              <Tool label="Accept change" disabled={!current} onClick={() => resolve(false, true)}>✓</Tool>
              <Tool label="Reject change" disabled={!current} onClick={() => resolve(false, false)}>✗</Tool>
              <Tool label="Accept all changes" disabled={!changes.length} onClick={() => resolve(true, true)}>✓ all</Tool>
              <Tool label="Reject all changes" disabled={!changes.length} onClick={() => resolve(true, false)}>✗ all</Tool>
            </span>
          )}
          <Tool label="Undo" onClick={() => editor.chain().focus().undo().run()}><Undo2 className="size-3.5" /></Tool>
          <Tool label="Redo" onClick={() => editor.chain().focus().redo().run()}><Redo2 className="size-3.5" /></Tool>
          <Sep />
          <Pick label="Paper" value={page.size} onChange={(v) => setPage({ size: v as PageSize })} options={(['A3', 'A4', 'A5', 'Letter', 'Legal', 'Custom'] as const).map((s) => [s, s])} />
          <Pick label="Layout" value={page.orientation} onChange={(v) => setPage({ orientation: v as 'portrait' })} options={[['portrait', 'Portrait'], ['landscape', 'Landscape']]} />
          {page.size === 'Custom' && (
            <>
              <input type="number" aria-label="Custom width (mm)" title="Custom width (mm)" min={50} max={1000} value={page.customWidthMm ?? 210} onChange={(e) => setPage({ customWidthMm: Number(e.target.value) })} className="h-7 w-16 rounded border border-border bg-surface px-1 text-xs" />
              <input type="number" aria-label="Custom height (mm)" title="Custom height (mm)" min={50} max={1500} value={page.customHeightMm ?? 297} onChange={(e) => setPage({ customHeightMm: Number(e.target.value) })} className="h-7 w-16 rounded border border-border bg-surface px-1 text-xs" />
            </>
          )}
          <input aria-label="Header" placeholder="Header" title="Header" maxLength={200} value={page.header ?? ''} onChange={(e) => setPage({ header: e.target.value || undefined })} className="h-7 w-24 rounded border border-border bg-surface px-1 text-xs" />
          <input aria-label="Footer" placeholder="Footer" title="Footer" maxLength={200} value={page.footer ?? ''} onChange={(e) => setPage({ footer: e.target.value || undefined })} className="h-7 w-24 rounded border border-border bg-surface px-1 text-xs" />
          <Pick label="Margins" value={page.margin ?? 'normal'} onChange={(v) => setPage({ margin: v as 'normal' })} options={[['narrow', 'Narrow'], ['normal', 'Normal'], ['wide', 'Wide']]} />
          <input type="number" aria-label="Gutter (mm)" title="Gutter (mm)" min={0} max={50} value={page.gutterMm ?? 0} onChange={(e) => setPage({ gutterMm: Math.min(50, Math.max(0, Number(e.target.value) || 0)) })} className="h-7 w-12 rounded border border-border bg-surface px-1 text-xs" />
          <Colour label="Page background" value={geometry.background} onChange={(v) => setPage({ backgroundColor: v })} />
          <Colour label="Page border" value={geometry.border} onChange={(v) => setPage({ borderColor: v })} />
          <Pick label="Zoom" value={String(zoom)} onChange={(v) => setZoom(Number(v))} options={ZOOMS.map((z) => [String(z), `${z}%`])} />
        </div>
      )}

      {commentBox !== null && (
        <div className="flex gap-2 rounded border border-border bg-surface p-2">
          <textarea autoFocus aria-label="Write a comment…" placeholder="Write a comment…" value={commentBox} rows={2} className="flex-1 rounded border border-border px-2 py-1 text-sm"
            onChange={(e) => setCommentBox(e.target.value)}
            onKeyDown={(e) => {
              if (e.key === 'Enter' && !e.shiftKey) { e.preventDefault(); void sendComment(); }
              if (e.key === 'Escape') setCommentBox(null);
            }} />
          <button type="button" className="text-sm" onClick={() => setCommentBox(null)}>Cancel</button>
          <button type="button" className="rounded bg-primary px-2 text-sm text-white disabled:opacity-50" disabled={posting || !commentBox.trim()} onClick={() => void sendComment()}>{posting ? 'Posting…' : 'Comment'}</button>
        </div>
      )}

      <div className="flex min-h-0 flex-1 gap-2">
        {outlineOpen && (
          <nav className="w-56 shrink-0 overflow-auto rounded border border-border bg-surface p-2 text-sm" aria-label="Document outline">
            <div className="mb-1 font-semibold">Document outline</div>
            {headings.length === 0 ? <p className="text-text-muted">No headings yet — apply Heading 1–6 styles to build the outline.</p> : (
              <ul>
                {headings.map((h, i) => (
                  <li key={h.pos} style={{ paddingLeft: `${(h.level - 1) * 0.9}rem` }}>
                    <button type="button" className={`text-left hover:underline ${i === activeHeading(headings, editor.state.selection.from) ? 'font-semibold text-primary' : ''}`}
                      onClick={() => editor.chain().focus().setTextSelection(h.pos + 1).scrollIntoView().run()}>{h.text || '(untitled)'}</button>
                  </li>
                ))}
              </ul>
            )}
          </nav>
        )}
        <div className="min-w-0 flex-1 overflow-auto bg-surface-muted p-4">
          <div style={{ width: `min(${paperWidthPx}px, 100% - 2rem)`, margin: '0 auto', transform: `scale(${zoom / 100})`, transformOrigin: 'top center' }}>
            <div className="office-ruler relative mb-1 h-4 text-[9px] text-text-muted" aria-hidden>
              {Array.from({ length: 21 }, (_, i) => (
                <span key={i} className="absolute top-0 border-l border-text-muted" style={{ left: `${i * 5}%`, height: i % 2 ? 4 : 8 }}>{i % 2 ? '' : <span className="ml-0.5">{i * 5}</span>}</span>
              ))}
            </div>
            <div className="office-page relative shadow" style={{ minHeight: geometry.heightMm * MM_TO_PX, padding: `${geometry.paddingMm}mm`, background: geometry.background, border: `1px solid ${geometry.border}` }}>
              {page.header && <div className="absolute left-0 right-0 top-[6mm] text-center text-xs text-text-muted">{page.header}</div>}
              {empty && canWrite && <div className="pointer-events-none absolute text-text-muted">Start writing your document…</div>}
              <EditorContent editor={editor} />
              {page.footer && <div className="absolute bottom-[6mm] left-0 right-0 text-center text-xs text-text-muted">{page.footer}</div>}
            </div>
          </div>
        </div>
      </div>

      <div className="flex gap-3 px-1 text-xs text-text-muted" data-testid="office-doc-status">
        <span>{number(counts.words)} words</span>
        <span>{number(counts.characters)} characters</span>
        <span>{number(counts.paragraphs)} paragraphs</span>
        <span>{zoom}%</span>
      </div>
    </div>
  );
}
