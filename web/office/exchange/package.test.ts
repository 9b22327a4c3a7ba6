// @vitest-environment jsdom
import JSZip from 'jszip';
import { docxToHtml, ImportError } from '../doc/transfer';
import { PptxError, PptxImporter } from '../slides/pptx';
import { openPackage, PackageTooLarge } from './package';
import { OfficeImportReport } from './report';
import { handMadeZip, measured } from './test_packages';

const MB = 1024 * 1024;
const piece = 'a'.repeat(MB);

describe('bounded package reading', () => {
  let lyingDocx: File;
  let hugeSlide: File;
  beforeAll(async () => {
    // 700 MB of body that declares 1,000 bytes.
    lyingDocx = new File([await handMadeZip([
      { name: '[Content_Types].xml', text: '<Types/>' },
      { name: 'word/document.xml', text: '<w:document><w:body><w:p><w:r><w:t>', repeat: { piece, times: 700 }, declared: 1000 },
    ]) as BlobPart], 'liar.docx');
    // An honest 300 MB first slide.
    hugeSlide = new File([await handMadeZip([
      { name: 'ppt/presentation.xml', text: '<p:presentation/>' },
      { name: 'ppt/slides/slide1.xml', text: '<p:sld><p:cSld><p:spTree><p:sp><p:txBody><a:p><a:r><a:t>', repeat: { piece, times: 300 } },
    ]) as BlobPart], 'huge.pptx');
  }, 120_000);

  it('builds small fixtures: the lying package is under 1 MB', () => {
    expect(lyingDocx.size).toBeLessThan(MB);
    expect(hugeSlide.size).toBeLessThan(MB);
  });

  it.each([
    ['the package report', () => OfficeImportReport(lyingDocx, 'docx'), Error, /^liar\.docx is too large to import: word\/document\.xml unpacks to more than 32 MB\.$/],
    ['the .docx converter', () => docxToHtml(lyingDocx), ImportError, /^That file is too large to import: word\/document\.xml unpacks to more than 32 MB\.$/],
    ['the deck importer', () => PptxImporter(hugeSlide), PptxError, /^That file is too large to import: ppt\/slides\/slide1\.xml unpacks to more than 32 MB\.$/],
  ])('%s refuses a bomb within 150 MB of memory', async (_name, run, kind, message) => {
    // The time it takes is a figure of the benchmark (bench/packages.ts), not of this test.
    const { result, peakMb } = await measured<unknown>(run);
    expect(result).toBeInstanceOf(kind);
    expect((result as Error).message).toMatch(message);
    expect(peakMb).toBeLessThan(150);
  });

  it('counts the whole package as well as each part', async () => {
    const zip = new JSZip();
    for (let i = 0; i < 4; i++) zip.file(`word/media/image${i}.png`, 'x'.repeat(1000));
    const bytes = await zip.generateAsync({ type: 'uint8array', compression: 'DEFLATE' });
    const pkg = await openPackage(bytes, { entryBytes: 1500, totalBytes: 3500, entries: 10 });
    for (let i = 0; i < 3; i++) expect((await pkg.bytes(`word/media/image${i}.png`))!.length).toBe(1000);
    await expect(pkg.bytes('word/media/image3.png')).rejects.toThrow(new PackageTooLarge('its content unpacks to more than the import allows'));
    await expect(openPackage(bytes, { entryBytes: 1500, totalBytes: 3500, entries: 3 })).rejects.toThrow('it holds more than 3 files');
  });

  it('refuses a part whose size lies within the caps as damaged, and repacks honest parts at their true sizes', async () => {
    const liar = await handMadeZip([{ name: 'word/document.xml', text: '<w:body>hello</w:body>', declared: 3 }]);
    await expect(OfficeImportReport(new File([liar as BlobPart], 'small.docx'), 'docx')).rejects.toThrow('small.docx is not a readable .docx file.');
    const honest = await handMadeZip([{ name: 'word/document.xml', text: '<w:body>hello</w:body>' }, { name: 'word/styles.xml', text: '<w:styles/>' }]);
    const again = await JSZip.loadAsync(await (await openPackage(honest)).repack({ 'word/styles.xml': '<w:styles>new</w:styles>' }));
    expect(await again.file('word/document.xml')!.async('string')).toBe('<w:body>hello</w:body>');
    expect(await again.file('word/styles.xml')!.async('string')).toBe('<w:styles>new</w:styles>');
  });
});
