/** The built-in board templates: each a name, a category and the objects a new board starts with. */
import type { CanvasObjectRecord } from './records.ts';

export interface CanvasTemplate {
  id: string;
  key: string;
  name: string;
  category: string;
  description: string;
  builtin: true;
  objects(createdBy: string): CanvasObjectRecord[];
}

type Draft = Pick<CanvasObjectRecord, 'id' | 'type' | 'x' | 'y' | 'width' | 'height'> & Partial<CanvasObjectRecord>;

const make = (createdBy: string, drafts: Draft[]): CanvasObjectRecord[] =>
  drafts.map((d, i) => ({
    canvasId: '', rotation: 0, zIndex: i + 1, parentId: null, locked: false, hidden: false, version: 1, style: {}, metadata: {}, createdBy, ...d,
  }));

const frame = (id: string, x: number, name: string, fill = '#f4f8ff'): Draft => ({ id, type: 'FRAME', x, y: 0, width: 360, height: 520, style: { fill, stroke: '#d9e2ee' }, metadata: { name } });
const sticky = (id: string, x: number, y: number, text: string, stickyColor = 'yellow'): Draft => ({ id, type: 'STICKY', x, y, width: 150, height: 120, style: { stickyColor, fontSize: 12 }, metadata: { text } });
const shape = (id: string, x: number, y: number, text: string, kind: string): Draft => ({ id, type: 'SHAPE', x, y, width: 160, height: 80, style: { shape: kind, fill: '#eef4ff', stroke: '#1769e8', text, fontSize: 13 }, metadata: {} });
const link = (id: string, from: string, to: string): Draft => ({ id, type: 'CONNECTOR', x: 0, y: 0, width: 0, height: 0, style: { routing: 'elbow', endArrow: true, endCap: 'arrow' }, metadata: { startObjectId: from, endObjectId: to } });

export const CANVAS_TEMPLATES: readonly CanvasTemplate[] = [
  { id: 'tpl-blank', key: 'blank', name: 'Blank Whiteboard', category: 'Basics', description: 'An empty board.', builtin: true, objects: () => [] },
  {
    id: 'tpl-brainstorm', key: 'brainstorm', name: 'Brainstorm', category: 'Ideation', description: 'Collect ideas on stickies, then group and vote.', builtin: true,
    objects: (by) => make(by, [frame('f1', 0, 'Ideas'), sticky('s1', 30, 60, 'First idea'), sticky('s2', 190, 60, 'Another idea', 'blue'), sticky('s3', 30, 200, 'A question?', 'pink')]),
  },
  {
    id: 'tpl-retro', key: 'retrospective', name: 'Retrospective', category: 'Agile', description: 'What went well, what to improve, and actions.', builtin: true,
    objects: (by) => make(by, [
      frame('f1', 0, 'Went well', '#f0fdf4'), frame('f2', 400, 'To improve', '#fef2f2'), frame('f3', 800, 'Actions'),
      sticky('s1', 30, 60, 'Add your notes', 'green'), sticky('s2', 430, 60, 'Add your notes', 'pink'), sticky('s3', 830, 60, 'Owner and date', 'yellow'),
    ]),
  },
  {
    id: 'tpl-flowchart', key: 'flowchart', name: 'Flowchart', category: 'Diagramming', description: 'A start, a decision and two outcomes, connected.', builtin: true,
    objects: (by) => make(by, [
      shape('a', 0, 0, 'Start', 'terminator'), shape('b', 0, 160, 'Decision?', 'diamond'), shape('c', -200, 320, 'Yes', 'rectangle'), shape('d', 200, 320, 'No', 'rectangle'),
      link('ab', 'a', 'b'), link('bc', 'b', 'c'), link('bd', 'b', 'd'),
    ]),
  },
];

export function findTemplate(ref: string): CanvasTemplate | undefined {
  return CANVAS_TEMPLATES.find((t) => t.key === ref || t.id === ref);
}

export const publicTemplate = ({ id, key, name, category, description, builtin }: CanvasTemplate) => ({ id, key, name, category, description, builtin });
