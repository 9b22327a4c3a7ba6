import { setActiveOrganisation } from '../app/auth';
import { answer, installFakeClock, installFakeTransport, installMemoryVault, resetFakes } from '../app/testing';
import * as api from './api';

let requests: ReturnType<typeof installFakeTransport>;
beforeEach(() => {
  resetFakes();
  installFakeClock();
  installMemoryVault();
  setActiveOrganisation('org-1');
  requests = installFakeTransport(() => answer(200, []));
});
afterEach(() => setActiveOrganisation(null));

const sent = () => requests.map((r) => [r.method, r.url.replace('http://localhost:3000', ''), r.body === undefined ? undefined : JSON.parse(String(r.body))]);

describe('office REST calls', () => {
  it.each<[string, () => Promise<unknown>, unknown[]]>([
    ['the list sends its filters in order, each only when set', () => api.listOfficeDocuments({ offset: 50, limit: 50, q: 'plan', view: 'mine', kind: 'sheet', editedAfter: '2026-01-01T00:00:00.000Z' }),
      ['GET', '/office/documents?view=mine&kind=sheet&q=plan&editedAfter=2026-01-01T00%3A00%3A00.000Z&limit=50&offset=50', undefined]],
    ['an empty search is left out', () => api.listOfficeDocuments({ view: 'recent', q: '', limit: 50, offset: 0 }), ['GET', '/office/documents?view=recent&limit=50&offset=0', undefined]],
    ['a blank create leaves the title out', () => api.createOfficeDocument({ kind: 'doc' }), ['POST', '/office/documents', { kind: 'doc' }]],
    ['a template create sends kind, title and template', () => api.createOfficeDocument({ kind: 'slides', title: 'Pitch', templateId: 't1' }), ['POST', '/office/documents', { kind: 'slides', title: 'Pitch', templateId: 't1' }]],
    ['moving to the top sends null', () => api.updateOfficeDocument('d1', { folderId: null }), ['PATCH', '/office/documents/d1', { folderId: null }]],
    ['resolving without a value resolves', () => api.resolveOfficeDocumentComment('d1', 'c1'), ['POST', '/office/documents/d1/comments/c1/resolve', { resolved: true }]],
    ['reopening sends false', () => api.resolveOfficeDocumentComment('d1', 'c1', false), ['POST', '/office/documents/d1/comments/c1/resolve', { resolved: false }]],
    ['a comment leaves absent parent and anchor out', () => api.createOfficeDocumentComment('d1', { body: 'hi' }), ['POST', '/office/documents/d1/comments', { body: 'hi' }]],
    ['templates without a kind have no query', () => api.getOfficeTemplates(), ['GET', '/office/templates', undefined]],
    ['templates of a kind', () => api.getOfficeTemplates('sheet'), ['GET', '/office/templates?kind=sheet', undefined]],
    ['a grant without expiry leaves it out', () => api.grantOfficeDocumentPermission('d1', { principalType: 'user', principalId: 'u1', role: 'editor' }),
      ['POST', '/office/documents/d1/permissions', { principalType: 'user', principalId: 'u1', role: 'editor' }]],
    ['ids are one encoded segment', () => api.revokeOfficeDocumentPermission('a/b', 'p 1'), ['DELETE', '/office/documents/a%2Fb/permissions/p%201', undefined]],
    ['purging', () => api.purgeOfficeDocument('d1'), ['DELETE', '/office/documents/d1/permanent', undefined]],
    ['a ticket', () => api.getOfficeCollabToken('d1'), ['POST', '/office/documents/d1/collab-token', undefined]],
  ])('%s', async (_label, run, expected) => {
    await run();
    expect(sent()).toEqual([expected]);
  });
});

describe('officeWebLink', () => {
  it.each([
    ['https://web.example.com/', 'https://web.example.com/?view=office-document&office=a%20b'],
    ['', 'http://localhost:3002/?view=office-document&office=a%20b'],
  ])('with origin setting %j', (_setting, expected) => {
    const origin = _setting ? _setting.replace(/\/+$/, '') : 'http://localhost:3002';
    expect(api.officeWebLink('a b', origin)).toBe(expected);
  });
});
