/** Records of whiteboards: boards, their objects with a change counter, and saved versions. */
import { Collection } from '../core/collection.ts';
import type { Store } from '../core/store.ts';

export type CanvasRole = 'owner' | 'editor' | 'commenter' | 'viewer';
export const CANVAS_ROLES: readonly CanvasRole[] = ['owner', 'editor', 'commenter', 'viewer'];
export const VISIBILITIES = ['private', 'team', 'organisation'] as const;
export type Visibility = (typeof VISIBILITIES)[number];

export interface CanvasRecord {
  id: string;
  organisationId: string;
  name: string;
  description: string | null;
  visibility: Visibility;
  status: 'active' | 'archived';
  favoriteOf: string[];
  collaborators: { userId: string; role: CanvasRole }[];
  coverColor: string | null;
  projectId: string | null;
  meetingId: string | null;
  createdBy: string;
  createdAt: string;
  updatedAt: string;
}

/** One object of a board, as the client sends and reads it. */
export interface CanvasObjectRecord {
  id: string;
  canvasId: string;
  type: string;
  x: number;
  y: number;
  width: number;
  height: number;
  rotation: number;
  zIndex: number;
  parentId: string | null;
  locked: boolean;
  hidden: boolean;
  version: number;
  style: Record<string, unknown>;
  metadata: Record<string, unknown>;
  createdBy: string;
}

/** The objects of one board (keyed by the board's id) and the number of its latest change. */
export interface CanvasContent {
  id: string;
  seq: number;
  objects: Record<string, CanvasObjectRecord>;
}

export interface CanvasVersionRecord {
  id: string;
  canvasId: string;
  version: number;
  label: string | null;
  objects: CanvasObjectRecord[];
  createdBy: string;
  createdAt: string;
}

declare module '../core/store.ts' {
  interface Collections {
    canvases: Collection<CanvasRecord>;
    canvasContents: Collection<CanvasContent>;
    canvasVersions: Collection<CanvasVersionRecord>;
  }
}

export function registerCollections(store: Store): void {
  store.add('canvases', new Collection<CanvasRecord>());
  store.add('canvasContents', new Collection<CanvasContent>());
  store.add('canvasVersions', new Collection<CanvasVersionRecord>());
  registerCommentCollection(store);
}

/** One comment of a board: a thread's first comment (no parent) or a reply. */
export interface CanvasCommentRecord {
  id: string;
  canvasId: string;
  objectId: string | null;
  x: number | null;
  y: number | null;
  parentId: string | null;
  body: string;
  authorId: string;
  status: 'open' | 'resolved';
  metadata: Record<string, unknown>;
  createdAt: string;
}

declare module '../core/store.ts' {
  interface Collections {
    canvasComments: Collection<CanvasCommentRecord>;
  }
}

export function registerCommentCollection(store: Store): void {
  store.add('canvasComments', new Collection<CanvasCommentRecord>());
}
