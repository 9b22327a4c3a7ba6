import { formatEdited, formatSize, kindInfo, normalizePageSettings, withPageSettings } from './lib';

describe('page settings', () => {
  it.each<[string, unknown, unknown]>([
    ['absent', undefined, { size: 'A4', orientation: 'portrait' }],
    ['a list', [], { size: 'A4', orientation: 'portrait' }],
    ['unknown values and a blank header', { size: 'B5', margin: 'tiny', header: '   ' }, { size: 'A4', orientation: 'portrait', margin: 'normal' }],
    ['kept values', { size: 'Letter', orientation: 'landscape', margin: 'wide', footer: 'f', gutterMm: 5, borderColor: '#000', customWidthMm: '9' },
      { size: 'Letter', orientation: 'landscape', margin: 'wide', footer: 'f', gutterMm: 5, borderColor: '#000' }],
  ])('%s', (_label, page, expected) => {
    expect(normalizePageSettings(page === undefined ? {} : { page })).toEqual(expected);
  });

  it('cuts a long header to 200 characters', () => {
    expect(normalizePageSettings({ page: { header: 'h'.repeat(250) } }).header).toHaveLength(200);
  });

  it('keeps the other meta keys when the page changes', () => {
    expect(withPageSettings({ sizeBytes: 4, page: { size: 'A3' } }, { size: 'A5', orientation: 'portrait' })).toEqual({ sizeBytes: 4, page: { size: 'A5', orientation: 'portrait' } });
  });
});

describe('texts', () => {
  it.each<[unknown, string]>([[undefined, '—'], [Number.NaN, '—'], [1023, '1023 B'], [1536, '1.5 KB'], [102_400, '100 KB'], [209_715_200, '200 MB'], [1024 ** 5, '1024 TB']])(
    'size of %s is %s', (bytes, text) => expect(formatSize(bytes)).toBe(text));

  it('describes an unknown kind as a document', () => {
    expect(kindInfo('memo').label).toBe('Document');
    expect(kindInfo('sheet').plural).toBe('Spreadsheets');
  });

  it('says Today and Yesterday by local calendar day', () => {
    const now = new Date(2026, 2, 10, 0, 30);
    expect(formatEdited(new Date(2026, 2, 10, 0, 5).toISOString(), now)).toMatch(/^Today, /);
    expect(formatEdited(new Date(2026, 2, 9, 23, 50).toISOString(), now)).toMatch(/^Yesterday, /);
    expect(formatEdited(new Date(2026, 2, 8, 12).toISOString(), now)).not.toMatch(/^(Today|Yesterday)/);
  });
});
