import { act, fireEvent, render, screen } from '@testing-library/react';
import { RealtimeContext, type RealtimeValue } from '../../app/realtime';
import { useAppStore } from '../../app/navigation';
import { CallScreen } from './call_screen';

const sounds = vi.hoisted(() => ({ looping: 0 }));
const meeting = vi.hoisted(() => ({ status: 'started' as string }));
const notices = vi.hoisted(() => [] as Array<[string, string]>);
vi.mock('../../app/lib', async (original) => ({
  ...(await original<object>()),
  playLoopingSound: () => {
    sounds.looping++;
    return () => void sounds.looping--;
  },
}));
vi.mock('../../app/query', async (original) => ({
  ...(await original<object>()),
  useMe: () => ({ data: { id: 'bob', firstName: 'Bob', lastName: 'Stone' } }),
  useUsers: () => ({ data: [] }),
}));
vi.mock('../../messaging', () => ({ useChannels: () => ({ data: [] }) }));
vi.mock('../api', () => ({ getMeeting: async (id: string) => ({ id, title: 'Call', status: meeting.status }) }));
vi.mock('./desktop_notification', () => ({ showDesktopNotification: async (title: string, body: string) => void notices.push([title, body]) }));
const toasts = vi.hoisted(() => [] as string[]);
vi.mock('@zentrova-one/ui', async (original) => ({ ...(await original<object>()), toast: { info: (t: string) => toasts.push(t) } }));

function fakeRealtime() {
  const handlers = new Map<string, (p: unknown) => void>();
  const responses: unknown[] = [];
  const value = {
    outgoingCall: null,
    onRealtimeEvent: (event: string, handler: (p: unknown) => void) => {
      handlers.set(event, handler);
      return () => handlers.delete(event);
    },
    sendCallResponse: (r: unknown) => responses.push(r),
    sendCallCancel: () => {},
  } as unknown as RealtimeValue;
  const fire = (event: string, payload: unknown) => act(() => handlers.get(event)?.(payload));
  return { value, responses, fire };
}

const INCOMING = { meetingId: 'm1', callerId: 'ann', callerName: 'Ann', kind: 'video', title: 'Design', channelId: 'c1' };

function setUp() {
  const rt = fakeRealtime();
  render(
    <RealtimeContext.Provider value={rt.value}>
      <CallScreen />
    </RealtimeContext.Provider>,
  );
  return rt;
}

beforeEach(() => {
  notices.length = 0;
  toasts.length = 0;
  meeting.status = 'started';
  useAppStore.setState({ activeMeetingId: null, heldCalls: [], autoJoinMeetingId: null, activeView: 'home' } as never);
});

it('rings with a notification, answers, and opens the call to join at once', async () => {
  const rt = setUp();
  rt.fire('call.incoming', INCOMING);
  expect(screen.getByText('Ann')).toBeTruthy();
  expect(notices).toEqual([['Incoming video call', 'Ann is calling · Design']]);
  expect(sounds.looping).toBe(1);
  fireEvent.click(screen.getByRole('button', { name: 'Answer call' }));
  await vi.waitFor(() => expect(useAppStore.getState().activeMeetingId).toBe('m1'));
  expect(rt.responses).toEqual([{ meetingId: 'm1', callerId: 'ann', channelId: 'c1', response: 'accepted', userName: 'Bob Stone' }]);
  expect([useAppStore.getState().autoJoinMeetingId, useAppStore.getState().activeView, sounds.looping]).toEqual(['m1', 'meeting', 0]);
});

it('answering a call whose meeting has meanwhile ended says so and does not navigate', async () => {
  meeting.status = 'ended';
  const rt = setUp();
  rt.fire('call.incoming', { ...INCOMING, kind: 'audio' });
  fireEvent.click(screen.getByRole('button', { name: 'Answer call' }));
  await vi.waitFor(() => expect(toasts).toEqual(['This call has ended']));
  expect(useAppStore.getState().activeMeetingId).toBeNull();
});

it('an unanswered call disappears after 30 s without any answer to the server', () => {
  vi.useFakeTimers();
  try {
    const rt = setUp();
    rt.fire('call.incoming', INCOMING);
    act(() => vi.advanceTimersByTime(29_999));
    expect(screen.queryByTestId('incoming-call')).toBeTruthy();
    act(() => vi.advanceTimersByTime(1));
    expect(screen.queryByTestId('incoming-call')).toBeNull();
    expect([rt.responses, sounds.looping]).toEqual([[], 0]);
  } finally {
    vi.useRealTimers();
  }
});

it('declining answers "declined"; the caller ending the call drops a ringing one', () => {
  const rt = setUp();
  rt.fire('call.incoming', INCOMING);
  fireEvent.click(screen.getByRole('button', { name: 'Decline call' }));
  expect(rt.responses).toEqual([expect.objectContaining({ response: 'declined', meetingId: 'm1' })]);
  rt.fire('call.incoming', { ...INCOMING, meetingId: 'm2' });
  rt.fire('call.ended', { meetingId: 'm2' });
  expect(screen.queryByTestId('incoming-call')).toBeNull();
  rt.fire('call.response', { response: 'declined', userName: 'Cid' });
  expect(notices.at(-1)).toEqual(['Call declined', 'Cid declined the call']);
});
