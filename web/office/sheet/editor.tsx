/**
 * The spreadsheet editor: one sheet of the workbook as a virtual grid with name box, formula bar,
 * sheet tabs, toolbar, find and replace, filter, validation, conditional formats, column charts,
 * presence of the other members, and import and export.
 */
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import type * as Y from 'yjs';
import {
  cellKey, columnLetters, createSheetEvaluator, formatCellValue, NumberFormatCatalogue, parseCellRef, SHEET_COLUMNS, SHEET_ROWS,
  type CellValue,
} from '@zentrova-one/formula';
import { toast, toastError } from '@zentrova-one/ui';
import { useConfirm } from '../../app/bridge';
import { AlignCenter, AlignLeft, AlignRight, Redo2, Undo2 } from 'lucide-react';
import type { OfficeSessionHandle } from '../session';
import { publishOfficeAiEditor } from '../ai_assist';
import { downloadOfficeFile, officeFileName, OfficeImportReport, preserveSourceFile } from '../exchange';
import {
  addChart, addSheet, applyStyle, clearSheet, createUndoManager, deleteSheet, ensureFirstSheet, listSheets, newId, readCell,
  readCharts, readConditionalFormats, readMerges, readRecord, readSheetCells, SHARED, readValidations, readView, removeChart, renameSheet,
  replaceAllSheets, writeCell, writeCellWithStyle, writeConditionalFormats, writeMerges, writeValidations, writeView,
  type CellRange, type CellStyle, type CfKind, type CfRule, type ImportedSheet, type StylePatch, type ValidationKind,
  type ValidationRule, type ViewSettings,
} from './model';
import { blockSource, conditionalLook, fillTarget, listOptions, moveRaw, parseClipboardText, seriesFill, sortedRowOrder } from './ops';
import type { ExportedSheet, FidelityIssue } from './io';
import { gridPlaces, indexAt, paintGrid, visibleWindow, type CellLook, type GridColors, type GridGeometry, type ScrollPos } from './grid_paint';

export const HEADER_W = 48;
export const HEADER_H = 28;
export const DEFAULT_COL_W = 96;
export const DEFAULT_ROW_H = 28;
const FILL_CAP = 32_768;
/** The most rows and columns of the selection the AI panel is shown. */
const AI_ROWS = 30;
const AI_COLUMNS = 15;

interface Sel { ar: number; ac: number; fr: number; fc: number }
const box = (s: Sel): CellRange => ({ r1: Math.min(s.ar, s.fr), c1: Math.min(s.ac, s.fc), r2: Math.max(s.ar, s.fr), c2: Math.max(s.ac, s.fc) });
const rangeLabel = (r: CellRange) => (r.r1 === r.r2 && r.c1 === r.c2 ? `${columnLetters(r.c1)}${r.r1 + 1}` : `${columnLetters(r.c1)}${r.r1 + 1}:${columnLetters(r.c2)}${r.r2 + 1}`);
const inside = (r: CellRange, row: number, col: number) => row >= r.r1 && row <= r.r2 && col >= r.c1 && col <= r.c2;
const overlaps = (a: CellRange, b: CellRange) => a.r1 <= b.r2 && b.r1 <= a.r2 && a.c1 <= b.c2 && b.c1 <= a.c2;
const clamp = (v: number, lo: number, hi: number) => Math.max(lo, Math.min(hi, v));

/** The selection's label: the cell or range of its bounding box, or the count of areas. */
export function selectionLabel(sels: Sel[]): string {
  const boxes = sels.map(box);
  const all = boxes.reduce((a, b) => ({ r1: Math.min(a.r1, b.r1), c1: Math.min(a.c1, b.c1), r2: Math.max(a.r2, b.r2), c2: Math.max(a.c2, b.c2) }));
  return boxes.length > 1 ? `${boxes.length} areas (${rangeLabel(all)})` : rangeLabel(all);
}

/** The page's one internal clipboard, shared by every spreadsheet opened in it. */
let internalClipboard: { text: string; raw: string[][]; shown: string[][]; styles: Array<Array<CellStyle | undefined>>; top: number; left: number } | null = null;

const FORMULA_HINTS = ['SUM', 'AVERAGE', 'MIN', 'MAX', 'COUNT', 'COUNTA', 'COUNTIF', 'SUMIF', 'IF', 'AND', 'OR', 'NOT', 'ROUND', 'ABS', 'SQRT', 'POWER', 'MOD', 'MEDIAN'];

interface PeerFrame { clientId: number; r: number; c: number; name: string; color: string }

function useConnected(session: OfficeSessionHandle) {
  const [connected, setConnected] = useState(session.isConnected());
  useEffect(() => session.onStatus(setConnected), [session]);
  return connected;
}

/** Bumps on every change of the shared document. */
function useDocVersion(doc: Y.Doc) {
  const [version, setVersion] = useState(0);
  useEffect(() => {
    const bump = () => setVersion((v) => v + 1);
    doc.on('update', bump);
    return () => doc.off('update', bump);
  }, [doc]);
  return version;
}

/**
 * The current sheet's raw texts and styles by cellKey, read once and then patched from each change
 * of the cells map, so an edit on a full sheet does not read every cell again.
 */
function useSheetCells(doc: Y.Doc, sheetId: string) {
  const [state, setState] = useState(() => ({ sheetId, data: readSheetCells(doc, sheetId) }));
  useEffect(() => {
    const data = readSheetCells(doc, sheetId);
    setState({ sheetId, data });
    const map = doc.getMap<string>(SHARED.cells);
    const prefix = `${sheetId}:`;
    const onChange = (event: Y.YMapEvent<string>) => {
      let touched = false;
      for (const key of event.keysChanged) {
        if (!key.startsWith(prefix)) continue;
        touched = true;
        const local = key.slice(prefix.length);
        const rec = readRecord(map.get(key));
        if (rec && rec.v !== '') data.raw.set(local, rec.v); else data.raw.delete(local);
        if (rec?.s) data.styles.set(local, rec.s); else data.styles.delete(local);
      }
      if (touched) setState({ sheetId, data: { raw: data.raw, styles: data.styles } });
    };
    map.observe(onChange);
    return () => map.unobserve(onChange);
  }, [doc, sheetId]);
  return state.sheetId === sheetId ? state.data : readSheetCells(doc, sheetId);
}

/** Prefix sums of sizes for indices 0..count-1 (offsets[i] = left edge of i). */
function offsets(count: number, size: (i: number) => number): Float64Array {
  const out = new Float64Array(count + 1);
  for (let i = 0; i < count; i++) out[i + 1] = out[i]! + size(i);
  return out;
}
const btn = 'inline-flex h-7 min-w-7 items-center justify-center rounded px-1.5 text-xs hover:bg-surface-hover disabled:opacity-40 disabled:pointer-events-none';
const pressed = 'bg-primary/15 text-primary';

export interface SheetEditorProps { session: OfficeSessionHandle; canWrite: boolean; title: string; documentId: string }

export function SheetEditor({ session, canWrite, title, documentId }: SheetEditorProps) {
  const doc = session.doc;
  const { confirm, dialog: confirmDialog } = useConfirm();
  const connected = useConnected(session);
  const version = useDocVersion(doc);
  const undo = useMemo(() => {
    ensureFirstSheet(doc);
    return createUndoManager(doc);
  }, [doc]);
  useEffect(() => () => undo.destroy(), [undo]);

  const sheets = useMemo(() => listSheets(doc), [doc, version]); // eslint-disable-line react-hooks/exhaustive-deps
  const [chosenSheet, setChosenSheet] = useState('main');
  const sheetId = sheets.some((s) => s.id === chosenSheet) ? chosenSheet : sheets[0]?.id ?? 'main';
  const [sels, setSels] = useState<Sel[]>([{ ar: 0, ac: 0, fr: 0, fc: 0 }]);
  const active = sels[sels.length - 1]!;
  const [editing, setEditing] = useState<{ text: string; typed?: boolean } | null>(null);
  const [barText, setBarText] = useState<string | null>(null);
  const [panel, setPanel] = useState<'find' | 'validation' | 'cf' | 'paste' | 'export' | null>(null);
  const [findText, setFindText] = useState('');
  const [replaceText, setReplaceText] = useState('');
  const [matchIndex, setMatchIndex] = useState(0);
  const [report, setReport] = useState<{ title: string; issues: FidelityIssue[] } | null>(null);
  const [renaming, setRenaming] = useState<{ id: string; text: string } | null>(null);
  const [fillTo, setFillTo] = useState<{ r: number; c: number } | null>(null);
  const [scroll, setScroll] = useState({ top: 0, left: 0, width: 1200, height: 600 });
  const scrollRef = useRef<HTMLDivElement>(null);
  const dragging = useRef<'select' | 'fill' | null>(null);
  // A paste event carries no modifier keys: the ones held with V decide values, formats or transpose.
  const pasteKeys = useRef({ shift: false, alt: false });

  // ---- snapshot of the current sheet ----
  const cells = useSheetCells(doc, sheetId);
  const merges = useMemo(() => readMerges(doc, sheetId), [doc, sheetId, version]); // eslint-disable-line react-hooks/exhaustive-deps
  const validations = useMemo(() => readValidations(doc, sheetId), [doc, sheetId, version]); // eslint-disable-line react-hooks/exhaustive-deps
  const cfRules = useMemo(() => readConditionalFormats(doc, sheetId), [doc, sheetId, version]); // eslint-disable-line react-hooks/exhaustive-deps
  const charts = useMemo(() => readCharts(doc, sheetId), [doc, sheetId, version]); // eslint-disable-line react-hooks/exhaustive-deps
  const storedView = useMemo(() => readView(doc, sheetId), [doc, sheetId, version]); // eslint-disable-line react-hooks/exhaustive-deps
  const [view, setView] = useState<ViewSettings>(storedView);
  const storedViewText = JSON.stringify(storedView);
  useEffect(() => setView(JSON.parse(storedViewText) as ViewSettings), [storedViewText]);
  const changeView = (patch: Partial<ViewSettings>) => {
    const next = { ...view, ...patch };
    setView(next);
    if (canWrite) writeView(doc, sheetId, next);
  };

  const evaluator = useMemo(() => {
    const byName = new Map(sheets.map((s) => [s.name.toLowerCase(), s.id]));
    const ids = new Set(sheets.map((s) => s.id));
    return createSheetEvaluator((row, col, sheet) => {
      if (sheet === sheetId) return cells.raw.get(cellKey(row, col));
      const id = ids.has(sheet) ? sheet : byName.get(sheet.toLowerCase());
      return id ? readCell(doc, id, row, col) : undefined;
    }, sheetId);
  }, [cells, sheets, sheetId, doc]);
  const valueAt = useCallback((r: number, c: number): CellValue => (cells.raw.has(cellKey(r, c)) ? evaluator(r, c) : null), [cells, evaluator]);
  const shownAt = useCallback((r: number, c: number): string => {
    const key = cellKey(r, c);
    if (!cells.raw.has(key)) return '';
    return formatCellValue(evaluator(r, c), cells.styles.get(key)?.fmt);
  }, [cells, evaluator]);

  // ---- rows under the filter, geometry ----
  /** The last row holding a value (-1 when none); a walk over the stored cells, so asked only when needed. */
  const lastUsedRow = () => {
    let last = -1;
    for (const key of cells.raw.keys()) last = Math.max(last, Number(key.slice(0, key.indexOf(','))));
    return last;
  };
  const filter = view.filterText.trim().toLowerCase();
  const visibleRows = useMemo(() => {
    if (!filter) return null;
    const rows = new Set<number>([0]);
    for (const key of cells.raw.keys()) {
      const [r, c] = key.split(',').map(Number) as [number, number];
      if (!rows.has(r) && shownAt(r, c).toLowerCase().includes(filter)) rows.add(r);
    }
    return [...rows].sort((a, b) => a - b);
  }, [filter, cells, shownAt]);
  const rowCount = visibleRows ? visibleRows.length : SHEET_ROWS;
  const rowAt = (i: number) => (visibleRows ? visibleRows[i]! : i);
  const rowIndexOf = (r: number) => (visibleRows ? visibleRows.indexOf(r) : r);
  const colOffs = useMemo(() => offsets(SHEET_COLUMNS, (c) => view.colWidths[c] ?? DEFAULT_COL_W), [view.colWidths]);
  const rowOffs = useMemo(() => offsets(rowCount, (i) => view.rowHeights[visibleRows ? visibleRows[i]! : i] ?? DEFAULT_ROW_H), [rowCount, visibleRows, view.rowHeights]);
  const freeze = view.freezeAt;
  const freezeR = freeze && !visibleRows ? freeze.r : 0;
  const freezeC = freeze ? freeze.c : 0;
  const frozenW = colOffs[freezeC]!;
  const frozenH = rowOffs[Math.min(freezeR, rowCount)]!;

  // Scrolling paints the canvas once per animation frame and moves the overlays (selection, editor,
  // frames, charts) through two CSS variables of their layer, both without React; the rest of the
  // editor, and the cells' accessible layer, catch up once the scrolling settles.
  const live = useRef(scroll);
  const paintRef = useRef<(at: ScrollPos) => void>(() => undefined);
  const overlayRef = useRef<HTMLDivElement>(null);
  const cellsLayerRef = useRef<HTMLDivElement>(null);
  const settleTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const frameAsked = useRef(0);
  // The overlays sit in four layers by the pane of their top-left cell (see `paneOf`); a scroll
  // moves the layers of the panes that scroll, by a transform, which needs no style or layout of
  // what they hold.
  const placeOverlays = (at: ScrollPos) => {
    const panes = overlayRef.current?.children;
    if (!panes || panes.length < 4) return;
    (panes[0] as HTMLElement).style.transform = `translate(${-at.left}px, ${-at.top}px)`;
    (panes[1] as HTMLElement).style.transform = `translateY(${-at.top}px)`;
    (panes[2] as HTMLElement).style.transform = `translateX(${-at.left}px)`;
  };
  const scrollFrame = () => {
    frameAsked.current = 0;
    const el = scrollRef.current;
    if (!el) return;
    // A grid not laid out yet (or in a page without layout) is taken at a usual size.
    const next = { top: el.scrollTop, left: el.scrollLeft, width: el.clientWidth || 1200, height: el.clientHeight || 600 };
    const prev = live.current;
    // The same place twice (a scroll event after a resize, say) draws nothing again.
    if (prev.top === next.top && prev.left === next.left && prev.width === next.width && prev.height === next.height) return;
    live.current = next;
    paintRef.current(next);
    placeOverlays(next);
    // While the grid scrolls, the cells' accessible layer (placed for the settled position) is
    // left out of style, layout and paint; it comes back, redrawn, once scrolling settles.
    if (cellsLayerRef.current && !cellsLayerRef.current.hidden) cellsLayerRef.current.hidden = true;
    clearTimeout(settleTimer.current);
    if (prev.width !== next.width || prev.height !== next.height) setScroll(next);
    else settleTimer.current = setTimeout(() => setScroll(live.current), 120);
  };
  // Several scroll events can arrive within one frame: the frame is painted once, for the last.
  const onScroll = () => {
    if (typeof requestAnimationFrame !== 'function') scrollFrame();
    else if (!frameAsked.current) frameAsked.current = requestAnimationFrame(scrollFrame);
  };
  useEffect(() => {
    scrollFrame();
    const el = scrollRef.current;
    const stop = () => { clearTimeout(settleTimer.current); if (frameAsked.current) cancelAnimationFrame(frameAsked.current); frameAsked.current = 0; };
    if (!el || typeof ResizeObserver === 'undefined') return stop;
    const observer = new ResizeObserver(scrollFrame);
    observer.observe(el);
    return () => { observer.disconnect(); stop(); };
  }, []); // eslint-disable-line react-hooks/exhaustive-deps
  const geometry: GridGeometry = useMemo(() => ({ headerW: HEADER_W, headerH: HEADER_H, colOffs, rowOffs, freezeR, freezeC }), [colOffs, rowOffs, freezeR, freezeC]);

  // ---- writes ----
  const validationAt = (r: number, c: number) => validations.filter((v) => inside(v, r, c)).pop();
  const mergeAt = (r: number, c: number) => merges.find((m) => inside(m, r, c));
  const snap = (r: number, c: number) => {
    const m = mergeAt(r, c);
    return m ? { r: m.r1, c: m.c1 } : { r, c };
  };
  const commit = (r: number, c: number, text: string, checkRule: boolean) => {
    if (!canWrite) return false;
    if (checkRule && text !== '' && !text.startsWith('=')) {
      const rule = validationAt(r, c);
      const n = Number(text);
      if (rule?.kind === 'number' && text.trim() !== '' && Number.isFinite(n)) {
        if (rule.min !== undefined && n < rule.min) { toast.error(`Value must be ≥ ${rule.min}`); return false; }
        if (rule.max !== undefined && n > rule.max) { toast.error(`Value must be ≤ ${rule.max}`); return false; }
      }
    }
    if (readCell(doc, sheetId, r, c) !== text) writeCell(doc, sheetId, r, c, text);
    return true;
  };

  const select = (r: number, c: number, mode: 'new' | 'extend' | 'add' = 'new') => {
    const t = snap(clamp(r, 0, SHEET_ROWS - 1), clamp(c, 0, SHEET_COLUMNS - 1));
    setBarText(null);
    if (mode === 'extend') setSels((s) => [...s.slice(0, -1), { ...s[s.length - 1]!, fr: t.r, fc: t.c }]);
    else if (mode === 'add') {
      setSels((s) => {
        const i = s.findIndex((x) => x.ar === x.fr && x.ac === x.fc && x.ar === t.r && x.ac === t.c);
        if (i >= 0 && s.length > 1) return s.filter((_, j) => j !== i);
        return [...s, { ar: t.r, ac: t.c, fr: t.r, fc: t.c }];
      });
    } else {
      const m = mergeAt(r, c);
      setSels([m ? { ar: m.r1, ac: m.c1, fr: m.r2, fc: m.c2 } : { ar: t.r, ac: t.c, fr: t.r, fc: t.c }]);
    }
  };
  const scrollIntoView = (r: number, c: number) => {
    const el = scrollRef.current;
    if (!el) return;
    const i = rowIndexOf(r);
    if (i < 0) return;
    const top = rowOffs[i]!, left = colOffs[c]!;
    if (top < el.scrollTop + frozenH || top + 28 > el.scrollTop + el.clientHeight - HEADER_H) el.scrollTop = Math.max(0, top - el.clientHeight / 3);
    if (left < el.scrollLeft + frozenW || left + 96 > el.scrollLeft + el.clientWidth - HEADER_W) el.scrollLeft = Math.max(0, left - frozenW - 40);
  };
  const moveTo = (r: number, c: number, extend = false) => {
    const t = snap(clamp(r, 0, SHEET_ROWS - 1), clamp(c, 0, SHEET_COLUMNS - 1));
    select(t.r, t.c, extend ? 'extend' : 'new');
    scrollIntoView(t.r, t.c);
  };

  const selectedBoxes = sels.map(box);
  const forEachSelected = (fn: (r: number, c: number) => void) => {
    for (const b of selectedBoxes) for (let r = b.r1; r <= b.r2; r++) for (let c = b.c1; c <= b.c2; c++) fn(r, c);
  };
  const clearValues = () => doc.transact(() => forEachSelected((r, c) => writeCell(doc, sheetId, r, c, '')));
  const style = (patch: StylePatch | null) => applyStyle(doc, sheetId, selectedBoxes, patch);
  const activeStyle = cells.styles.get(cellKey(active.ar, active.ac)) ?? {};

  // ---- editing ----
  const startEdit = (initial?: string) => {
    if (!canWrite) return;
    setEditing(initial !== undefined ? { text: initial, typed: true } : { text: readCell(doc, sheetId, active.ar, active.ac) });
  };
  const finishEdit = (save: boolean, move?: [number, number]) => {
    if (editing && save && !commit(active.ar, active.ac, editing.text, true)) {
      setEditing(null);
      return;
    }
    setEditing(null);
    if (move) moveTo(active.ar + move[0], active.ac + move[1]);
    scrollRef.current?.focus();
  };

  // ---- clipboard ----
  const copy = (): string => {
    const boxes = selectedBoxes;
    const height = Math.max(...boxes.map((b) => b.r2 - b.r1 + 1));
    const raw: string[][] = Array.from({ length: height }, () => []);
    const shown: string[][] = Array.from({ length: height }, () => []);
    const styles: Array<Array<CellStyle | undefined>> = Array.from({ length: height }, () => []);
    for (const b of boxes) {
      for (let i = 0; i < height; i++) {
        for (let c = b.c1; c <= b.c2; c++) {
          const r = b.r1 + i;
          const inBox = r <= b.r2;
          raw[i]!.push(inBox ? readCell(doc, sheetId, r, c) : '');
          shown[i]!.push(inBox ? shownAt(r, c) : '');
          styles[i]!.push(inBox ? cells.styles.get(cellKey(r, c)) : undefined);
        }
      }
    }
    const text = shown.map((row) => row.join('\t')).join('\n');
    const top = Math.min(...boxes.map((b) => b.r1)), left = Math.min(...boxes.map((b) => b.c1));
    internalClipboard = { text, raw, shown, styles, top, left };
    return text;
  };
  const paste = (text: string | null, mode: 'all' | 'values' | 'formats' | 'transpose') => {
    if (!canWrite) return;
    const internal = internalClipboard && (text === null || text === internalClipboard.text) ? internalClipboard : null;
    if (!internal && !text) { toast.error('Nothing to paste'); return; }
    const grid = internal ? (mode === 'values' ? internal.shown : internal.raw) : parseClipboardText(text!);
    const t = mode === 'transpose';
    doc.transact(() => {
      grid.forEach((row, i) => row.forEach((value, j) => {
        const [di, dj] = t ? [j, i] : [i, j];
        const r = active.ar + di, c = active.ac + dj;
        if (r >= SHEET_ROWS || c >= SHEET_COLUMNS) return;
        const srcStyle = internal?.styles[i]?.[j];
        let v = value;
        if (internal && mode !== 'values') v = moveRaw(value, r - (internal.top + i), c - (internal.left + j));
        if (mode === 'formats') {
          if (internal) writeCellWithStyle(doc, sheetId, r, c, readCell(doc, sheetId, r, c), srcStyle);
        } else if (internal && mode !== 'values') writeCellWithStyle(doc, sheetId, r, c, v, srcStyle);
        else writeCell(doc, sheetId, r, c, v);
      }));
    });
  };
  const pasteFromMenu = async (mode: 'all' | 'values' | 'formats' | 'transpose') => {
    setPanel(null);
    let text: string | null = null;
    try { text = await navigator.clipboard.readText(); } catch { /* fall back to the internal clipboard */ }
    paste(text || (internalClipboard ? null : ''), mode);
  };

  // ---- fill ----
  const src = box(active);
  const fill = fillTo ? fillTarget(src, fillTo.r, fillTo.c, SHEET_ROWS, SHEET_COLUMNS, FILL_CAP) : null;
  const doFill = () => {
    if (!fill || !canWrite) return;
    const { dir, range } = fill;
    if (dir === 'block') {
      doc.transact(() => {
        for (let r = range.r1; r <= range.r2; r++) for (let c = range.c1; c <= range.c2; c++) {
          if (inside(src, r, c)) continue;
          const from = blockSource(src, r, c);
          writeCellWithStyle(doc, sheetId, r, c, moveRaw(readCell(doc, sheetId, from.r, from.c), r - from.r, c - from.c), cells.styles.get(cellKey(from.r, from.c)));
        }
      });
      setSels([{ ar: range.r1, ac: range.c1, fr: range.r2, fc: range.c2 }]);
      return;
    }
    doc.transact(() => {
      const vertical = dir === 'down' || dir === 'up';
      const forwards = dir === 'down' || dir === 'right';
      const lanes = vertical ? [src.c1, src.c2] : [src.r1, src.r2];
      const count = vertical ? range.r2 - range.r1 + 1 : range.c2 - range.c1 + 1;
      const size = vertical ? src.r2 - src.r1 + 1 : src.c2 - src.c1 + 1;
      for (let lane = lanes[0]!; lane <= lanes[1]!; lane++) {
        const at = (k: number) => (vertical ? { r: src.r1 + k, c: lane } : { r: lane, c: src.c1 + k });
        const source = Array.from({ length: size }, (_, k) => readCell(doc, sheetId, at(k).r, at(k).c));
        const values = seriesFill(source, count, forwards);
        const moved = values.map((v, i) => {
          if (!vertical && v.startsWith('=')) {
            const k = forwards ? i % size : size - 1 - (i % size);
            const pos = forwards ? size + i : -(i + 1);
            return moveRaw(source[k]!, 0, pos - k);
          }
          return v;
        });
        values.forEach((_, i) => {
          const k = forwards ? i % size : size - 1 - (i % size);
          const pos = forwards ? size + i : -(i + 1);
          const target = vertical ? { r: src.r1 + pos, c: lane } : { r: lane, c: src.c1 + pos };
          const s = cells.styles.get(cellKey(at(k).r, at(k).c));
          writeCellWithStyle(doc, sheetId, target.r, target.c, vertical ? values[i]! : moved[i]!, s);
        });
      }
    });
    setSels([{ ar: Math.min(src.r1, fill.range.r1), ac: Math.min(src.c1, fill.range.c1), fr: Math.max(src.r2, fill.range.r2), fc: Math.max(src.c2, fill.range.c2) }]);
  };
  useEffect(() => {
    const up = () => {
      if (dragging.current === 'fill') doFill();
      dragging.current = null;
      setFillTo(null);
    };
    window.addEventListener('mouseup', up);
    return () => window.removeEventListener('mouseup', up);
  });

  // ---- toolbar actions ----
  const toggleMerge = () => {
    const inMerge = mergeAt(active.ar, active.ac);
    const single = active.ar === active.fr && active.ac === active.fc;
    if (inMerge && single) { writeMerges(doc, sheetId, merges.filter((m) => m !== inMerge)); return; }
    let next = merges;
    for (const b of selectedBoxes) {
      if (b.r1 === b.r2 && b.c1 === b.c2) continue;
      next = [...next.filter((m) => !overlaps(m, b)), b];
    }
    writeMerges(doc, sheetId, [...next].sort((a, b) => a.r1 - b.r1 || a.c1 - b.c1));
  };
  const sort = () => {
    const usedRows = lastUsedRow();
    if (!canWrite || usedRows < 1) return;
    const col = active.ac;
    const rows = Array.from({ length: usedRows }, (_, i) => i + 1);
    const order = sortedRowOrder(rows, (r) => shownAt(r, col));
    const rawRows = order.map((r) => Array.from({ length: SHEET_COLUMNS }, (_, c) => cells.raw.get(cellKey(r, c)) ?? ''));
    doc.transact(() => rawRows.forEach((row, i) => row.forEach((v, c) => {
      if (readCell(doc, sheetId, i + 1, c) !== v) writeCell(doc, sheetId, i + 1, c, v);
    })));
  };
  const matches = useMemo(() => {
    const q = findText.trim().toLowerCase();
    if (!q || panel !== 'find') return [] as Array<{ r: number; c: number }>;
    const out: Array<{ r: number; c: number }> = [];
    for (const key of cells.raw.keys()) {
      const [r, c] = key.split(',').map(Number) as [number, number];
      if (shownAt(r, c).toLowerCase().includes(q)) out.push({ r, c });
    }
    return out.sort((a, b) => a.r - b.r || a.c - b.c);
  }, [findText, panel, cells, shownAt]);
  const goMatch = (delta: number) => {
    if (!matches.length) return;
    const i = (matchIndex + delta + matches.length) % matches.length;
    setMatchIndex(i);
    moveTo(matches[i]!.r, matches[i]!.c);
  };
  const replace = (all: boolean) => {
    const targets = all ? matches : matches.slice(matchIndex, matchIndex + 1);
    let n = 0;
    doc.transact(() => targets.forEach(({ r, c }) => {
      if (readCell(doc, sheetId, r, c).startsWith('=')) return;
      writeCell(doc, sheetId, r, c, replaceText);
      n++;
    }));
    toast.success(`Replaced ${n} ${n === 1 ? 'cell' : 'cells'}`);
  };

  const goNameBox = (text: string) => {
    const t = text.trim();
    if (!t) return;
    let target = sheetId;
    let refText = t;
    const bang = t.lastIndexOf('!');
    if (bang >= 0) {
      let name = t.slice(0, bang);
      if (name.startsWith("'") && name.endsWith("'") && name.length >= 2) name = name.slice(1, -1).replace(/''/g, "'");
      const found = sheets.find((s) => s.id === name) ?? sheets.find((s) => s.name.toLowerCase() === name.toLowerCase());
      if (!found) { toast.error(`Unknown sheet "${name}"`); return; }
      target = found.id;
      refText = t.slice(bang + 1);
    }
    const [a, b] = refText.split(':');
    const p1 = a ? parseCellRef(a) : undefined;
    const p2 = b === undefined ? p1 : parseCellRef(b);
    if (!p1 || !p2 || refText.split(':').length > 2) { toast.error('Enter a cell or range like B3 or A1:C5'); return; }
    if (p1.row >= SHEET_ROWS || p1.col >= SHEET_COLUMNS) { toast.error('Cell is outside the grid'); return; }
    if (target !== sheetId) switchSheet(target);
    const r2 = Math.min(p2.row, SHEET_ROWS - 1), cc2 = Math.min(p2.col, SHEET_COLUMNS - 1);
    setSels([{ ar: p1.row, ac: p1.col, fr: r2, fc: cc2 }]);
    scrollIntoView(p1.row, p1.col);
  };
  const switchSheet = (id: string) => {
    setChosenSheet(id);
    setSels([{ ar: 0, ac: 0, fr: 0, fc: 0 }]);
    setEditing(null);
    setBarText(null);
  };

  // ---- presence ----
  useEffect(() => {
    session.awareness.setLocalStateField('selection', { r: active.ar, c: active.ac, sheet: sheetId });
  }, [session, active.ar, active.ac, sheetId]);
  const [peers, setPeers] = useState<PeerFrame[]>([]);
  useEffect(() => {
    const read = () => {
      const out: PeerFrame[] = [];
      session.awareness.getStates().forEach((state, clientId) => {
        if (clientId === session.awareness.clientID) return;
        const sel = state.selection as { r?: number; c?: number; sheet?: string } | undefined;
        const user = state.user as { name?: string; color?: string } | undefined;
        if (!user || !sel || typeof sel.r !== 'number' || typeof sel.c !== 'number') return;
        if ((sel.sheet ?? 'main') !== sheetId) return;
        out.push({ clientId, r: sel.r, c: sel.c, name: user.name || 'User', color: user.color || '#888' });
      });
      setPeers(out);
    };
    read();
    session.awareness.on('change', read);
    return () => session.awareness.off('change', read);
  }, [session, sheetId]);

  // ---- AI help: the panel of this document reads the selection and writes formulas here ----
  const aiState = useRef({ active, shownAt, sheetId, canWrite });
  aiState.current = { active, shownAt, sheetId, canWrite };
  useEffect(() => publishOfficeAiEditor(documentId, {
    kind: 'sheet',
    activeCell: () => {
      const { active: a } = aiState.current;
      return `${columnLetters(a.ac)}${a.ar + 1}`;
    },
    activeRange: () => rangeLabel(box(aiState.current.active)),
    values: () => {
      const { active: a, shownAt: shown } = aiState.current;
      const r = box(a);
      const rows: string[][] = [];
      for (let row = r.r1; row <= Math.min(r.r2, r.r1 + AI_ROWS - 1); row++) {
        const line: string[] = [];
        for (let col = r.c1; col <= Math.min(r.c2, r.c1 + AI_COLUMNS - 1); col++) line.push(shown(row, col));
        rows.push(line);
      }
      return rows;
    },
    writeFormula: (cellName, formula) => {
      const { sheetId: id, canWrite: writable } = aiState.current;
      const at = parseCellRef(cellName);
      if (!writable || !at || at.row >= SHEET_ROWS || at.col >= SHEET_COLUMNS) return;
      writeCell(doc, id, at.row, at.col, formula);
    },
    // Published again when the selection moves, so the open panel names the cell it now acts on.
  }), [documentId, doc, active.ar, active.ac, active.fr, active.fc]);

  // ---- import / export ----
  const fileRef = useRef<HTMLInputElement>(null);
  const runImport = async (file: File) => {
    try {
      const issues: FidelityIssue[] = [];
      // An .xlsx package is looked into first (a broken one fails here), and its upload is kept once the import is sure.
      const { MAX_IMPORT_BYTES, readsAsXlsx } = await import('./io');
      const xlsx = readsAsXlsx(file.name) && file.size <= MAX_IMPORT_BYTES;
      if (xlsx) issues.push(...(await OfficeImportReport(file, 'xlsx')).issues);
      const keepSource = xlsx ? () => preserveSourceFile(documentId, file, 'xlsx') : async () => undefined;
      const { importInWorker } = await import('./import_client');
      const imported = await importInWorker(file, issues);
      if (!imported.some((s) => s.rows.some((row) => row.some((v) => v !== '')))) { toast.error('No data found in that file'); return; }
      if (imported.length > 1) {
        if (!(await confirm({ message: `Import ${imported.length} sheets? This replaces ALL sheets and cell contents.`, confirmLabel: 'Import' }))) return;
        await keepSource();
        replaceAllSheets(doc, imported);
        switchSheet('main');
        toast.success(`Imported ${imported.length} sheet(s)${imported.some((s) => s.clipped) ? ' — some data exceeded the 10000×256 grid and was clipped' : ''}`);
      } else if (!(await importOne(imported[0]!, keepSource))) return;
      if (issues.length) setReport({ title: 'Import report', issues });
    } catch (error) {
      toastError(error);
    }
  };
  /** Writes one imported sheet into the current one; false when the member cancelled. */
  const importOne = async (sheet: ImportedSheet, keepSource: () => Promise<unknown>) => {
    let start = 0;
    let append = false;
    let replace = false;
    if (cells.raw.size > 0 || cells.styles.size > 0) {
      if (await confirm({ message: `Append ${sheet.rows.length} row(s) below existing data?`, confirmLabel: 'Append below existing data' })) {
        append = true;
        start = lastUsedRow() + 2;
      } else if (await confirm({ message: 'Replace ALL existing cell contents?', confirmLabel: 'Replace ALL cells' })) replace = true;
      else return false;
    }
    await keepSource();
    if (replace) clearSheet(doc, sheetId);
    let clipped = sheet.clipped;
    doc.transact(() => {
      // Each cell is written once: with its imported style when it has one, else keeping its own.
      const styled = new Map<string, CellStyle>();
      for (const s of sheet.styles) {
        if (start + s.row >= SHEET_ROWS || s.column >= SHEET_COLUMNS) clipped = true;
        else styled.set(cellKey(s.row, s.column), s.style);
      }
      sheet.rows.forEach((row, i) => row.forEach((v, c) => {
        if (v === '') return;
        if (start + i >= SHEET_ROWS || c >= SHEET_COLUMNS) { clipped = true; return; }
        const key = cellKey(i, c);
        const style = styled.get(key);
        if (style) { styled.delete(key); writeCellWithStyle(doc, sheetId, start + i, c, v, style); }
        else writeCell(doc, sheetId, start + i, c, v);
      }));
      for (const [key, style] of styled) {
        const [i, c] = key.split(',').map(Number) as [number, number];
        writeCellWithStyle(doc, sheetId, start + i, c, readCell(doc, sheetId, start + i, c), style);
      }
      const moved = sheet.merges.map((m) => ({ ...m, r1: m.r1 + start, r2: m.r2 + start })).filter((m) => m.r2 < SHEET_ROWS);
      if (append) writeMerges(doc, sheetId, [...merges, ...moved.filter((m) => !merges.some((e) => overlaps(e, m)))]);
      else writeMerges(doc, sheetId, moved);
    });
    toast.success(`Imported ${sheet.rows.length} row(s)${clipped ? ' — some data clipped (grid is 10000×256)' : ''}`);
    return true;
  };
  const exportAs = async (format: 'xlsx' | 'ods' | 'csv') => {
    setPanel(null);
    try {
      const io = await import('./io');
      const out: ExportedSheet[] = sheets.map((s) => {
        const data = s.id === sheetId ? cells : readSheetCells(doc, s.id);
        const ev = s.id === sheetId ? evaluator : createSheetEvaluator((row, col, name) => {
          const id = sheets.find((x) => x.id === name || x.name.toLowerCase() === name.toLowerCase())?.id;
          return id ? readCell(doc, id, row, col) : undefined;
        }, s.id);
        const keys = new Set([...data.raw.keys(), ...data.styles.keys()]);
        const v = readView(doc, s.id);
        return {
          name: s.name,
          cells: [...keys].map((key) => {
            const [row, column] = key.split(',').map(Number) as [number, number];
            const value = data.raw.get(key) ?? '';
            const computed = value.startsWith('=') ? ev(row, column) : undefined;
            return { row, column, value, style: data.styles.get(key), result: typeof computed === 'number' || typeof computed === 'string' ? computed : undefined };
          }).filter((c) => c.row < SHEET_ROWS && c.column < SHEET_COLUMNS),
          merges: readMerges(doc, s.id),
          dvRules: readValidations(doc, s.id).length,
          cfRules: readConditionalFormats(doc, s.id).length,
          charts: readCharts(doc, s.id).length,
          viewState: !!(v.freezeAt || v.filterText || Object.keys(v.colWidths).length || Object.keys(v.rowHeights).length),
        };
      });
      if (out.every((s) => s.cells.length === 0)) { toast.error('Nothing to export yet'); return; }
      const blob = format === 'xlsx' ? await io.exportXlsx(out) : format === 'ods' ? await io.exportOds(out) : io.exportCsv(out[0]!);
      await downloadOfficeFile(officeFileName(title, format), blob);
      toast.success(format === 'csv' ? 'Exported .csv' : `Exported .${format} (${io.count(out.length, 'sheet')})`);
      const issues = io.exportLossReport(format, out);
      if (issues.length) setReport({ title: `Export report (.${format})`, issues });
    } catch (error) {
      toastError(error);
    }
  };

  // ---- keys ----
  const onKeyDown = (e: React.KeyboardEvent) => {
    if (editing || (e.target as HTMLElement).tagName === 'INPUT' || (e.target as HTMLElement).tagName === 'SELECT') return;
    const mod = e.ctrlKey || e.metaKey;
    if (mod && (e.key.toLowerCase() === 'v' || e.code === 'KeyV')) { pasteKeys.current = { shift: e.shiftKey, alt: e.altKey }; return; }
    if (mod && e.key.toLowerCase() === 'f') { e.preventDefault(); setPanel('find'); return; }
    if (mod && e.key.toLowerCase() === 'z') { e.preventDefault(); if (canWrite) { if (e.shiftKey) undo.redo(); else undo.undo(); } return; }
    if (mod && e.key.toLowerCase() === 'y') { e.preventDefault(); if (canWrite) undo.redo(); return; }
    const moves: Record<string, [number, number]> = { ArrowUp: [-1, 0], ArrowDown: [1, 0], ArrowLeft: [0, -1], ArrowRight: [0, 1] };
    const mv = moves[e.key];
    if (mv) {
      e.preventDefault();
      if (e.shiftKey) moveTo(active.fr + mv[0], active.fc + mv[1], true);
      else moveTo(active.ar + mv[0], active.ac + mv[1]);
      return;
    }
    if (e.key === 'Enter') { e.preventDefault(); if (canWrite && !e.shiftKey) startEdit(); else moveTo(active.ar + (e.shiftKey ? -1 : 1), active.ac); return; }
    if (e.key === 'Tab') { e.preventDefault(); moveTo(active.ar, active.ac + (e.shiftKey ? -1 : 1)); return; }
    if (e.key === 'Escape') { setSels([{ ar: active.ar, ac: active.ac, fr: active.ar, fc: active.ac }]); return; }
    if ((e.key === 'Delete' || e.key === 'Backspace') && canWrite) { e.preventDefault(); clearValues(); return; }
    if (e.key.length === 1 && !mod && !e.altKey && canWrite) { e.preventDefault(); startEdit(e.key); }
  };

  // ---- drawing ----
  const selectedAll = selectedBoxes;
  const isSelected = (r: number, c: number) => selectedAll.some((b) => inside(b, r, c));
  const cfExtent = useMemo(() => {
    const cache = new Map<string, { min: number; max: number }>();
    return (rule: CfRule) => {
      let found = cache.get(rule.id);
      if (found) return found;
      let min = Infinity, max = -Infinity, seen = 0;
      for (let r = rule.r1; r <= rule.r2 && seen < 20_000; r++) {
        for (let c = rule.c1; c <= rule.c2 && seen < 20_000; c++, seen++) {
          const v = valueAt(r, c);
          const n = typeof v === 'number' ? v : typeof v === 'string' && v.trim() !== '' ? Number(v) : NaN;
          if (Number.isFinite(n)) { min = Math.min(min, n); max = Math.max(max, n); }
        }
      }
      found = { min: Number.isFinite(min) ? min : 0, max: Number.isFinite(max) ? max : 0 };
      cache.set(rule.id, found);
      return found;
    };
  }, [valueAt]);

  // Looks worked out once per cell while the cells, rules and values stay the same, so a scroll
  // back over cells already seen neither formats nor evaluates them again.
  const looks = useMemo(() => new Map<number, CellLook | null>(), [cells, evaluator, validations, cfRules, cfExtent]); // eslint-disable-line react-hooks/exhaustive-deps
  /** How a cell looks, for the canvas and for the cells' accessible layer alike. */
  const lookAt = (r: number, c: number): CellLook | null => {
    const at = r * SHEET_COLUMNS + c;
    let look = looks.get(at);
    if (look === undefined) {
      if (looks.size >= 50_000) looks.clear();
      look = workOutLook(r, c);
      looks.set(at, look);
    }
    return look;
  };
  const workOutLook = (r: number, c: number): CellLook | null => {
    const key = cellKey(r, c);
    const s = cells.styles.get(key);
    const stored = cells.raw.has(key);
    const rule = validations.length ? validationAt(r, c) : undefined;
    if (!stored && !s && !rule) return null;
    const value = stored ? evaluator(r, c) : null;
    const text = stored ? formatCellValue(value, s?.fmt) : '';
    const num = typeof value === 'number' ? value : typeof value === 'string' && value.trim() !== '' && Number.isFinite(Number(value)) ? Number(value) : undefined;
    const look = cfRules.length && num !== undefined ? conditionalLook(cfRules, r, c, num, cfExtent) : {};
    return {
      text, bold: s?.b, italic: s?.i, color: s?.color, bg: look.bg ?? s?.bg, bar: look.bar, checkbox: rule?.kind === 'checkbox',
      align: s?.align ?? (typeof value === 'number' ? 'right' : 'left'),
    };
  };
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const colorsRef = useRef<GridColors>(FALLBACK_COLORS);
  const pictureMerge = visibleRows ? () => undefined : mergeAt;
  // What the canvas shows besides the scroll position: a render that changes neither (the one
  // after scrolling settles, say) paints nothing again. Scrolled frames are painted whole: copying
  // the painted cells onto the canvas itself and painting only the uncovered strips was measured
  // slower in Chromium, whose commit of a canvas drawn onto itself cost more than the painting saved.
  const pictureKey = useMemo(() => ({}), [looks, geometry, merges, visibleRows, JSON.stringify(selectedAll), src.r1, src.c1, src.r2, src.c2]); // eslint-disable-line react-hooks/exhaustive-deps
  const painted = useRef<{ key: object; colors: GridColors; dpr: number; at: ScrollPos } | null>(null);
  paintRef.current = (at: ScrollPos) => {
    const canvas = canvasRef.current;
    const ctx = canvas ? canvasContext(canvas) : null;
    if (!canvas || !ctx) return;
    const dpr = window.devicePixelRatio || 1;
    const w = Math.round(at.width * dpr), h = Math.round(at.height * dpr);
    const last = painted.current;
    let kept = !!last && last.key === pictureKey && last.colors === colorsRef.current && last.dpr === dpr;
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
      canvas.style.width = `${at.width}px`;
      canvas.style.height = `${at.height}px`;
      kept = false;
    }
    if (kept && last!.at.top === at.top && last!.at.left === at.left) return;
    paintGrid(ctx, {
      geometry, rowAt, look: lookAt, selected: isSelected, mergeAt: pictureMerge, merges, highlight: src,
      colors: colorsRef.current, font: GRID_FONT,
    }, at, dpr);
    painted.current = { key: pictureKey, colors: colorsRef.current, dpr, at };
  };
  useLayoutEffect(() => {
    if (scrollRef.current) {
      const colors = gridColors(scrollRef.current);
      if (JSON.stringify(colors) !== JSON.stringify(colorsRef.current)) colorsRef.current = colors;
    }
    paintRef.current(live.current);
    placeOverlays(live.current);
    // The accessible layer is back once it is drawn for where the grid now is.
    const layer = cellsLayerRef.current;
    if (layer?.hidden && scroll === live.current) layer.hidden = false;
  });

  // The cells' accessible layer: the cells in view as grid cells with their shown texts, laid over
  // the canvas without colour of their own; redrawn when scrolling settles or the sheet changes.
  const settledPlaces = gridPlaces(geometry, scroll);
  const settledWindow = visibleWindow(geometry, scroll);
  const coveredByMerge = (r: number, c: number) => {
    const m = pictureMerge(r, c);
    return m && (m.r1 !== r || m.c1 !== c);
  };
  const accessibleRows = settledWindow.rows.map((i) => {
    const r = rowAt(i);
    const y = settledPlaces.yOf(i);
    return (
      <div key={`r${i}`} role="row" aria-rowindex={r + 1} className="contents">
        {settledWindow.cols.map((c) => {
          if (coveredByMerge(r, c)) return null;
          const m = pictureMerge(r, c);
          const label = `${columnLetters(c)}${r + 1}`;
          const text = lookAt(r, c)?.text ?? '';
          const w = m ? colOffs[m.c2 + 1]! - colOffs[m.c1]! : colOffs[c + 1]! - colOffs[c]!;
          const h = m ? rowOffs[Math.min(rowCount, m.r2 + 1)]! - rowOffs[i]! : rowOffs[i + 1]! - rowOffs[i]!;
          return (
            <div key={c} role="gridcell" aria-colindex={c + 1} aria-label={text ? `${label} ${text}` : label} aria-selected={isSelected(r, c)}
              data-cell={label} data-r={r} data-c={c} className="absolute overflow-hidden whitespace-nowrap px-1 text-[13px] leading-7 text-transparent"
              style={{ left: settledPlaces.xOf(c), top: y, width: w, height: h }}>{text}</div>
          );
        })}
      </div>
    );
  });

  // Pointer work on the grid: the place under the pointer, from its position and the live scroll.
  type Hit = { kind: 'cell'; r: number; c: number } | { kind: 'col'; c: number; edge: boolean } | { kind: 'row'; r: number; edge: boolean };
  const hitAt = (e: React.MouseEvent): Hit | null => {
    const target = e.target as HTMLElement;
    if (target.closest?.('input,select,button,[data-overlay]')) return null;
    const rect = (e.currentTarget as HTMLElement).getBoundingClientRect();
    if (rect.width === 0) {
      // No layout (a page without one): the cell element the event came from.
      const el = target.closest?.('[data-r]') as HTMLElement | null;
      return el ? { kind: 'cell', r: Number(el.dataset.r), c: Number(el.dataset.c) } : null;
    }
    const x = e.clientX - rect.left, y = e.clientY - rect.top;
    const at = live.current;
    const gx = x - HEADER_W, gy = y - HEADER_H;
    const px = gx < frozenW ? gx : gx + at.left;
    const py = gy < frozenH ? gy : gy + at.top;
    if (px >= colOffs[SHEET_COLUMNS]! || py >= rowOffs[rowCount]!) return null;
    const col = gx < 0 ? -1 : indexAt(colOffs, px);
    const idx = gy < 0 ? -1 : indexAt(rowOffs, py);
    if (col < 0 && idx < 0) return null;
    if (idx < 0) return { kind: 'col', c: col, edge: colOffs[col + 1]! - px <= 5 };
    if (col < 0) return { kind: 'row', r: rowAt(idx), edge: rowOffs[idx + 1]! - py <= 4 };
    return { kind: 'cell', r: rowAt(idx), c: col };
  };
  const hovered = useRef('');
  const onHeaderMouseDown = (hit: Extract<Hit, { kind: 'col' | 'row' }>, e: React.MouseEvent) => {
    if (hit.kind === 'col') {
      const c = hit.c;
      if (!hit.edge) { setSels([{ ar: 0, ac: c, fr: SHEET_ROWS - 1, fc: c }]); return; }
      e.preventDefault();
      const startX = e.clientX, startW = colOffs[c + 1]! - colOffs[c]!;
      const widthAt = (ev: MouseEvent) => clamp(Math.round(startW + ev.clientX - startX), 24, 480);
      const move = (ev: MouseEvent) => setView((v) => ({ ...v, colWidths: { ...v.colWidths, [c]: widthAt(ev) } }));
      const up = (ev: MouseEvent) => { window.removeEventListener('mousemove', move); window.removeEventListener('mouseup', up); changeView({ colWidths: { ...view.colWidths, [c]: widthAt(ev) } }); };
      window.addEventListener('mousemove', move); window.addEventListener('mouseup', up);
      return;
    }
    const r = hit.r;
    if (!hit.edge) { setSels([{ ar: r, ac: 0, fr: r, fc: SHEET_COLUMNS - 1 }]); return; }
    e.preventDefault();
    const i = rowIndexOf(r);
    const startY = e.clientY, startH = rowOffs[i + 1]! - rowOffs[i]!;
    const heightAt = (ev: MouseEvent) => clamp(Math.round(startH + ev.clientY - startY), 24, 480);
    const move = (ev: MouseEvent) => setView((v) => ({ ...v, rowHeights: { ...v.rowHeights, [r]: heightAt(ev) } }));
    const up = (ev: MouseEvent) => { window.removeEventListener('mousemove', move); window.removeEventListener('mouseup', up); changeView({ rowHeights: { ...view.rowHeights, [r]: heightAt(ev) } }); };
    window.addEventListener('mousemove', move); window.addEventListener('mouseup', up);
  };
  const onGridMouseDown = (e: React.MouseEvent) => {
    if (e.button !== 0) return;
    const hit = hitAt(e);
    if (!hit) return;
    if (hit.kind !== 'cell') { onHeaderMouseDown(hit, e); return; }
    if (editing) finishEdit(true);
    if (validationAt(hit.r, hit.c)?.kind === 'checkbox' && canWrite) writeCell(doc, sheetId, hit.r, hit.c, shownAt(hit.r, hit.c).toUpperCase() === 'TRUE' ? 'FALSE' : 'TRUE');
    select(hit.r, hit.c, e.shiftKey ? 'extend' : e.ctrlKey || e.metaKey ? 'add' : 'new');
    hovered.current = `${hit.r},${hit.c}`;
    dragging.current = 'select';
    scrollRef.current?.focus();
  };
  const onGridMouseMove = (e: React.MouseEvent) => {
    if (!dragging.current) return;
    const hit = hitAt(e);
    if (!hit || hit.kind !== 'cell') return;
    const key = `${hit.r},${hit.c}`;
    if (key === hovered.current) return;
    hovered.current = key;
    if (dragging.current === 'select') select(hit.r, hit.c, 'extend');
    else setFillTo({ r: hit.r, c: hit.c });
  };
  const onGridDoubleClick = (e: React.MouseEvent) => {
    const hit = hitAt(e);
    if (hit?.kind === 'col') { const w = { ...view.colWidths }; delete w[hit.c]; changeView({ colWidths: w }); }
    else if (hit?.kind === 'cell' && validationAt(hit.r, hit.c)?.kind !== 'checkbox') startEdit();
  };

  const activeBox = mergeAt(active.ar, active.ac) ?? { r1: active.ar, c1: active.ac, r2: active.ar, c2: active.ac };
  // Overlays are placed on the sheet unscrolled, in the layer of the pane their top-left cell is in
  // (0 scrolls both ways, 1 frozen columns, 2 frozen rows, 3 the frozen corner); `placeOverlays`
  // moves the layers with the scroll.
  const sheetX = (c: number, extra = 0) => HEADER_W + colOffs[c]! + extra;
  const sheetY = (i: number, extra = 0) => HEADER_H + rowOffs[i]! + extra;
  const paneOf = (c: number, i: number) => (c < freezeC ? 1 : 0) + (i < freezeR ? 2 : 0);
  const rectOf = (b: CellRange) => {
    const ia = rowIndexOf(b.r1), ib = rowIndexOf(b.r2);
    if (ia < 0 || ib < 0) return null;
    const width = colOffs[b.c2 + 1]! - colOffs[b.c1]!, height = rowOffs[ib + 1]! - rowOffs[ia]!;
    return { left: sheetX(b.c1), top: sheetY(ia), width, height, pane: paneOf(b.c1, ia), corner: { left: sheetX(b.c1, width - 4), top: sheetY(ia, height - 4) } };
  };
  const overlays: React.ReactNode[][] = [[], [], [], []];
  const boxStyle = (rc: NonNullable<ReturnType<typeof rectOf>>) => ({ left: rc.left, top: rc.top, width: rc.width, height: rc.height });
  const activeRect = rectOf(activeBox);
  const srcRect = rectOf(src);
  const fillRect = fill ? rectOf(fill.range) : null;
  const totalW = HEADER_W + colOffs[SHEET_COLUMNS]!;
  const totalH = HEADER_H + rowOffs[rowCount]!;
  const editRule = editing ? validationAt(active.ar, active.ac) : undefined;
  const cellRaw = readCell(doc, sheetId, activeBox.r1, activeBox.c1);
  const activeLabel = `${columnLetters(active.ac)}${active.ar + 1}`;

  // ---- overlays, each in the layer of its pane ----
  // Selection, fill handle and fill target.
  if (selectedAll.length > 1) selectedAll.forEach((b, k) => { const rc = rectOf(b); if (rc) overlays[rc.pane]!.push(<div key={`s${k}`} className="pointer-events-none absolute z-[5] border border-primary" style={boxStyle(rc)} />); });
  if (srcRect) overlays[srcRect.pane]!.push(<div key="src" className="pointer-events-none absolute z-[5] border border-primary/70" style={boxStyle(srcRect)} />);
  if (activeRect) overlays[activeRect.pane]!.push(<div key="active" className="pointer-events-none absolute z-[6] border-2 border-primary" style={boxStyle(activeRect)} />);
  if (canWrite && srcRect && !editing && !visibleRows) overlays[srcRect.pane]!.push(<div key="fill" title="Fill" className="absolute z-[7] size-2 cursor-crosshair border border-white bg-primary" style={srcRect.corner}
    onMouseDown={(e) => { e.stopPropagation(); e.preventDefault(); dragging.current = 'fill'; }} />);
  if (fillRect) overlays[fillRect.pane]!.push(<div key="fill-target" className="pointer-events-none absolute z-[6] border border-dashed border-primary" style={boxStyle(fillRect)} />);
  // Other members.
  for (const p of peers) {
    const rc = rectOf({ r1: p.r, c1: p.c, r2: p.r, c2: p.c });
    if (!rc) continue;
    overlays[rc.pane]!.push(
      <div key={`peer${p.clientId}`} data-testid="peer-frame" className="pointer-events-none absolute z-[8]" style={{ ...boxStyle(rc), border: `2px solid ${p.color}` }}>
        <span className="absolute -top-4 left-0 whitespace-nowrap rounded px-1 text-[10px] text-white" style={{ background: p.color }}>{p.name}</span>
      </div>);
  }
  // Charts.
  for (const ch of charts) {
    const i = rowIndexOf(ch.r1);
    if (i < 0) continue;
    overlays[paneOf(ch.c1, i)]!.push(
      <ColumnChart key={`chart${ch.id}`} left={sheetX(ch.c1)} top={sheetY(i)} canWrite={canWrite} onRemove={() => removeChart(doc, ch.id)}
        bars={Array.from({ length: ch.r2 - ch.r1 + 1 }, (_, k) => {
          const r = ch.r1 + k;
          const label = shownAt(r, ch.c1) || `Item ${k + 1}`;
          const n = Number(shownAt(r, ch.c1 + 1).replace(/,/g, ''));
          return { label: label.slice(0, 12), value: Number.isFinite(n) ? n : 0 };
        })} />);
  }
  // The in-cell editor.
  if (editing && activeRect) overlays[activeRect.pane]!.push(editRule?.kind === 'list'
    ? <select key="cell-editor" autoFocus className="absolute z-20 border-2 border-primary bg-surface text-[13px]" style={boxStyle(activeRect)} value={editing.text}
      onChange={(e) => { commit(active.ar, active.ac, e.target.value, true); setEditing(null); scrollRef.current?.focus(); }}
      onBlur={() => setEditing(null)} onKeyDown={(e) => { if (e.key === 'Escape') finishEdit(false); }}>
      <option value="">—</option>
      {listOptions(editRule.options ?? '', (ref) => {
        const [a, b] = ref.split(':'); const p = a ? parseCellRef(a) : undefined; const q = b ? parseCellRef(b) : p;
        if (!p || !q) return undefined;
        const out: string[] = [];
        for (let r = p.row; r <= Math.min(q.row, SHEET_ROWS - 1); r++) for (let c = p.col; c <= Math.min(q.col, SHEET_COLUMNS - 1); c++) out.push(shownAt(r, c));
        return out;
      }).map((o) => <option key={o} value={o}>{o}</option>)}
    </select>
    : <input key="cell-editor" autoFocus type={editRule?.kind === 'date' ? 'date' : 'text'} aria-label="Cell editor" className="absolute z-20 border-2 border-primary bg-surface px-1 text-[13px] outline-none" style={boxStyle(activeRect)} value={editing.text}
      onFocus={(e) => { if (e.target.type === 'text' && !editing.typed) e.target.select(); }}
      onChange={(e) => setEditing({ text: e.target.value, typed: editing.typed })}
      onKeyDown={(e) => {
        if (e.key === 'Enter') { e.preventDefault(); finishEdit(true, [e.shiftKey ? -1 : 1, 0]); }
        else if (e.key === 'Tab') { e.preventDefault(); finishEdit(true, [0, e.shiftKey ? -1 : 1]); }
        else if (e.key === 'Escape') { e.preventDefault(); finishEdit(false); }
      }}
      onBlur={() => { if (editing) finishEdit(true); }} />);

  const formulaSuggestions = (barText ?? '').startsWith('=') && !(barText ?? '').includes('(')
    ? FORMULA_HINTS.filter((f) => f.startsWith((barText ?? '').slice(1).toUpperCase())).map((f) => `=${f}()`)
    : FORMULA_HINTS.map((f) => `=${f}()`);

  return (
    <div data-testid="office-editor" className="flex h-[calc(100vh-9rem)] min-h-[420px] flex-col overflow-hidden rounded border border-border bg-surface text-text"
      onCopy={(e) => { if (editing || (e.target as HTMLElement).tagName === 'INPUT') return; e.preventDefault(); e.clipboardData.setData('text/plain', copy()); }}
      onPaste={(e) => {
        if (editing || (e.target as HTMLElement).tagName === 'INPUT') return;
        e.preventDefault();
        const keys = pasteKeys.current;
        pasteKeys.current = { shift: false, alt: false };
        paste(e.clipboardData.getData('text/plain'), keys.shift && keys.alt ? 'transpose' : keys.shift ? 'values' : keys.alt ? 'formats' : 'all');
      }}>
      {confirmDialog}
      {/* toolbar */}
      <div className="flex flex-wrap items-center gap-0.5 border-b border-border px-2 py-1" role="toolbar" aria-label="Spreadsheet tools">
        {canWrite && <>
          <button className={btn} title="Undo" onClick={() => undo.undo()}><Undo2 className="size-4" /></button>
          <button className={btn} title="Redo" onClick={() => undo.redo()}><Redo2 className="size-4" /></button>
          <div className="relative">
            <button className={btn} title="Paste special (Ctrl+Shift+V values · Ctrl+Alt+V formats · Ctrl+Shift+Alt+V transpose)" onClick={() => setPanel(panel === 'paste' ? null : 'paste')}>Paste ▾</button>
            {panel === 'paste' && <div className="absolute left-0 top-8 z-30 flex w-44 flex-col rounded border border-border bg-surface p-1 shadow-lg">
              {([['all', 'Paste all', 'Ctrl+V'], ['values', 'Values only', 'Ctrl+Shift+V'], ['formats', 'Formats only', 'Ctrl+Alt+V'], ['transpose', 'Transpose', 'Ctrl+Shift+Alt+V']] as const).map(([mode, label, keys]) =>
                <button key={mode} className="flex justify-between rounded px-2 py-1 text-left text-xs hover:bg-surface-hover" onClick={() => void pasteFromMenu(mode)}><span>{label}</span><span className="text-text-muted">{keys}</span></button>)}
            </div>}
          </div>
          <span className="mx-1 h-5 w-px bg-border" />
          <button className={`${btn} font-bold ${activeStyle.b ? pressed : ''}`} title="Bold" onClick={() => style({ b: activeStyle.b ? undefined : true })}>B</button>
          <button className={`${btn} italic ${activeStyle.i ? pressed : ''}`} title="Italic" onClick={() => style({ i: activeStyle.i ? undefined : true })}>I</button>
          {(['left', 'center', 'right'] as const).map((a) => <button key={a} className={`${btn} ${activeStyle.align === a ? pressed : ''}`} title={`Align ${a}`} onClick={() => style({ align: a })}>{a === 'left' ? <AlignLeft className="size-4" /> : a === 'center' ? <AlignCenter className="size-4" /> : <AlignRight className="size-4" />}</button>)}
          <label className={btn} title="Text color">A<input type="color" className="ml-0.5 size-4 cursor-pointer border-0 p-0" value={activeStyle.color ?? '#111827'} onChange={(e) => style({ color: e.target.value })} /></label>
          <label className={btn} title="Fill color">▨<input type="color" className="ml-0.5 size-4 cursor-pointer border-0 p-0" value={activeStyle.bg ?? '#ffffff'} onChange={(e) => style({ bg: e.target.value })} /></label>
          <button className={btn} title="Clear formatting" onClick={() => style(null)}>⌫ fmt</button>
          <select className="h-7 rounded border border-border bg-surface px-1 text-xs" title="Number format" value={activeStyle.fmt ?? 'general'} onChange={(e) => style({ fmt: e.target.value === 'general' ? undefined : e.target.value })}>
            {NumberFormatCatalogue.map((f) => <option key={f.code} value={f.code}>{f.label}</option>)}
          </select>
          <span className="mx-1 h-5 w-px bg-border" />
          <button className={`${btn} ${freeze ? pressed : ''}`} title="Freeze rows and columns before selected cell" onClick={() => changeView({ freezeAt: freeze ? null : { r: active.ar, c: active.ac } })}>Freeze</button>
          <button className={btn} title={mergeAt(active.ar, active.ac) && active.ar === active.fr && active.ac === active.fc ? 'Unmerge cells' : 'Merge cells'} onClick={toggleMerge}>Merge</button>
          <button className={btn} title="Insert a shared column chart from the selected range" disabled={src.c1 === src.c2} onClick={() => addChart(doc, sheetId, src)}>Chart</button>
          <button className={`${btn} ${panel === 'validation' ? pressed : ''}`} title="Data validation" onClick={() => setPanel(panel === 'validation' ? null : 'validation')}>Validate</button>
          <button className={`${btn} ${panel === 'cf' ? pressed : ''}`} title="Conditional formatting" onClick={() => setPanel(panel === 'cf' ? null : 'cf')}>Rules</button>
          <button className={btn} title="Sort selected column A→Z" onClick={sort}>Sort A→Z</button>
        </>}
        <input className="h-7 w-32 rounded border border-border bg-surface px-1.5 text-xs" title="Filter rows" placeholder="Filter rows" value={view.filterText} onChange={(e) => changeView({ filterText: e.target.value })} />
        <button className={`${btn} ${panel === 'find' ? pressed : ''}`} title="Find and replace (Ctrl+F)" onClick={() => setPanel(panel === 'find' ? null : 'find')}>Find</button>
        {canWrite && <>
          <button className={btn} title="Import .xlsx/.csv/.tsv (replaces all cells)" onClick={() => {
            // The import worker loads its readers while the member picks the file.
            void import('./import_client').then((m) => m.prepareImportWorker());
            fileRef.current?.click();
          }}>Import</button>
          <input ref={fileRef} type="file" hidden accept=".xlsx,.xls,.ods,.csv,.tsv" onChange={(e) => { const f = e.target.files?.[0]; e.target.value = ''; if (f) void runImport(f); }} />
        </>}
        <div className="relative">
          <button className={btn} title="Export" onClick={() => setPanel(panel === 'export' ? null : 'export')}>Export ▾</button>
          {panel === 'export' && <div className="absolute right-0 top-8 z-30 flex w-32 flex-col rounded border border-border bg-surface p-1 shadow-lg">
            {(['xlsx', 'ods', 'csv'] as const).map((f) => <button key={f} className="rounded px-2 py-1 text-left text-xs hover:bg-surface-hover" onClick={() => void exportAs(f)}>Export {f.toUpperCase()}</button>)}
          </div>}
        </div>
        {!connected && <span className="ml-auto rounded bg-warning/15 px-2 py-0.5 text-xs text-warning">Offline — edits saved on this device</span>}
      </div>

      {/* name box and formula bar */}
      <div className="flex items-center gap-1 border-b border-border px-2 py-1">
        <NameBox key={`${sheetId}:${selectionLabel(sels)}`} label={canWrite ? selectionLabel(sels) : activeLabel} readOnly={!canWrite} onGo={goNameBox} />
        <span className="px-1 text-xs italic text-text-muted">fx</span>
        <input className="h-7 flex-1 rounded border border-border bg-surface px-1.5 font-mono text-xs" placeholder="Value or =formula" list="sheet-formula-hints" aria-label="Formula bar"
          readOnly={!canWrite} value={barText ?? cellRaw}
          onChange={(e) => setBarText(e.target.value)}
          onKeyDown={(e) => {
            if (e.key === 'Enter') { if (barText !== null && barText !== cellRaw) commit(activeBox.r1, activeBox.c1, barText, false); setBarText(null); scrollRef.current?.focus(); }
            if (e.key === 'Escape') { setBarText(null); scrollRef.current?.focus(); }
          }}
          onBlur={() => { if (barText !== null && barText !== cellRaw) commit(activeBox.r1, activeBox.c1, barText, false); setBarText(null); }} />
        <datalist id="sheet-formula-hints">{formulaSuggestions.map((f) => <option key={f} value={f} />)}</datalist>
      </div>

      {panel === 'find' && <FindBar findText={findText} setFindText={(t) => { setFindText(t); setMatchIndex(0); }} replaceText={replaceText} setReplaceText={setReplaceText}
        position={matches.length ? `${matchIndex + 1}/${matches.length}` : '0/0'} onNext={goMatch} canWrite={canWrite} onReplace={replace} onClose={() => setPanel(null)} />}
      {panel === 'validation' && canWrite && <ValidationBar label={selectionLabel(sels)} rules={validations}
        onAdd={(kind, options, min, max) => {
          const added: ValidationRule[] = selectedBoxes.map((b) => ({ id: newId(), ...b, kind, ...(kind === 'list' ? { options } : {}), ...(kind === 'number' && min !== undefined ? { min } : {}), ...(kind === 'number' && max !== undefined ? { max } : {}) }));
          writeValidations(doc, sheetId, [...validations, ...added]);
          toast.success(`Validation added for ${selectionLabel(sels)}`);
        }}
        onRemove={(id) => writeValidations(doc, sheetId, validations.filter((v) => v.id !== id))} />}
      {panel === 'cf' && canWrite && <CfBar label={selectionLabel(sels)} rules={cfRules}
        onAdd={(rule) => {
          writeConditionalFormats(doc, sheetId, [...cfRules, ...selectedBoxes.map((b) => ({ ...rule, id: newId(), ...b }))]);
          toast.success(`Format rule added for ${selectionLabel(sels)}`);
        }}
        onRemove={(id) => writeConditionalFormats(doc, sheetId, cfRules.filter((v) => v.id !== id))} />}

      {/* grid */}
      <div ref={scrollRef} tabIndex={0} data-testid="sheet-grid" className="relative flex-1 overflow-auto outline-none" onScroll={onScroll} onKeyDown={onKeyDown}>
        <div style={{ width: totalW, height: totalH }} />
        <div className="sticky left-0 top-0 overflow-hidden select-none" style={{ width: scroll.width, height: scroll.height, marginTop: -totalH }}
          onMouseDown={onGridMouseDown} onMouseMove={onGridMouseMove} onDoubleClick={onGridDoubleClick}>
          <canvas ref={canvasRef} aria-hidden="true" className="pointer-events-none absolute left-0 top-0" />
          <div ref={cellsLayerRef} role="grid" aria-label={`Sheet ${sheets.find((x) => x.id === sheetId)?.name ?? ''}`} aria-rowcount={SHEET_ROWS} aria-colcount={SHEET_COLUMNS} aria-multiselectable="true">
            {accessibleRows}
          </div>
          <div ref={overlayRef} className="absolute left-0 top-0">
            {overlays.map((nodes, k) => <div key={k} data-pane={k} className="absolute left-0 top-0">{nodes}</div>)}
          </div>
        </div>
      </div>

      {/* sheet tabs */}
      <div className="flex items-center gap-1 overflow-x-auto border-t border-border px-2 py-1 text-xs">
        {sheets.map((s) => renaming?.id === s.id
          ? <input key={s.id} autoFocus className="h-6 w-28 rounded border border-primary px-1" value={renaming.text} onChange={(e) => setRenaming({ id: s.id, text: e.target.value })}
            onKeyDown={(e) => { if (e.key === 'Enter') { if (renaming.text.trim()) renameSheet(doc, s.id, renaming.text); setRenaming(null); } if (e.key === 'Escape') setRenaming(null); }}
            onBlur={() => { if (renaming.text.trim()) renameSheet(doc, s.id, renaming.text); setRenaming(null); }} />
          : <button key={s.id} className={`h-6 rounded px-2 ${s.id === sheetId ? 'bg-primary/15 font-medium text-primary' : 'hover:bg-surface-hover'}`} title="Click to switch · double-click to rename"
            onClick={() => switchSheet(s.id)} onDoubleClick={() => { if (canWrite) setRenaming({ id: s.id, text: s.name }); }}>{s.name}</button>)}
        {canWrite && <button className={btn} title="Add sheet" onClick={() => switchSheet(addSheet(doc))}>+</button>}
        {canWrite && sheets.length > 1 && <button className={`${btn} ml-2 text-error`} title="Delete sheet" onClick={() => deleteSheet(doc, sheetId)}>Delete sheet</button>}
        <span className="ml-auto text-text-muted">{selectionLabel(sels)}</span>
      </div>

      {report && <div role="dialog" aria-label={report.title} className="fixed inset-0 z-50 grid place-items-center bg-black/30">
        <div className="max-h-[70vh] w-[520px] overflow-auto rounded-lg bg-surface p-4 shadow-xl">
          <h2 className="mb-2 text-sm font-semibold">{report.title}</h2>
          <p className="mb-2 text-xs">These features couldn&apos;t be fully preserved:</p>
          <ul className="mb-3 list-disc pl-5 text-xs">{report.issues.map((i, k) => <li key={k}>{i.sheet} — {i.feature}{i.detail ? ` (${i.detail})` : ''}</li>)}</ul>
          <button className="rounded bg-primary px-3 py-1 text-xs text-white" onClick={() => setReport(null)}>Close</button>
        </div>
      </div>}
    </div>
  );
}

const GRID_FONT = '13px ui-sans-serif, system-ui, sans-serif';
const FALLBACK_COLORS: GridColors = {
  surface: '#f5f6f8', merged: '#ffffff', header: '#f5f6f8', headerLit: '#e0e7ff', line: 'rgba(223, 226, 232, 0.6)', headerLine: '#dfe2e8', text: '#141822',
  muted: '#7d8596', error: '#dc2626', selection: 'rgba(99, 102, 241, 0.12)', frozen: 'rgba(125, 133, 150, 0.5)', check: '#3d5afe',
};
/** A "#rgb" or "#rrggbb" colour at an opacity; any other colour as it is. */
function withAlpha(color: string, alpha: number): string {
  const hex = /^#([0-9a-f]{3}|[0-9a-f]{6})$/i.exec(color)?.[1];
  if (!hex) return color;
  const full = hex.length === 3 ? [...hex].map((d) => d + d).join('') : hex;
  const [r, g, b] = [0, 2, 4].map((i) => parseInt(full.slice(i, i + 2), 16));
  return `rgba(${r}, ${g}, ${b}, ${alpha})`;
}
/** The theme's colours as the grid paints them (the light set when the page defines none). */
function gridColors(el: HTMLElement): GridColors {
  const style = getComputedStyle(el);
  const v = (name: string, fallback: string) => style.getPropertyValue(name).trim() || fallback;
  const border = v('--zo-border', FALLBACK_COLORS.headerLine);
  const muted = v('--zo-text-muted', FALLBACK_COLORS.muted);
  const surface = v('--zo-surface', FALLBACK_COLORS.surface);
  return {
    ...FALLBACK_COLORS,
    surface, header: surface, line: withAlpha(border, 0.6), headerLine: border, text: v('--zo-text', FALLBACK_COLORS.text), muted,
    error: v('--zo-error', FALLBACK_COLORS.error), frozen: withAlpha(muted, 0.5), check: v('--zo-primary', FALLBACK_COLORS.check),
  };
}
const contexts = new WeakMap<HTMLCanvasElement, CanvasRenderingContext2D | null>();
/** The canvas's 2D context, asked once (null where the page has no canvas drawing). */
function canvasContext(canvas: HTMLCanvasElement): CanvasRenderingContext2D | null {
  if (!contexts.has(canvas)) {
    let ctx: CanvasRenderingContext2D | null = null;
    try { ctx = canvas.getContext('2d', { alpha: false }); } catch { /* no canvas drawing here */ }
    contexts.set(canvas, ctx);
  }
  return contexts.get(canvas) ?? null;
}

function NameBox({ label, readOnly, onGo }: { label: string; readOnly: boolean; onGo(text: string): void }) {
  const [text, setText] = useState(label);
  const done = useRef(false);
  return <input className="h-7 w-28 rounded border border-border bg-surface px-1.5 font-mono text-xs" aria-label="Name box" readOnly={readOnly}
    title="Name box — type a cell or range (B3, A1:C5, Sheet2!B2) and press Enter" value={text} onChange={(e) => { done.current = false; setText(e.target.value); }}
    onKeyDown={(e) => { if (e.key === 'Enter' && !readOnly) { done.current = true; onGo(text); } }}
    onBlur={() => { if (!readOnly && !done.current && text !== label) onGo(text); }} />;
}

function FindBar(p: { findText: string; setFindText(t: string): void; replaceText: string; setReplaceText(t: string): void; position: string; onNext(d: number): void; canWrite: boolean; onReplace(all: boolean): void; onClose(): void }) {
  return (
    <div className="flex items-center gap-1 border-b border-border bg-surface-muted px-2 py-1 text-xs">
      <input autoFocus className="h-7 w-40 rounded border border-border bg-surface px-1.5" placeholder="Find" aria-label="Find" value={p.findText} onChange={(e) => p.setFindText(e.target.value)}
        onKeyDown={(e) => { if (e.key === 'Enter') p.onNext(e.shiftKey ? -1 : 1); if (e.key === 'Escape') p.onClose(); }} />
      <span className="w-12 text-text-muted">{p.position}</span>
      {p.canWrite && <>
        <input className="h-7 w-40 rounded border border-border bg-surface px-1.5" placeholder="Replace with" aria-label="Replace with" value={p.replaceText} onChange={(e) => p.setReplaceText(e.target.value)} />
        <button className={btn} onClick={() => p.onReplace(false)}>Replace</button>
        <button className={btn} onClick={() => p.onReplace(true)}>All</button>
      </>}
      <button className={`${btn} ml-auto`} onClick={p.onClose} title="Close">×</button>
    </div>
  );
}

const VALIDATION_KINDS: Array<[ValidationKind, string]> = [['list', 'Dropdown list'], ['checkbox', 'Checkbox'], ['date', 'Date'], ['number', 'Number range']];
function ValidationBar({ label, rules, onAdd, onRemove }: { label: string; rules: ValidationRule[]; onAdd(kind: ValidationKind, options: string, min?: number, max?: number): void; onRemove(id: string): void }) {
  const [kind, setKind] = useState<ValidationKind>('list');
  const [options, setOptions] = useState('');
  const [min, setMin] = useState('');
  const [max, setMax] = useState('');
  const num = (t: string) => (t.trim() === '' ? undefined : Number(t));
  return (
    <div className="flex flex-wrap items-center gap-1 border-b border-border bg-surface-muted px-2 py-1 text-xs">
      <span>Validate {label}:</span>
      <select className="h-7 rounded border border-border bg-surface" value={kind} onChange={(e) => setKind(e.target.value as ValidationKind)}>{VALIDATION_KINDS.map(([k, l]) => <option key={k} value={k}>{l}</option>)}</select>
      {kind === 'list' && <input className="h-7 w-48 rounded border border-border bg-surface px-1.5" placeholder="Options: A,B,C or range A1:A5" value={options} onChange={(e) => setOptions(e.target.value)} />}
      {kind === 'number' && <>
        <input className="h-7 w-16 rounded border border-border bg-surface px-1.5" placeholder="Min" value={min} onChange={(e) => setMin(e.target.value)} />
        <input className="h-7 w-16 rounded border border-border bg-surface px-1.5" placeholder="Max" value={max} onChange={(e) => setMax(e.target.value)} />
      </>}
      <button className={btn} onClick={() => {
        const lo = num(min), hi = num(max);
        if (kind === 'number' && ((lo !== undefined && !Number.isFinite(lo)) || (hi !== undefined && !Number.isFinite(hi)))) { toast.error('Min and Max must be numbers'); return; }
        onAdd(kind, options, lo, hi);
      }}>Add</button>
      {rules.slice(0, 6).map((r) => <span key={r.id} className="rounded bg-surface px-1">{r.kind} {(r.options ?? '').slice(0, 20)}<button className="ml-1" title="Remove" onClick={() => onRemove(r.id)}>×</button></span>)}
      {rules.length > 6 && <span>+{rules.length - 6} more</span>}
    </div>
  );
}

const CF_KINDS: Array<[CfKind, string]> = [['gt', 'Greater than'], ['lt', 'Less than'], ['eq', 'Equal to'], ['between', 'Between'], ['dataBar', 'Data bar'], ['colorScale', 'Color scale']];
function CfBar({ label, rules, onAdd, onRemove }: { label: string; rules: CfRule[]; onAdd(rule: Omit<CfRule, 'id' | 'r1' | 'c1' | 'r2' | 'c2'>): void; onRemove(id: string): void }) {
  const [kind, setKind] = useState<CfKind>('gt');
  const [v1, setV1] = useState('');
  const [v2, setV2] = useState('');
  const [color, setColor] = useState('#6366f1');
  const [color2, setColor2] = useState('#4ade80');
  const num = (t: string) => (t.trim() === '' || !Number.isFinite(Number(t)) ? undefined : Number(t));
  const valued = kind !== 'dataBar' && kind !== 'colorScale';
  return (
    <div className="flex flex-wrap items-center gap-1 border-b border-border bg-surface-muted px-2 py-1 text-xs">
      <span>Format {label}:</span>
      <select className="h-7 rounded border border-border bg-surface" value={kind} onChange={(e) => setKind(e.target.value as CfKind)}>{CF_KINDS.map(([k, l]) => <option key={k} value={k}>{l}</option>)}</select>
      {valued && <input className="h-7 w-16 rounded border border-border bg-surface px-1.5" placeholder="Value" value={v1} onChange={(e) => setV1(e.target.value)} />}
      {kind === 'between' && <input className="h-7 w-16 rounded border border-border bg-surface px-1.5" placeholder="And" value={v2} onChange={(e) => setV2(e.target.value)} />}
      <label title={kind === 'dataBar' ? 'Bar color' : kind === 'colorScale' ? 'Low color' : 'Highlight color'}><input type="color" value={color} onChange={(e) => setColor(e.target.value)} /></label>
      {kind === 'colorScale' && <label title="High color"><input type="color" value={color2} onChange={(e) => setColor2(e.target.value)} /></label>}
      <button className={btn} onClick={() => onAdd({ kind, ...(num(v1) !== undefined ? { v1: num(v1) } : {}), ...(num(v2) !== undefined ? { v2: num(v2) } : {}), color, ...(kind === 'colorScale' ? { color2 } : {}) })}>Add</button>
      {rules.slice(0, 6).map((r) => <span key={r.id} className="rounded bg-surface px-1">{r.kind} {r.v1 ?? ''}–{r.v2 ?? ''}<button className="ml-1" title="Remove" onClick={() => onRemove(r.id)}>×</button></span>)}
      {rules.length > 6 && <span>+{rules.length - 6} more</span>}
    </div>
  );
}

function ColumnChart({ left, top, bars, canWrite, onRemove }: { left: number; top: number; bars: Array<{ label: string; value: number }>; canWrite: boolean; onRemove(): void }) {
  const largest = Math.max(...bars.map((b) => Math.abs(b.value)), 0) || 1;
  const slot = 270 / Math.max(1, bars.length);
  return (
    <div data-overlay className="absolute z-[9] flex flex-col rounded-lg border border-border bg-surface p-2 shadow-md" style={{ left, top, width: 320, height: 210 }} data-testid="sheet-chart">
      <div className="flex items-center justify-between text-xs font-medium"><span>Column chart</span>
        {canWrite && <button className="text-text-muted hover:text-error" title="Remove chart" onClick={onRemove}>×</button>}</div>
      <svg viewBox="0 0 300 170" className="flex-1">
        <line x1="15" y1="140" x2="290" y2="140" stroke="#9ca3af" />
        {bars.map((b, k) => {
          const h = (Math.abs(b.value) / largest) * 118;
          const x = 15 + k * slot + slot * 0.175;
          return <g key={k}><rect x={x} y={140 - h} width={slot * 0.65} height={h} fill="#6366f1" rx="2" /><text x={x + slot * 0.325} y={156} fontSize="9" textAnchor="middle" fill="#6b7280">{b.label}</text></g>;
        })}
      </svg>
    </div>
  );
}
