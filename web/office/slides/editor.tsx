/**
 * The presentation editor: thumbnails, the slide canvas with selection, moving and resizing,
 * the design bars, speaker notes, presenting, .pptx exchange and the PDF print.
 */
import { useCallback, useEffect, useMemo, useRef, useState, type CSSProperties, type PointerEvent as ReactPointerEvent } from 'react';
import * as Y from 'yjs';
import {
  AlignCenterHorizontal, AlignCenterVertical, AlignEndHorizontal, AlignEndVertical, AlignStartHorizontal, AlignStartVertical, ChevronDown, ChevronLeft,
  ChevronRight, ChevronUp, Copy, FileDown, Image as ImageIcon, Minus, Play, Printer, Redo2, Square, Table, Trash2, Type, Undo2, Upload, ZoomIn, ZoomOut,
} from 'lucide-react';
import { toast, toastError } from '@zentrova-one/ui';
import { useConfirm } from '../../app/bridge';
import { downloadFile, getFile, uploadFile } from '../../app/files';
import type { OfficeSessionHandle } from '../session';
import { publishOfficeAiEditor } from '../ai_assist';
import { downloadOfficeFile, officeFileName, OfficeImportReport, preserveSourceFile } from '../exchange';
import * as M from './model';
import type { Slide, SlideElement } from './model';
import { deckPrintHtml } from './pdf';
import './editor.css';

export interface SlidesEditorProps {
  session: OfficeSessionHandle;
  canWrite: boolean;
  title: string;
  documentId: string;
}

const { WIDTH, HEIGHT } = M;

/** The deck as plain records, redrawn on every change; the save status follows the changes. */
function useDeck(session: OfficeSessionHandle) {
  const [slides, setSlides] = useState<Slide[]>(() => M.readSlides(session.doc));
  const [connected, setConnected] = useState(session.isConnected());
  const [status, setStatus] = useState<'Saving...' | 'Saved' | 'Offline'>(session.isConnected() ? 'Saved' : 'Offline');
  const connectedRef = useRef(connected);
  useEffect(() => session.onStatus((c) => {
    connectedRef.current = c;
    setConnected(c);
    setStatus(c ? 'Saved' : 'Offline');
  }), [session]);
  useEffect(() => {
    const list = M.list(session.doc);
    let timer: ReturnType<typeof setTimeout> | undefined;
    const onChange = () => {
      setSlides(M.readSlides(session.doc));
      setStatus(connectedRef.current ? 'Saving...' : 'Offline');
      clearTimeout(timer);
      timer = setTimeout(() => setStatus(connectedRef.current ? 'Saved' : 'Offline'), 700);
    };
    list.observeDeep(onChange);
    setSlides(M.readSlides(session.doc));
    return () => {
      clearTimeout(timer);
      list.unobserveDeep(onChange);
    };
  }, [session]);
  return { slides, connected, status };
}

/** True once the deck has been in step with the server (the first sync); a fresh deck is only then given its title slide. */
function useFirstSync(session: OfficeSessionHandle) {
  const provider = session.provider as unknown as { synced?: boolean; on?(e: 'sync', l: (s: boolean) => void): void; off?(e: 'sync', l: (s: boolean) => void): void };
  const [synced, setSynced] = useState(Boolean(provider.synced));
  useEffect(() => {
    if (synced || typeof provider.on !== 'function') return;
    const on = (s: boolean) => s && setSynced(true);
    provider.on('sync', on);
    return () => provider.off?.('sync', on);
  }, [provider, synced]);
  return synced;
}

/** Download addresses of stored pictures, fetched once per file id. */
function usePictures(slides: Slide[]) {
  const [urls, setUrls] = useState<Map<string, string>>(new Map());
  const asked = useRef(new Set<string>());
  useEffect(() => {
    for (const el of slides.flatMap((s) => s.elements)) {
      if (el.type !== 'image' || !el.fileId || asked.current.has(el.fileId)) continue;
      const id = el.fileId;
      asked.current.add(id);
      getFile(id).then((r) => r.downloadUrl && setUrls((m) => new Map(m).set(id, r.downloadUrl!)), () => undefined);
    }
  }, [slides]);
  return urls;
}

type Presence = { clientId: number; name: string; color: string; slide: string };
function usePresence(session: OfficeSessionHandle) {
  const [others, setOthers] = useState<Presence[]>([]);
  useEffect(() => {
    const read = () => {
      const out: Presence[] = [];
      session.awareness.getStates().forEach((state, clientId) => {
        if (clientId === session.awareness.clientID) return;
        const user = state.user as { name?: string; color?: string } | undefined;
        if (user && typeof state.slide === 'string') out.push({ clientId, name: user.name ?? 'Someone', color: user.color ?? '#888', slide: state.slide });
      });
      setOthers(out);
    };
    session.awareness.on('change', read);
    read();
    return () => session.awareness.off('change', read);
  }, [session]);
  return others;
}

const ANIMATIONS: Record<string, string> = { fade: 'office-fade', 'fly-in': 'office-fly', zoom: 'office-zoom' };

function ElementView({ el, pictures, animate, editing }: { el: SlideElement; pictures: Map<string, string>; animate?: boolean; editing?: boolean }) {
  const base: CSSProperties = {
    position: 'absolute', left: el.x, top: el.y, width: el.w, height: el.h, opacity: el.opacity ?? 1,
    transform: el.rot ? `rotate(${el.rot}deg)` : undefined,
    animation: animate && el.animation && ANIMATIONS[el.animation] ? `${ANIMATIONS[el.animation]} 0.45s ease both` : undefined,
  };
  if (el.type === 'line') {
    const x2 = el.w;
    const y2 = el.h;
    const left = Math.min(0, x2);
    const top = Math.min(0, y2);
    const stroke = el.stroke ?? el.color ?? '#374151';
    const id = `arrow-${el.id}`;
    return (
      <svg style={{ ...base, left: el.x + left - 8, top: el.y + top - 8, width: Math.abs(x2) + 16, height: Math.abs(y2) + 16, overflow: 'visible' }}>
        <defs><marker id={id} markerWidth="8" markerHeight="8" refX="6" refY="4" orient="auto-start-reverse"><path d="M0,0 L8,4 L0,8 z" fill={stroke} /></marker></defs>
        <line x1={-left + 8} y1={-top + 8} x2={x2 - left + 8} y2={y2 - top + 8} stroke={stroke} strokeWidth={3}
          markerEnd={el.arrow === 'end' || el.arrow === 'both' ? `url(#${id})` : undefined} markerStart={el.arrow === 'start' || el.arrow === 'both' ? `url(#${id})` : undefined} />
      </svg>
    );
  }
  if (el.type === 'rect') return <div style={{ ...base, background: el.fill ?? '#e5e7eb', border: el.stroke ? `1px solid ${el.stroke}` : undefined, borderRadius: el.radius ?? 0 }} />;
  if (el.type === 'image') {
    const url = el.fileId ? pictures.get(el.fileId) : undefined;
    return url ? <img src={url} alt="" draggable={false} style={{ ...base, objectFit: 'contain' }} /> : <div style={{ ...base, background: '#f3f4f6' }} />;
  }
  const font: CSSProperties = { fontFamily: el.fontFamily ?? 'Arial', color: el.color ?? '#111827', fontWeight: el.bold ? 700 : 400, fontStyle: el.italic ? 'italic' : 'normal' };
  if (el.type === 'table') {
    const rows = el.rows ?? 1;
    const cols = el.cols ?? 1;
    return (
      <table style={{ ...base, ...font, fontSize: el.fontSize ?? 16, borderCollapse: 'collapse', tableLayout: 'fixed' }}>
        <tbody>{Array.from({ length: rows }, (_, r) => (
          <tr key={r}>{Array.from({ length: cols }, (_, c) => <td key={c} style={{ border: `1px solid ${el.stroke ?? '#d1d5db'}`, verticalAlign: 'top', padding: 4, whiteSpace: 'pre-wrap' }}>{el.cells?.[r * cols + c] ?? ''}</td>)}</tr>
        ))}</tbody>
      </table>
    );
  }
  return (
    <div style={{ ...base, ...font, fontSize: el.fontSize ?? 24, textAlign: el.align ?? 'left', whiteSpace: 'pre-wrap', lineHeight: 1.2, display: 'flex', flexDirection: 'column', justifyContent: 'center', visibility: editing ? 'hidden' : undefined }}>
      {el.text ?? ''}
    </div>
  );
}

/** One slide drawn at a scale of the 960 x 540 design. */
function SlideView({ slide, scale, pictures, animate, editingId, children }: { slide: Slide; scale: number; pictures: Map<string, string>; animate?: boolean; editingId?: string | null; children?: React.ReactNode }) {
  return (
    <div style={{ width: WIDTH * scale, height: HEIGHT * scale, position: 'relative', overflow: 'hidden', background: slide.bg }}>
      <div style={{ width: WIDTH, height: HEIGHT, transform: `scale(${scale})`, transformOrigin: '0 0', position: 'absolute' }}>
        {slide.elements.map((el) => <ElementView key={el.id} el={el} pictures={pictures} animate={animate} editing={el.id === editingId} />)}
        {children}
      </div>
    </div>
  );
}

/** The next slide in presentation order that is not hidden, or the same one at an end. */
export function nextShown(slides: Slide[], from: number, direction: 1 | -1): number {
  for (let i = from + direction; i >= 0 && i < slides.length; i += direction) if (!slides[i]!.hidden) return i;
  return from;
}

async function pictureDataUrl(fileId: string): Promise<string | null> {
  const blob = await downloadFile(fileId);
  const bytes = new Uint8Array(await blob.arrayBuffer());
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return `data:${blob.type || 'application/octet-stream'};base64,${btoa(binary)}`;
}

type Drag =
  | { kind: 'move'; startX: number; startY: number; origin: Map<string, { x: number; y: number }> }
  | { kind: 'resize'; id: string; startX: number; startY: number; w: number; h: number }
  | { kind: 'marquee'; x0: number; y0: number; x1: number; y1: number; additive: boolean };

export default function SlidesEditor({ session, canWrite, title, documentId }: SlidesEditorProps) {
  const doc = session.doc;
  const { confirm, dialog: confirmDialog } = useConfirm();
  const { slides, connected, status } = useDeck(session);
  const synced = useFirstSync(session);
  const pictures = usePictures(slides);
  const others = usePresence(session);
  const [index, setIndex] = useState(0);
  const [selected, setSelected] = useState<string[]>([]);
  const [zoom, setZoom] = useState(100);
  const [presenting, setPresenting] = useState(false);
  const [editingText, setEditingText] = useState<string | null>(null);
  const [editingTable, setEditingTable] = useState<string | null>(null);
  const [drag, setDrag] = useState<Drag | null>(null);
  const [area, setArea] = useState({ w: 960, h: 540 });
  const areaRef = useRef<HTMLDivElement>(null);
  const clipboard = useRef<{ elements?: SlideElement[]; slide?: Slide } | null>(null);
  const dragThumb = useRef<number | null>(null);
  const importInput = useRef<HTMLInputElement>(null);
  const imageInput = useRef<HTMLInputElement>(null);

  const current = Math.min(index, Math.max(0, slides.length - 1));
  const slide = slides[current];
  const undo = useMemo(() => new Y.UndoManager(M.list(doc), { captureTimeout: 500 }), [doc]);
  useEffect(() => () => undo.destroy(), [undo]);

  // A fresh deck gets its title slide only after the first sync, so an existing deck never gains one.
  useEffect(() => {
    if (canWrite && synced) M.ensureFirstSlide(doc);
  }, [canWrite, synced, doc]);
  useEffect(() => {
    session.awareness.setLocalStateField('slide', slide?.id ?? `idx:${current}`);
  }, [session, slide?.id, current]);
  // The drawing area exists only while a slide shows (not while preparing or presenting).
  const hasSlide = Boolean(slide);
  useEffect(() => {
    const node = areaRef.current;
    if (!node || typeof ResizeObserver === 'undefined') return;
    const measure = () => setArea({ w: Math.max(100, node.clientWidth - 16), h: Math.max(60, node.clientHeight - 16) });
    const observer = new ResizeObserver(measure);
    observer.observe(node);
    measure();
    return () => observer.disconnect();
  }, [hasSlide, presenting]);

  const fit = Math.min(area.w / WIDTH, area.h / HEIGHT, 1.5);
  const scale = Math.min(4, Math.max(0.05, fit * (zoom / 100)));
  const selectedEls = slide?.elements.filter((e) => selected.includes(e.id)) ?? [];
  const single = selectedEls.length === 1 ? selectedEls[0]! : null;

  const goTo = useCallback((i: number) => {
    setIndex(Math.max(0, Math.min(slides.length - 1, i)));
    setSelected([]);
    setEditingText(null);
    setEditingTable(null);
  }, [slides.length]);

  const addElement = (element: Partial<SlideElement>) => {
    const id = M.addElement(doc, current, element);
    setSelected([id]);
    return id;
  };
  const deleteSelected = () => {
    M.deleteElements(doc, current, selected);
    setSelected([]);
  };
  const paste = () => {
    const held = clipboard.current;
    if (!held) return;
    if (held.elements) setSelected(M.addElements(doc, current, M.copyElements(held.elements, 20)));
    else if (held.slide) {
      M.insertSlideCopy(doc, current, held.slide);
      goTo(current + 1);
    }
  };

  // AI help: the panel of this document reads the current slide's texts and rewrites the selected text element.
  const aiState = useRef({ current, slides, single, canWrite });
  aiState.current = { current, slides, single, canWrite };
  useEffect(() => publishOfficeAiEditor(documentId, {
    kind: 'slides',
    slideNumber: () => aiState.current.current + 1,
    slideCount: () => aiState.current.slides.length,
    texts: () => (aiState.current.slides[aiState.current.current]?.elements ?? []).filter((e) => e.type === 'text').map((e) => e.text ?? ''),
    selectedText: () => {
      const el = aiState.current.single;
      return el?.type === 'text' ? el.text ?? '' : null;
    },
    setSelectedText: (text) => {
      const { current: at, single: el, canWrite: writable } = aiState.current;
      if (writable && el?.type === 'text') M.updateElements(doc, at, { [el.id]: { text } });
    },
    // Published again when the slide or the selected element changes, so the open panel offers what applies now.
  }), [documentId, doc, current, single?.id, slides.length]);

  const uploadImage = async (file: File) => {
    try {
      const record = await uploadFile(file, { resourceType: 'office_doc', resourceId: documentId });
      addElement(M.NEW_ELEMENTS.image(record.id));
      toast.success('Image added');
    } catch (error) {
      toastError(error);
    }
  };
  const importPptx = async (file: File) => {
    try {
      const { attachPictures, readPptx, refuseLargePptx } = await import('./pptx');
      refuseLargePptx(file);
      const report = await OfficeImportReport(file, 'pptx');
      // Pictures are only read here; nothing goes up before the import is confirmed.
      const read = await readPptx(file, { pictures: true });
      if (!read.length) {
        toast.error('No slides found in that file');
        return;
      }
      if (!(await confirm({ message: `Import ${read.length} slide(s)? This replaces the current deck.`, confirmLabel: 'Import' }))) return;
      // The source is kept before the deck changes, so a failure to keep it leaves the deck as it was.
      await preserveSourceFile(documentId, file, 'pptx');
      const imported = await attachPictures(read, async (picture) => (await uploadFile(picture, { resourceType: 'office_doc', resourceId: documentId })).id);
      M.replaceDeck(doc, imported);
      goTo(0);
      if (report.unsupported.length) toast.info(`Imported with limitations: ${report.unsupported.join(', ')}`);
      toast.success(`Imported ${imported.length} slide(s)`);
    } catch (error) {
      toastError(error);
    }
  };
  const exportPptx = async () => {
    try {
      const { PptxExporter } = await import('./pptx');
      const blob = await PptxExporter(slides, (id) => pictureDataUrl(id).catch(() => null));
      await downloadOfficeFile(officeFileName(title, 'pptx'), blob as Blob);
      toast.success('Exported .pptx');
    } catch (error) {
      toastError(error);
    }
  };
  const exportPdf = async () => {
    const win = window.open('', '_blank');
    if (!win) {
      toast.error('Allow pop-ups to export PDF');
      return;
    }
    try {
      const urls = new Map<string, string>();
      for (const id of new Set(slides.flatMap((s) => s.elements).filter((e) => e.type === 'image' && e.fileId).map((e) => e.fileId!))) {
        const url = await getFile(id).then((r) => r.downloadUrl, () => undefined);
        if (url) urls.set(id, url);
      }
      win.document.open();
      win.document.write(deckPrintHtml(title, slides, urls));
      win.document.close();
      setTimeout(() => win.print(), 300);
    } catch (error) {
      win.close();
      toastError(error);
    }
  };

  // Keys of the editor (not while typing in a field).
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      const target = e.target as HTMLElement | null;
      if (target && (target.isContentEditable || ['INPUT', 'TEXTAREA', 'SELECT'].includes(target.tagName))) return;
      if (presenting) {
        if (e.key === 'Escape') setPresenting(false);
        else if (['ArrowRight', 'PageDown', ' '].includes(e.key)) setIndex((i) => nextShown(slides, i, 1));
        else if (['ArrowLeft', 'PageUp'].includes(e.key)) setIndex((i) => nextShown(slides, i, -1));
        else return;
        e.preventDefault();
        return;
      }
      const mod = e.ctrlKey || e.metaKey;
      const key = e.key.toLowerCase();
      if (e.key === 'Escape') setSelected([]);
      else if (e.key === 'F5') setPresenting(true);
      else if (mod && key === 'z') { if (canWrite) { if (e.shiftKey) undo.redo(); else undo.undo(); } }
      else if (mod && key === 'm' && canWrite) { M.addBlankSlide(doc, current); goTo(current + 1); }
      else if (mod && key === 'd' && canWrite) M.duplicateSlide(doc, current);
      else if (mod && key === 'c') clipboard.current = selectedEls.length ? { elements: selectedEls } : slide ? { slide } : null;
      else if (mod && key === 'x' && canWrite && selectedEls.length) { clipboard.current = { elements: selectedEls }; deleteSelected(); }
      else if (mod && key === 'v' && canWrite) paste();
      else if (!selected.length && ['ArrowRight', 'PageDown'].includes(e.key)) goTo(current + 1);
      else if (!selected.length && ['ArrowLeft', 'PageUp'].includes(e.key)) goTo(current - 1);
      else if (['Delete', 'Backspace'].includes(e.key) && canWrite && selected.length) deleteSelected();
      else if (e.key.startsWith('Arrow') && canWrite && selected.length) {
        const step = e.shiftKey ? 10 : 1;
        const dx = e.key === 'ArrowLeft' ? -step : e.key === 'ArrowRight' ? step : 0;
        const dy = e.key === 'ArrowUp' ? -step : e.key === 'ArrowDown' ? step : 0;
        M.updateElements(doc, current, Object.fromEntries(selectedEls.map((el) => [el.id, { x: el.x + dx, y: el.y + dy }])));
      } else return;
      e.preventDefault();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  });

  // Pointer work on the canvas, in design units.
  const canvasRef = useRef<HTMLDivElement>(null);
  const toDesign = (e: { clientX: number; clientY: number }) => {
    const rect = canvasRef.current!.getBoundingClientRect();
    return { x: ((e.clientX - rect.left) / rect.width) * WIDTH, y: ((e.clientY - rect.top) / rect.height) * HEIGHT };
  };
  const onElementDown = (e: ReactPointerEvent, el: SlideElement) => {
    e.stopPropagation();
    if (!canWrite || !slide) {
      setSelected([]);
      return;
    }
    const group = M.withGroups(slide.elements, [el.id]);
    let next = selected;
    if (e.shiftKey || e.metaKey || e.ctrlKey) next = group.every((id) => selected.includes(id)) ? selected.filter((id) => !group.includes(id)) : [...new Set([...selected, ...group])];
    else if (!selected.includes(el.id)) next = group;
    setSelected(next);
    const origin = new Map(slide.elements.filter((x) => next.includes(x.id)).map((x) => [x.id, { x: x.x, y: x.y }]));
    setDrag({ kind: 'move', startX: e.clientX, startY: e.clientY, origin });
    (e.target as Element).setPointerCapture?.(e.pointerId);
  };
  const onCanvasDown = (e: ReactPointerEvent) => {
    if (!canWrite) {
      setSelected([]);
      return;
    }
    const at = toDesign(e);
    if (at.x < -40 || at.y < -40 || at.x > WIDTH + 40 || at.y > HEIGHT + 40) {
      setSelected([]);
      return;
    }
    const x = Math.max(0, Math.min(WIDTH, at.x));
    const y = Math.max(0, Math.min(HEIGHT, at.y));
    setDrag({ kind: 'marquee', x0: x, y0: y, x1: x, y1: y, additive: e.shiftKey });
    if (!e.shiftKey) setSelected([]);
  };
  const onMove = (e: ReactPointerEvent) => {
    if (!drag || !slide) return;
    const perPx = WIDTH / (canvasRef.current?.getBoundingClientRect().width || WIDTH);
    if (drag.kind === 'move') {
      const dx = Math.round((e.clientX - drag.startX) * perPx);
      const dy = Math.round((e.clientY - drag.startY) * perPx);
      M.updateElements(doc, current, Object.fromEntries([...drag.origin].map(([id, o]) => [id, { x: o.x + dx, y: o.y + dy }])));
    } else if (drag.kind === 'resize') {
      const w = Math.max(40, Math.round(drag.w + (e.clientX - drag.startX) * perPx));
      const h = Math.max(24, Math.round(drag.h + (e.clientY - drag.startY) * perPx));
      M.updateElement(doc, current, drag.id, { w, h });
    } else {
      const at = toDesign(e);
      setDrag({ ...drag, x1: Math.max(0, Math.min(WIDTH, at.x)), y1: Math.max(0, Math.min(HEIGHT, at.y)) });
    }
  };
  const onUp = () => {
    if (drag?.kind === 'marquee' && slide) {
      const [l, r] = [Math.min(drag.x0, drag.x1), Math.max(drag.x0, drag.x1)];
      const [t, b] = [Math.min(drag.y0, drag.y1), Math.max(drag.y0, drag.y1)];
      if (r - l > 2 || b - t > 2) {
        const hit = slide.elements.filter((el) => {
          const [x0, x1] = [Math.min(el.x, el.x + el.w), Math.max(el.x, el.x + el.w)];
          const [y0, y1] = [Math.min(el.y, el.y + el.h), Math.max(el.y, el.y + el.h)];
          return x0 <= r && x1 >= l && y0 <= b && y1 >= t;
        }).map((el) => el.id);
        const ids = M.withGroups(slide.elements, hit);
        setSelected((old) => (drag.additive ? [...new Set([...old, ...ids])] : ids));
      }
    }
    setDrag(null);
  };

  if (!slide) {
    return <div data-testid="office-editor" className="grid h-64 place-items-center text-sm text-text-muted">{canWrite ? 'Preparing slide deck…' : 'This slide deck is empty.'}</div>;
  }

  if (presenting) {
    const shown = slides[current]!;
    const full = Math.min(window.innerWidth / WIDTH, window.innerHeight / HEIGHT);
    const transition = shown.transition ? `office-t-${shown.transition} 0.45s ease both` : undefined;
    return (
      <div className="fixed inset-0 z-50 grid place-items-center bg-black" data-testid="office-slides-presenting" onClick={() => setIndex((i) => nextShown(slides, i, 1))}>
        <div key={shown.id} style={{ animation: transition }}><SlideView slide={shown} scale={full} pictures={pictures} animate /></div>
        <button type="button" className="absolute right-3 top-3 rounded bg-white/20 px-2 py-1 text-sm text-white" onClick={(e) => { e.stopPropagation(); setPresenting(false); }}>Exit presentation</button>
      </div>
    );
  }

  const here = others.filter((o) => o.slide === slide.id);
  const tool = (label: string, onClick: () => void, icon: React.ReactNode, disabled = false) => (
    <button type="button" title={label} aria-label={label} disabled={disabled} onClick={onClick} className="inline-flex h-7 min-w-7 items-center justify-center rounded px-1 text-xs hover:bg-surface-muted disabled:opacity-40">{icon}</button>
  );
  const patch = (p: Partial<SlideElement>) => single && M.updateElement(doc, current, single.id, p);
  const field = (label: string, value: number, onChange: (n: number) => void, step = 1, min?: number, max?: number) => (
    <label className="flex items-center gap-1 text-xs">{label}
      <input type="number" aria-label={label} value={value} step={step} min={min} max={max} onChange={(e) => onChange(Number(e.target.value))} className="h-6 w-14 rounded border border-border bg-surface px-1" />
    </label>
  );

  return (
    <div className="flex h-full min-h-[560px] flex-col gap-1" data-testid="office-editor">
      {confirmDialog}
      <div className="flex flex-wrap items-center gap-0.5 rounded border border-border bg-surface p-1 text-xs" role="toolbar" aria-label="Presentation">
        {tool('Previous slide', () => goTo(current - 1), <ChevronLeft className="size-3.5" />, current === 0)}
        {canWrite && tool('Move slide up', () => { M.moveSlide(doc, current, current - 1); setIndex(current - 1); }, <ChevronUp className="size-3.5" />, current === 0)}
        {canWrite && tool('Move slide down', () => { M.moveSlide(doc, current, current + 1); setIndex(current + 1); }, <ChevronDown className="size-3.5" />, current >= slides.length - 1)}
        <span title={`${current + 1} / ${slides.length}`} className="px-1">{current + 1} / {slides.length}</span>
        {tool('Next slide', () => goTo(current + 1), <ChevronRight className="size-3.5" />, current >= slides.length - 1)}
        {canWrite && (
          <>
            {tool('Add text box', () => setEditingText(addElement(M.NEW_ELEMENTS.text())), <Type className="size-3.5" />)}
            {tool('Add shape', () => addElement(M.NEW_ELEMENTS.rect()), <Square className="size-3.5" />)}
            {tool('Add line / arrow', () => addElement(M.NEW_ELEMENTS.line()), <Minus className="size-3.5" />)}
            {tool('Add table', () => setEditingTable(addElement(M.NEW_ELEMENTS.table())), <Table className="size-3.5" />)}
            <input type="color" title="Background" aria-label="Background" value={slide.bg} onChange={(e) => M.setSlideBackground(doc, current, e.target.value)} className="h-6 w-6" />
            {tool('Add image', () => imageInput.current?.click(), <ImageIcon className="size-3.5" />)}
            {tool('Delete element (Del)', deleteSelected, <Trash2 className="size-3.5" />, !selected.length)}
            {tool('Duplicate slide', () => M.duplicateSlide(doc, current), <Copy className="size-3.5" />)}
            {tool('Delete slide', () => { if (M.deleteSlide(doc, current)) goTo(Math.max(0, current - 1)); }, <Trash2 className="size-3.5 text-error" />, slides.length <= 1)}
          </>
        )}
        {tool('Export as .pptx', () => void exportPptx(), <FileDown className="size-3.5" />)}
        {tool('Export deck as PDF', () => void exportPdf(), <Printer className="size-3.5" />)}
        {tool('Present full screen', () => setPresenting(true), <Play className="size-3.5" />)}
        {canWrite && tool('Undo (Ctrl/Cmd+Z)', () => undo.undo(), <Undo2 className="size-3.5" />)}
        {canWrite && tool('Redo (Ctrl/Cmd+Shift+Z)', () => undo.redo(), <Redo2 className="size-3.5" />)}
        <span className="px-1 text-text-muted" data-testid="office-slides-status">{status}</span>
        {tool('Zoom out', () => setZoom((z) => Math.max(25, z - 25)), <ZoomOut className="size-3.5" />)}
        <button type="button" title="Reset zoom" className="px-1" onClick={() => setZoom(100)}>{zoom}%</button>
        {tool('Zoom in', () => setZoom((z) => Math.min(400, z + 25)), <ZoomIn className="size-3.5" />)}
        {canWrite && (
          <>
            <select aria-label="Theme" title="Theme" value="" onChange={(e) => e.target.value && M.applyTheme(doc, e.target.value as M.Theme)} className="h-6 rounded border border-border bg-surface">
              <option value="">Theme…</option>
              {Object.entries(M.THEMES).map(([k, t]) => <option key={k} value={k}>{t.label}</option>)}
            </select>
            <select aria-label="Slide master" title="Slide master" value={slide.master} onChange={(e) => M.setSlideMaster(doc, current, e.target.value as M.Master)} className="h-6 rounded border border-border bg-surface">
              <option value="blank">Blank master</option><option value="title">Title master</option><option value="section">Section master</option>
            </select>
            <select aria-label="Transition into this slide" title="Transition into this slide" value={slide.transition ?? 'none'} onChange={(e) => M.setSlideTransition(doc, current, e.target.value as M.Transition)} className="h-6 rounded border border-border bg-surface">
              <option value="none">No transition</option><option value="fade">Fade</option><option value="slide">Slide</option><option value="zoom">Zoom</option>
            </select>
            <button type="button" className="px-1" title={slide.hidden ? 'Unhide slide' : 'Hide slide (skipped in presentation)'} onClick={() => M.toggleSlideHidden(doc, current)}>{slide.hidden ? 'Unhide slide' : 'Hide slide'}</button>
            <select aria-label="Add layout…" title="Add layout…" value="" onChange={(e) => { if (e.target.value) { M.addLayoutSlide(doc, current, e.target.value as M.Layout); goTo(current + 1); } }} className="h-6 rounded border border-border bg-surface">
              <option value="">Add layout…</option>
              {Object.entries(M.LAYOUTS).map(([k, l]) => <option key={k} value={k}>{l.label}</option>)}
            </select>
            {tool('Import .pptx (replaces deck)', () => importInput.current?.click(), <Upload className="size-3.5" />)}
          </>
        )}
        <span className="flex-1" />
        {!connected && <span className="text-warning">Offline</span>}
        {here.map((o) => <span key={o.clientId} className="rounded-full px-2 text-white" style={{ background: o.color }}>{o.name}</span>)}
        <input ref={importInput} type="file" hidden accept=".pptx" onChange={(e) => { const f = e.target.files?.[0]; e.target.value = ''; if (f) void importPptx(f); }} />
        <input ref={imageInput} type="file" hidden accept="image/*" onChange={(e) => { const f = e.target.files?.[0]; e.target.value = ''; if (f) void uploadImage(f); }} />
      </div>

      {canWrite && selectedEls.length > 0 && (
        <div className="flex flex-wrap items-center gap-1 rounded border border-border bg-surface p-1 text-xs" role="toolbar" aria-label="Design">
          {tool('Align left', () => M.alignElements(doc, current, selected, 'left'), <AlignStartVertical className="size-3.5" />)}
          {tool('Align centerX', () => M.alignElements(doc, current, selected, 'centerX'), <AlignCenterVertical className="size-3.5" />)}
          {tool('Align right', () => M.alignElements(doc, current, selected, 'right'), <AlignEndVertical className="size-3.5" />)}
          {tool('Align top', () => M.alignElements(doc, current, selected, 'top'), <AlignStartHorizontal className="size-3.5" />)}
          {tool('Align middleY', () => M.alignElements(doc, current, selected, 'middleY'), <AlignCenterHorizontal className="size-3.5" />)}
          {tool('Align bottom', () => M.alignElements(doc, current, selected, 'bottom'), <AlignEndHorizontal className="size-3.5" />)}
          {selectedEls.length >= 3 && <button type="button" onClick={() => M.distributeElements(doc, current, selected, 'x')}>Distribute horizontally</button>}
          {selectedEls.length >= 3 && <button type="button" onClick={() => M.distributeElements(doc, current, selected, 'y')}>Distribute vertically</button>}
          {selectedEls.length >= 2 && <button type="button" title="Group selected elements" onClick={() => M.groupElements(doc, current, selected)}>Group</button>}
          <button type="button" title="Ungroup selected elements" onClick={() => M.ungroupElements(doc, current, selected)}>Ungroup</button>
          <button type="button" title="Duplicate selected elements" onClick={() => setSelected(M.addElements(doc, current, M.copyElements(selectedEls, 16)))}>Duplicate</button>
          {single && (
            <>
              {field('X', single.x, (x) => patch({ x }))}{field('Y', single.y, (y) => patch({ y }))}{field('W', single.w, (w) => patch({ w }))}{field('H', single.h, (h) => patch({ h }))}
              {field('Rot', single.rot ?? 0, (r) => { const n = ((Math.round(r) % 360) + 360) % 360; patch({ rot: n === 0 ? undefined : n }); })}
              {field('Opacity', single.opacity ?? 1, (o) => patch({ opacity: Math.min(1, Math.max(0, o)) }), 0.05, 0, 1)}
              <select aria-label="Entrance animation" value={single.animation ?? 'none'} onChange={(e) => M.setElementAnimation(doc, current, single.id, e.target.value as M.Animation)} className="h-6 rounded border border-border bg-surface">
                <option value="none">No animation</option><option value="fade">Fade</option><option value="fly-in">Fly in</option><option value="zoom">Zoom</option>
              </select>
              {(['front', 'forward', 'backward', 'back'] as const).map((w) => (
                <button key={w} type="button" onClick={() => M.reorderElement(doc, current, single.id, w)}>{{ front: 'Bring to front', forward: 'Bring forward', backward: 'Send backward', back: 'Send to back' }[w]}</button>
              ))}
              {(single.type === 'text' || single.type === 'table') && (
                <>
                  <select aria-label="Font" value={single.fontFamily ?? 'Arial'} onChange={(e) => patch({ fontFamily: e.target.value })} className="h-6 rounded border border-border bg-surface">
                    {M.FONT_FAMILIES.map((f) => <option key={f}>{f}</option>)}
                  </select>
                  {field('Size', single.fontSize ?? (single.type === 'table' ? 16 : 24), (s) => patch({ fontSize: Math.min(single.type === 'table' ? 72 : 144, Math.max(8, s)) }))}
                  <input type="color" aria-label="Text" title="Text" value={single.color ?? '#111827'} onChange={(e) => patch({ color: e.target.value })} className="h-6 w-6" />
                  <button type="button" aria-pressed={single.bold} className={single.bold ? 'font-bold text-primary' : ''} onClick={() => patch({ bold: !single.bold })}>Bold</button>
                  <button type="button" aria-pressed={single.italic} className={single.italic ? 'italic text-primary' : ''} onClick={() => patch({ italic: !single.italic })}>Italic</button>
                  <select aria-label="Alignment" value={single.align ?? 'left'} onChange={(e) => patch({ align: e.target.value as M.Align })} className="h-6 rounded border border-border bg-surface">
                    <option value="left">Left</option><option value="center">Centre</option><option value="right">Right</option>
                  </select>
                </>
              )}
              {single.type === 'rect' && (
                <>
                  <input type="color" aria-label="Fill" title="Fill" value={single.fill ?? '#e5e7eb'} onChange={(e) => patch({ fill: e.target.value })} className="h-6 w-6" />
                  <input type="color" aria-label="Border" title="Border" value={single.stroke ?? '#9ca3af'} onChange={(e) => patch({ stroke: e.target.value })} className="h-6 w-6" />
                  {field('Corners', single.radius ?? 0, (r) => patch({ radius: Math.min(48, Math.max(0, r)) }), 1, 0, 48)}
                </>
              )}
              {single.type === 'table' && (
                <>
                  {field('Rows', single.rows ?? 1, (r) => M.resizeTable(doc, current, single.id, r, single.cols ?? 1), 1, 1, 12)}
                  {field('Cols', single.cols ?? 1, (c) => M.resizeTable(doc, current, single.id, single.rows ?? 1, c), 1, 1, 8)}
                  <span className="text-text-muted">Double-click a cell to edit.</span>
                </>
              )}
              {(single.type === 'image' || single.type === 'line') && <span className="text-text-muted">Drag the handle to resize this image.</span>}
            </>
          )}
        </div>
      )}

      <div className="flex min-h-0 flex-1 gap-2">
        <div className="flex w-40 shrink-0 flex-col gap-2 overflow-auto" aria-label="Slides">
          {slides.map((s, i) => (
            <button key={s.id} type="button" draggable={canWrite} onClick={() => goTo(i)} data-testid="office-slide-thumb"
              onDragStart={() => { dragThumb.current = i; }} onDragOver={(e) => e.preventDefault()}
              onDrop={() => { if (dragThumb.current !== null && dragThumb.current !== i) { M.moveSlide(doc, dragThumb.current, i); setIndex(i); } dragThumb.current = null; }}
              className={`relative flex gap-1 text-left text-xs ${i === current ? 'text-primary' : ''} ${s.hidden ? 'opacity-50' : ''}`}>
              <span className="w-4">{i + 1}</span>
              <span className={`rounded border ${i === current ? 'border-primary' : 'border-border'}`}><SlideView slide={s} scale={128 / WIDTH} pictures={pictures} /></span>
              {others.some((o) => o.slide === s.id) && <span className="absolute right-1 top-1 size-2 rounded-full" style={{ background: others.find((o) => o.slide === s.id)!.color }} />}
            </button>
          ))}
          {canWrite && <button type="button" className="text-xs text-primary" onClick={() => { M.addBlankSlide(doc, current); goTo(current + 1); }}>+ Add slide</button>}
        </div>

        <div className="flex min-w-0 flex-1 flex-col gap-1">
          <div ref={areaRef} className="relative min-h-0 flex-1 overflow-auto bg-surface-muted" onPointerDown={onCanvasDown} onPointerMove={onMove} onPointerUp={onUp}>
            <div className="m-auto shadow" style={{ width: WIDTH * scale, marginTop: 8 }} ref={canvasRef} data-testid="office-slide-canvas">
              <SlideView slide={slide} scale={scale} pictures={pictures} editingId={editingText}>
                {slide.elements.map((el) => {
                  const box = { left: Math.min(el.x, el.x + el.w), top: Math.min(el.y, el.y + el.h), width: Math.max(8, Math.abs(el.w)), height: Math.max(8, Math.abs(el.h)) };
                  const isSelected = selected.includes(el.id);
                  return (
                    <div key={el.id} data-element-id={el.id} style={{ position: 'absolute', ...box, outline: isSelected ? `${2 / scale}px solid #3b82f6` : undefined, cursor: canWrite ? 'move' : 'default' }}
                      onPointerDown={(e) => onElementDown(e, el)}
                      onDoubleClick={() => { if (!canWrite) return; if (el.type === 'text') setEditingText(el.id); if (el.type === 'table') setEditingTable(el.id); }}>
                      {editingText === el.id && el.type === 'text' && (
                        <textarea autoFocus defaultValue={el.text ?? ''} aria-label="Slide text" onPointerDown={(e) => e.stopPropagation()}
                          onBlur={(e) => { M.updateElement(doc, current, el.id, { text: e.target.value }); setEditingText(null); }}
                          onKeyDown={(e) => { if (e.key === 'Escape') { e.currentTarget.value = el.text ?? ''; setEditingText(null); } }}
                          style={{ width: '100%', height: '100%', fontSize: el.fontSize ?? 24, fontFamily: el.fontFamily ?? 'Arial', color: el.color ?? '#111827', textAlign: el.align ?? 'left', background: 'rgba(255,255,255,0.8)', resize: 'none' }} />
                      )}
                      {editingTable === el.id && el.type === 'table' && (
                        <div style={{ display: 'grid', gridTemplateColumns: `repeat(${el.cols ?? 1}, 1fr)`, width: '100%', height: '100%', background: '#fff' }} onPointerDown={(e) => e.stopPropagation()}
                          onKeyDown={(e) => e.key === 'Escape' && setEditingTable(null)}
                          onBlur={(e) => { if (!e.currentTarget.contains(e.relatedTarget as Node)) setEditingTable(null); }}>
                          {Array.from({ length: (el.rows ?? 1) * (el.cols ?? 1) }, (_, i) => (
                            <input key={i} aria-label={`Cell ${Math.floor(i / (el.cols ?? 1)) + 1}, ${(i % (el.cols ?? 1)) + 1}`} value={el.cells?.[i] ?? ''} autoFocus={i === 0}
                              onChange={(e) => M.setTableCell(doc, current, el.id, Math.floor(i / (el.cols ?? 1)), i % (el.cols ?? 1), e.target.value)}
                              style={{ border: '1px solid #d1d5db', fontSize: el.fontSize ?? 16, padding: 2, minWidth: 0 }} />
                          ))}
                        </div>
                      )}
                      {isSelected && selected.length === 1 && canWrite && (
                        <div title="Drag to resize" style={{ position: 'absolute', right: -6 / scale, bottom: -6 / scale, width: 12 / scale, height: 12 / scale, background: '#3b82f6', cursor: 'nwse-resize' }}
                          onPointerDown={(e) => { e.stopPropagation(); setDrag({ kind: 'resize', id: el.id, startX: e.clientX, startY: e.clientY, w: el.w, h: el.h }); }} />
                      )}
                    </div>
                  );
                })}
                {drag?.kind === 'marquee' && (
                  <div style={{ position: 'absolute', left: Math.min(drag.x0, drag.x1), top: Math.min(drag.y0, drag.y1), width: Math.abs(drag.x1 - drag.x0), height: Math.abs(drag.y1 - drag.y0), border: '1px dashed #3b82f6', background: 'rgba(59,130,246,0.08)' }} />
                )}
              </SlideView>
            </div>
          </div>
          <textarea aria-label="Speaker notes" title="Speaker notes" placeholder="Add notes for this slide…" readOnly={!canWrite} value={slide.notes}
            onChange={(e) => M.setSlideNotes(doc, current, e.target.value)} rows={3} className="rounded border border-border bg-surface p-2 text-sm" />
        </div>
      </div>
    </div>
  );
}
