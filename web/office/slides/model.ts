/**
 * A presentation in the session's shared document: the array "slides.list" of slide maps, each
 * with its elements as maps, in a design space of 960 x 540 units. Every operation is one
 * transaction.
 *
 * The deck's order is not the array's: each slide map carries a position key ("order", a number)
 * and the deck is the maps sorted by it (ties by slide id). Moving a slide only sets its key, so
 * a slide is never copied: two members moving one slide at once leave one slide where the later
 * move put it, and a slide deleted while another member moves it stays deleted. Slides of decks
 * written before the key existed take their array position, and every change writes the keys of
 * all slides that lack one.
 */
import * as Y from 'yjs';

export const WIDTH = 960;
export const HEIGHT = 540;
export const FONT_FAMILIES = ['Arial', 'Georgia', 'Times New Roman', 'Verdana', 'Courier New'] as const;

export type ElementType = 'text' | 'rect' | 'line' | 'image' | 'table';
export type Align = 'left' | 'center' | 'right';
export type Arrow = 'none' | 'start' | 'end' | 'both';
export type Animation = 'none' | 'fade' | 'fly-in' | 'zoom';
export type Transition = 'fade' | 'slide' | 'zoom';
export type Master = 'blank' | 'title' | 'section';

export interface SlideElement {
  id: string;
  type: ElementType;
  x: number;
  y: number;
  w: number;
  h: number;
  text?: string;
  fontSize?: number;
  bold?: boolean;
  italic?: boolean;
  fontFamily?: string;
  color?: string;
  align?: Align;
  fill?: string;
  stroke?: string;
  radius?: number;
  fileId?: string;
  rot?: number;
  opacity?: number;
  arrow?: Arrow;
  rows?: number;
  cols?: number;
  cells?: string[];
  groupId?: string;
  animation?: Animation;
}

export interface Slide {
  id: string;
  bg: string;
  notes: string;
  transition?: Transition;
  hidden?: boolean;
  master: Master;
  elements: SlideElement[];
}

/** A slide as written into the deck (ids may be missing; they are made). */
export type SlideInput = Partial<Omit<Slide, 'elements'>> & { elements?: Partial<SlideElement>[] };

const newId = () => crypto.randomUUID();
const num = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);
const str = (v: unknown): v is string => typeof v === 'string';
const oneOf = <T extends string>(v: unknown, set: readonly T[]): v is T => typeof v === 'string' && (set as readonly string[]).includes(v);
const HEX = /^#[0-9a-f]{6}$/i;
const colour = (v: unknown): v is string => typeof v === 'string' && HEX.test(v);

/** An element record with every value of the wrong type or outside its set dropped. */
export function readElement(raw: Record<string, unknown>): SlideElement {
  const type = oneOf(raw.type, ['text', 'rect', 'line', 'image', 'table'] as const) ? raw.type : 'text';
  const el: SlideElement = {
    id: str(raw.id) && raw.id ? raw.id : newId(),
    type,
    x: num(raw.x) ? raw.x : 0,
    y: num(raw.y) ? raw.y : 0,
    w: num(raw.w) ? raw.w : 100,
    h: num(raw.h) ? raw.h : 40,
  };
  if (str(raw.text)) el.text = raw.text;
  if (num(raw.fontSize) && raw.fontSize > 0) el.fontSize = raw.fontSize;
  if (typeof raw.bold === 'boolean') el.bold = raw.bold;
  if (typeof raw.italic === 'boolean') el.italic = raw.italic;
  if (oneOf(raw.fontFamily, FONT_FAMILIES)) el.fontFamily = raw.fontFamily;
  if (colour(raw.color)) el.color = raw.color;
  if (oneOf(raw.align, ['left', 'center', 'right'] as const)) el.align = raw.align;
  if (colour(raw.fill)) el.fill = raw.fill;
  if (colour(raw.stroke)) el.stroke = raw.stroke;
  if (num(raw.radius) && raw.radius >= 0) el.radius = raw.radius;
  if (str(raw.fileId) && raw.fileId) el.fileId = raw.fileId;
  if (num(raw.rot) && raw.rot >= 1 && raw.rot <= 359) el.rot = raw.rot;
  if (num(raw.opacity) && raw.opacity >= 0 && raw.opacity <= 1) el.opacity = raw.opacity;
  if (oneOf(raw.arrow, ['none', 'start', 'end', 'both'] as const)) el.arrow = raw.arrow;
  if (num(raw.rows) && raw.rows >= 1 && raw.rows <= 12) el.rows = Math.round(raw.rows);
  if (num(raw.cols) && raw.cols >= 1 && raw.cols <= 8) el.cols = Math.round(raw.cols);
  if (Array.isArray(raw.cells)) el.cells = raw.cells.map((c) => (str(c) ? c : ''));
  if (str(raw.groupId) && raw.groupId) el.groupId = raw.groupId;
  if (oneOf(raw.animation, ['none', 'fade', 'fly-in', 'zoom'] as const)) el.animation = raw.animation;
  return el;
}

export const list = (doc: Y.Doc) => doc.getArray<Y.Map<unknown>>('slides.list');

const ORDER = 'order';
interface Placed {
  map: Y.Map<unknown>;
  key: number;
}

/** The slide maps in deck order. */
export function orderedSlides(doc: Y.Doc): Y.Map<unknown>[] {
  return placed(doc).map((p) => p.map);
}

function placed(doc: Y.Doc): Placed[] {
  return list(doc).toArray()
    .map((map, i) => ({ map, i, key: num(map.get(ORDER)) ? (map.get(ORDER) as number) : i, id: String(map.get('id') ?? '') }))
    .sort((a, b) => a.key - b.key || (a.id < b.id ? -1 : a.id > b.id ? 1 : a.i - b.i));
}

/** Gives every slide without a position key its current place (call inside a transaction). */
function settleKeys(entries: Placed[]) {
  for (const e of entries) if (!num(e.map.get(ORDER))) e.map.set(ORDER, e.key);
}

/**
 * A key for a slide going between two neighbours (either may be missing). When the neighbours
 * are too close for a number between them, the deck is numbered afresh first.
 */
function keyBetween(entries: Placed[], at: number): number {
  const before = entries[at - 1]?.key;
  const after = entries[at]?.key;
  let key = before === undefined ? (after === undefined ? 0 : after - 1) : after === undefined ? before + 1 : (before + after) / 2;
  if ((before !== undefined && key <= before) || (after !== undefined && key >= after)) {
    entries.forEach((e, i) => {
      e.key = i;
      e.map.set(ORDER, i);
    });
    key = at - 0.5;
  }
  return key;
}

/** Adds new slide maps to the deck after the given place (-1 for the start). */
function insertSlides(doc: Y.Doc, after: number, maps: Y.Map<unknown>[]) {
  doc.transact(() => {
    const entries = placed(doc);
    settleKeys(entries);
    let at = Math.min(Math.max(after + 1, 0), entries.length);
    for (const map of maps) {
      const key = keyBetween(entries, at);
      map.set(ORDER, key);
      entries.splice(at, 0, { map, key });
      at++;
    }
    list(doc).push(maps);
  });
}

function readSlide(map: Y.Map<unknown>, index: number): Slide {
  const elements = map.get('elements');
  return {
    id: str(map.get('id')) ? (map.get('id') as string) : `idx:${index}`,
    bg: colour(map.get('bg')) ? (map.get('bg') as string) : '#ffffff',
    notes: str(map.get('notes')) ? (map.get('notes') as string) : '',
    ...(oneOf(map.get('transition'), ['fade', 'slide', 'zoom'] as const) ? { transition: map.get('transition') as Transition } : {}),
    ...(map.get('hidden') === true ? { hidden: true } : {}),
    master: oneOf(map.get('master'), ['title', 'section'] as const) ? (map.get('master') as Master) : 'blank',
    elements: elements instanceof Y.Array ? elements.toArray().filter((e): e is Y.Map<unknown> => e instanceof Y.Map).map((e) => readElement(e.toJSON())) : [],
  };
}

export function readSlides(doc: Y.Doc): Slide[] {
  return orderedSlides(doc).map(readSlide);
}

function elementMap(el: Partial<SlideElement>): Y.Map<unknown> {
  const map = new Y.Map<unknown>();
  const clean = readElement(el as Record<string, unknown>);
  for (const [key, value] of Object.entries(clean)) if (value !== undefined) map.set(key, Array.isArray(value) ? [...value] : value);
  return map;
}

function slideMap(slide: SlideInput, keepId = false): Y.Map<unknown> {
  const map = new Y.Map<unknown>();
  map.set('id', keepId && slide.id && !slide.id.startsWith('idx:') ? slide.id : newId());
  map.set('bg', colour(slide.bg) ? slide.bg : '#ffffff');
  map.set('notes', slide.notes ?? '');
  if (slide.transition) map.set('transition', slide.transition);
  if (slide.hidden) map.set('hidden', true);
  if (slide.master && slide.master !== 'blank') map.set('master', slide.master);
  const elements = new Y.Array<Y.Map<unknown>>();
  elements.push((slide.elements ?? []).map(elementMap));
  map.set('elements', elements);
  return map;
}

const elementsOf = (slide: Y.Map<unknown> | undefined) => slide?.get('elements') as Y.Array<Y.Map<unknown>> | undefined;

function withSlide(doc: Y.Doc, index: number, fn: (slide: Y.Map<unknown>) => void) {
  const slide = orderedSlides(doc)[index];
  if (slide) doc.transact(() => fn(slide));
}

// ---------- built-in content ----------

const text = (t: string, x: number, y: number, w: number, h: number, fontSize: number, more: Partial<SlideElement> = {}): Partial<SlideElement> =>
  ({ type: 'text', text: t, x, y, w, h, fontSize, fontFamily: 'Arial', color: '#111827', ...more });

export const FIRST_SLIDE: Partial<SlideElement>[] = [
  { type: 'text', text: 'Click to add a title', x: 120, y: 200, w: 720, h: 90, fontSize: 54, bold: true, color: '#111827', align: 'center' },
  { type: 'text', text: 'Click to add a subtitle', x: 160, y: 310, w: 640, h: 48, fontSize: 26, color: '#6b7280', align: 'center' },
];

export type Layout = 'title' | 'content' | 'columns' | 'quote';
export const LAYOUTS: Record<Layout, { label: string; elements: Partial<SlideElement>[] }> = {
  title: { label: 'Title slide', elements: [
    text('Presentation title', 120, 170, 720, 90, 54, { bold: true, align: 'center' }),
    text('Add a subtitle', 160, 275, 640, 54, 26, { color: '#6b7280', align: 'center' }),
  ] },
  content: { label: 'Title and content', elements: [
    text('Slide title', 80, 55, 800, 72, 42, { bold: true }),
    text('Add your key points here', 90, 160, 780, 300, 26, { color: '#374151' }),
  ] },
  columns: { label: 'Two columns', elements: [
    text('Compare two ideas', 80, 50, 800, 70, 40, { bold: true }),
    text('Left column', 80, 155, 350, 280, 25, { color: '#374151' }),
    { type: 'rect', x: 475, y: 155, w: 2, h: 280, fill: '#d1d5db' },
    text('Right column', 530, 155, 350, 280, 25, { color: '#374151' }),
  ] },
  quote: { label: 'Quote', elements: [
    text('"Add a memorable quote"', 130, 115, 700, 245, 42, { italic: true, fontFamily: 'Georgia', color: '#1f2937', align: 'center' }),
    text('Attribution', 180, 380, 600, 55, 22, { color: '#6b7280', align: 'center' }),
  ] },
};

export const NEW_ELEMENTS = {
  text: (): Partial<SlideElement> => text('Text', 280, 240, 400, 60, 28),
  rect: (): Partial<SlideElement> => ({ type: 'rect', x: 380, y: 210, w: 200, h: 120, fill: '#e5e7eb', stroke: '#9ca3af', radius: 8 }),
  line: (): Partial<SlideElement> => ({ type: 'line', x: 360, y: 270, w: 240, h: 0, stroke: '#374151', arrow: 'end' }),
  table: (): Partial<SlideElement> => ({ type: 'table', x: 270, y: 180, w: 420, h: 180, rows: 3, cols: 3, cells: Array(9).fill(''), fontSize: 16, fontFamily: 'Arial', color: '#111827', stroke: '#d1d5db' }),
  image: (fileId: string): Partial<SlideElement> => ({ type: 'image', x: 330, y: 170, w: 300, h: 200, fileId }),
};

export const THEMES = {
  light: { label: 'Light theme', bg: '#ffffff', text: '#111827', fill: '#e5e7eb' },
  midnight: { label: 'Midnight theme', bg: '#111827', text: '#f9fafb', fill: '#374151' },
  ocean: { label: 'Ocean theme', bg: '#e0f2fe', text: '#0c4a6e', fill: '#7dd3fc' },
} as const;
export type Theme = keyof typeof THEMES;

// ---------- slide operations ----------

/** Adds the title slide to a deck with no slides; call only once the deck is in step with the server. */
export function ensureFirstSlide(doc: Y.Doc): boolean {
  if (list(doc).length > 0) return false;
  insertSlides(doc, -1, [slideMap({ elements: FIRST_SLIDE })]);
  return true;
}

/** Clears the deck and writes new slides (new slide ids, element ids kept). */
export function replaceDeck(doc: Y.Doc, slides: SlideInput[]) {
  doc.transact(() => {
    const l = list(doc);
    l.delete(0, l.length);
    l.push(slides.map((s, i) => {
      const map = slideMap(s);
      map.set(ORDER, i);
      return map;
    }));
  });
}

/**
 * Moves one slide to another place by giving it a new position key: the slide map itself stays
 * (with its id and every edit others make to it meanwhile), and nothing is deleted or copied.
 */
export function moveSlide(doc: Y.Doc, from: number, to: number) {
  const entries = placed(doc);
  if (from === to || from < 0 || to < 0 || from >= entries.length || to >= entries.length) return;
  doc.transact(() => {
    settleKeys(entries);
    const [moving] = entries.splice(from, 1);
    moving!.map.set(ORDER, keyBetween(entries, to));
  });
}

export function addBlankSlide(doc: Y.Doc, after: number) {
  insertSlides(doc, after, [slideMap({})]);
}

export function addLayoutSlide(doc: Y.Doc, after: number, layout: Layout) {
  insertSlides(doc, after, [slideMap({ elements: LAYOUTS[layout].elements })]);
}

/** New ids for a copy; group ids shared in the source become new ones shared the same way. */
export function copyElements(elements: SlideElement[], offset: number): SlideElement[] {
  const groups = new Map<string, string>();
  return elements.map((el) => {
    const copy: SlideElement = { ...el, id: newId(), x: el.x + offset, y: el.y + offset, ...(el.cells ? { cells: [...el.cells] } : {}) };
    if (el.groupId) {
      if (!groups.has(el.groupId)) groups.set(el.groupId, newId());
      copy.groupId = groups.get(el.groupId)!;
    }
    return copy;
  });
}

export function duplicateSlide(doc: Y.Doc, index: number) {
  const map = orderedSlides(doc)[index];
  if (!map) return;
  const slide = readSlide(map, index);
  const elements = slide.elements.map((el) => ({ ...el, id: newId() }));
  insertSlides(doc, index, [slideMap({ ...slide, elements })]);
}

export function insertSlideCopy(doc: Y.Doc, after: number, slide: Slide) {
  insertSlides(doc, after, [slideMap({ ...slide, elements: copyElements(slide.elements, 0) })]);
}

/** Refused (false) for the last slide. */
export function deleteSlide(doc: Y.Doc, index: number): boolean {
  const l = list(doc);
  const map = orderedSlides(doc)[index];
  if (l.length <= 1 || !map) return false;
  const at = l.toArray().indexOf(map);
  doc.transact(() => l.delete(at, 1));
  return true;
}

export const setSlideBackground = (doc: Y.Doc, index: number, bg: string) => withSlide(doc, index, (s) => colour(bg) && s.set('bg', bg));
export const setSlideNotes = (doc: Y.Doc, index: number, notes: string) => withSlide(doc, index, (s) => s.set('notes', notes));
export const setSlideTransition = (doc: Y.Doc, index: number, t: Transition | 'none') => withSlide(doc, index, (s) => (t === 'none' ? s.delete('transition') : s.set('transition', t)));
export const toggleSlideHidden = (doc: Y.Doc, index: number) => withSlide(doc, index, (s) => (s.get('hidden') === true ? s.delete('hidden') : s.set('hidden', true)));
export const setSlideMaster = (doc: Y.Doc, index: number, m: Master) => withSlide(doc, index, (s) => (m === 'blank' ? s.delete('master') : s.set('master', m)));

// ---------- element operations ----------

export function addElements(doc: Y.Doc, index: number, elements: Partial<SlideElement>[]): string[] {
  const maps = elements.map(elementMap);
  withSlide(doc, index, (s) => elementsOf(s)?.push(maps));
  return maps.map((m) => m.get('id') as string);
}
export const addElement = (doc: Y.Doc, index: number, element: Partial<SlideElement>) => addElements(doc, index, [element])[0]!;

/** Patches elements by id; a field set to undefined is removed. */
export function updateElements(doc: Y.Doc, index: number, patches: Record<string, Partial<SlideElement>>) {
  withSlide(doc, index, (s) => {
    for (const map of elementsOf(s)?.toArray() ?? []) {
      const patch = patches[map.get('id') as string];
      if (!patch) continue;
      for (const [key, value] of Object.entries(patch)) {
        if (key === 'id') continue;
        if (value === undefined || value === null) map.delete(key);
        else map.set(key, Array.isArray(value) ? [...value] : value);
      }
    }
  });
}
export const updateElement = (doc: Y.Doc, index: number, id: string, patch: Partial<SlideElement>) => updateElements(doc, index, { [id]: patch });

export function deleteElements(doc: Y.Doc, index: number, ids: string[]) {
  const gone = new Set(ids);
  withSlide(doc, index, (s) => {
    const arr = elementsOf(s);
    if (!arr) return;
    for (let i = arr.length - 1; i >= 0; i--) if (gone.has(arr.get(i).get('id') as string)) arr.delete(i, 1);
  });
}

/** Changes an element's drawing order: to the front or back, or one step. */
export function reorderElement(doc: Y.Doc, index: number, id: string, where: 'front' | 'forward' | 'backward' | 'back') {
  withSlide(doc, index, (s) => {
    const arr = elementsOf(s);
    if (!arr) return;
    const at = arr.toArray().findIndex((m) => m.get('id') === id);
    if (at < 0) return;
    const to = where === 'front' ? arr.length - 1 : where === 'back' ? 0 : where === 'forward' ? Math.min(arr.length - 1, at + 1) : Math.max(0, at - 1);
    if (to === at) return;
    const el = readElement(arr.get(at).toJSON());
    arr.delete(at, 1);
    arr.insert(to, [elementMap(el)]);
  });
}

export const setElementAnimation = (doc: Y.Doc, index: number, id: string, animation: Animation) =>
  updateElement(doc, index, id, { animation: animation === 'none' ? undefined : animation });

// ---------- geometry ----------

export type AlignTo = 'left' | 'centerX' | 'right' | 'top' | 'middleY' | 'bottom';

/** New positions: one element against the slide, several against their common box. */
export function alignPatches(elements: SlideElement[], to: AlignTo): Record<string, Partial<SlideElement>> {
  if (!elements.length) return {};
  const single = elements.length === 1;
  const left = single ? 0 : Math.min(...elements.map((e) => e.x));
  const right = single ? WIDTH : Math.max(...elements.map((e) => e.x + e.w));
  const top = single ? 0 : Math.min(...elements.map((e) => e.y));
  const bottom = single ? HEIGHT : Math.max(...elements.map((e) => e.y + e.h));
  const out: Record<string, Partial<SlideElement>> = {};
  for (const e of elements) {
    switch (to) {
      case 'left': out[e.id] = { x: left }; break;
      case 'centerX': out[e.id] = { x: Math.round((left + right) / 2 - e.w / 2) }; break;
      case 'right': out[e.id] = { x: right - e.w }; break;
      case 'top': out[e.id] = { y: top }; break;
      case 'middleY': out[e.id] = { y: Math.round((top + bottom) / 2 - e.h / 2) }; break;
      case 'bottom': out[e.id] = { y: bottom - e.h }; break;
    }
  }
  return out;
}

/** Equal gaps between at least three elements; the first and last stay. */
export function distributePatches(elements: SlideElement[], axis: 'x' | 'y'): Record<string, Partial<SlideElement>> {
  if (elements.length < 3) return {};
  const size = axis === 'x' ? 'w' : 'h';
  const sorted = [...elements].sort((a, b) => a[axis] - b[axis]);
  const first = sorted[0]!;
  const last = sorted[sorted.length - 1]!;
  const others = sorted.slice(1, -1);
  const used = others.reduce((sum, e) => sum + e[size], 0);
  const gap = Math.max(0, Math.round((last[axis] - (first[axis] + first[size]) - used) / (others.length + 1)));
  const out: Record<string, Partial<SlideElement>> = {};
  let at = first[axis] + first[size] + gap;
  for (const e of others) {
    out[e.id] = { [axis]: at };
    at += e[size] + gap;
  }
  return out;
}

export function alignElements(doc: Y.Doc, index: number, ids: string[], to: AlignTo) {
  const slide = readSlides(doc)[index];
  if (slide) updateElements(doc, index, alignPatches(slide.elements.filter((e) => ids.includes(e.id)), to));
}

export function distributeElements(doc: Y.Doc, index: number, ids: string[], axis: 'x' | 'y') {
  const slide = readSlides(doc)[index];
  if (slide) updateElements(doc, index, distributePatches(slide.elements.filter((e) => ids.includes(e.id)), axis));
}

/** At least two: one new group id for all, unless they already share one. */
export function groupElements(doc: Y.Doc, index: number, ids: string[]) {
  const slide = readSlides(doc)[index];
  if (!slide || ids.length < 2) return;
  const chosen = slide.elements.filter((e) => ids.includes(e.id));
  const shared = chosen[0]?.groupId;
  if (shared && chosen.every((e) => e.groupId === shared)) return;
  const groupId = newId();
  updateElements(doc, index, Object.fromEntries(chosen.map((e) => [e.id, { groupId }])));
}

/** Removes the group id from every element of every group the selection touches. */
export function ungroupElements(doc: Y.Doc, index: number, ids: string[]) {
  const slide = readSlides(doc)[index];
  if (!slide) return;
  const groups = new Set(slide.elements.filter((e) => ids.includes(e.id) && e.groupId).map((e) => e.groupId));
  updateElements(doc, index, Object.fromEntries(slide.elements.filter((e) => ids.includes(e.id) || groups.has(e.groupId)).map((e) => [e.id, { groupId: undefined }])));
}

/** The ids of the elements together with every member of their groups. */
export function withGroups(elements: SlideElement[], ids: Iterable<string>): string[] {
  const chosen = new Set(ids);
  const groups = new Set(elements.filter((e) => chosen.has(e.id) && e.groupId).map((e) => e.groupId));
  return elements.filter((e) => chosen.has(e.id) || (e.groupId && groups.has(e.groupId))).map((e) => e.id);
}

export function setTableCell(doc: Y.Doc, index: number, id: string, row: number, col: number, value: string) {
  const el = readSlides(doc)[index]?.elements.find((e) => e.id === id);
  if (!el || el.type !== 'table') return;
  const cols = el.cols ?? 1;
  const cells = [...(el.cells ?? [])];
  while (cells.length < (el.rows ?? 1) * cols) cells.push('');
  cells[row * cols + col] = value;
  updateElement(doc, index, id, { cells });
}

/** Cells that still fit are kept, new ones are empty. */
export function resizedCells(cells: string[], rows: number, cols: number, newRows: number, newCols: number): string[] {
  const out: string[] = [];
  for (let r = 0; r < newRows; r++) for (let c = 0; c < newCols; c++) out.push(r < rows && c < cols ? cells[r * cols + c] ?? '' : '');
  return out;
}

export function resizeTable(doc: Y.Doc, index: number, id: string, rows: number, cols: number) {
  const el = readSlides(doc)[index]?.elements.find((e) => e.id === id);
  if (!el || el.type !== 'table') return;
  const r = Math.min(12, Math.max(1, Math.round(rows)));
  const c = Math.min(8, Math.max(1, Math.round(cols)));
  updateElement(doc, index, id, { rows: r, cols: c, cells: resizedCells(el.cells ?? [], el.rows ?? 1, el.cols ?? 1, r, c) });
}

/** A theme on every slide: background, every text's colour, every rectangle's fill. */
export function applyTheme(doc: Y.Doc, theme: Theme) {
  const t = THEMES[theme];
  doc.transact(() => {
    for (const slide of list(doc).toArray()) {
      slide.set('bg', t.bg);
      for (const el of elementsOf(slide)?.toArray() ?? []) {
        if ((el.get('type') ?? 'text') === 'text') el.set('color', t.text);
        if (el.get('type') === 'rect') el.set('fill', t.fill);
      }
    }
  });
}
