import { describe, expect, it } from 'vitest';
import { paintGrid, visibleWindow, type CellLook, type GridPicture } from './grid_paint';
import type { CellRange } from './model';

/** A 2D context that records the texts drawn, with the font and colour each was drawn in. */
function recordingContext() {
  const texts: Array<{ text: string; x: number; y: number; font: string; color: string; align: string }> = [];
  const fills: Array<{ x: number; y: number; w: number; h: number; color: string }> = [];
  const copies: number[][] = [];
  const state = { font: '', fillStyle: '' as unknown, textAlign: 'left' };
  const ctx = new Proxy(state, {
    get(target, key) {
      if (key === 'fillText') return (text: string, x: number, y: number) => texts.push({ text, x, y, font: target.font, color: String(target.fillStyle), align: target.textAlign });
      if (key === 'fillRect') return (x: number, y: number, w: number, h: number) => fills.push({ x, y, w, h, color: String(target.fillStyle) });
      if (key === 'measureText') return (text: string) => ({ width: text.length * 7 });
      if (key === 'drawImage') return (...args: unknown[]) => copies.push(args.slice(1) as number[]);
      if (key in target) return target[key as keyof typeof target];
      return () => undefined;
    },
    set(target, key, value) {
      (target as Record<string | symbol, unknown>)[key] = value;
      return true;
    },
  }) as unknown as CanvasRenderingContext2D;
  return { ctx, texts, fills, copies };
}

function offsets(count: number, size: number) {
  const out = new Float64Array(count + 1);
  for (let i = 0; i < count; i++) out[i + 1] = out[i]! + size;
  return out;
}

const colors = {
  surface: '#f5f6f8', merged: '#ffffff', header: '#eeeeee', headerLit: '#e0e7ff', line: '#dddddd', headerLine: '#cccccc', text: '#111111',
  muted: '#777777', error: '#dc2626', selection: 'rgba(0, 0, 255, 0.1)', frozen: '#999999', check: '#3d5afe',
};

function picture(looks: Record<string, CellLook>, extra: Partial<GridPicture> = {}): GridPicture {
  const merges: CellRange[] = extra.merges ? [...extra.merges] : [];
  return {
    geometry: { headerW: 48, headerH: 28, colOffs: offsets(256, 96), rowOffs: offsets(10_000, 28), freezeR: 0, freezeC: 0 },
    rowAt: (i) => i,
    look: (r, c) => looks[`${r},${c}`] ?? null,
    selected: () => false,
    mergeAt: (r, c) => merges.find((m) => r >= m.r1 && r <= m.r2 && c >= m.c1 && c <= m.c2),
    merges,
    highlight: { r1: 0, c1: 0, r2: 0, c2: 0 },
    colors,
    font: '13px sans-serif',
    ...extra,
  };
}

const view = { top: 0, left: 0, width: 48 + 96 * 5, height: 28 + 28 * 10 };

describe('grid painting', () => {
  it('draws each visible cell text in its style, aligned in its cell, and error texts in red', () => {
    const { ctx, texts } = recordingContext();
    paintGrid(ctx, picture({
      '0,0': { text: 'Name', align: 'left', bold: true },
      '1,1': { text: '42', align: 'right', italic: true, color: '#00aa00' },
      '2,2': { text: '#DIV/0!', align: 'left' },
    }), view, 1);
    const drawn = (t: string) => texts.find((d) => d.text === t);
    expect(drawn('Name')).toMatchObject({ x: 48 + 4, y: 28 + 14, color: '#111111', align: 'left' });
    expect(drawn('Name')!.font).toContain('600');
    // Right aligned: the text ends 4 px before the cell's right edge (B is 144..240 on screen).
    expect(drawn('42')).toMatchObject({ x: 48 + 192 - 4, y: 28 + 28 + 14, color: '#00aa00', align: 'right' });
    expect(drawn('42')!.font).toContain('italic');
    expect(drawn('#DIV/0!')!.color).toBe('#dc2626');
  });

  it('draws the cells at the scrolled place, with the headers of the rows and columns in view', () => {
    const { ctx, texts } = recordingContext();
    paintGrid(ctx, picture({ '5000,100': { text: 'far', align: 'left' }, '0,0': { text: 'near', align: 'left' } }), { ...view, top: 5000 * 28, left: 100 * 96 }, 1);
    expect(texts.find((d) => d.text === 'far')).toMatchObject({ x: 48 + 4, y: 28 + 14 });
    expect(texts.some((d) => d.text === 'near')).toBe(false);
    expect(texts.map((d) => d.text)).toEqual(expect.arrayContaining(['CW', 'CX', '5001', '5002']));
    expect(texts.some((d) => d.text === 'A' || d.text === '1')).toBe(false);
  });

  it('keeps frozen rows and columns in place while the rest scrolls', () => {
    const { ctx, texts } = recordingContext();
    const pic = picture({ '0,0': { text: 'corner', align: 'left' }, '300,0': { text: 'side', align: 'left' }, '0,40': { text: 'top', align: 'left' } });
    pic.geometry = { ...pic.geometry, freezeR: 1, freezeC: 1 };
    paintGrid(ctx, pic, { ...view, top: 299 * 28, left: 39 * 96 }, 1);
    expect(texts.find((d) => d.text === 'corner')).toMatchObject({ x: 52, y: 42 });
    expect(texts.find((d) => d.text === 'side')).toMatchObject({ x: 52, y: 28 + 28 + 14 });
    expect(texts.find((d) => d.text === 'top')).toMatchObject({ x: 48 + 96 + 4, y: 42 });
  });

  it('fills conditional and style backgrounds, the selection tint, and a merged box once at its full size', () => {
    const { ctx, texts, fills } = recordingContext();
    paintGrid(ctx, picture(
      { '0,0': { text: 'merged', align: 'center' }, '3,0': { text: '7', align: 'right', bg: '#fecaca' } },
      { merges: [{ r1: 0, c1: 0, r2: 1, c2: 2 }], selected: (r, c) => r === 4 && c === 1 },
    ), view, 1);
    expect(texts.filter((d) => d.text === 'merged')).toHaveLength(1);
    expect(fills).toContainEqual({ x: 48, y: 28, w: 288, h: 56, color: '#ffffff' });
    expect(fills).toContainEqual({ x: 48, y: 28 + 84, w: 96, h: 28, color: '#fecaca' });
    expect(fills).toContainEqual({ x: 144, y: 28 + 112, w: 96, h: 28, color: 'rgba(0, 0, 255, 0.1)' });
  });

  it('sees only the columns and rows on screen, frozen ones first', () => {
    const pic = picture({});
    pic.geometry = { ...pic.geometry, freezeR: 2, freezeC: 1 };
    const win = visibleWindow(pic.geometry, { top: 28 * 100, left: 96 * 10, width: 48 + 96 * 3, height: 28 + 28 * 4 });
    expect(win.cols).toEqual([0, 11, 12]);
    expect(win.rows).toEqual([0, 1, 102, 103]);
  });

  // A scroll from a painted frame copies the moved cells and paints only what the scroll uncovered:
  // each cell text it draws is where a whole paint of the new position draws it, and every cell
  // inside an uncovered strip is drawn.
  it.each([
    ['down', { top: 10 * 28, left: 0 }, { top: 13 * 28 + 10, left: 0 }],
    ['up and to the left', { top: 40 * 28, left: 20 * 96 }, { top: 37 * 28, left: 19 * 96 - 30 }],
    ['down and to the right, with frozen rows and columns', { top: 200, left: 300 }, { top: 260, left: 350 }],
  ])('scrolling %s paints only the uncovered strips', (_, from, to) => {
    const looks: Record<string, CellLook> = {};
    for (let r = 0; r < 80; r++) for (let c = 0; c < 40; c++) looks[`${r},${c}`] = { text: `${r}:${c}`, align: 'left' };
    const frozen = _.includes('frozen');
    const pic = picture(looks);
    if (frozen) pic.geometry = { ...pic.geometry, freezeR: 1, freezeC: 1 };
    const size = { width: 48 + 96 * 6 + 20, height: 28 + 28 * 12 + 5 };
    const whole = recordingContext();
    paintGrid(whole.ctx, pic, { ...size, ...to }, 1);
    const moved = recordingContext();
    paintGrid(moved.ctx, pic, { ...size, ...to }, 1, { ...size, ...from });
    const dx = to.left - from.left, dy = to.top - from.top;
    const bx = 48 + (frozen ? 96 : 0), by = 28 + (frozen ? 28 : 0);
    const bw = size.width - bx, bh = size.height - by;
    expect(moved.copies).toEqual([[bx, by, bw, bh, bx - dx, by - dy, bw, bh]]);
    const cellTexts = (list: typeof whole.texts) => list.filter((t) => t.text.includes(':'));
    const wholeCells = cellTexts(whole.texts);
    const movedCells = cellTexts(moved.texts);
    for (const t of movedCells) expect(wholeCells).toContainEqual(t);
    // A cell (its text drawn 4 px in from the left, mid-height) in an uncovered strip of the body.
    const uncovered = (t: { x: number; y: number }) => {
      const left = t.x - 4, top = t.y - 14;
      if (left < bx || top < by) return false;
      const inX = dx > 0 ? left + 96 > size.width - dx : dx < 0 && left < bx - dx;
      const inY = dy > 0 ? top + 28 > size.height - dy : dy < 0 && top < by - dy;
      return inX || inY;
    };
    const expected = wholeCells.filter(uncovered);
    expect(expected.length).toBeGreaterThan(0);
    for (const t of expected) expect(movedCells).toContainEqual(t);
    // Far fewer cells than a whole paint (frozen panes are painted whole).
    expect(movedCells.length).toBeLessThan(wholeCells.length);
    // Headers are painted again.
    expect(moved.texts.map((t) => t.text)).toEqual(expect.arrayContaining(whole.texts.filter((t) => !t.text.includes(':')).map((t) => t.text)));
  });

  it('paints a whole frame after a jump longer than the body, and nothing when the position is the same', () => {
    const pic = picture({ '100,0': { text: 'far', align: 'left' } });
    const far = recordingContext();
    paintGrid(far.ctx, pic, { ...view, top: 100 * 28 }, 1, view);
    expect(far.copies).toEqual([]);
    expect(far.texts.some((t) => t.text === 'far')).toBe(true);
    const still = recordingContext();
    paintGrid(still.ctx, pic, view, 1, view);
    expect(still.texts).toEqual([]);
    expect(still.fills).toEqual([]);
    // Half a device pixel cannot be copied sharply: a whole paint.
    const half = recordingContext();
    paintGrid(half.ctx, pic, { ...view, top: 10.25 }, 2, view);
    expect(half.copies).toEqual([]);
    expect(half.fills[0]).toMatchObject({ x: 0, y: 0, w: view.width, h: view.height });
  });
});
