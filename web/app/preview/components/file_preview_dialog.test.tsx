import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { FileRecord } from '../../api';
import { FilePreviewDialog } from './file_preview_dialog';

const files = vi.hoisted(() => ({
  downloadFile: vi.fn<(id: string) => Promise<Blob>>(),
  fetchFilePreview: vi.fn<(id: string, kind: string) => Promise<Blob>>(),
  downloadFileToDisk: vi.fn<(id: string, name: string) => Promise<string | null>>(),
  // Where a video or sound plays from is the files hook's business (its own tests).
  useFileMediaSource: vi.fn((id: string) => ({ src: `https://store.test/${id}?sig=s`, error: null, onError: () => {}, onLoadedMetadata: () => {} })),
}));
vi.mock('../../files', () => files);
vi.mock('mammoth', () => {
  const convertToHtml = async () => ({ value: '<p>Minutes</p><img src="x" onerror="alert(1)"><script>alert(2)</script>' });
  return { default: { convertToHtml }, convertToHtml };
});
const DOCX = 'application/vnd.openxmlformats-officedocument.wordprocessingml.document';
const XLSX = 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet';
const pdf = vi.hoisted(() => ({ loadPdf: vi.fn(), renderPage: vi.fn(async () => {}) }));
vi.mock('../lib/render_pdf', () => ({ loadPdf: pdf.loadPdf }));
const toasts = vi.hoisted(() => ({ toastError: vi.fn() }));
vi.mock('@zentrova-one/ui', async (original) => ({ ...(await original<object>()), toastError: toasts.toastError }));

const record = (fields: Partial<FileRecord>): FileRecord => ({ id: 'f1', originalName: 'file', mimeType: 'application/octet-stream', size: 500, ...fields });
const show = (file: FileRecord) => render(<FilePreviewDialog file={file} open onOpenChange={() => {}} />);

const created: Blob[] = [];
beforeEach(() => {
  vi.clearAllMocks();
  created.length = 0;
  URL.createObjectURL = vi.fn((blob: Blob) => {
    created.push(blob);
    return `blob:test/${created.length}`;
  });
  URL.revokeObjectURL = vi.fn();
});

describe('the file preview dialog', () => {
  it.each([
    ['video/webm', 'video'],
    ['audio/ogg', 'audio'],
  ])('plays a %s file from its file source, never reading its bytes into the page', async (mimeType, tag) => {
    const { container } = show(record({ id: 'f7', originalName: 'recording', mimeType }));
    const media = container.ownerDocument.querySelector(tag)!;
    expect(media.getAttribute('src')).toBe('https://store.test/f7?sig=s');
    expect(files.useFileMediaSource).toHaveBeenCalledWith('f7');
    expect(files.downloadFile).not.toHaveBeenCalled();
  });

  it('names the file, its size and type', () => {
    show(record({ originalName: 'notes.bin', size: 500 }));
    expect(screen.getByRole('heading', { name: 'notes.bin' })).toBeTruthy();
    expect(screen.getByText('1 KB · application/octet-stream')).toBeTruthy();
    expect(screen.getByText('No preview available for this file type — download it to view.')).toBeTruthy();
  });

  it('draws a PDF page by page into canvases, with no frame and nothing of the file run as a page', async () => {
    files.downloadFile.mockResolvedValue(new Blob(['%PDF-1.4'], { type: 'application/pdf' }));
    pdf.loadPdf.mockResolvedValue({ pageCount: 2, renderPage: pdf.renderPage, close: vi.fn() });
    const { baseElement } = show(record({ originalName: 'report.pdf', mimeType: 'application/pdf' }));
    expect(await screen.findByRole('img', { name: 'report.pdf, page 2 of 2' })).toBeTruthy();
    expect(pdf.renderPage).toHaveBeenCalledTimes(2);
    expect(baseElement.querySelector('iframe, object, embed')).toBeNull();
  });

  it('shows the download note when a "PDF" is not one (HTML served under the PDF type)', async () => {
    files.downloadFile.mockResolvedValue(new Blob(['<script>parent.__ZENTROVA_ONE__</script>'], { type: 'text/html' }));
    pdf.loadPdf.mockRejectedValue(new Error('Invalid PDF structure'));
    const { baseElement } = show(record({ originalName: 'invoice.pdf', mimeType: 'application/pdf' }));
    expect(await screen.findByText('No preview available for this file type — download it to view.')).toBeTruthy();
    expect(baseElement.innerHTML).not.toContain('<script');
  });

  it('renders a Word document without the scripts or handlers its converter produced', async () => {
    files.downloadFile.mockResolvedValue(new Blob(['PK']));
    show(record({ originalName: 'minutes.docx', mimeType: DOCX }));
    const sheet = await screen.findByTestId('document-html');
    expect(sheet.innerHTML).toBe('<p>Minutes</p><img src="x">');
    expect(sheet.classList.contains("fdp-doc")).toBe(true);
  });

  it('does not download a 60 MiB spreadsheet and shows its extracted text', () => {
    show(record({ originalName: 'big.xlsx', mimeType: XLSX, size: 60 * 1024 * 1024, metadata: { textPreview: 'Q1 totals' } }));
    expect(screen.getByText('Q1 totals')).toBeTruthy();
    expect(files.downloadFile).not.toHaveBeenCalled();
  });

  it('falls back to the extracted text, else the failure note, when conversion fails', async () => {
    files.downloadFile.mockRejectedValue(new Error('gone'));
    show(record({ originalName: 'a.csv', mimeType: 'text/csv' }));
    expect(await screen.findByText("Couldn't render this document — download it to view.")).toBeTruthy();
  });

  it('lists an archive and counts the names not listed', () => {
    const entries = Array.from({ length: 20 }, (_, i) => `src/file${i}.ts`);
    show(record({ originalName: 'src.zip', mimeType: 'application/zip', metadata: { archiveEntries: entries, archiveEntryCount: 120 } }));
    expect(screen.getByText(/src\/file19\.ts/)).toBeTruthy();
    expect(screen.getByText(/…and 100 more/)).toBeTruthy();
  });

  it('saves the file and reports a failed download with a toast', async () => {
    files.downloadFileToDisk.mockRejectedValue(new Error('Download link unavailable'));
    show(record({ originalName: 'a.bin' }));
    await userEvent.click(screen.getByRole('button', { name: 'Download' }));
    await waitFor(() => expect(toasts.toastError).toHaveBeenCalledWith(expect.any(Error), "Couldn't download attachment"));
    expect(files.downloadFileToDisk).toHaveBeenCalledWith('f1', 'a.bin');
  });
});
