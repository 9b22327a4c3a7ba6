/** Records of office documents as the server gives them. */

export type OfficeKind = 'doc' | 'sheet' | 'slides';
export type OfficeRole = 'owner' | 'manager' | 'editor' | 'commenter' | 'viewer';
export type OfficePrincipalType = 'user' | 'role' | 'organisation';

export interface OfficeDocument {
  id: string;
  title: string;
  /** "doc", "sheet" or "slides"; anything else is shown as a document. */
  kind: OfficeKind | string;
  ownerId: string;
  folderId?: string | null;
  starred?: boolean;
  role?: OfficeRole | string | null;
  lastEditedAt?: string | null;
  updatedAt?: string | null;
  createdAt?: string | null;
  deletedAt?: string | null;
  _count?: { comments?: number };
  meta?: Record<string, unknown> | null;
}

export interface OfficeFolder {
  id: string;
  name: string;
  /** The folder it sits in; none at the top. */
  parentId?: string | null;
}

export interface OfficePermission {
  id: string;
  principalType: OfficePrincipalType | string;
  principalId: string;
  role: OfficeRole | string;
  expiresAt?: string | null;
  revokedAt?: string | null;
}

export interface OfficeComment {
  id: string;
  body: string;
  parentId?: string | null;
  anchor?: Record<string, unknown> | null;
  authorId: string;
  resolvedAt?: string | null;
  createdAt: string;
}

export interface OfficeVersion {
  id: string;
  name?: string | null;
  trigger: string;
  note?: string | null;
  createdAt: string;
}

export interface OfficeTemplate {
  id: string;
  title: string;
  kind: OfficeKind;
  category?: string | null;
  description?: string | null;
  isSystem?: boolean;
}

export interface OfficeActivity {
  id: string;
  action: string;
  createdAt: string;
}

export interface CollabTicket {
  token: string;
  role: OfficeRole | string;
  canWrite: boolean;
}

export type OfficeView = 'recent' | 'mine' | 'shared' | 'sharedByMe' | 'team' | 'starred' | 'trash';

export type PageSize = 'A4' | 'A3' | 'A5' | 'Letter' | 'Legal' | 'Custom';

export interface OfficePageSettings {
  size: PageSize;
  orientation: 'portrait' | 'landscape';
  margin?: 'narrow' | 'normal' | 'wide';
  header?: string;
  footer?: string;
  customWidthMm?: number;
  customHeightMm?: number;
  gutterMm?: number;
  backgroundColor?: string;
  borderColor?: string;
}
