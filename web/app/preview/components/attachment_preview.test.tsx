import { QueryClientProvider } from '@tanstack/react-query';
import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { createAppQueryClient } from '../../query';
import { answer, installFakeTransport, resetFakes } from '../../testing';
import { AttachmentPreview } from './attachment_preview';

const files = vi.hoisted(() => ({
  downloadFile: vi.fn(async () => new Blob(['full'])),
  fetchFilePreview: vi.fn(async () => new Blob(['small'])),
  downloadFileToDisk: vi.fn(async () => 'saved'),
}));
vi.mock('../../files', () => files);

function show(fileId: string, record: object | null) {
  installFakeTransport(() => (record ? answer(200, record) : answer(404, { message: 'File not found' })));
  return render(
    <QueryClientProvider client={createAppQueryClient()}>
      <AttachmentPreview fileId={fileId} />
    </QueryClientProvider>,
  );
}

beforeEach(() => {
  vi.clearAllMocks();
  URL.createObjectURL = vi.fn(() => 'blob:test/1');
  URL.revokeObjectURL = vi.fn();
});
afterEach(resetFakes);

describe('an attachment shown inline', () => {
  it('shows an image as a button that opens the preview, and releases its address when it goes away', async () => {
    const view = show('f1', { id: 'f1', originalName: 'photo.png', mimeType: 'image/png', size: 2048 });
    const button = await screen.findByRole('button', { name: 'Preview photo.png' });
    await waitFor(() => expect(files.fetchFilePreview).toHaveBeenCalledWith('f1', 'preview'));
    expect(screen.getByText('2 KB')).toBeTruthy();
    await userEvent.click(button);
    expect(await screen.findByRole('dialog')).toBeTruthy();
    view.unmount();
    expect(URL.revokeObjectURL).toHaveBeenCalledWith('blob:test/1');
  });

  it('shows a document as a row that saves the file', async () => {
    show('f2', { id: 'f2', originalName: 'plan.docx', mimeType: 'application/msword', size: 500 });
    await userEvent.click(await screen.findByRole('button', { name: 'Download plan.docx' }));
    expect(files.downloadFileToDisk).toHaveBeenCalledWith('f2', 'plan.docx');
    expect(screen.getByRole('button', { name: 'Open plan.docx' })).toBeTruthy();
  });

  it('offers nothing to open while the record loads', () => {
    show('f3', null);
    expect(screen.getByText('Loading attachment…')).toBeTruthy();
    expect((screen.getByRole('button', { name: 'Attachment unavailable' }) as HTMLButtonElement).disabled).toBe(true);
  });
});
