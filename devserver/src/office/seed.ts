/** A few documents and the built-in templates, to open in development and in tests. */
import type { SeedContext } from '../core/seed.ts';
import type { Store } from '../core/store.ts';

export const SEEDED_OFFICE_DOC_ID = '0ff1ce00-0000-4000-8000-00000000d0c1';
export const SEEDED_OFFICE_SHEET_ID = '0ff1ce00-0000-4000-8000-00000000d0c2';
export const SEEDED_OFFICE_SLIDES_ID = '0ff1ce00-0000-4000-8000-00000000d0c3';
const ACME = '0a1c0000-0000-4000-8000-00000000ac3e';

export function seedOffice(store: Store, { userId, now }: SeedContext): void {
  for (const [id, title, kind, category, description] of [
    ['0ff1ce00-0000-4000-8000-0000000074a1', 'Meeting notes', 'doc', 'Meetings', 'Agenda, notes and action items'],
    ['0ff1ce00-0000-4000-8000-0000000074a2', 'Project budget', 'sheet', 'Finance', 'Costs by month with totals'],
    ['0ff1ce00-0000-4000-8000-0000000074a3', 'Pitch deck', 'slides', 'Sales', 'Problem, solution, market and ask'],
  ] as const) {
    store.officeTemplates.insert({ id, organisationId: null, title, kind, category, description, documentId: null, createdBy: null });
  }
  if (!store.organisations.has(ACME)) return;
  const mike = userId('mike.member@acme.test');
  const mona = userId('mona.manager@acme.test');
  const base = { organisationId: ACME, folderId: null, updatedAt: now, createdAt: now, lastEditedAt: now, deletedAt: null };
  store.officeDocuments.insert({ ...base, id: SEEDED_OFFICE_DOC_ID, title: 'Launch announcement', kind: 'doc', ownerId: mike, meta: { page: { size: 'A4', orientation: 'portrait' } } });
  store.officeDocuments.insert({ ...base, id: SEEDED_OFFICE_SHEET_ID, title: 'Launch budget', kind: 'sheet', ownerId: mona, meta: {} });
  store.officeDocuments.insert({ ...base, id: SEEDED_OFFICE_SLIDES_ID, title: 'Launch review', kind: 'slides', ownerId: mona, meta: {} });
  // Mike edits the budget; the review is open to the whole organisation to read.
  store.officePermissions.insert({ documentId: SEEDED_OFFICE_SHEET_ID, principalType: 'user', principalId: mike, role: 'editor', expiresAt: null, revokedAt: null, grantedBy: mona, createdAt: now });
  store.officePermissions.insert({ documentId: SEEDED_OFFICE_SLIDES_ID, principalType: 'organisation', principalId: ACME, role: 'viewer', expiresAt: null, revokedAt: null, grantedBy: mona, createdAt: now });
}
