import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { PermissionUser } from '@zentrova-one/authorization';
import { setActiveOrganisation } from '../../app/auth';
import { PermissionProvider } from '../../app/permissions';
import { answer, installFakeClock, installFakeRoutes, installMemoryVault, resetFakes, type FakeAnswer } from '../../app/testing';
import { INTEGRITY_TEXT as T, IntegrityReport } from './integrity_report';

const ORG = 'org-1';
const member = (permissions: string[]): PermissionUser => ({
  id: 'u1', organisationId: ORG, permissions, dataScopes: [], isSuperAdmin: false, roleName: 'Recruiter', roleCategory: 'administrative',
});
const SIGNALS = {
  summary: { totalEvents: 2, faceMissingEvents: 1, multipleFaceEvents: 1, reviewRecommended: true, monitoringStatus: 'active' },
  events: [
    { id: 'e1', type: 'FACE_NOT_DETECTED', severity: 'medium', offsetMs: 65_400, durationMs: 1250 },
    { id: 'e2', type: 'MULTIPLE_FACES', severity: 'high', offsetMs: 3_725_000, confidence: 0.873, metadata: { faceCount: 2 } },
  ],
};
const RECORDING = { id: 'f1', originalName: 'meeting-recording-s1.webm', mimeType: 'video/webm', size: 10, resourceType: 'meeting', resourceId: 's1', downloadUrl: 'http://files.test/f1' };

beforeEach(() => {
  resetFakes();
  installFakeClock();
  installMemoryVault();
  setActiveOrganisation(ORG);
});
afterEach(() => setActiveOrganisation(null));

function mount(props: { live: boolean; onSeek?: (ms: number) => void }, integrity: FakeAnswer, permissions = ['interview.interview.view', 'interview.candidate.delete']) {
  const server = installFakeRoutes({
    'GET /interview/sessions/s1/integrity': () => integrity,
    'DELETE /interview/sessions/s1/integrity': answer(204),
    'GET /files': answer(200, [RECORDING]),
  });
  const client = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}>
      <PermissionProvider user={member(permissions)}>{children}</PermissionProvider>
    </QueryClientProvider>
  );
  render(<IntegrityReport sessionId="s1" {...props} />, { wrapper });
  return server;
}

it('after the interview: chips, counters, the recording, and rows that seek it', async () => {
  const play = vi.spyOn(HTMLMediaElement.prototype, 'play').mockRejectedValue(new Error('not allowed'));
  const onSeek = vi.fn();
  mount({ live: false, onSeek }, answer(200, SIGNALS));
  expect(await screen.findByText(T.reviewRecommended)).toBeTruthy();
  expect(screen.queryByText(T.live)).toBeNull();
  const counter = (label: string) => screen.getByText(label).closest('div')!;
  expect(within(counter('Integrity signals')).getByText('2')).toBeTruthy();
  expect(counter('Integrity signals').dataset.highlighted).toBe('true');
  expect(within(counter('Additional people')).getByText('0')).toBeTruthy();

  const video = (await screen.findByText(T.recording)).parentElement!.querySelector('video')!;
  expect(video.getAttribute('src')).toBe(RECORDING.downloadUrl);
  expect(video.getAttribute('preload')).toBe('metadata');
  expect(screen.getByText(T.recordingNote)).toBeTruthy();

  const row = screen.getByRole('button', { name: /01:02:05.*Additional face detected.*2 faces · confidence 87%.*Review recommended/ });
  await userEvent.click(row);
  expect(onSeek).toHaveBeenCalledWith(3_725_000);
  expect(video.currentTime).toBe(3725);
  expect(play).toHaveBeenCalled();
  expect(screen.getByRole('button', { name: /01:05.*Face not detected.*1\.3 sec.*Elevated signal/ })).toBeTruthy();
  expect(screen.getByText(T.closing)).toBeTruthy();
});

it('while live: polls, looks up no recording, and rows cannot seek', async () => {
  const server = mount({ live: true }, answer(200, SIGNALS));
  expect(await screen.findByText(T.live)).toBeTruthy();
  expect(screen.getByText('Face not detected').closest('button')).toBeNull();
  expect(server.to('GET /files')).toEqual([]);
  expect(screen.queryByText(T.recording)).toBeNull();
});

it.each([
  ['a failed load', answer(500, { message: 'boom' }), T.loadFailed],
  ['no summary and no events', answer(200, { summary: null, events: [] }), T.inactive],
  ['a summary without events', answer(200, { summary: { totalEvents: 0, monitoringStatus: 'unavailable' }, events: [] }), T.noSignals],
])('%s', async (_, integrity, text) => {
  mount({ live: false }, integrity);
  expect(await screen.findByText(text)).toBeTruthy();
});

it('a summary-less answer with events still counts them, with no elevated signals', async () => {
  mount({ live: false }, answer(200, { summary: null, events: SIGNALS.events }));
  expect(await screen.findByText(T.noElevated)).toBeTruthy();
  expect(within(screen.getByText('Integrity signals').closest('div')!).getByText('2')).toBeTruthy();
});

it('deletes after the confirmation, and only for members who may', async () => {
  const server = mount({ live: false }, answer(200, SIGNALS));
  const user = userEvent.setup();
  await user.click(await screen.findByRole('button', { name: T.delete }));
  expect(screen.getByText(T.confirmTitle)).toBeTruthy();
  await user.click(screen.getByRole('button', { name: 'Cancel' }));
  expect(server.to('DELETE /interview/sessions/s1/integrity')).toEqual([]);
  await user.click(screen.getByRole('button', { name: T.delete }));
  await user.click(screen.getByRole('button', { name: T.confirmDelete }));
  await waitFor(() => expect(server.to('DELETE /interview/sessions/s1/integrity')).toHaveLength(1));
  await waitFor(() => expect(server.to('GET /interview/sessions/s1/integrity').length).toBeGreaterThan(1));
});

it('hides "Delete data" without the right', async () => {
  mount({ live: false }, answer(200, SIGNALS), ['interview.interview.view']);
  expect(await screen.findByText(T.reviewRecommended)).toBeTruthy();
  expect(screen.queryByRole('button', { name: T.delete })).toBeNull();
});
