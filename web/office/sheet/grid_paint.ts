/**
 * Paints the visible part of the grid on a canvas: cell fills, grid lines, texts in their styles,
 * conditional fills and data bars, checkboxes, the selection tint, merged boxes, the headers and
 * the frozen-pane lines. One call paints a whole frame, so a scroll never goes through React.
 */
import { columnLetters } from '@zentrova-one/formula';
import type { CellRange } from './model';

/** How one cell looks: its shown text and the fills and marks over it. */
export interface CellLook {
  text: string;
  bold?: boolean;
  italic?: boolean;
  color?: string;
  bg?: string;
  align: 'left' | 'center' | 'right';
  bar?: { width: number; color: string };
  checkbox?: boolean;
}

export interface GridGeometry {
  headerW: number;
  headerH: number;
  /** Left edges of columns (length = columns + 1). */
  colOffs: Float64Array;
  /** Top edges of the shown rows (length = shown rows + 1). */
  rowOffs: Float64Array;
  freezeR: number;
  freezeC: number;
}

export interface ScrollPos { top: number; left: number; width: number; height: number }

export interface GridPicture {
  geometry: GridGeometry;
  /** The sheet row shown at a row index (differs from the index under a filter). */
  rowAt(index: number): number;
  look(row: number, col: number): CellLook | null;
  selected(row: number, col: number): boolean;
  /** The merged box a cell belongs to; none under a filter. */
  mergeAt(row: number, col: number): CellRange | undefined;
  merges: readonly CellRange[];
  /** Rows and columns of the selection's source box, tinted in the headers. */
  highlight: CellRange;
  colors: GridColors;
  font: string;
}

export interface GridColors { surface: string; merged: string; header: string; headerLit: string; line: string; headerLine: string; text: string; muted: string; error: string; selection: string; frozen: string; check: string }

/** The last index whose offset is at most pos. */
export function indexAt(offs: Float64Array, pos: number): number {
  let lo = 0, hi = offs.length - 2;
  while (lo < hi) {
    const mid = (lo + hi + 1) >> 1;
    if (offs[mid]! <= pos) lo = mid; else hi = mid - 1;
  }
  return lo;
}

/** Where a column's and a row index's left and top edges are on screen for a scroll position. */
export function gridPlaces(g: GridGeometry, scroll: ScrollPos) {
  return {
    xOf: (c: number) => g.headerW + g.colOffs[c]! - (c < g.freezeC ? 0 : scroll.left),
    yOf: (i: number) => g.headerH + g.rowOffs[i]! - (i < g.freezeR ? 0 : scroll.top),
  };
}

/** Column indices and row indices visible at a scroll position (frozen ones first), with `margin` pixels more each side. */
export function visibleWindow(g: GridGeometry, scroll: ScrollPos, margin = { x: 0, y: 0 }) {
  const columns = g.colOffs.length - 1;
  const rows = g.rowOffs.length - 1;
  const frozenW = g.colOffs[g.freezeC]!;
  const frozenH = g.rowOffs[Math.min(g.freezeR, rows)]!;
  const c0 = Math.max(g.freezeC, indexAt(g.colOffs, scroll.left + frozenW - margin.x));
  const c1 = Math.min(columns - 1, indexAt(g.colOffs, scroll.left + Math.max(0, scroll.width - g.headerW - 1) + margin.x));
  const i0 = Math.max(g.freezeR, indexAt(g.rowOffs, scroll.top + frozenH - margin.y));
  const i1 = Math.min(rows - 1, indexAt(g.rowOffs, scroll.top + Math.max(0, scroll.height - g.headerH - 1) + margin.y));
  const span = (from: number, to: number) => Array.from({ length: Math.max(0, to - from + 1) }, (_, k) => from + k);
  return { cols: [...span(0, g.freezeC - 1), ...span(c0, c1)], rows: [...span(0, Math.min(g.freezeR, rows) - 1), ...span(i0, i1)], c0, c1, i0, i1 };
}

/** Widths of texts by font, kept while a page scrolls back and forth over the same cells. */
const measured = new Map<string, number>();
function textWidth(ctx: CanvasRenderingContext2D, font: string, text: string): number {
  const key = `${font}\u0000${text}`;
  let width = measured.get(key);
  if (width === undefined) {
    if (measured.size >= 20_000) measured.clear();
    width = ctx.measureText(text).width;
    measured.set(key, width);
  }
  return width;
}

export function paintGrid(ctx: CanvasRenderingContext2D, pic: GridPicture, scroll: ScrollPos, dpr: number): void {
  const g = pic.geometry;
  const { width, height } = scroll;
  const { xOf, yOf } = gridPlaces(g, scroll);
  const rowCount = g.rowOffs.length - 1;
  const frozenW = g.colOffs[g.freezeC]!;
  const frozenH = g.rowOffs[Math.min(g.freezeR, rowCount)]!;
  const win = visibleWindow(g, scroll);
  const colors = pic.colors;
  const bx = g.headerW + frozenW, by = g.headerH + frozenH;
  ctx.setTransform(dpr, 0, 0, dpr, 0, 0);
  ctx.fillStyle = colors.surface;
  ctx.fillRect(0, 0, width, height);

  let font = '';
  const setFont = (f: string) => { if (f !== font) { ctx.font = f; font = f; } return f; };

  // Texts that fit their cell are gathered by font, colour and alignment and drawn together, so a
  // frame sets the context's text state a few times rather than for every cell.
  const batches = new Map<string, { font: string; color: string; align: CanvasTextAlign; items: Array<string | number> }>();
  const drawCheckbox = (look: CellLook, x: number, y: number, h: number) => {
    const size = 13, bx = x + 4, by = y + (h - size) / 2;
    ctx.strokeStyle = colors.muted;
    ctx.lineWidth = 1;
    ctx.strokeRect(bx + 0.5, by + 0.5, size - 1, size - 1);
    if (look.text.toUpperCase() === 'TRUE') {
      ctx.fillStyle = colors.check;
      ctx.fillRect(bx + 1, by + 1, size - 2, size - 2);
      ctx.strokeStyle = '#ffffff';
      ctx.lineWidth = 2;
      ctx.beginPath();
      ctx.moveTo(bx + 3, by + 7); ctx.lineTo(bx + 5.5, by + 9.5); ctx.lineTo(bx + 10, by + 4);
      ctx.stroke();
    }
  };
  /** Queues a cell's text, or draws it at once when it needs a clip of its own (too wide) or is a checkbox. */
  const drawText = (look: CellLook, x: number, y: number, w: number, h: number, queue: boolean) => {
    if (look.checkbox) { drawCheckbox(look, x, y, h); return; }
    if (look.text === '') return;
    const cellFont = look.italic ? (look.bold ? `italic 600 ${pic.font}` : `italic ${pic.font}`) : look.bold ? `600 ${pic.font}` : pic.font;
    const color = look.text.startsWith('#') ? colors.error : look.color ?? colors.text;
    const room = w - 8;
    // No glyph of the 13 px font is wider than 13 px, so a short text is drawn without measuring it.
    const fits = look.text.length * 13 <= room || textWidth(ctx, setFont(cellFont), look.text) <= room;
    if (fits) {
      const align: CanvasTextAlign = look.align === 'right' ? 'right' : look.align === 'center' ? 'center' : 'left';
      const tx = align === 'right' ? x + w - 4 : align === 'center' ? x + w / 2 : x + 4;
      if (!queue) {
        setFont(cellFont);
        ctx.fillStyle = color;
        ctx.textAlign = align;
        ctx.fillText(look.text, tx, y + h / 2);
        ctx.textAlign = 'left';
        return;
      }
      const key = `${align}\u0000${color}\u0000${cellFont}`;
      let batch = batches.get(key);
      if (!batch) batches.set(key, (batch = { font: cellFont, color, align, items: [] }));
      batch.items.push(look.text, tx, y + h / 2);
      return;
    }
    // Too wide: drawn from the left edge and cut at the cell's border.
    setFont(cellFont);
    ctx.fillStyle = color;
    ctx.save();
    ctx.beginPath();
    ctx.rect(x + 1, y, w - 2, h);
    ctx.clip();
    ctx.fillText(look.text, x + 4, y + h / 2);
    ctx.restore();
  };
  const drawQueued = () => {
    for (const batch of batches.values()) {
      setFont(batch.font);
      ctx.fillStyle = batch.color;
      ctx.textAlign = batch.align;
      const items = batch.items;
      for (let k = 0; k < items.length; k += 3) ctx.fillText(items[k] as string, items[k + 1] as number, items[k + 2] as number);
    }
    batches.clear();
    ctx.textAlign = 'left';
  };

  const drawBox = (look: CellLook | null, selected: boolean, x: number, y: number, w: number, h: number, merged: boolean) => {
    const bg = selected ? undefined : look?.bg ?? (merged ? colors.merged : undefined);
    if (merged) { ctx.fillStyle = colors.merged; ctx.fillRect(x, y, w, h); }
    if (bg) { ctx.fillStyle = bg; ctx.fillRect(x, y, w, h); }
    if (selected) { ctx.fillStyle = colors.selection; ctx.fillRect(x, y, w, h); }
    if (look?.bar) {
      ctx.globalAlpha = 0.28;
      ctx.fillStyle = look.bar.color;
      ctx.fillRect(x, y + 4, w * look.bar.width, h - 8);
      ctx.globalAlpha = 1;
    }
  };

  // One pane: the cells of the given row indices and columns, clipped to its rectangle.
  const pane = (rowIdx: number[], cols: number[], clipX: number, clipY: number, clipW: number, clipH: number) => {
    if (clipW <= 0 || clipH <= 0 || !rowIdx.length || !cols.length) return;
    ctx.save();
    ctx.beginPath();
    ctx.rect(clipX, clipY, clipW, clipH);
    ctx.clip();
    const texts: Array<[CellLook, number, number, number, number]> = [];
    const mergedHere = new Map<string, CellRange>();
    for (const i of rowIdx) {
      const r = pic.rowAt(i);
      const y = yOf(i), h = g.rowOffs[i + 1]! - g.rowOffs[i]!;
      for (const c of cols) {
        const m = pic.mergeAt(r, c);
        if (m) { mergedHere.set(`${m.r1},${m.c1}`, m); continue; }
        const look = pic.look(r, c);
        const x = xOf(c), w = g.colOffs[c + 1]! - g.colOffs[c]!;
        drawBox(look, pic.selected(r, c), x, y, w, h, false);
        if (look) texts.push([look, x, y, w, h]);
      }
    }
    // Grid lines on the right and bottom edge of every cell, under the merged boxes.
    ctx.strokeStyle = colors.line;
    ctx.lineWidth = 1;
    ctx.beginPath();
    const top = yOf(rowIdx[0]!), bottom = yOf(rowIdx[rowIdx.length - 1]!) + g.rowOffs[rowIdx[rowIdx.length - 1]! + 1]! - g.rowOffs[rowIdx[rowIdx.length - 1]!]!;
    const left = xOf(cols[0]!), right = xOf(cols[cols.length - 1]!) + g.colOffs[cols[cols.length - 1]! + 1]! - g.colOffs[cols[cols.length - 1]!]!;
    for (const c of cols) { const x = Math.round(xOf(c) + g.colOffs[c + 1]! - g.colOffs[c]!) - 0.5; ctx.moveTo(x, top); ctx.lineTo(x, bottom); }
    for (const i of rowIdx) { const y = Math.round(yOf(i) + g.rowOffs[i + 1]! - g.rowOffs[i]!) - 0.5; ctx.moveTo(left, y); ctx.lineTo(right, y); }
    ctx.stroke();
    ctx.textBaseline = 'middle';
    ctx.textAlign = 'left';
    for (const [look, x, y, w, h] of texts) drawText(look, x, y, w, h, true);
    drawQueued();
    for (const m of mergedHere.values()) {
      const x = xOf(m.c1), y = yOf(m.r1);
      const w = g.colOffs[m.c2 + 1]! - g.colOffs[m.c1]!;
      const h = g.rowOffs[Math.min(rowCount, m.r2 + 1)]! - g.rowOffs[m.r1]!;
      const look = pic.look(m.r1, m.c1);
      drawBox(look, pic.selected(m.r1, m.c1), x, y, w, h, true);
      ctx.strokeStyle = colors.line;
      ctx.lineWidth = 1;
      ctx.strokeRect(x - 0.5, y - 0.5, w, h);
      if (look) drawText(look, x, y, w, h, false);
    }
    ctx.restore();
  };

  const frozenRows = win.rows.filter((i) => i < g.freezeR);
  const bodyRows = win.rows.filter((i) => i >= g.freezeR);
  const frozenCols = win.cols.filter((c) => c < g.freezeC);
  const bodyCols = win.cols.filter((c) => c >= g.freezeC);
  pane(bodyRows, bodyCols, bx, by, width - bx, height - by);
  pane(bodyRows, frozenCols, g.headerW, by, frozenW, height - by);
  pane(frozenRows, bodyCols, bx, g.headerH, width - bx, frozenH);
  pane(frozenRows, frozenCols, g.headerW, g.headerH, frozenW, frozenH);

  // Headers: column letters along the top, row numbers down the side, the corner over both.
  setFont(`11px ${pic.font.replace(/^\d+px /, '')}`);
  ctx.textBaseline = 'middle';
  ctx.textAlign = 'center';
  // One strip of headers, clipped to it: the backgrounds, then every border in one stroke, then the labels.
  const strip = (clip: [number, number, number, number], boxes: Array<[number, number, number, number, boolean, string]>) => {
    ctx.save();
    ctx.beginPath();
    ctx.rect(...clip);
    ctx.clip();
    for (const lit of [false, true]) {
      ctx.fillStyle = lit ? colors.headerLit : colors.header;
      ctx.beginPath();
      for (const [x, y, w, h, on] of boxes) if (on === lit) ctx.rect(x, y, w, h);
      ctx.fill();
    }
    ctx.strokeStyle = colors.headerLine;
    ctx.lineWidth = 1;
    ctx.beginPath();
    for (const [x, y, w, h] of boxes) ctx.rect(x - 0.5, y - 0.5, w, h);
    ctx.stroke();
    ctx.fillStyle = colors.muted;
    for (const [x, y, w, h, , label] of boxes) ctx.fillText(label, x + w / 2, y + h / 2);
    ctx.restore();
  };
  strip([g.headerW, 0, width - g.headerW, g.headerH],
    win.cols.map((c) => [xOf(c), 0, g.colOffs[c + 1]! - g.colOffs[c]!, g.headerH, c >= pic.highlight.c1 && c <= pic.highlight.c2, columnLetters(c)]));
  strip([0, g.headerH, g.headerW, height - g.headerH], win.rows.map((i) => {
    const r = pic.rowAt(i);
    return [0, yOf(i), g.headerW, g.rowOffs[i + 1]! - g.rowOffs[i]!, r >= pic.highlight.r1 && r <= pic.highlight.r2, String(r + 1)];
  }));
  ctx.textAlign = 'start';
  ctx.fillStyle = colors.header;
  ctx.fillRect(0, 0, g.headerW, g.headerH);
  ctx.strokeStyle = colors.headerLine;
  ctx.strokeRect(-0.5, -0.5, g.headerW, g.headerH);
  ctx.fillStyle = colors.frozen;
  if (g.freezeC > 0) ctx.fillRect(bx - 1, 0, 2, height);
  if (g.freezeR > 0 && frozenH > 0) ctx.fillRect(0, by - 1, width, 2);
}
