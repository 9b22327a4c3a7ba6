/** Page geometry, heading numbers, the outline and the counts of the document editor. */
import type { Node as PMNode } from '@tiptap/pm/model';
import type { OfficePageSettings } from '../types';

export const ZOOMS = [50, 67, 75, 90, 100, 110, 125, 150, 175, 200, 300, 400];

const PAPER_MM: Record<string, [number, number]> = {
  A3: [297, 420], A4: [210, 297], A5: [148, 210], Letter: [215.9, 279.4], Legal: [215.9, 355.6],
};
const MARGIN_MM = { narrow: 19, normal: 25.4, wide: 50.8 } as const;
const clamp = (n: number, lo: number, hi: number) => Math.min(hi, Math.max(lo, n));
const HEX = /^#[0-9a-f]{6}$/i;

export interface PageGeometry {
  widthMm: number;
  heightMm: number;
  paddingMm: number;
  background: string;
  border: string;
}

/** The paper in millimetres (landscape swaps the sides) and the padding (margin plus gutter). */
export function pageGeometry(page: OfficePageSettings): PageGeometry {
  let [w, h] = page.size === 'Custom'
    ? [clamp(page.customWidthMm ?? 210, 50, 1000), clamp(page.customHeightMm ?? 297, 50, 1500)]
    : PAPER_MM[page.size] ?? PAPER_MM.A4!;
  if (page.orientation === 'landscape') [w, h] = [h, w];
  const margin = MARGIN_MM[page.margin ?? 'normal'] ?? MARGIN_MM.normal;
  return {
    widthMm: w, heightMm: h,
    paddingMm: margin + clamp(page.gutterMm ?? 0, 0, 50),
    background: page.backgroundColor && HEX.test(page.backgroundColor) ? page.backgroundColor : '#ffffff',
    border: page.borderColor && HEX.test(page.borderColor) ? page.borderColor : '#d1d5db',
  };
}

/** The print rule of the page: paper and orientation with the chosen margin (a custom size uses the printer's own). */
export function printPageRule(page: OfficePageSettings): string {
  const geometry = pageGeometry(page);
  const size = page.size === 'Custom' ? '' : ` size: ${page.size} ${page.orientation === 'landscape' ? 'landscape' : 'portrait'};`;
  return `@page {${size} margin: ${geometry.paddingMm}mm; }`;
}

/** Heading numbers: 1, 1.1, 1.2, 2; a document that starts with a level-2 heading gives 0.1. */
export function headingNumbers(levels: number[]): string[] {
  const counters = [0, 0, 0, 0, 0, 0];
  return levels.map((raw) => {
    const level = clamp(Math.round(raw) || 1, 1, 6);
    counters[level - 1]! += 1;
    for (let i = level; i < 6; i++) counters[i] = 0;
    return counters.slice(0, level).join('.');
  });
}

export interface OutlineEntry {
  level: number;
  text: string;
  pos: number;
}

/** The document's headings in order (none from inside a contents block, which holds no headings). */
export function outline(doc: PMNode): OutlineEntry[] {
  const out: OutlineEntry[] = [];
  doc.descendants((node, pos) => {
    if (node.type.name === 'heading') {
      out.push({ level: clamp(Number(node.attrs.level) || 1, 1, 6), text: node.textContent.trim(), pos });
      return false;
    }
    return true;
  });
  return out;
}

/** The last heading at or before a position, by index, or -1. */
export function activeHeading(entries: OutlineEntry[], cursor: number): number {
  let found = -1;
  entries.forEach((e, i) => {
    if (e.pos <= cursor) found = i;
  });
  return found;
}

export interface Counts {
  paragraphs: number;
  characters: number;
  words: number;
}

export function countText(doc: PMNode): Counts {
  const counts: Counts = { paragraphs: 0, characters: 0, words: 0 };
  doc.descendants((node) => {
    if (!node.isTextblock) return true;
    const text = node.textContent;
    counts.paragraphs += 1;
    counts.characters += text.length;
    if (text.trim()) counts.words += text.trim().split(/\s+/).length;
    return false;
  });
  return counts;
}

/** A comment's quote: white-space runs collapsed, trimmed, at most 500 characters. */
export const commentQuote = (text: string) => text.replace(/\s+/g, ' ').trim().slice(0, 500);

/**
 * The comment ids whose anchors go: resolved ones, and ones that were open before and are gone now.
 */
export function anchorsToRemove(before: { id: string; resolvedAt?: string | null }[] | null, now: { id: string; resolvedAt?: string | null }[]): Set<string> {
  const gone = new Set(now.filter((c) => c.resolvedAt).map((c) => c.id));
  const present = new Set(now.map((c) => c.id));
  for (const c of before ?? []) if (!c.resolvedAt && !present.has(c.id)) gone.add(c.id);
  return gone;
}
