import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { installFakeShell, removeFakeShell } from '../../app/testing';
import { describeMediaError } from './describe_media_error';
import { frameLevel, litBars } from './level_meter';
import { meetingTimeText, participantCount } from './prejoin_rules';
import { PrejoinScreen } from './prejoin_screen';
import { defaultDevices } from './use_media_devices';

const camera = {
  devices: [{ id: '0', name: 'Built-in Camera', isDefault: true }],
  selectedIndex: 0 as number | null,
  setSelectedIndex: vi.fn(),
  error: null,
  enabled: false,
  setEnabled: vi.fn((on: boolean) => void (camera.enabled = on)),
  videoStream: null,
  running: false,
  ensureStream: vi.fn(async () => null),
  videoEffect: 'none' as const,
  setVideoEffect: vi.fn(),
};
const microphone = {
  devices: [],
  selectedIndex: null,
  setSelectedIndex: vi.fn(),
  enabled: true,
  setEnabled: vi.fn((on: boolean) => void (microphone.enabled = on)),
  audioStream: null,
  error: null,
  resumeContext: vi.fn(),
};
vi.mock('../media/native_sources', () => ({ useNativeCamera: () => camera, useNativeMicrophone: () => microphone }));
// The blurred copy of a page camera (drawn through the blur filter; its own tests): here a track of its own.
const blurs = vi.hoisted(() => ({ made: [] as { of: unknown; track: { kind: string; readyState: string; enabled: boolean }; disposed: boolean }[] }));
vi.mock('../media/blurred_track', () => ({
  blurTrack: (of: unknown) => {
    const copy = { of, track: { kind: 'video', readyState: 'live', enabled: true }, disposed: false };
    blurs.made.push(copy);
    return { track: copy.track, dispose: () => void (copy.disposed = true) };
  },
}));
vi.mock('../../app/query', async (original) => ({
  ...(await original<typeof import('../../app/query')>()),
  useUsers: (ids: string[]) => ({ data: ids[0] === 'u-host' ? [{ id: 'u-host', email: 'h@x.io', firstName: 'Hana', lastName: 'Host' }] : [] }),
}));

const wrap = (node: ReactNode) => <QueryClientProvider client={new QueryClient()}>{node}</QueryClientProvider>;

describe('describeMediaError', () => {
  const named = (name: string, message = '') => Object.assign(new Error(message), { name });
  it.each([
    [named('NotAllowedError', 'Permission denied'), 'Camera/microphone access was denied. Allow it in Settings.'],
    [named('NotReadableError', 'Could not start video source'), 'Camera or microphone is already in use by another app. Close other apps and try again.'],
    [named('NotReadableError', 'blocked by system'), 'The OS blocked camera/microphone access. Allow Zentrova One in Settings.'],
    [named('NotFoundError', 'access denied'), 'The OS blocked camera/microphone access. Allow Zentrova One in Settings.'],
    [named('OverconstrainedError'), 'The selected camera/microphone is unavailable. A different device will be used.'],
    [named('NotFoundError'), 'No camera or microphone was found.'],
    [new Error('Permission to capture refused'), 'The OS blocked camera/microphone access. Allow Zentrova One in Settings.'],
    [{}, 'Could not access your camera or microphone.'],
  ])('%s', (error, text) => {
    expect(describeMediaError(error, 'Settings')).toBe(text);
  });
});

it('lights no bar for silence and all twenty at full scale', () => {
  expect([litBars(frameLevel(new Uint8Array(256).fill(128))), litBars(frameLevel(Uint8Array.of(128, 0, 255)))]).toEqual([0, 20]);
});

it('counts distinct people and writes the time', () => {
  expect(participantCount({ createdBy: 'a', invitees: [{ userId: 'a' }, { userId: 'b' }], participants: [{ userId: 'c' }, { userId: '' }] })).toBe(3);
  expect(meetingTimeText({ scheduledAt: null })).toBe('Starting now');
  expect(meetingTimeText({ scheduledAt: '2026-12-17T09:00:00Z', durationMinutes: 30 })).toMatch(/ – /);
});

it('picks the front camera, the first microphone and speaker by default', () => {
  expect(
    defaultDevices([
      { deviceId: 'm1', label: 'Mic', kind: 'audioinput' },
      { deviceId: 'c1', label: 'Back camera', kind: 'videoinput' },
      { deviceId: 'c2', label: 'FaceTime HD', kind: 'videoinput' },
      { deviceId: 's1', label: 'Speakers', kind: 'audiooutput' },
    ]),
  ).toEqual({ audioInputId: 'm1', videoInputId: 'c2', audioOutputId: 's1' });
});

describe('the prejoin screen inside the shell', () => {
  beforeEach(() => {
    camera.enabled = false;
    microphone.enabled = true;
    vi.clearAllMocks();
    installFakeShell();
  });
  afterEach(removeFakeShell);

  it('shows the host, "Starting now" without a date, and a disabled camera select with its one camera', async () => {
    const onJoin = vi.fn();
    render(wrap(<PrejoinScreen meeting={{ id: 'm1', title: 'Standup', status: 'started', createdBy: 'u-host' }} user={null} callType="video" onJoin={onJoin} onCancel={() => undefined} />));
    expect(screen.getByText('Standup')).toBeTruthy();
    expect(screen.getByText(/Hosted by/).textContent).toBe('Hosted by Hana Host');
    expect(screen.getByText('Starting now')).toBeTruthy();
    expect(screen.getByText('1 participant')).toBeTruthy();
    expect((screen.getByRole('button', { name: 'Camera' }) as HTMLButtonElement).disabled).toBe(true);
    expect(screen.getByRole('button', { name: 'Camera' }).textContent).toContain('Built-in Camera');
    expect(camera.setEnabled).toHaveBeenCalledWith(true);
  });

  it('an audio call starts with the camera off and joins without video even after switching it on and off and on', async () => {
    const onJoin = vi.fn();
    const { rerender } = render(wrap(<PrejoinScreen meeting={{ id: 'm1', title: 'Call', status: 'started' }} user={null} callType="audio" onJoin={onJoin} onCancel={() => undefined} />));
    expect(camera.setEnabled).toHaveBeenCalledWith(false);
    camera.enabled = true;
    rerender(wrap(<PrejoinScreen meeting={{ id: 'm1', title: 'Call', status: 'started' }} user={null} callType="audio" onJoin={onJoin} onCancel={() => undefined} />));
    fireEvent.click(screen.getByRole('button', { name: 'Join Now' }));
    await waitFor(() => expect(onJoin).toHaveBeenCalled());
    expect(onJoin.mock.calls[0]![0]).toMatchObject({ audioEnabled: true, videoEnabled: false, audioOutputId: '', videoInputLabel: 'Built-in Camera' });
    expect(screen.getByRole('button', { name: 'Joining…' })).toBeTruthy();
  });
});

class FakeTrack {
  enabled = true;
  readyState = 'live';
  stopped = false;
  constructor(readonly kind: 'audio' | 'video') {}
  stop() {
    this.stopped = true;
    this.readyState = 'ended';
  }
}
class FakeStream {
  private tracks: FakeTrack[];
  constructor(tracks: FakeTrack[] = []) {
    this.tracks = [...tracks];
  }
  getTracks = () => [...this.tracks];
  getAudioTracks = () => this.tracks.filter((t) => t.kind === 'audio');
  getVideoTracks = () => this.tracks.filter((t) => t.kind === 'video');
}

describe('the prejoin screen in a plain browser', () => {
  const granted: FakeTrack[][] = [];
  const getUserMedia = vi.fn(async (c: MediaStreamConstraints) => {
    const tracks = [...(c.audio ? [new FakeTrack('audio')] : []), ...(c.video ? [new FakeTrack('video')] : [])];
    granted.push(tracks);
    return new FakeStream(tracks);
  });
  beforeEach(() => {
    vi.clearAllMocks();
    granted.length = 0;
    removeFakeShell();
    vi.stubGlobal('MediaStream', FakeStream);
    Object.defineProperty(navigator, 'mediaDevices', {
      configurable: true,
      value: {
        getUserMedia,
        enumerateDevices: async () => [
          { deviceId: 'mic-1', label: 'Desk Microphone', kind: 'audioinput' },
          { deviceId: 'cam-1', label: 'Desk Camera', kind: 'videoinput' },
          { deviceId: 'cam-2', label: 'Front Camera', kind: 'videoinput' },
        ],
        addEventListener: vi.fn(),
        removeEventListener: vi.fn(),
      },
    });
  });
  afterEach(() => {
    vi.unstubAllGlobals();
    Reflect.deleteProperty(navigator, 'mediaDevices');
  });

  it('previews the page camera and microphone, never asks the shell, and joins with the chosen devices and live tracks', async () => {
    const onJoin = vi.fn();
    const view = render(wrap(<PrejoinScreen meeting={{ id: 'm1', title: 'Standup', status: 'started' }} user={null} callType="video" onJoin={onJoin} onCancel={() => undefined} />));
    await waitFor(() => expect(screen.getByText('Camera is on')).toBeTruthy(), { timeout: 3000 });
    expect(getUserMedia).toHaveBeenLastCalledWith({ audio: { deviceId: { ideal: 'mic-1' } }, video: { facingMode: { ideal: 'user' }, deviceId: { ideal: 'cam-2' } } });
    expect(camera.setEnabled).not.toHaveBeenCalled();
    expect(microphone.setEnabled).not.toHaveBeenCalled();
    expect(screen.getByRole('button', { name: 'Camera' }).textContent).toContain('Front Camera');
    expect(screen.queryByText(/Desktop shell is not available/)).toBeNull();

    fireEvent.click(screen.getByRole('button', { name: 'Join Now' }));
    await waitFor(() => expect(onJoin).toHaveBeenCalled());
    const choice = onJoin.mock.calls[0]![0];
    expect(choice).toMatchObject({ audioEnabled: true, videoEnabled: true, videoInputLabel: 'Front Camera', audioInputId: 'mic-1', videoInputId: 'cam-2' });
    const last = granted.at(-1)!;
    expect((choice.stream as FakeStream).getTracks()).toEqual(last);
    // The tracks handed over outlive the screen.
    view.unmount();
    expect(last.map((t) => t.stopped)).toEqual([false, false]);
  });

  it('with Blur the call gets the blurred copy of the camera; None drops the copy, and a copy handed to the call outlives the screen', async () => {
    blurs.made.length = 0;
    const onJoin = vi.fn();
    const view = render(wrap(<PrejoinScreen meeting={{ id: 'm1', title: 'Standup', status: 'started' }} user={null} callType="video" onJoin={onJoin} onCancel={() => undefined} />));
    await waitFor(() => expect(screen.getByText('Camera is on')).toBeTruthy(), { timeout: 3000 });
    const cameraTrack = granted.at(-1)!.find((t) => t.kind === 'video');
    fireEvent.click(screen.getByRole('button', { name: 'Blur' }));
    await waitFor(() => expect(blurs.made).toHaveLength(1));
    expect(blurs.made[0]!.of).toBe(cameraTrack);
    fireEvent.click(screen.getByRole('button', { name: 'None' }));
    await waitFor(() => expect(blurs.made[0]!.disposed).toBe(true));
    fireEvent.click(screen.getByRole('button', { name: 'Blur' }));
    await waitFor(() => expect(blurs.made).toHaveLength(2));

    fireEvent.click(screen.getByRole('button', { name: 'Join Now' }));
    await waitFor(() => expect(onJoin).toHaveBeenCalled());
    const sent = (onJoin.mock.calls[0]![0].stream as FakeStream).getTracks();
    expect(sent.filter((t) => t.kind === 'video')).toEqual([blurs.made[1]!.track]);
    view.unmount();
    expect(blurs.made[1]!.disposed).toBe(false);
    expect(cameraTrack!.stopped).toBe(false);
  });

  it('an audio call asks for the microphone alone, and switching the microphone off drops it', async () => {
    render(wrap(<PrejoinScreen meeting={{ id: 'm1', title: 'Call', status: 'started' }} user={null} callType="audio" onJoin={vi.fn()} onCancel={() => undefined} />));
    await waitFor(() => expect(getUserMedia).toHaveBeenCalledWith({ audio: { deviceId: { ideal: 'mic-1' } }, video: false }), { timeout: 3000 });
    expect(screen.getByText('Camera is off')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Mic On' }));
    await waitFor(() => expect(granted.at(-1)!.every((t) => t.stopped)).toBe(true));
    expect(screen.getByRole('button', { name: 'Mic Off' })).toBeTruthy();
  });
});
