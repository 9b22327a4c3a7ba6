import { describe, expect, it } from 'vitest';
import { paintGrid, visibleWindow, type CellLook, type GridPicture } from './grid_paint';
import type { CellRange } from './model';

/** A 2D context that records the texts drawn, with the font and colour each was drawn in. */
function recordingContext() {
  const texts: Array<{ text: string; x: number; y: number; font: string; color: string; align: string }> = [];
  const fills: Array<{ x: number; y: number; w: number; h: number; color: string }> = [];
  const state = { font: '', fillStyle: '' as unknown, textAlign: 'left' };
  const ctx = new Proxy(state, {
    get(target, key) {
      if (key === 'fillText') return (text: string, x: number, y: number) => texts.push({ text, x, y, font: target.font, color: String(target.fillStyle), align: target.textAlign });
      if (key === 'fillRect') return (x: number, y: number, w: number, h: number) => fills.push({ x, y, w, h, color: String(target.fillStyle) });
      if (key === 'measureText') return (text: string) => ({ width: text.length * 7 });
      if (key in target) return target[key as keyof typeof target];
      return () => undefined;
    },
    set(target, key, value) {
      (target as Record<string | symbol, unknown>)[key] = value;
      return true;
    },
  }) as unknown as CanvasRenderingContext2D;
  return { ctx, texts, fills };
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
});
