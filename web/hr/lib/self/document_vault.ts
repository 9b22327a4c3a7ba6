// The document vault's texts and the body of a new document.
import { formatCalendarDate } from '@zentrova-one/kit';
import type { EmployeeDocument } from '../../types';

export const VAULT_CATEGORIES = ['identity', 'contract', 'certificate', 'payslip', 'other'] as const;
export type VaultCategory = (typeof VAULT_CATEGORIES)[number];

/** The name shown in the list ("Document" without one). */
export const shownName = (doc: Pick<EmployeeDocument, 'name'>): string => doc.name?.trim() || 'Document';

/** The name a download is saved under ("document" without one). */
export const savedName = (doc: Pick<EmployeeDocument, 'name'>): string => doc.name?.trim() || 'document';

/** Category, upload date and expiry, each only when present, joined by " · ". */
export function documentLine(doc: Pick<EmployeeDocument, 'category' | 'createdAt' | 'expiresAt'>): string {
  return [
    doc.category || 'other',
    doc.createdAt ? `uploaded ${formatCalendarDate(doc.createdAt)}` : null,
    doc.expiresAt ? `expires ${formatCalendarDate(doc.expiresAt)}` : null,
  ].filter(Boolean).join(' · ');
}

export interface VaultUpload {
  employeeId: string;
  fileId: string;
  fileName: string;
  category: VaultCategory;
  /** "YYYY-MM-DD", or empty for none. */
  expiresAt: string;
}

/** A new vault document: visible to the employee, named after the file; no expiry is sent when none was given. */
export function vaultDocumentBody(upload: VaultUpload): Record<string, unknown> {
  return {
    employeeId: upload.employeeId, fileId: upload.fileId, category: upload.category, name: upload.fileName, visibility: 'employee',
    ...(upload.expiresAt ? { expiresAt: upload.expiresAt } : {}),
  };
}

/** Only the uploader deletes a document from the vault. */
export const mayDeleteFromVault = (doc: Pick<EmployeeDocument, 'uploadedBy'>, userId: string | null | undefined): boolean =>
  Boolean(userId && doc.uploadedBy === userId);
