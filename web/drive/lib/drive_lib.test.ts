import { saveName, driveFileKind, driveScheme, folderScheme, initials, ownerLabel, sizeText, versionLabel } from './format';
import { effectiveVisibility, stricterVisibility } from './visibility';
import { DriveDocumentTemplates, newFileName, templateFileName } from './templates';
import { filterAndSortFiles, NO_FILTERS } from './filters';
import type { DriveFile } from '../types';

describe('effective visibility', () => {
  it.each<[string, Array<string | undefined>, string | null]>([
    ['shared → private → restricted is private', ['shared', 'private', 'restricted'], 'private'],
    ['restricted → shared is restricted', ['restricted', 'shared'], 'restricted'],
    ['no visibilities is none', [undefined, undefined], null],
    ['a folder without one leaves it unchanged', ['restricted', undefined], 'restricted'],
  ])('%s', (_n, path, expected) => {
    expect(effectiveVisibility(path.map((visibility) => ({ visibility })))).toBe(expected);
  });

  it('keeps the first on a tie and ignores unknown texts', () => {
    expect(stricterVisibility('private', 'private')).toBe('private');
    expect(stricterVisibility('odd', 'shared')).toBe('shared');
    expect(stricterVisibility('odd', 'other')).toBeNull();
  });
});

describe('file kinds and texts', () => {
  it.each([
    ['text/csv', 'DATA.CSV', 'excel'],
    ['application/pdf', 'x', 'pdf'],
    ['application/octet-stream', 'notes.MD', 'text'],
    ['application/zip', 'a', 'archive'],
    ['image/png', 'a', 'image'],
    ['application/vnd.openxmlformats-officedocument.wordprocessingml.document', 'a', 'word'],
    ['application/octet-stream', 'a.bin', 'other'],
  ])('%s %s is %s', (mimeType, originalName, kind) => {
    expect(driveFileKind({ mimeType, originalName })).toBe(kind);
  });

  it.each([[0, '0 B'], [undefined, '0 B'], [512, '512 B'], [1536, '1.5 KB'], [1_048_576, '1.0 MB'], [1024 ** 5 * 3, '3072.0 TB']])('size %s reads %s', (size, text) => {
    expect(sizeText(size)).toBe(text);
  });

  it('numbers versions without numbers from the bottom', () => {
    const versions = [{}, {}, {}].map((v, i) => ({ id: String(i), size: 1, createdAt: '' }));
    expect(versions.map((v, i) => versionLabel(v, i, versions.length))).toEqual(['v3', 'v2', 'v1']);
    expect(versionLabel({ id: 'x', version: 7, size: 1, createdAt: '' }, 0, 3)).toBe('v7');
  });

  it('colours drives by their words and folders by their drive', () => {
    expect(driveScheme('Product Team')).toBe('violet');
    expect(driveScheme('Engineering')).toBe('sky');
    expect(driveScheme('Finance')).toBe('pink');
    expect(folderScheme({ id: 'f', name: 'x', driveId: 'd' }, () => 'HR')).toBe('emerald');
  });

  it('labels owners and initials', () => {
    const users = new Map([['u2', { id: 'u2', email: 'b@x', firstName: 'Bea', lastName: 'Stone' }]]);
    expect([undefined, 'me', 'u2', 'u3'].map((uploaderId) => ownerLabel({ uploaderId }, 'me', users))).toEqual(['—', 'You', 'Bea Stone', 'Unknown']);
    expect(initials('Bea Stone Smith')).toBe('BS');
  });
});

describe('new files and templates', () => {
  it.each([['notes', 'notes.txt'], ['notes.md', 'notes.md'], ['Notes.TXT', 'Notes.TXT'], ['   ', 'Untitled.txt'], [' a b ', 'a b.txt']])('%j becomes %s', (input, name) => {
    expect(newFileName(input)).toBe(name);
  });

  it('dates a template in UTC and keeps the trailing spaces of its lines', () => {
    const evening = new Date('2026-01-05T23:30:00-05:00');
    expect(templateFileName(DriveDocumentTemplates[0]!, evening)).toBe('Meeting Notes 2026-01-06.md');
    expect(DriveDocumentTemplates[0]!.body).toContain('**Date:** \n**Attendees:** \n');
    expect(DriveDocumentTemplates[1]!.body).toBe('# Project Brief\n\n## Overview\n\n## Goals\n- \n\n## Scope\n- \n\n## Timeline\n- \n\n## Stakeholders\n- \n');
    expect(DriveDocumentTemplates.every((t) => t.body.endsWith('\n'))).toBe(true);
  });
});

describe('filtering and sorting', () => {
  const now = Date.parse('2026-03-10T00:00:00Z');
  const file = (name: string, extra: Partial<DriveFile> = {}): DriveFile => ({ id: name, originalName: name, mimeType: 'text/plain', size: 1, uploaderId: 'me', updatedAt: '2026-03-09T00:00:00Z', ...extra });
  const files = [
    file('b.pdf', { mimeType: 'application/pdf', size: 30, uploaderId: 'other' }),
    file('A.txt', { size: 10, updatedAt: '2026-01-01T00:00:00Z' }),
    file('c.png', { mimeType: 'image/png', size: 20, resourceType: 'channel' }),
  ];
  const names = (list: DriveFile[]) => list.map((f) => f.originalName);

  it.each<[string, Partial<typeof NO_FILTERS>, string, string[]]>([
    ['name, case-blind', {}, 'name', ['A.txt', 'b.pdf', 'c.png']],
    ['size largest first', {}, 'size', ['b.pdf', 'c.png', 'A.txt']],
    ['modified newest first', {}, 'modified', ['b.pdf', 'c.png', 'A.txt']],
    ['kind', { kind: 'pdf' }, 'name', ['b.pdf']],
    ['within 7 days', { days: 7 }, 'name', ['b.pdf', 'c.png']],
    ['mine', { sharing: 'mine' }, 'name', ['A.txt', 'c.png']],
    ['shared', { sharing: 'shared' }, 'name', ['b.pdf']],
    ['source', { source: 'channel' }, 'name', ['c.png']],
    ['owner', { owner: 'other' }, 'name', ['b.pdf']],
  ])('%s', (_n, filters, sort, expected) => {
    expect(names(filterAndSortFiles(files, { ...NO_FILTERS, ...filters }, sort as never, 'me', (f) => f.uploaderId ?? '', now))).toEqual(expected);
  });
});

describe('saved file names', () => {
  it.each([['report.pdf', 'report.pdf'], ['../../etc/passwd', '.._.._etc_passwd'], ['a\\b', 'a_b'], ['line\nbreak', 'line_break'], ['', 'download'], [undefined, 'download'], ['..', 'download']])(
    '%j is saved as %j', (name, saved) => {
      expect(saveName(name)).toBe(saved);
    });
});
