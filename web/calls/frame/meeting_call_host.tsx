import { useCallback, useContext, useEffect, useRef, useState } from 'react';
import { useQueryClient } from '@tanstack/react-query';
import { Loader2, Video } from 'lucide-react';
import { Button, toast } from '@zentrova-one/ui';
import { humanizeError } from '../../app/api';
import { getUserDisplayName } from '../../app/lib';
import { useAppStore } from '../../app/navigation';
import { useMe } from '../../app/query';
import { RealtimeContext } from '../../app/realtime';
import * as api from '../api';
import { calendarKeys, meetingKeys } from '../keys';
import { nativeCamera, nativeMicrophone } from '../media/native_sources';
import { PrejoinScreen, type JoinChoice } from '../prejoin/prejoin_screen';
import { CallRoom } from '../room/call_room';
import { SfuClient } from '../sfu/sfu_client';
import { useSfuState } from '../sfu/use_sfu_state';

export const HOST_TEXT = {
  noMeeting: 'Select a meeting from the sidebar to join.',
  loading: 'Loading meeting...',
  joining: 'Joining call…',
  goBack: 'Go back',
  loadFailed: "Couldn't load the meeting — please try again.",
  joinFailed: "Couldn't join the meeting — please try again.",
  mediaFailed: "Couldn't connect your audio and video — please try again.",
  ended: 'Meeting has ended',
  endedByHost: 'The meeting has been ended by the host.',
  callEnded: 'The call has ended.',
  noAccess: 'The meeting has ended or you no longer have access.',
};

/** Stops the shared native camera and microphone once no call is active or held. */
function stopNativeWhenNoCall() {
  const { activeMeetingId, heldCalls } = useAppStore.getState();
  if (!activeMeetingId && heldCalls.length === 0) {
    nativeCamera.stop();
    nativeMicrophone.stop();
  }
}

export interface MeetingCallHostProps {
  meetingId?: string | null;
  held?: boolean;
  /** "audio" for voice rooms and voice calls. */
  callType?: 'video' | 'audio';
}

/** One call of the call frame: loads and starts the meeting, prejoin, the relay join, and the call room. */
export function MeetingCallHost({ meetingId: given, held = false, callType = 'video' }: MeetingCallHostProps) {
  const store = useAppStore();
  const meetingId = given ?? store.activeMeetingId;
  const realtime = useContext(RealtimeContext);
  const queryClient = useQueryClient();
  const me = useMe().data ?? null;
  const [client] = useState(() => new SfuClient());
  const sfu = useSfuState(client);
  const [meeting, setMeeting] = useState<api.Meeting | null>(null);
  const [joined, setJoined] = useState(false);
  const [choice, setChoice] = useState<JoinChoice | null>(null);
  const [speaker, setSpeaker] = useState('');
  const [loading, setLoading] = useState(false);
  const [autoJoining, setAutoJoining] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const onRoomEvent = useCallback((handler: Parameters<SfuClient['onRoomEvent']>[0]) => client.onRoomEvent(handler), [client]);
  const heldRef = useRef(held);
  heldRef.current = held;

  const cleanUp = useCallback(() => {
    setMeeting(null);
    setJoined(false);
    setChoice(null);
    const state = useAppStore.getState();
    if (heldRef.current && meetingId) state.removeHeldCall(meetingId);
    else {
      state.clearActiveCall();
      state.setActiveView('meeting');
    }
  }, [meetingId]);

  useEffect(() => () => client.dispose(), [client]);

  useEffect(() => {
    if (!meetingId) return;
    let gone = false;
    realtime?.joinRealtimeMeeting(meetingId);
    const offEnded = realtime?.onRealtimeEvent('meeting.ended', (payload) => {
      const p = (payload ?? {}) as Record<string, unknown>;
      if ((p.id ?? p.meetingId) !== meetingId) return;
      toast.info(p.reason === 'participant_left' ? HOST_TEXT.callEnded : HOST_TEXT.endedByHost);
      client.leave();
      cleanUp();
    });
    const offTerminated = client.onTerminated(() => {
      toast.info(HOST_TEXT.noAccess);
      cleanUp();
    });
    setLoading(true);
    setError(null);
    void (async () => {
      try {
        let loaded = await api.getMeeting(meetingId);
        if (loaded.status === 'scheduled') {
          try {
            loaded = await api.startMeeting(meetingId);
            void queryClient.invalidateQueries({ queryKey: meetingKeys.lists() });
          } catch {
            loaded = await api.getMeeting(meetingId);
          }
        }
        if (loaded.status === 'ended') throw new Error(HOST_TEXT.ended);
        if (!gone) setMeeting(loaded);
      } catch (e) {
        if (!gone) setError(humanizeError(e, HOST_TEXT.loadFailed));
      } finally {
        if (!gone) setLoading(false);
      }
    })();
    return () => {
      gone = true;
      realtime?.leaveRealtimeMeeting(meetingId);
      offEnded?.();
      offTerminated();
      client.leave();
      stopNativeWhenNoCall();
    };
  }, [meetingId, realtime, client, cleanUp, queryClient]);

  // The relay's hold follows the held flag, also after each reconnection.
  useEffect(() => {
    void client.setHeld(held);
  }, [client, held, sfu.connected]);

  useEffect(() => {
    if (sfu.screenShareError) toast.error(sfu.screenShareError);
  }, [sfu.screenShareError]);

  const join = useCallback(
    async (picked: JoinChoice) => {
      if (!meetingId) return;
      const name = getUserDisplayName(me, 'Guest');
      setChoice(picked);
      setSpeaker(picked.audioOutputId);
      setError(null);
      try {
        await api.joinMeeting(meetingId, name);
        realtime?.joinRealtimeMeeting(meetingId);
      } catch (e) {
        console.warn('Meeting join failed:', e);
        setError(humanizeError(e, HOST_TEXT.joinFailed));
        setChoice(null);
        return;
      }
      await nativeMicrophone.resumeContext();
      try {
        await client.join(meetingId, name, picked, me?.id ?? null);
        setJoined(true);
      } catch (e) {
        console.warn('SFU join failed:', e);
        setError((current) => current ?? humanizeError(e, HOST_TEXT.mediaFailed));
        setChoice(null);
      }
    },
    [meetingId, me, realtime, client],
  );

  // Auto-join: a call the member started or answered joins without the prejoin screen.
  useEffect(() => {
    if (!meeting || !me || joined || choice || store.autoJoinMeetingId !== meeting.id) return;
    store.setAutoJoinMeeting(null);
    setAutoJoining(true);
    void join({ audioEnabled: true, videoEnabled: callType === 'video', audioOutputId: '', videoInputLabel: '' }).finally(() => setAutoJoining(false));
  }, [meeting, me, joined, choice, store, join, callType]);

  const leave = useCallback(async () => {
    if (!meetingId) return;
    realtime?.sendCallCancel(meetingId);
    if (sfu.screenShareEnabled) await api.setScreenShare(meetingId, false).catch(() => undefined);
    await api.leaveMeeting(meetingId).catch(() => undefined);
    client.leave();
    setSpeaker('');
    useAppStore.getState().setAutoJoinMeeting(null);
    cleanUp();
  }, [meetingId, realtime, sfu.screenShareEnabled, client, cleanUp]);

  const end = useCallback(async () => {
    if (!meetingId) return;
    try {
      await api.endMeeting(meetingId);
    } catch (e) {
      console.warn('End meeting failed:', e);
    }
    for (const queryKey of [meetingKeys.lists(), meetingKeys.one(meetingId), calendarKeys.all()]) void queryClient.invalidateQueries({ queryKey });
    await leave();
  }, [meetingId, queryClient, leave]);

  if (!meetingId) {
    return (
      <Centered>
        <Video className="size-8 text-text-secondary" aria-hidden />
        <p>{HOST_TEXT.noMeeting}</p>
      </Centered>
    );
  }
  if (error ?? sfu.error) {
    return (
      <Centered>
        <p className="text-error">{error ?? sfu.error}</p>
        <Button
          variant="secondary"
          onClick={() => {
            client.leave();
            useAppStore.getState().clearActiveCall();
            useAppStore.getState().setActiveView('home');
          }}
        >
          {HOST_TEXT.goBack}
        </Button>
      </Centered>
    );
  }
  if (loading && !meeting) return <Centered spinner>{HOST_TEXT.loading}</Centered>;
  if (!meeting) return null;
  if (!joined) {
    if (autoJoining || choice) return <Centered spinner>{HOST_TEXT.joining}</Centered>;
    return (
      <PrejoinScreen
        meeting={meeting}
        user={me}
        callType={callType}
        onJoin={(picked) => void join(picked)}
        onCancel={() => {
          useAppStore.getState().clearActiveCall();
          useAppStore.getState().setActiveView('meeting');
        }}
      />
    );
  }
  return (
    <CallRoom
      user={me}
      title={meeting.title}
      connected={sfu.connected}
      meetingId={meeting.id}
      meeting={meeting}
      kind={callType}
      localStream={sfu.localStream}
      localScreenStream={sfu.screenStream}
      nativeStream={nativeCamera.getSnapshot().videoStream}
      localVideoEnabled={sfu.localVideoEnabled}
      localAudioEnabled={sfu.localAudioEnabled}
      remoteStreams={sfu.remoteStreams}
      participants={sfu.participants}
      activeSpeakerId={sfu.activeSpeakerId}
      qualityStats={sfu.qualityStats}
      screenShareEnabled={sfu.screenShareEnabled}
      isRecording={meeting.isRecording ?? false}
      isHost={!!me && meeting.createdBy === me.id}
      myParticipantId={sfu.myParticipantId}
      audioOutputId={speaker}
      minimized={store.callMinimized}
      onLeave={() => void leave()}
      {...(me && meeting.createdBy === me.id ? { onEnd: () => void end() } : {})}
      onToggleAudio={() => void client.toggleAudio()}
      onToggleVideo={() => {
        void (async () => {
          const fallback = !sfu.localVideoEnabled && !client.hasLiveVideoTrack() ? await nativeCamera.ensureStream() : null;
          await client.toggleVideo(fallback);
        })();
      }}
      onToggleScreenShare={() => {
        void client
          .toggleScreenShare()
          .then((on) => api.setScreenShare(meeting.id, on))
          .catch((e: unknown) => console.warn('Screen share toggle failed', e));
      }}
      onSetAudioEnabled={(on) => void client.setAudioPublished(on)}
      onSetVideoEnabled={(on) => void client.setVideoPublished(on)}
      sendRoomEvent={(data) => client.sendRoomEvent(data)}
      onRoomEvent={onRoomEvent}
      onMinimize={() => store.setCallMinimized(true)}
      onExpand={() => store.setCallMinimized(false)}
    />
  );
}

function Centered({ children, spinner }: { children: React.ReactNode; spinner?: boolean }) {
  return (
    <div className="flex h-full flex-col items-center justify-center gap-3 text-sm text-text-secondary">
      {spinner && <Loader2 className="size-6 animate-spin" aria-hidden />}
      {children}
    </div>
  );
}
