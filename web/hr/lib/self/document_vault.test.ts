import { describe, expect, it } from 'vitest';
import { documentLine, mayDeleteFromVault, savedName, shownName, vaultDocumentBody } from './document_vault';

describe('the document vault', () => {
  it.each([
    [{ category: 'identity', createdAt: '2026-12-01T10:00:00Z', expiresAt: '2027-03-31' }, 'identity · uploaded 01 Dec 2026 · expires 31 Mar 2027'],
    [{ category: null, createdAt: '2026-12-01T10:00:00Z', expiresAt: null }, 'other · uploaded 01 Dec 2026'],
    [{ category: 'contract' }, 'contract'],
  ])('describes %j as "%s"', (doc, line) => expect(documentLine(doc)).toBe(line));

  it('lists and saves a nameless document as "Document" and "document"', () => {
    expect([shownName({ name: null }), savedName({ name: '  ' })]).toEqual(['Document', 'document']);
    expect([shownName({ name: 'Passport' }), savedName({ name: 'Passport' })]).toEqual(['Passport', 'Passport']);
  });

  it('sends no expiry when none was given', () => {
    const body = vaultDocumentBody({ employeeId: 'e1', fileId: 'f1', fileName: 'passport.pdf', category: 'identity', expiresAt: '' });
    expect(body).toEqual({ employeeId: 'e1', fileId: 'f1', category: 'identity', name: 'passport.pdf', visibility: 'employee' });
    expect(vaultDocumentBody({ employeeId: 'e1', fileId: 'f1', fileName: 'x', category: 'other', expiresAt: '2027-01-31' })).toMatchObject({ expiresAt: '2027-01-31' });
  });

  it.each([
    ['u1', 'u1', true],
    ['hr', 'u1', false],
    [null, 'u1', false],
    ['u1', undefined, false],
  ])('a document uploaded by %s may be deleted by %s: %s', (uploadedBy, me, may) => expect(mayDeleteFromVault({ uploadedBy }, me)).toBe(may));
});
