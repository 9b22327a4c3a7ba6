import type { ReactNode } from 'react';
import { act, renderHook } from '@testing-library/react';
import { initialAppState, useAppStore } from '../../../app/navigation';
import { RealtimeContext, type RealtimeValue } from '../../../app/realtime';
import { useStartCall } from './use_start_call';

const createMeeting = vi.fn();
const createVoiceRoom = vi.fn();
vi.mock('../../../calls', () => ({
  createMeeting: (input: unknown) => createMeeting(input),
  createVoiceRoom: (input: unknown) => createVoiceRoom(input),
}));

const sendCallRing = vi.fn();
const wrapper = ({ children }: { children: ReactNode }) => (
  <RealtimeContext.Provider value={{ sendCallRing } as unknown as RealtimeValue}>{children}</RealtimeContext.Provider>
);

beforeEach(() => {
  useAppStore.setState(initialAppState());
  sendCallRing.mockReset();
  createMeeting.mockReset().mockResolvedValue({ id: 'm-video' });
  createVoiceRoom.mockReset().mockResolvedValue({ id: 'm-voice' });
});

describe('starting a call from a conversation', () => {
  it.each([
    ['audio', createVoiceRoom, 'voice', 'm-voice'],
    ['video', createMeeting, 'meeting', 'm-video'],
  ] as const)('a call (%s) with no invitees rings nobody and opens the call view', async (kind, create, view, id) => {
    const { result } = renderHook(() => useStartCall(), { wrapper });
    await act(() => result.current.start(kind, { title: 'Huddle', inviteeIds: [], channelId: 'c1', callerName: 'Ann' }));
    expect(create).toHaveBeenCalledWith({ title: 'Huddle', inviteeIds: [], call: true });
    expect(sendCallRing).not.toHaveBeenCalled();
    expect(useAppStore.getState()).toMatchObject({ activeView: view });
    expect(useAppStore.getState().autoJoinMeetingId).toBe(id);
    expect(result.current.busy).toEqual({ audio: false, video: false });
  });

  it('with invitees rings them with the meeting and the conversation', async () => {
    const { result } = renderHook(() => useStartCall(), { wrapper });
    await act(() => result.current.start('video', { title: 'Sync', inviteeIds: ['u2'], channelId: 'c1', callerName: 'Ann' }));
    expect(sendCallRing).toHaveBeenCalledWith({ meetingId: 'm-video', kind: 'video', title: 'Sync', channelId: 'c1', callerName: 'Ann', userIds: ['u2'] });
  });
});
