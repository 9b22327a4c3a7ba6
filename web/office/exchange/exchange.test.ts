// @vitest-environment jsdom
import JSZip from 'jszip';
import { browserDownload, DOWNLOAD_URL_LIFETIME_MS } from './download';
import { officeFileName } from './names';
import { preserveSourceFile, type PreserveDeps } from './preserve';
import { OfficeImportReport, UNSUPPORTED_DETAIL } from './report';

describe('officeFileName', () => {
  it.each([
    ['Q3 Report: Sales & Costs', 'xlsx', 'Q3-Report-Sales-Costs.xlsx'],
    ['Отчёт', 'docx', 'document.docx'],
    ['  ../../etc/passwd  ', 'txt', 'etcpasswd.txt'],
    ['a'.repeat(80), 'pptx', `${'a'.repeat(60)}.pptx`],
    ['tabs\tand   spaces', '.docx', 'tabsand-spaces.docx'],
  ])('%s as .%s is %s', (title, ext, name) => expect(officeFileName(title, ext)).toBe(name));
});

async function pack(files: Record<string, string>, name = 'in.docx'): Promise<File> {
  const zip = new JSZip();
  for (const [path, text] of Object.entries(files)) zip.file(path, text);
  return new File([await zip.generateAsync({ type: 'arraybuffer' })], name);
}

describe('OfficeImportReport', () => {
  it('lists a tracked change with an author and date as unsupported, with one package issue, and never mistakes field text for it', async () => {
    const body = '<w:body><w:ins w:id="1" w:author="Ann" w:date="2026-01-01T00:00:00Z"><w:r><w:instrText>PAGE</w:instrText></w:r></w:ins><w:bookmarkStart w:id="0"/></w:body>';
    const report = await OfficeImportReport(await pack({ 'word/document.xml': body, 'word/styles.xml': '', 'word/header1.xml': '', 'word/media/a.png': '' }), 'docx');
    expect(report).toMatchObject({
      format: 'docx', parts: 4,
      preserved: ['Document body', 'Styles', 'Headers', 'Media'],
      converted: ['Fields', 'Bookmarks'],
      unsupported: ['Tracked changes'],
      issues: [{ sheet: '(package)', feature: 'Tracked changes', detail: UNSUPPORTED_DETAIL }],
    });
    const fieldOnly = await OfficeImportReport(await pack({ 'word/document.xml': '<w:r><w:instrText>X</w:instrText><w:delText>y</w:delText></w:r>' }), 'docx');
    expect(fieldOnly.unsupported).toEqual([]);
  });

  it('lists two slide masters once and sorts the deck parts', async () => {
    const report = await OfficeImportReport(await pack({
      'ppt/presentation.xml': '', 'ppt/slides/slide1.xml': '', 'ppt/slides/_rels/slide1.xml.rels': '', 'ppt/slides/slideX.xml': '',
      'ppt/slideMasters/slideMaster1.xml': '', 'ppt/slideMasters/slideMaster2.xml': '', 'ppt/charts/chart1.xml': '',
    }, 'deck.pptx'), 'pptx');
    expect(report.preserved).toEqual(['Presentation', 'Slides', 'Slide relationships']);
    expect(report.converted).toEqual(['Slide masters']);
    expect(report.unsupported).toEqual(['Charts']);
  });

  it('finds the workbook parts', async () => {
    const report = await OfficeImportReport(await pack({ 'xl/workbook.xml': '', 'xl/worksheets/sheet1.xml': '', 'xl/pivotTables/p.xml': '', 'xl/connections.xml': '' }), 'xlsx');
    expect([report.preserved, report.unsupported]).toEqual([['Workbook', 'Worksheets'], ['Pivot tables', 'External connections']]);
  });

  it('names a file that is no package', async () => {
    await expect(OfficeImportReport(new File(['not a zip'], 'broken.docx'), 'docx')).rejects.toThrow('broken.docx is not a readable .docx file.');
  });

});

describe('preserveSourceFile', () => {
  const deps = (fail?: 'upload' | 'update') => {
    const sent: Record<string, unknown>[] = [];
    const d: PreserveDeps = {
      upload: async (_f, target) => {
        if (fail === 'upload') throw new Error('upload failed');
        expect(target).toEqual({ resourceType: 'office_doc', resourceId: 'd1' });
        return { id: 'f9' };
      },
      setMeta: async (_id, m) => {
        if (fail === 'update') throw new Error('update failed');
        sent.push(m);
      },
      now: () => new Date('2026-02-01T00:00:00.000Z'),
    };
    return { d, sent };
  };

  it('records the stored source by sending only its own meta key', async () => {
    const { d, sent } = deps();
    expect(await preserveSourceFile('d1', new File(['abc'], 'Budget.xlsx'), 'xlsx', d)).toBe('f9');
    expect(sent).toEqual([{
      compatibility: { sourceFormat: 'xlsx', sourceFileId: 'f9', sourceFileName: 'Budget.xlsx', sourceFileSize: 3, preservedAt: '2026-02-01T00:00:00.000Z' },
    }]);
  });

  it.each(['upload', 'update'] as const)('fails the import when the %s fails', async (step) => {
    await expect(preserveSourceFile('d1', new File(['a'], 'a.docx'), 'docx', deps(step).d)).rejects.toThrow(`${step} failed`);
  });
});

it('downloads in a browser through a hidden link and revokes its address 10 s later', () => {
  vi.useFakeTimers();
  const create = vi.fn(() => 'blob:x');
  const revoke = vi.fn();
  Object.assign(URL, { createObjectURL: create, revokeObjectURL: revoke });
  const clicked: string[] = [];
  const click = vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
    clicked.push(this.download);
  });
  browserDownload('Plan.docx', new Blob(['x']));
  expect(clicked).toEqual(['Plan.docx']);
  expect(document.querySelector('a[download]')).toBeNull();
  vi.advanceTimersByTime(DOWNLOAD_URL_LIFETIME_MS - 1);
  expect(revoke).not.toHaveBeenCalled();
  vi.advanceTimersByTime(1);
  expect(revoke).toHaveBeenCalledWith('blob:x');
  click.mockRestore();
  vi.useRealTimers();
});
