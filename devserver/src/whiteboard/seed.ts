/** A board to open in development and in tests: a few stickies and shapes joined by connectors. */
import type { SeedContext } from '../core/seed.ts';
import type { Store } from '../core/store.ts';
import type { CanvasObjectRecord } from './records.ts';

export const SEEDED_CANVAS_ID = 'cb0a4d00-0000-4000-8000-00000000b0a1';
const ACME = '0a1c0000-0000-4000-8000-00000000ac3e';

export function seedCanvases(store: Store, { userId, now }: SeedContext): void {
  if (!store.organisations.has(ACME)) return;
  const owner = userId('mona.manager@acme.test');
  store.canvases.insert({
    id: SEEDED_CANVAS_ID, organisationId: ACME, name: 'Launch plan', description: 'Workshop board for the launch', visibility: 'organisation',
    status: 'active', favoriteOf: [], collaborators: [], coverColor: '#eef4ff', projectId: null, meetingId: null,
    createdBy: owner, createdAt: now, updatedAt: now,
  });
  const base = { canvasId: SEEDED_CANVAS_ID, rotation: 0, parentId: null, locked: false, hidden: false, version: 1, createdBy: owner };
  const objects: CanvasObjectRecord[] = [
    { ...base, id: 'seed-frame', type: 'FRAME', x: 40, y: 40, width: 760, height: 420, zIndex: -1, style: { fill: '#f4f8ff', stroke: '#d9e2ee' }, metadata: { name: 'Launch week' } },
    { ...base, id: 'seed-idea', type: 'STICKY', x: 100, y: 120, width: 160, height: 130, zIndex: 1, parentId: 'seed-frame', style: { stickyColor: 'yellow', fontSize: 12 }, metadata: { text: 'Announce on the blog', stickyType: 'IDEA' } },
    { ...base, id: 'seed-shape', type: 'SHAPE', x: 380, y: 150, width: 160, height: 80, zIndex: 2, parentId: 'seed-frame', style: { shape: 'rounded', fill: '#eef4ff', stroke: '#1769e8', text: 'Press kit', fontSize: 13 }, metadata: {} },
    { ...base, id: 'seed-goal', type: 'SHAPE', x: 600, y: 300, width: 150, height: 80, zIndex: 3, parentId: 'seed-frame', style: { shape: 'ellipse', fill: '#ecfdf3', stroke: '#059669', text: 'Go live', fontSize: 13 }, metadata: {} },
    { ...base, id: 'seed-link-1', type: 'CONNECTOR', x: 260, y: 185, width: 120, height: 10, zIndex: 4, style: { routing: 'elbow', endArrow: true, stroke: '#68758a', strokeWidth: 1.8 }, metadata: { startObjectId: 'seed-idea', endObjectId: 'seed-shape' } },
    { ...base, id: 'seed-link-2', type: 'CONNECTOR', x: 460, y: 230, width: 140, height: 110, zIndex: 5, style: { routing: 'elbow', endArrow: true, stroke: '#68758a', strokeWidth: 1.8 }, metadata: { startObjectId: 'seed-shape', endObjectId: 'seed-goal' } },
  ];
  store.canvasContents.insert({ id: SEEDED_CANVAS_ID, seq: 0, objects: Object.fromEntries(objects.map((o) => [o.id, o])) });
}
