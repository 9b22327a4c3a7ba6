import { childFolders, fileCategory, filterTemplates, folderPath, principalLabel, requestMessage, storageByCategory, storageRing } from './dialogs_lib';
import type { OfficeTemplate } from './types';

const t = (id: string, title: string, kind: OfficeTemplate['kind'], category?: string, description?: string): OfficeTemplate => ({ id, title, kind, category, description });
const templates = [t('a', 'Quarterly budget', 'sheet', 'Finance'), t('b', 'Meeting notes', 'doc'), t('c', 'Pitch', 'slides', 'Presentations', 'A Budget deck')];

describe('template gallery filter', () => {
  it.each([
    [{ category: 'All', kind: '', search: '  Budget  ' }, ['a', 'c']],
    [{ category: 'Finance', kind: '', search: '' }, ['a']],
    [{ category: 'Other', kind: '', search: '' }, []],
    [{ category: 'All', kind: 'doc', search: '' }, ['b']],
  ] as const)('%j shows %j', (filter, ids) => {
    expect(filterTemplates(templates, { ...filter, kind: filter.kind as '' }).map((x) => x.id)).toEqual(ids);
  });
});

it('asks for the kind by name and puts the trimmed note after a blank line', () => {
  expect(requestMessage('sheet', '  for Q3 \n')).toBe('Hi! Could you please share a spreadsheet with me?\n\nfor Q3');
  expect(requestMessage('doc', '   ')).toBe('Hi! Could you please share a document with me?');
});

describe('storage', () => {
  it.each([
    ['application/vnd.openxmlformats-officedocument.spreadsheetml.sheet', 'Spreadsheets'],
    ['application/vnd.openxmlformats-officedocument.presentationml.presentation', 'Presentations'],
    ['text/csv', 'Spreadsheets'],
    ['text/plain', 'Documents'],
    ['application/pdf', 'PDF'],
    ['image/png', 'Images'],
    ['application/x-gzip', 'Archives'],
    ['video/mp4', 'Video'],
    ['audio/ogg', 'Audio'],
    ['application/octet-stream', 'Other'],
  ])('%s counts as %s', (mime, category) => expect(fileCategory(mime)).toBe(category));

  it('sums by category, largest first, reading sizes given as text', () => {
    expect(storageByCategory([
      { mimeType: 'text/csv', _sum: { size: '100' }, _count: 1 },
      { mimeType: 'image/png', _sum: { size: 500 }, _count: 2 },
      { mimeType: 'application/vnd.ms-excel', _sum: { size: 50 }, _count: 3 },
    ])).toEqual([{ category: 'Images', bytes: 500, count: 2 }, { category: 'Spreadsheets', bytes: 150, count: 4 }]);
  });

  it.each([
    [0, null, { fraction: 0, color: '#8b5cf6', centre: '—' }],
    [500, null, { fraction: 1, color: '#f87171', centre: '—' }],
    [75, 100, { fraction: 0.75, color: '#fbbf24', centre: '75%' }],
    [300, 100, { fraction: 1, color: '#f87171', centre: '300%' }],
  ])('a ring for %d of %s', (used, limit, ring) => expect(storageRing(used, limit)).toEqual(ring));
});

it.each([
  [{ principalType: 'organisation', principalId: 'org-1' }, 'Entire organisation'],
  [{ principalType: 'user', principalId: 'u-known' }, 'Ann Lee'],
  [{ principalType: 'user', principalId: 'abcdefghijkl' }, 'abcdefgh…'],
  [{ principalType: 'role', principalId: 'r9' }, 'Team role'],
  [{ principalType: 'group', principalId: 'abcdefghijkl' }, 'group:abcdefgh…'],
])('names the grant %j as %s', (p, label) => {
  const names = { user: (id: string) => (id === 'u-known' ? 'Ann Lee' : undefined), role: () => undefined };
  expect(principalLabel({ id: 'p', role: 'viewer', ...p }, names)).toBe(label);
});

it('walks folders from the top and stops at a loop', () => {
  const folders = [{ id: 'a', name: 'A', parentId: null }, { id: 'b', name: 'B', parentId: 'a' }, { id: 'x', name: 'X', parentId: 'y' }, { id: 'y', name: 'Y', parentId: 'x' }];
  expect(folderPath(folders, 'b').map((f) => f.id)).toEqual(['a', 'b']);
  expect(folderPath(folders, 'x').map((f) => f.id)).toEqual(['y', 'x']);
  expect(childFolders(folders, null).map((f) => f.id)).toEqual(['a']);
});
