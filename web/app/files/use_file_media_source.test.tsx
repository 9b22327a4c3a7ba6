import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import type { FileRecord } from './types';
import { useFileMediaSource } from './use_file_media_source';

const api = vi.hoisted(() => ({
  getFile: vi.fn<(id: string) => Promise<Partial<FileRecord>>>(),
  downloadFile: vi.fn<(id: string) => Promise<Blob>>(),
}));
vi.mock('./api', () => api);

function Player({ id }: { id: string }) {
  const { src, error, onError, onLoadedMetadata } = useFileMediaSource(id);
  if (error) return <p>failed</p>;
  return src ? <video data-testid="v" src={src} onError={onError} onLoadedMetadata={onLoadedMetadata} /> : <p>loading</p>;
}
const video = () => screen.findByTestId('v') as Promise<HTMLVideoElement>;

beforeEach(() => {
  vi.clearAllMocks();
  URL.createObjectURL = vi.fn(() => 'blob:test/1');
  URL.revokeObjectURL = vi.fn();
});

it.each([
  ['plays from the signed address and never reads the bytes into the page', 'https://store.test/f1?sig=a', 'https://store.test/f1?sig=a', 0],
  ['plays from the bytes when the record has no signed address', undefined, 'blob:test/1', 1],
])('%s', async (_case, downloadUrl, src, reads) => {
  api.getFile.mockResolvedValue({ id: 'f1', downloadUrl });
  api.downloadFile.mockResolvedValue(new Blob(['v'], { type: 'video/webm' }));
  const { unmount } = render(<Player id="f1" />);
  expect((await video()).getAttribute('src')).toBe(src);
  expect(api.downloadFile).toHaveBeenCalledTimes(reads);
  unmount();
  expect(URL.revokeObjectURL).toHaveBeenCalledTimes(reads);
});

it('reads a fresh signed address once when playing fails (it may have expired) and goes on where it stopped', async () => {
  api.getFile.mockResolvedValueOnce({ id: 'f1', downloadUrl: 'https://store.test/f1?sig=old' }).mockResolvedValueOnce({ id: 'f1', downloadUrl: 'https://store.test/f1?sig=new' });
  render(<Player id="f1" />);
  const first = await video();
  first.currentTime = 42;
  fireEvent.error(first);
  await waitFor(() => expect(screen.getByTestId('v').getAttribute('src')).toBe('https://store.test/f1?sig=new'));
  const again = screen.getByTestId('v') as HTMLVideoElement;
  again.currentTime = 0;
  fireEvent.loadedMetadata(again);
  expect(again.currentTime).toBe(42);
  // A second failure is final.
  fireEvent.error(again);
  expect(await screen.findByText('failed')).toBeTruthy();
  expect(api.getFile).toHaveBeenCalledTimes(2);
});

it.each([
  ['the record cannot be read', () => api.getFile.mockRejectedValue(new Error('gone'))],
  [
    'the bytes cannot be read',
    () => {
      api.getFile.mockResolvedValue({ id: 'f1', downloadUrl: undefined });
      api.downloadFile.mockRejectedValue(new Error('gone'));
    },
  ],
])('reports a failure when %s', async (_case, arrange) => {
  arrange();
  render(<Player id="f1" />);
  expect(await screen.findByText('failed')).toBeTruthy();
});

it('a failure of bytes already played is final (there is no address to refresh)', async () => {
  api.getFile.mockResolvedValue({ id: 'f1', downloadUrl: undefined });
  api.downloadFile.mockResolvedValue(new Blob(['v']));
  render(<Player id="f1" />);
  fireEvent.error(await video());
  expect(await screen.findByText('failed')).toBeTruthy();
  expect(api.getFile).toHaveBeenCalledTimes(1);
});
