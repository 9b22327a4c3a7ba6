/** Records of an open whiteboard, as the server holds them (geometry in board units). */

export type ObjectType =
  | 'STICKY' | 'TEXT' | 'SHAPE' | 'FRAME' | 'TABLE' | 'MINDMAP' | 'TASK' | 'PROJECT' | 'MEETING'
  | 'PERSON' | 'FILE' | 'IMAGE' | 'CONNECTOR' | 'ARROW' | 'PEN' | 'DIAGRAM' | 'CHART'
  | 'COMMENT' | 'DOCUMENT' | 'CODE' | 'LINK' | 'VIDEO' | 'PDF';

export interface Point {
  x: number;
  y: number;
}

export interface Rect {
  x: number;
  y: number;
  w: number;
  h: number;
}

/** A side of an object's box, or its centre. */
export type Side = 'n' | 'e' | 's' | 'w';
export type Anchor = Side | 'center';

export type StyleMap = Record<string, unknown>;
export type MetadataMap = Record<string, unknown>;

/** One object of a board. */
export interface CanvasObject {
  id: string;
  canvasId: string;
  type: ObjectType | (string & {});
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
  style: StyleMap;
  metadata: MetadataMap;
  createdBy?: string;
  updatedAt?: string;
}

/** A partial object: its id plus the top-level fields that change. */
export type ObjectUpdate = Partial<CanvasObject> & { id: string };

/** One edit: objects to create, fields to update, ids to delete. */
export interface ObjectBatch {
  create?: CanvasObject[];
  update?: ObjectUpdate[];
  delete?: string[];
}

/** The changes not yet sent to the server. */
export interface PendingBatch {
  create: Map<string, CanvasObject>;
  update: Map<string, ObjectUpdate>;
  delete: Set<string>;
}

export interface UndoEntry {
  undo: ObjectBatch;
  redo: ObjectBatch;
  label: string;
}

/** Screen = board × zoom + (x, y). */
export interface Viewport {
  x: number;
  y: number;
  zoom: number;
}

export type ObjectMap = ReadonlyMap<string, CanvasObject>;

export type CanvasVisibility = 'private' | 'team' | 'organisation';

/** A board as the list and the detail give it. */
export interface Canvas {
  id: string;
  name: string;
  description: string | null;
  visibility: CanvasVisibility;
  status: 'active' | 'archived';
  isFavorite: boolean;
  collaboratorIds: string[];
  objectCount: number;
  coverColor: string | null;
  projectId: string | null;
  meetingId: string | null;
  createdBy: string;
  createdAt: string;
  updatedAt: string;
}

/** The detail of one board: the record with its objects, comments and members. */
export interface CanvasDetail extends Canvas {
  objects: CanvasObject[];
  comments: { id: string; [key: string]: unknown }[];
  collaborators: { userId: string; role: string }[];
  /** The caller's role on this board. */
  role: 'owner' | 'editor' | 'commenter' | 'viewer' | (string & {});
  /** The sequence number of the board's latest object change. */
  objectVersion: number;
}
