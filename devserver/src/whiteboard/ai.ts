/**
 * The development server's whiteboard AI: canned, predictable answers worked out from the board's
 * own objects. What the AI creates or moves is saved like any batch and announced to the board's
 * room under the AI's own actor id, so the member who asked sees it arrive like another member's
 * change.
 */
import { randomUUID } from 'node:crypto';
import type { CanvasObjectRecord } from './records.ts';
import type { CheckedBatch } from './batch.ts';

export const AI_ACTOR_ID = 'whiteboard-ai';
export const GENERATE_KINDS = ['flowchart', 'mindmap', 'roadmap', 'architecture'] as const;
export type GenerateKind = (typeof GENERATE_KINDS)[number];
const MAX_NODES = 8;
const RISK_WORDS = /\b(risk|risks|risky|blocker|blocked|delay|delayed|deadline|depends|dependency|unknown|issue|problem|todo)\b|\?/i;

const textOf = (o: CanvasObjectRecord): string => {
  const m = o.metadata ?? {};
  const s = o.style ?? {};
  for (const v of [m.name, m.title, m.text, s.text, m.fileName]) if (typeof v === 'string' && v.trim()) return v.trim();
  return '';
};

const isLine = (o: CanvasObjectRecord) => o.type === 'CONNECTOR' || o.type === 'PEN' || o.type === 'LINE';

/** A short account of the board: how many objects of each kind, and the first few texts on it. */
export function summarizeBoard(objects: CanvasObjectRecord[]): string {
  const visible = objects.filter((o) => !o.hidden);
  if (!visible.length) return 'This whiteboard is empty.';
  const counts = new Map<string, number>();
  for (const o of visible) counts.set(o.type, (counts.get(o.type) ?? 0) + 1);
  const kinds = [...counts].sort((a, b) => b[1] - a[1]).map(([t, n]) => `${n} ${t.toLowerCase()}${n === 1 ? '' : 's'}`).join(', ');
  const texts = visible.filter((o) => !isLine(o)).sort((a, b) => a.y - b.y || a.x - b.x).map(textOf).filter(Boolean).slice(0, 5);
  const points = texts.length ? `\nKey points:\n${texts.map((t) => `• ${t.slice(0, 120)}`).join('\n')}` : '';
  return `This whiteboard holds ${visible.length} object${visible.length === 1 ? '' : 's'}: ${kinds}.${points}`;
}

/** Objects whose text reads like a risk, and task cards without an owner that are not done. */
export function findRisks(objects: CanvasObjectRecord[]) {
  const risks: { objectId: string; text: string; type: string }[] = [];
  for (const o of objects) {
    if (o.hidden || isLine(o)) continue;
    const text = textOf(o);
    if (text && RISK_WORDS.test(text)) risks.push({ objectId: o.id, text: `Open question or risk: ${text.slice(0, 120)}`, type: 'risk' });
    else if (o.type === 'TASK' && o.metadata?.status !== 'Done' && !o.metadata?.assigneeId) {
      risks.push({ objectId: o.id, text: `Task without an owner: ${text || 'Untitled task'}`, type: 'unassigned' });
    }
  }
  return { count: risks.length, risks };
}

/** Moves the given objects (all top-level boxes when none are named) into a grid at their top-left corner. */
export function organizeBatch(objects: Record<string, CanvasObjectRecord>, ids: string[] | null): CheckedBatch {
  const chosen = (ids ? ids.map((id) => objects[id]).filter((o): o is CanvasObjectRecord => !!o) : Object.values(objects).filter((o) => !o.parentId))
    .filter((o) => !isLine(o) && !o.locked && o.type !== 'FRAME')
    .sort((a, b) => a.y - b.y || a.x - b.x);
  if (!chosen.length) return { create: [], update: [], delete: [] };
  const left = Math.min(...chosen.map((o) => o.x));
  const top = Math.min(...chosen.map((o) => o.y));
  const columns = Math.ceil(Math.sqrt(chosen.length));
  const cell = { w: Math.max(...chosen.map((o) => o.width)) + 40, h: Math.max(...chosen.map((o) => o.height)) + 40 };
  const update = chosen
    .map((o, i) => ({ id: o.id, x: left + (i % columns) * cell.w, y: top + Math.floor(i / columns) * cell.h }))
    .filter((c, i) => c.x !== chosen[i]!.x || c.y !== chosen[i]!.y);
  return { create: [], update, delete: [] };
}

function kindOf(prompt: string, asked: unknown): GenerateKind {
  if (typeof asked === 'string' && (GENERATE_KINDS as readonly string[]).includes(asked)) return asked as GenerateKind;
  const p = prompt.toLowerCase();
  if (/roadmap|timeline|months|quarter|plan/.test(p)) return 'roadmap';
  if (/mind ?map|brainstorm|ideas/.test(p)) return 'mindmap';
  if (/architecture|system|service|gateway|database/.test(p)) return 'architecture';
  return 'flowchart';
}

/**
 * A small diagram from the prompt: the parts after a colon (or the whole prompt), split at commas,
 * become shapes in a row (a hub and spokes for a mind map) joined by elbow connectors.
 */
export function generateObjects(prompt: string, askedKind: unknown, anchor: { x: number; y: number }, topZ: number) {
  const kind = kindOf(prompt, askedKind);
  const after = prompt.includes(':') ? prompt.slice(prompt.indexOf(':') + 1) : prompt;
  let names = after.split(/,|\band\b|\n/).map((s) => s.trim()).filter(Boolean).slice(0, MAX_NODES);
  if (names.length < 2) {
    names = kind === 'roadmap' ? ['Discover', 'Design', 'Build', 'Launch'] : kind === 'mindmap' ? [after.trim().slice(0, 60) || 'Idea', 'Goals', 'Risks', 'Next steps'] : ['Start', after.trim().slice(0, 60) || 'Step', 'Done'];
  }
  const z = topZ + 1;
  const nodes: Record<string, unknown>[] = names.map((name, i) => {
    const base = { id: randomUUID(), rotation: 0, parentId: null, locked: false, hidden: false, zIndex: z + i, metadata: {} };
    if (kind === 'mindmap') {
      const angle = ((i - 1) / Math.max(1, names.length - 1)) * 2 * Math.PI;
      const at = i === 0 ? anchor : { x: anchor.x + Math.cos(angle) * 320, y: anchor.y + Math.sin(angle) * 220 };
      return { ...base, type: 'SHAPE', x: Math.round(at.x - 80), y: Math.round(at.y - 40), width: 160, height: 80, style: { shape: i === 0 ? 'ellipse' : 'rounded', fill: i === 0 ? '#e8f0ff' : '#ffffff', stroke: '#1769e8', text: name } };
    }
    if (kind === 'roadmap') {
      return { ...base, type: 'STICKY', x: anchor.x + i * 220, y: anchor.y, width: 180, height: 140, style: { stickyColor: 'yellow' }, metadata: { text: name } };
    }
    return { ...base, type: 'SHAPE', x: anchor.x + i * 240, y: anchor.y, width: 170, height: 80, style: { shape: kind === 'architecture' ? 'rectangle' : 'rounded', fill: '#ffffff', stroke: '#1769e8', text: name } };
  });
  const links: Record<string, unknown>[] = [];
  for (let i = 1; i < nodes.length; i++) {
    const from = kind === 'mindmap' ? nodes[0]! : nodes[i - 1]!;
    links.push({
      id: randomUUID(), type: 'CONNECTOR', x: 0, y: 0, width: 0, height: 0, rotation: 0, parentId: null, locked: false, hidden: false, zIndex: z + nodes.length + i,
      style: { routing: kind === 'mindmap' ? 'curved' : 'elbow', endArrow: kind !== 'mindmap' }, metadata: { startObjectId: from.id, endObjectId: nodes[i]!.id },
    });
  }
  return { kind, create: [...nodes, ...links] };
}
