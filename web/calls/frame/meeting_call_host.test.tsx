import type { ReactNode } from 'react';
import { act, render, screen, waitFor } from '@testing-library/react';
import { useAppStore } from '../../app/navigation';
import { RealtimeContext, type RealtimeValue } from '../../app/realtime';
import { MEETING_HOST, MeetingCallHost, VOICE_HOST } from './meeting_call_host';

/** The host's relay client: what it was asked to do, in order. */
const relay = vi.hoisted(() => ({ steps: [] as string[], terminated: [] as (() => void)[], queryClient: { invalidateQueries: async () => {} }, sourcesHeld: false, inShell: false, holds: [] as string[], prejoinShown: false }));

vi.mock('../sfu/sfu_client', () => ({
  SfuClient: class {
    private state = { connected: false, error: null, participants: [], remoteStreams: [] };
    getState = () => this.state;
    subscribe = () => () => {};
    onRoomEvent = () => () => {};
    onTerminated = (handler: () => void) => {
      relay.terminated.push(handler);
      return () => {};
    };
    dispose() {}
    async setHeld() {}
    async join(roomId: string, _name: string, options: { stream?: { id: string } }) {
      relay.steps.push(`join ${roomId}${options.stream ? ` with ${options.stream.id}` : ''}`);
    }
    leave() {
      relay.steps.push('leave');
    }
  },
}));
vi.mock('../api', () => ({
  getMeeting: async (id: string) => ({ id, title: 'Mona and Mike', status: 'started', type: id.startsWith('voice') ? 'voice_call' : 'call' }),
  joinMeeting: async () => ({}),
  leaveMeeting: async () => ({}),
}));
vi.mock('../../app/query', () => ({ useMe: () => ({ data: { id: 'u-mona', firstName: 'Mona', lastName: 'Manager', email: 'mona@x' } }) }));
vi.mock('../media/native_sources', () => ({
  nativeCamera: { stop() {}, getSnapshot: () => ({ videoStream: null }) },
  nativeMicrophone: { stop() {}, resumeContext: async () => {} },
  useNativeSourcesInCall: (inCall: boolean) => {
    relay.sourcesHeld = inCall;
  },
  holdNativeSources: () => {
    relay.holds.push(`hold before ${relay.steps.length} steps`);
    return () => relay.holds.push(`release after ${relay.steps.length} steps`);
  },
  nativeCallStream: async (video: boolean) => ({ id: video ? 'the native microphone and camera' : 'the native microphone' }),
}));
vi.mock('../../app/platform', async (actual) => ({ ...(await actual<object>()), isDesktopShell: () => relay.inShell }));
vi.mock('../prejoin/prejoin_screen', () => ({
  PrejoinScreen: () => {
    relay.prejoinShown = true;
    return <span data-testid="prejoin" />;
  },
}));
vi.mock('../room/call_room', () => ({ CallRoom: (props: { connected: boolean }) => <span data-testid="room">{props.connected ? 'live' : 'waiting'}</span> }));
vi.mock('@tanstack/react-query', async (actual) => ({ ...(await actual<object>()), useQueryClient: () => relay.queryClient }));

const socket = {} as RealtimeValue['socket'];

/** A realtime value as the provider makes it: a new object whenever the outgoing call or the connection changes. */
function realtimeValue(rooms: string[], handlers: Map<string, (payload: unknown) => void>, patch: Partial<RealtimeValue> = {}): RealtimeValue {
  return {
    socket,
    connected: true,
    outgoingCall: null,
    joinRealtimeMeeting: (id: string) => void rooms.push(`join ${id}`),
    leaveRealtimeMeeting: (id: string) => void rooms.push(`leave ${id}`),
    onRealtimeEvent: (event: string, handler: (payload: unknown) => void) => {
      handlers.set(event, handler);
      return () => handlers.delete(event);
    },
    sendCallCancel: () => {},
    ...patch,
  } as unknown as RealtimeValue;
}

beforeEach(() => {
  relay.inShell = false;
  relay.prejoinShown = false;
  relay.holds.length = 0;
  relay.steps.length = 0;
  relay.terminated.length = 0;
  act(() => useAppStore.setState({ activeMeetingId: 'm1', activeCallKind: 'meeting', heldCalls: [], autoJoinMeetingId: 'm1' }));
});

it('a caller who joined stays in the relay call when the ring is answered and the realtime value changes', async () => {
  const rooms: string[] = [];
  const handlers = new Map<string, (payload: unknown) => void>();
  const outgoing = { meetingId: 'm1' } as unknown as RealtimeValue['outgoingCall'];
  const wrap = (value: RealtimeValue, node: ReactNode = <MeetingCallHost meetingId="m1" />) => <RealtimeContext.Provider value={value}>{node}</RealtimeContext.Provider>;
  const { rerender } = render(wrap(realtimeValue(rooms, handlers, { outgoingCall: outgoing })));
  await waitFor(() => expect(screen.getByTestId('room')).toBeTruthy());
  expect(relay.steps).toEqual(['join m1']);
  // The call keeps the native camera and microphone running while it lasts.
  expect(relay.sourcesHeld).toBe(true);

  // The callee answers: the outgoing call goes, and with it the realtime value the host was given.
  rerender(wrap(realtimeValue(rooms, handlers)));
  rerender(wrap(realtimeValue(rooms, handlers, { connected: false })));
  expect(relay.steps).toEqual(['join m1']);
  expect(rooms).toEqual(['join m1', 'join m1']);

  // The meeting's end still reaches the host through the latest subscription.
  act(() => handlers.get('meeting.ended')?.({ id: 'm1', reason: 'participant_left' }));
  expect(relay.steps).toEqual(['join m1', 'leave']);
  expect(useAppStore.getState().activeMeetingId).toBeNull();
  expect(relay.sourcesHeld).toBe(false);
});

it('a new realtime connection moves the meeting room over to it', async () => {
  const rooms: string[] = [];
  const handlers = new Map<string, (payload: unknown) => void>();
  const wrap = (value: RealtimeValue) => <RealtimeContext.Provider value={value}><MeetingCallHost meetingId="m1" /></RealtimeContext.Provider>;
  const { rerender, unmount } = render(wrap(realtimeValue(rooms, handlers)));
  await waitFor(() => expect(screen.getByTestId('room')).toBeTruthy());
  rerender(wrap(realtimeValue(rooms, handlers, { socket: {} as RealtimeValue['socket'] })));
  expect(rooms).toEqual(['join m1', 'join m1', 'leave m1', 'join m1']);
  expect(relay.steps).toEqual(['join m1']);
  unmount();
  expect(relay.steps.at(-1)).toBe('leave');
  expect(rooms.at(-1)).toBe('leave m1');
});

it.each([
  ['m1', 'the native microphone and camera'],
  ['voice-1', 'the native microphone'],
])('inside the shell, call %s joined without the prejoin sends %s', async (id, sent) => {
  relay.inShell = true;
  const voice = id.startsWith('voice');
  act(() => useAppStore.setState({ activeMeetingId: id, activeCallKind: voice ? 'voice' : 'meeting', autoJoinMeetingId: id }));
  render(
    <RealtimeContext.Provider value={realtimeValue([], new Map())}>
      <MeetingCallHost meetingId={id} variant={voice ? VOICE_HOST : MEETING_HOST} />
    </RealtimeContext.Provider>,
  );
  await waitFor(() => expect(relay.steps).toEqual([`join ${id} with ${sent}`]));
  // The native sources are held from before the tracks are taken until the join is done, and the
  // prejoin (which would take them and leave their stop pending as it closes) never shows.
  await waitFor(() => expect(relay.holds).toEqual(['hold before 0 steps', 'release after 1 steps']));
  expect(relay.prejoinShown).toBe(false);
});
