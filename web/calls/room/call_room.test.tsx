import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { setActiveOrganisation } from '../../app/auth';
import { PermissionProvider } from '../../app/permissions';
import type { PermissionUser } from '@zentrova-one/authorization';
import { RealtimeContext, type RealtimeValue } from '../../app/realtime';
import { answer, installFakeClock, installFakeRoutes, installMemoryVault, resetFakes } from '../../app/testing';
import type { RoomEvent } from '../sfu/sfu_client';
import { CallRoom, type CallRoomProps } from './call_room';

const files = vi.hoisted(() => ({ fetchFilePreview: vi.fn(async () => new Blob(['small'])), downloadFile: vi.fn(async () => new Blob(['full'])) }));
vi.mock('../../app/files', async (original) => ({ ...(await original<object>()), ...files }));
const recorders = vi.hoisted(() => ({ fed: [] as MediaStream[][] }));
vi.mock('./meeting_recorder', async (original) => ({
  ...(await original<object>()),
  MeetingRecorder: class {
    start = async () => undefined;
    stop = async () => null;
    updateAudioStreams = (streams: MediaStream[]) => void recorders.fed.push([...streams]);
  },
}));
vi.mock('../transcription/use_live_transcription', () => ({ useLiveTranscription: () => ({ partial: '', active: false }) }));
const toasts = vi.hoisted(() => ({ info: [] as string[], success: [] as string[] }));
vi.mock('@zentrova-one/ui', async (original) => {
  const ui = await original<typeof import('@zentrova-one/ui')>();
  return { ...ui, toast: { ...ui.toast, info: (t: string) => void toasts.info.push(t), success: (t: string) => void toasts.success.push(t) } };
});

function hub() {
  const handlers = new Map<string, Array<(p: unknown) => void>>();
  const value = {
    onRealtimeEvent: (event: string, handler: (p: unknown) => void) => {
      handlers.set(event, [...(handlers.get(event) ?? []), handler]);
      return () => handlers.set(event, (handlers.get(event) ?? []).filter((h) => h !== handler));
    },
    sendCallRing: vi.fn(),
  } as unknown as RealtimeValue;
  return { value, emit: (event: string, payload: unknown) => act(() => (handlers.get(event) ?? []).forEach((h) => h(payload))) };
}

function relay() {
  let handler: ((e: RoomEvent) => void) | null = null;
  return {
    onRoomEvent: (h: (e: RoomEvent) => void) => {
      handler = h;
      return () => void (handler = null);
    },
    emit: (e: RoomEvent) => act(() => handler?.(e)),
    sent: [] as unknown[],
  };
}

const member = (permissions: string[]): PermissionUser => ({
  id: 'me', organisationId: 'org-1', permissions, dataScopes: [], isSuperAdmin: false, roleName: 'Member', roleCategory: 'administrative',
});

function mount(extra: Partial<CallRoomProps> = {}, permissions: string[] = []) {
  const h = hub();
  const r = relay();
  const props: CallRoomProps = {
    user: { id: 'me', email: 'me@x.io', firstName: 'Mia' },
    meetingId: 'm1',
    meeting: { id: 'm1', title: 'Sync', status: 'started', type: 'meeting', createdBy: 'host' },
    localStream: null,
    localScreenStream: null,
    localVideoEnabled: false,
    localAudioEnabled: true,
    remoteStreams: [],
    participants: [],
    activeSpeakerId: null,
    screenShareEnabled: false,
    isRecording: false,
    isHost: false,
    myParticipantId: 'p-me',
    onLeave: vi.fn(),
    onToggleAudio: vi.fn(),
    onToggleVideo: vi.fn(),
    onToggleScreenShare: vi.fn(),
    onSetAudioEnabled: vi.fn(),
    onSetVideoEnabled: vi.fn(),
    sendRoomEvent: (data) => void r.sent.push(data),
    onRoomEvent: r.onRoomEvent,
    ...extra,
  };
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const wrap = (node: ReactNode) => (
    <QueryClientProvider client={client}>
      <PermissionProvider user={member(permissions)}>
        <RealtimeContext.Provider value={h.value}>{node}</RealtimeContext.Provider>
      </PermissionProvider>
    </QueryClientProvider>
  );
  const view = render(wrap(<CallRoom {...props} />));
  return { h, r, props, rerender: (more: Partial<CallRoomProps>) => view.rerender(wrap(<CallRoom {...props} {...more} />)) };
}

let server: ReturnType<typeof installFakeRoutes>;
beforeEach(() => {
  resetFakes();
  installFakeClock();
  installMemoryVault();
  setActiveOrganisation('org-1');
  toasts.info.length = 0;
  toasts.success.length = 0;
  URL.createObjectURL = vi.fn(() => 'blob:room/1');
  URL.revokeObjectURL = vi.fn();
  server = installFakeRoutes({
    'GET /meetings/m1/messages': answer(200, { items: [] }),
    'GET /meetings/m1/raise-hands': answer(200, [{ userId: 'ann', raised: true }, { userId: 'bo', raised: false }]),
    'POST /meetings/m1/share-link': answer(200, { url: 'https://x.io/join/t', expiresAt: 'later' }),
    'POST /meetings/m1/messages': answer(200, { id: 'k1', userId: 'me', senderName: 'Mia', content: 'hello', attachments: [], reactions: [], createdAt: '2026-12-16T10:00:00Z' }),
    'POST /users/batch': answer(200, []),
  });
});

it('lists a chat message once when it comes both from the hub and as the answer, and relays it to guests', async () => {
  const { h, r } = mount();
  await waitFor(() => expect(screen.getByText("You're the only one here")).toBeTruthy());
  fireEvent.change(screen.getAllByPlaceholderText('Type Something...')[0]!, { target: { value: ' hello ' } });
  fireEvent.click(screen.getAllByRole('button', { name: 'Send message' })[0]!);
  await waitFor(() => expect(screen.getAllByTestId('meeting-message')).toHaveLength(1));
  h.emit('meeting.chat.created', { meetingId: 'm1', id: 'k1', userId: 'me', senderName: 'Mia', content: 'hello', attachments: [], reactions: [], createdAt: '2026-12-16T10:00:00Z' });
  expect(screen.getAllByTestId('meeting-message')).toHaveLength(1);
  expect(server.to('POST /meetings/m1/messages')[0]!.body).toEqual({ content: 'hello', attachments: [], replyToId: null });
  expect(r.sent).toContainEqual(expect.objectContaining({ kind: 'chat', message: expect.objectContaining({ id: 'k1', name: 'Mia' }) }));
});

it('floats a reaction met on both channels once, for 2500 ms', async () => {
  vi.useFakeTimers({ shouldAdvanceTime: true });
  const { h, r } = mount();
  h.emit('meeting.reaction.created', { meetingId: 'm1', id: 'x1', emoji: '🎉', userId: 'me' });
  r.emit({ from: 'p2', displayName: 'Bo', userId: 'bo', data: { kind: 'reaction', emoji: '🎉', id: 'x1' } });
  expect(screen.getAllByTestId('floating-reaction')).toHaveLength(1);
  await act(() => vi.advanceTimersByTimeAsync(2500));
  expect(screen.queryAllByTestId('floating-reaction')).toHaveLength(0);
  vi.useRealTimers();
});

it('obeys moderation only from the meeting creator and only when it names the member', async () => {
  const { r, props } = mount();
  r.emit({ from: 'p9', displayName: 'Mal', userId: 'mal', data: { kind: 'moderate_media', by: 'host', targetUserId: 'me', media: 'audio', enabled: false } });
  r.emit({ from: 'p1', displayName: 'Host', userId: 'host', data: { kind: 'moderate_media', by: 'host', targetUserId: 'other', media: 'audio', enabled: false } });
  expect(props.onSetAudioEnabled).not.toHaveBeenCalled();
  r.emit({ from: 'p1', displayName: 'Host', userId: 'host', data: { kind: 'moderate_media', by: 'host', participantId: 'p-me', media: 'audio', enabled: false } });
  expect(props.onSetAudioEnabled).toHaveBeenCalledWith(false);
  expect(toasts.info).toEqual(['The host muted your microphone']);
});

describe('the host switching a member on only asks', () => {
  const ask = (r: ReturnType<typeof relay>, media: 'audio' | 'video') =>
    r.emit({ from: 'p1', displayName: 'Host', userId: 'host', data: { kind: 'moderate_media', by: 'host', participantId: 'p-me', media, enabled: true } });

  it.each([
    ['audio', 'The host asks you to unmute your microphone', 'onSetAudioEnabled', 'The host unmuted your microphone'],
    ['video', 'The host asks you to turn on your camera', 'onSetVideoEnabled', 'The host turned on your camera'],
  ] as const)('%s: nothing changes until the member allows it', async (media, question, setter, done) => {
    const { r, props } = mount();
    ask(r, media);
    expect(screen.getByRole('alertdialog', { name: question })).toBeTruthy();
    expect(props[setter]).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole('button', { name: 'Allow' }));
    expect(props[setter]).toHaveBeenCalledWith(true);
    expect(toasts.info).toEqual([done]);
    expect(screen.queryByRole('alertdialog')).toBeNull();
  });

  it('a member who declines stays muted, and a later mute order closes a pending question', async () => {
    const { r, props } = mount();
    ask(r, 'audio');
    fireEvent.click(screen.getByRole('button', { name: 'Not now' }));
    expect(screen.queryByRole('alertdialog')).toBeNull();
    ask(r, 'audio');
    r.emit({ from: 'p1', displayName: 'Host', userId: 'host', data: { kind: 'moderate_media', by: 'host', participantId: 'p-me', media: 'audio', enabled: false } });
    expect(screen.queryByRole('alertdialog')).toBeNull();
    expect(vi.mocked(props.onSetAudioEnabled).mock.calls).toEqual([[false]]);
  });

  it('a question from anyone but the host is never shown', async () => {
    const { r } = mount();
    r.emit({ from: 'p9', displayName: 'Mal', userId: 'mal', data: { kind: 'moderate_media', by: 'host', participantId: 'p-me', media: 'audio', enabled: true } });
    expect(screen.queryByRole('alertdialog')).toBeNull();
  });
});

it.each([
  ['meeting', 1],
  ['call', 0],
  ['voice_call', 0],
])('a %s fetches its invite link %i times', async (type, times) => {
  mount({ meeting: { id: 'm1', title: 'T', status: 'started', type, createdBy: 'host' } });
  await waitFor(() => expect(server.to('GET /meetings/m1/raise-hands')).toHaveLength(1));
  await new Promise((resolve) => setTimeout(resolve, 10));
  expect(server.to('POST /meetings/m1/share-link')).toHaveLength(times);
});

it('shows the layout with the participants and moderation controls for the host', async () => {
  const { r } = mount({
    isHost: true,
    meeting: { id: 'm1', title: 'Sync', status: 'started', type: 'meeting', createdBy: 'me', invitees: [{ userId: 'zed' }] },
    participants: [{ id: 'p2', displayName: 'Ann', userId: 'ann' }],
  });
  await waitFor(() => expect(screen.getAllByText('Ann').length).toBeGreaterThan(0));
  r.emit({ from: 'p2', displayName: 'Ann', userId: 'ann', data: { kind: 'media_state', audioEnabled: true, videoEnabled: false, screenSharing: false } });
  fireEvent.click(screen.getAllByRole('button', { name: 'Mute Ann' })[0]!);
  expect(r.sent).toContainEqual({ kind: 'moderate_media', targetUserId: 'ann', participantId: 'p2', media: 'audio', enabled: false, by: 'me' });
  expect(screen.getAllByText('Not yet joined (1)').length).toBeGreaterThan(0);
  expect(screen.getAllByRole('button', { name: 'Unmute Ann' }).length).toBeGreaterThan(0);
  // Asking Ann to unmute leaves her shown muted until her own media state says otherwise.
  fireEvent.click(screen.getAllByRole('button', { name: 'Unmute Ann' })[0]!);
  expect(r.sent).toContainEqual({ kind: 'moderate_media', targetUserId: 'ann', participantId: 'p2', media: 'audio', enabled: true, by: 'me' });
  expect(screen.getAllByRole('button', { name: 'Unmute Ann' }).length).toBeGreaterThan(0);
  r.emit({ from: 'p2', displayName: 'Ann', userId: 'ann', data: { kind: 'media_state', audioEnabled: true, videoEnabled: false, screenSharing: false } });
  expect(screen.getAllByRole('button', { name: 'Mute Ann' }).length).toBeGreaterThan(0);
});

const chatMessage = (id: string, content: string, attachments: object[] = []) => ({
  id, userId: 'ann', senderName: 'Ann', content, attachments, reactions: [], createdAt: '2026-12-16T10:00:00Z', updatedAt: '2026-12-16T10:00:00Z',
});

describe('creating a task from a chat message', () => {
  it.each([
    ['offered to a member who may create tasks, for a message with text', ['collaboration.task.create'], 'Ship the build', 1],
    ['not offered to a member without the permission', [], 'Ship the build', 0],
    ['not offered for a file shared without text', ['collaboration.task.create'], '  ', 0],
  ])('%s', async (_case, permissions, content, count) => {
    server.routes['GET /meetings/m1/messages'] = (answer(200, { items: [chatMessage('k1', content)] }));
    mount({}, permissions);
    await screen.findAllByTestId('meeting-message');
    expect(screen.queryAllByRole('button', { name: 'Create task' })).toHaveLength(count);
  });

  it('sends the message to the chosen project with the long text cut for the title and kept whole below', async () => {
    const long = `Plan ${'the release '.repeat(20)}`.trim();
    server.routes['GET /meetings/m1/messages'] = (answer(200, { items: [chatMessage('k1', long)] }));
    server.routes['GET /auth/me'] = (answer(200, { id: 'me', email: 'me@x.io' }));
    server.routes['GET /projects'] = (answer(200, [
      { id: 'pr1', name: 'Apollo', members: [{ id: 'x', userId: 'me' }] },
      { id: 'pr2', name: 'Not mine', members: [{ id: 'y', userId: 'zed' }] },
    ]));
    server.routes['POST /tasks/from-message'] = ((r) => answer(201, { id: 't1', ...(r.body as object) }));
    mount({}, ['collaboration.task.create']);
    fireEvent.click(await screen.findByRole('button', { name: 'Create task' }));
    const dialog = await screen.findByRole('dialog');
    await waitFor(() => expect(screen.getByRole('option', { name: 'Apollo' })).toBeTruthy());
    expect(screen.queryByRole('option', { name: 'Not mine' })).toBeNull();
    expect((screen.getByLabelText('Task title') as HTMLInputElement).value).toBe(long.slice(0, 140).trimEnd());
    fireEvent.click(within(dialog).getAllByRole('button', { name: 'Create task' }).at(-1)!);
    await waitFor(() => expect(toasts.success).toEqual(['Task created in Apollo']));
    expect(server.to('POST /tasks/from-message')[0]!.body).toEqual({
      projectId: 'pr1', messageId: 'k1', title: long.slice(0, 140).trimEnd(), description: long, status: 'todo', priority: 'medium',
    });
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
  });
});

it('previews chat attachments: a picture inline, another file by name and size with a download', async () => {
  server.routes['GET /meetings/m1/messages'] = (answer(200, {
    items: [chatMessage('k1', '', [
      { fileId: 'f1', name: 'photo.png', mimeType: 'image/png', size: 2048, url: 'javascript:alert(1)' },
      { fileId: 'f2', name: 'plan.pdf', mimeType: 'application/pdf', size: 500 },
    ])],
  }));
  server.routes['GET /files/f1'] = (answer(200, { id: 'f1', originalName: 'photo.png', mimeType: 'image/png', size: 2048 }));
  server.routes['GET /files/f2'] = (answer(200, { id: 'f2', originalName: 'plan.pdf', mimeType: 'application/pdf', size: 500 }));
  mount();
  expect(await screen.findByRole('button', { name: 'Preview photo.png' })).toBeTruthy();
  await waitFor(() => expect(document.querySelector('img[src="blob:room/1"]')).toBeTruthy());
  expect(screen.getByRole('button', { name: 'Download plan.pdf' })).toBeTruthy();
  expect(screen.getByText('2 KB')).toBeTruthy();
  const addresses = [...screen.getByTestId('meeting-message').querySelectorAll('[src], [href]')].map((e) => e.getAttribute('src') ?? e.getAttribute('href'));
  expect(addresses).toEqual(['blob:room/1']);
});

it("keeps a muted host's voice out of the recording and follows the microphone while recording", async () => {
  recorders.fed.length = 0;
  server.routes['POST /meetings/m1/recording'] = answer(200, { recording: true });
  const audioStream = (id: string) => {
    const track = { id: `${id}-track`, kind: 'audio', enabled: true, readyState: 'live' };
    return { id, getTracks: () => [track], getAudioTracks: () => [track], getVideoTracks: () => [] } as unknown as MediaStream;
  };
  const mic = audioStream('mic');
  const ann = audioStream('ann');
  const { rerender } = mount({
    isHost: true,
    localStream: mic,
    localAudioEnabled: false,
    remoteStreams: [{ participantId: 'p2', stream: ann }],
    meeting: { id: 'm1', title: 'Sync', status: 'started', type: 'meeting', createdBy: 'me' },
  });
  fireEvent.click(screen.getAllByRole('button', { name: 'Start recording' })[0]!);
  await waitFor(() => expect(recorders.fed.length).toBeGreaterThan(0));
  expect(recorders.fed.at(-1)).toEqual([ann]);
  rerender({ localAudioEnabled: true });
  expect(recorders.fed.at(-1)).toEqual([mic, ann]);
  rerender({ localAudioEnabled: false });
  expect(recorders.fed.at(-1)).toEqual([ann]);
});
