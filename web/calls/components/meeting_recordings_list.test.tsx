import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { MeetingRecordingsList, recordingGroups } from './meeting_recordings_list';

const files = vi.hoisted(() => ({ downloads: [] as string[], failing: false }));
vi.mock('../../app/files', () => ({
  // Where a file plays from is the files hook's business (its own tests); here it answers the store's address.
  useFileMediaSource: (id: string) => {
    if (!files.downloads.includes(id)) files.downloads.push(id);
    return { src: files.failing ? null : `https://store.example/${id}?sig=x`, error: files.failing ? new Error('gone') : null, onError: () => {}, onLoadedMetadata: () => {} };
  },
  downloadFileToDisk: async () => null,
}));
const FILES = [
  { id: 'f1', originalName: 'standup.webm', mimeType: 'video/webm', size: 2048, resourceId: 'm1', createdAt: '2026-01-02T10:00:00Z', downloadUrl: 'https://store.example/f1?sig=x' },
  { id: 'f2', originalName: 'old.webm', mimeType: 'video/webm', size: 10, resourceId: 'm2', createdAt: '2026-01-01T10:00:00Z' },
];
const listed = vi.hoisted(() => ({ data: [] as object[] }));
vi.mock('../../app/query', () => ({ useMeetingRecordings: () => ({ data: listed.data }) }));

it('groups files by meeting, newest group first', () => {
  const groups = recordingGroups([
    { id: 'a', originalName: '', mimeType: '', size: 1, resourceId: 'm1', createdAt: '2026-01-01' },
    { id: 'b', originalName: '', mimeType: '', size: 1, createdAt: '2026-01-03' },
  ]);
  expect(groups.map((g) => g.meetingId)).toEqual(['unknown', 'm1']);
});

beforeEach(() => {
  listed.data = FILES;
  files.downloads.length = 0;
  files.failing = false;
});

it('plays a recording from the address its file source gives, with controls, at once', async () => {
  render(<MeetingRecordingsList meetings={[{ id: 'm1', title: 'Standup', status: 'ended' }]} />);
  expect(screen.getByText('Standup')).toBeTruthy();
  expect(screen.getAllByRole('button', { name: 'Play' })).toHaveLength(1);
  fireEvent.click(screen.getByRole('button', { name: 'Play' }));
  const video = (await screen.findByTestId('recording-video')) as HTMLVideoElement;
  expect(video.getAttribute('src')).toBe('https://store.example/f1?sig=x');
  expect(video.controls && video.autoplay).toBe(true);
  expect(files.downloads).toEqual(['f1']);
});

it('closes the player when the recording cannot be loaded', async () => {
  files.failing = true;
  render(<MeetingRecordingsList meetings={[{ id: 'm1', title: 'Standup', status: 'ended' }]} />);
  fireEvent.click(screen.getByRole('button', { name: 'Play' }));
  await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
  expect(screen.queryByTestId('recording-video')).toBeNull();
});

it.each([
  ['a processed video from the list (which carries no download address) can be played', { mimeType: 'video/webm', status: 'processed' }, 1],
  ['a quarantined video cannot', { mimeType: 'video/webm', status: 'quarantined' }, 0],
  ['a processed file that is not a video cannot', { mimeType: 'audio/ogg', status: 'processed' }, 0],
])('%s', async (_case, file, plays) => {
  listed.data = [{ id: 'f9', originalName: 'review.webm', size: 4096, resourceId: 'm1', createdAt: '2026-01-03T10:00:00Z', ...file }];
  render(<MeetingRecordingsList meetings={[]} />);
  expect(screen.queryAllByRole('button', { name: 'Play' })).toHaveLength(plays);
  if (!plays) return;
  fireEvent.click(screen.getByRole('button', { name: 'Play' }));
  await screen.findByTestId('recording-video');
  expect(files.downloads).toEqual(['f9']);
});
