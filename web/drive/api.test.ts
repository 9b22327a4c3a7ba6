import { setActiveOrganisation } from '../app/auth';
import { answer, installFakeClock, installFakeTransport, installMemoryVault, resetFakes } from '../app/testing';
import * as api from './api';

let requests: ReturnType<typeof installFakeTransport>;
beforeEach(() => {
  resetFakes();
  installFakeClock();
  installMemoryVault();
  setActiveOrganisation('org-1');
  requests = installFakeTransport(() => answer(200, { folders: [], files: [] }));
});
afterEach(() => setActiveOrganisation(null));

const sent = () => requests.map((r) => [r.method, r.url.replace('http://localhost:3000', ''), r.body === undefined ? undefined : JSON.parse(String(r.body))]);

describe('drive REST calls', () => {
  it.each<[string, () => Promise<unknown>, unknown[]]>([
    ['the top of My Drive sends both ids empty', () => api.listDriveNodes({ folderId: null, driveId: null, scope: 'personal' }), ['GET', '/drive/nodes?folderId=&driveId=&scope=personal', undefined]],
    ['a shared drive folder sends both ids', () => api.listDriveNodes({ folderId: 'f1', driveId: 'd1' }), ['GET', '/drive/nodes?folderId=f1&driveId=d1', undefined]],
    ['Shared with me sends that one parameter', () => api.listDriveNodes({ sharedWithMe: true }), ['GET', '/drive/nodes?sharedWithMe=true', undefined]],
    ['no options give the bare path', () => api.listDriveNodes(), ['GET', '/drive/nodes', undefined]],
    ['recent asks for 50 by default', () => api.getRecent(), ['GET', '/drive/recent?take=50', undefined]],
    ['search leaves empty entries out', () => api.searchDrive({ q: 'plan', take: 100, mimeType: '' }), ['GET', '/drive/search?q=plan&take=100', undefined]],
    ['a folder grant names its scope type', () => api.grantPermission('folder', 'f1', { principalType: 'role', principalId: 'Member', role: 'editor', expiresAt: '2026-03-01T00:00:00.000Z' }),
      ['POST', '/drive/nodes/folder/f1/permissions', { scopeType: 'folder', principalType: 'role', principalId: 'Member', role: 'editor', expiresAt: '2026-03-01T00:00:00.000Z' }]],
    ['a new folder leaves absent members out', () => api.createDriveFolder({ name: 'A', parentId: null, driveId: 'd1' }), ['POST', '/drive/folders', { name: 'A', driveId: 'd1' }]],
    ['a move sends nulls for the top of My Drive', () => api.moveNode('file', 'x', { folderId: null, driveId: null }), ['POST', '/drive/nodes/file/x/move', { folderId: null, driveId: null }]],
    ['ids are one encoded segment', () => api.trashNode('file', 'a b'), ['POST', '/drive/nodes/file/a%20b/trash', undefined]],
    ['an external link is made with an empty options object', () => api.createExternalShare('f1'), ['POST', '/files/f1/shares', {}]],
  ])('%s', async (_name, run, expected) => {
    await run();
    expect(sent()).toEqual([expected]);
  });
});

it.each(['..', '.', '../x'])('refuses the id %j without sending anything', async (id) => {
  await expect((async () => api.purgeNode('folder', id))()).rejects.toThrow();
  expect(requests).toEqual([]);
});

describe('externalShareUrl', () => {
  it.each([
    ['the setting wins, without trailing slashes', 'https://web.example.com//', 'https://app.example.com', 'https://web.example.com/shares/tok'],
    ['an "app." host becomes "webapp."', '', 'https://app.example.com', 'https://webapp.example.com/shares/tok'],
    ['localhost keeps its name on port 3002', '', 'http://localhost:3000', 'http://localhost:3002/shares/tok'],
    ['127.0.0.1 likewise', undefined, 'http://127.0.0.1:3000', 'http://127.0.0.1:3002/shares/tok'],
    ['an unreadable API address gives the default', '', 'not a url', 'http://localhost:3002/shares/tok'],
  ])('%s', (_name, setting, apiBase, expected) => {
    expect(api.externalShareUrl('tok', api.webAppOrigin(setting, apiBase))).toBe(expected);
  });
});
