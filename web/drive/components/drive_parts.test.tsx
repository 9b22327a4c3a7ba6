import { toastStore } from '@zentrova-one/ui';
import { loadFilePreview, type PreviewSources } from '../lib/preview';
import { menuPosition } from '../lib/menu_position';
import { driveFileKind } from '../lib/format';
import type { DriveFile, DriveGrant } from '../types';
import { commentAuthor, copyShareLink, grantPrincipal, locationText } from './file_details_panel';
import { expiryOf } from './node_permissions_dialog';
import { pdfScale } from './pdf_first_page_preview';
import { barWidth } from './upload_tray';

const file = (extra: Partial<DriveFile>): DriveFile => ({ id: 'f1', originalName: 'x', mimeType: 'application/octet-stream', size: 1, ...extra });
const failing = () => Promise.reject(new Error('none'));

describe('previews', () => {
  it('falls back from the preview to the thumbnail to the whole file for an image', async () => {
    const asked: string[] = [];
    const sources: PreviewSources = {
      preview: (_id, kind) => { asked.push(kind); return failing(); },
      whole: () => { asked.push('whole'); return Promise.resolve(new Blob(['png'], { type: 'image/png' })); },
    };
    const f = file({ mimeType: 'image/png' });
    expect(await loadFilePreview(f, driveFileKind(f), sources)).toMatchObject({ type: 'media', media: 'image' });
    expect(asked).toEqual(['preview', 'thumbnail', 'whole']);
  });

  it.each<[string, Partial<DriveFile>, Blob | null, unknown]>([
    ['a Word file with a text preview shows it', { originalName: 'a.docx', metadata: { textPreview: 'Hello' } }, null, { type: 'text', text: 'Hello' }],
    ['a Word file without one has none', { originalName: 'a.docx' }, null, { type: 'none' }],
    ['a text file served as octet-stream shows no text', { originalName: 'a.txt' }, new Blob(['hi'], { type: 'application/octet-stream' }), { type: 'none' }],
    ['a JSON text file shows its text cut to 20,000', { originalName: 'a.json' }, new Blob(['x'.repeat(25_000)], { type: 'application/json' }), { type: 'text', text: 'x'.repeat(20_000) }],
    ['an archive lists its text entries', { originalName: 'a.zip', metadata: { archiveEntries: ['a.txt', 3, 'b/'] } }, null, { type: 'entries', entries: ['a.txt', 'b/'] }],
    ['a failed download ends in none', { mimeType: 'application/pdf' }, null, { type: 'none' }],
  ])('%s', async (_n, extra, blob, expected) => {
    const f = file(extra);
    const sources: PreviewSources = { preview: failing, whole: () => (blob ? Promise.resolve(blob) : failing()) };
    expect(await loadFilePreview(f, driveFileKind(f), sources)).toEqual(expected);
  });

  it.each([[1040, 0.5], [200, 2], [520, 1]])('a PDF page %i points wide is drawn at scale %d', (width, scale) => {
    expect(pdfScale(width)).toBe(scale);
  });
});

describe('sharing texts', () => {
  const users = new Map([['u2', { id: 'u2', email: 'bea@x.test', firstName: 'Bea' }]]);
  const grant = (principalType: DriveGrant['principalType'], principalId: string): DriveGrant => ({ id: 'g', scopeType: 'file', principalType, principalId, role: 'viewer' });

  it('names grant principals and comment authors', () => {
    expect(grantPrincipal(grant('organisation', 'anything'), users, 'me')).toBe('Everyone in organisation');
    expect(grantPrincipal(grant('user', 'me'), users, 'me')).toBe('You');
    expect(grantPrincipal(grant('user', 'u2'), users, 'me')).toBe('bea@x.test');
    expect(grantPrincipal(grant('role', 'Member'), users, 'me')).toBe('Member');
    expect(['u2', 'me', 'stranger'].map((id) => commentAuthor(id, users, 'me'))).toEqual(['Bea', 'You', 'Member']);
  });

  it('sends an expiry date as midnight UTC', () => {
    expect(expiryOf('2026-03-01')).toBe('2026-03-01T00:00:00.000Z');
    expect(expiryOf('')).toBeUndefined();
  });

  it('reports a refused clipboard as a failure, never as copied', async () => {
    toastStore.getState().clear();
    const refused = await copyShareLink('https://web/shares/t', () => Promise.reject(new Error('denied')));
    expect(refused).toBe(false);
    expect(toastStore.getState().toasts.map((t) => [t.kind, t.message])).toEqual([
      ['error', 'Share link created, but it could not be copied to the clipboard: https://web/shares/t'],
    ]);
    expect(await copyShareLink('https://web/shares/t', () => Promise.resolve())).toBe(true);
  });

  it.each<[Partial<DriveFile>, string]>([[{ driveId: 'd' }, 'Shared drive'], [{ folderId: 'f' }, 'Folder'], [{}, 'My Drive']])('location of %j', (extra, text) => {
    expect(locationText(file(extra))).toBe(text);
  });
});

describe('layout rules', () => {
  it('opens a menu downwards when it fits, else upwards, inside the window', () => {
    const viewport = { width: 1000, height: 800 };
    expect(menuPosition(100, 100, 9, viewport)).toEqual({ left: 100, top: 100 });
    expect(menuPosition(100, 700, 9, viewport)).toEqual({ left: 100, top: 700 - (9 * 36 + 12) });
    expect(menuPosition(990, 5, 2, viewport)).toEqual({ left: 1000 - 8 - 208, top: 8 });
  });

  it.each<[string, number, number]>([['done', 30, 100], ['error', 60, 0], ['cancelled', 60, 0], ['uploading', 1, 4], ['uploading', 50, 50]])('a %s item at %i%% shows a %i%% bar', (status, progress, width) => {
    expect(barWidth({ status: status as never, progress })).toBe(width);
  });
});
