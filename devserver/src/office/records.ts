/** Records of office documents: documents, folders, grants, comments, versions, stars, templates, activity and collaboration tickets. */
import { Collection } from '../core/collection.ts';
import type { Store } from '../core/store.ts';

export const OFFICE_KINDS = ['doc', 'sheet', 'slides'] as const;
export type OfficeKind = (typeof OFFICE_KINDS)[number];
/** Roles, weakest first; a role's rank is its place here plus one. */
export const OFFICE_ROLES = ['viewer', 'commenter', 'editor', 'manager', 'owner'] as const;
export type OfficeRole = (typeof OFFICE_ROLES)[number];
export const OFFICE_PRINCIPAL_TYPES = ['user', 'role', 'organisation'] as const;
export type OfficePrincipalType = (typeof OFFICE_PRINCIPAL_TYPES)[number];

export interface OfficeDocumentRecord {
  id: string;
  organisationId: string;
  title: string;
  kind: OfficeKind;
  ownerId: string;
  folderId: string | null;
  meta: Record<string, unknown>;
  lastEditedAt: string;
  updatedAt: string;
  createdAt: string;
  deletedAt: string | null;
}

export interface OfficeFolderRecord {
  id: string;
  organisationId: string;
  name: string;
  parentId: string | null;
  ownerId: string;
  createdAt: string;
}

export interface OfficePermissionRecord {
  id: string;
  documentId: string;
  principalType: OfficePrincipalType;
  principalId: string;
  role: OfficeRole;
  expiresAt: string | null;
  revokedAt: string | null;
  grantedBy: string;
  createdAt: string;
}

export interface OfficeCommentRecord {
  id: string;
  documentId: string;
  body: string;
  parentId: string | null;
  anchor: Record<string, unknown> | null;
  authorId: string;
  resolvedAt: string | null;
  createdAt: string;
}

export interface OfficeVersionRecord {
  id: string;
  documentId: string;
  name: string | null;
  trigger: string;
  note: string | null;
  /** The shared document's state when the version was saved (a Yjs update, base64). */
  state: string | null;
  createdBy: string;
  createdAt: string;
}

export interface OfficeStar {
  id: string;
  userId: string;
  documentId: string;
}

export interface OfficeTemplateRecord {
  id: string;
  /** None for the built-in templates every organisation sees. */
  organisationId: string | null;
  title: string;
  kind: OfficeKind;
  category: string | null;
  description: string | null;
  documentId: string | null;
  createdBy: string | null;
  /** The content when the template was saved: the document's meta (without its import source) and its shared state. */
  meta?: Record<string, unknown>;
  state?: string | null;
}

export interface OfficeActivityRecord {
  id: string;
  documentId: string;
  actorId: string;
  action: string;
  createdAt: string;
}

/** A short-lived ticket for the collaboration socket; `id` is the token itself. */
export interface OfficeTicket {
  id: string;
  documentId: string;
  userId: string;
  expiresAt: number;
}

declare module '../core/store.ts' {
  interface Collections {
    officeDocuments: Collection<OfficeDocumentRecord>;
    officeFolders: Collection<OfficeFolderRecord>;
    officePermissions: Collection<OfficePermissionRecord>;
    officeComments: Collection<OfficeCommentRecord>;
    officeVersions: Collection<OfficeVersionRecord>;
    officeStars: Collection<OfficeStar>;
    officeTemplates: Collection<OfficeTemplateRecord>;
    officeActivity: Collection<OfficeActivityRecord>;
    officeTickets: Collection<OfficeTicket>;
  }
}

export function registerCollections(store: Store): void {
  store.add('officeDocuments', new Collection<OfficeDocumentRecord>());
  store.add('officeFolders', new Collection<OfficeFolderRecord>());
  store.add('officePermissions', new Collection<OfficePermissionRecord>());
  store.add('officeComments', new Collection<OfficeCommentRecord>());
  store.add('officeVersions', new Collection<OfficeVersionRecord>());
  store.add('officeStars', new Collection<OfficeStar>());
  store.add('officeTemplates', new Collection<OfficeTemplateRecord>());
  store.add('officeActivity', new Collection<OfficeActivityRecord>());
  store.add('officeTickets', new Collection<OfficeTicket>());
}
