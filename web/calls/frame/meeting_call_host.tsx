import { useCallback, useContext, useEffect, useRef, useState } from 'react';
import { useQueryClient } from '@tanstack/react-query';
import { Loader2, Video } from 'lucide-react';
import { Button, toast } from '@zentrova-one/ui';
import { humanizeError } from '../../app/api';
import { getUserDisplayName } from '../../app/lib';
import { useAppStore } from '../../app/navigation';
import { isDesktopShell } from '../../app/platform';
import { useMe } from '../../app/query';
import { RealtimeContext } from '../../app/realtime';
import * as api from '../api';
import { calendarKeys, meetingKeys } from '../keys';
import { holdNativeSources, nativeCallStream, nativeCamera, nativeMicrophone, useNativeSourcesInCall } from '../media/native_sources';
import { PrejoinScreen, type JoinChoice } from '../prejoin/prejoin_screen';
import { CallRoom } from '../room/call_room';
import { SfuClient } from '../sfu/sfu_client';
import { useSfuState } from '../sfu/use_sfu_state';
import { watchCallEnd, type CallEndWatch } from './call_end';
import { useCallBackGuard } from './use_call_back_guard';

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

export const VOICE_HOST_TEXT = {
  ...HOST_TEXT,
  noMeeting: 'Select a voice room from the sidebar to join.',
  loading: 'Loading voice room...',
  loadFailed: "Couldn't load the voice room — please try again.",
  joinFailed: "Couldn't join the call — please try again.",
  mediaFailed: "Couldn't connect your audio — please try again.",
  ended: 'Voice room has ended',
  notVoice: 'Selected item is not a voice room',
};

/** How a kind of call host differs: its texts, where it returns, and which meetings it takes. */
export interface CallHostVariant {
  callType: 'video' | 'audio';
  texts: typeof HOST_TEXT;
  /** The view after the call ends or is left. */
  returnView: 'meeting' | 'home';
  /** A scheduled meeting is started on the server when opened. */
  startsScheduled: boolean;
  /** An error text for a meeting this host cannot run, else null. */
  refuse(meeting: api.Meeting): string | null;
}

export const MEETING_HOST: CallHostVariant = { callType: 'video', texts: HOST_TEXT, returnView: 'meeting', startsScheduled: true, refuse: () => null };
export const VOICE_HOST: CallHostVariant = {
  callType: 'audio',
  texts: VOICE_HOST_TEXT,
  returnView: 'home',
  startsScheduled: false,
  refuse: (meeting) => (meeting.type === 'voice_room' || meeting.type === 'voice_call' ? null : VOICE_HOST_TEXT.notVoice),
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
  variant?: CallHostVariant;
}

/** One call of the call frame: loads and starts the meeting, prejoin, the relay join, and the call room. */
export function MeetingCallHost({ meetingId: given, held = false, variant = MEETING_HOST }: MeetingCallHostProps) {
  const { callType, texts: TEXT } = variant;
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
  // From the join on, the call keeps the native sources the prejoin started.
  useNativeSourcesInCall(!!choice || joined);

  const cleanUp = useCallback(() => {
    setMeeting(null);
    setJoined(false);
    setChoice(null);
    const state = useAppStore.getState();
    if (heldRef.current && meetingId) state.removeHeldCall(meetingId);
    else {
      state.clearActiveCall();
      state.setActiveView(variant.returnView);
    }
  }, [meetingId, variant]);

  useEffect(() => () => client.dispose(), [client]);

  // How the call ends, heard from the relay and from the realtime "meeting.ended"; one per meeting.
  const callEndRef = useRef<CallEndWatch | null>(null);

  useEffect(() => {
    if (!meetingId) return;
    let gone = false;
    const callEnd = watchCallEnd(TEXT, (notice) => {
      toast.info(notice);
      client.leave();
      cleanUp();
    });
    callEndRef.current = callEnd;
    const offTerminated = client.onTerminated(() => callEnd.terminated());
    setLoading(true);
    setError(null);
    void (async () => {
      try {
        let loaded = await api.getMeeting(meetingId);
        const refused = variant.refuse(loaded);
        if (refused) throw new Error(refused);
        if (variant.startsScheduled && loaded.status === 'scheduled') {
          try {
            loaded = await api.startMeeting(meetingId);
            void queryClient.invalidateQueries({ queryKey: meetingKeys.lists() });
          } catch {
            loaded = await api.getMeeting(meetingId);
          }
        }
        if (loaded.status === 'ended') throw new Error(TEXT.ended);
        if (!gone) setMeeting(loaded);
      } catch (e) {
        if (!gone) setError(humanizeError(e, TEXT.loadFailed));
      } finally {
        if (!gone) setLoading(false);
      }
    })();
    return () => {
      gone = true;
      if (callEndRef.current === callEnd) callEndRef.current = null;
      offTerminated();
      callEnd.dispose();
      client.leave();
      stopNativeWhenNoCall();
    };
  }, [meetingId, client, cleanUp, queryClient, variant, TEXT]);

  // The realtime value changes with every ring sent, answered or cancelled: the meeting's realtime
  // room follows the connection only, and the relay call is never left for it.
  const realtimeRef = useRef(realtime);
  realtimeRef.current = realtime;
  const realtimeSocket = realtime?.socket ?? null;
  useEffect(() => {
    const connection = realtimeRef.current;
    if (!meetingId || !connection) return;
    connection.joinRealtimeMeeting(meetingId);
    const offEnded = connection.onRealtimeEvent('meeting.ended', (payload) => {
      const p = (payload ?? {}) as Record<string, unknown>;
      if ((p.id ?? p.meetingId) === meetingId) callEndRef.current?.ended(p.reason);
    });
    return () => {
      connection.leaveRealtimeMeeting(meetingId);
      offEnded();
    };
  }, [meetingId, realtimeSocket]);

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
        setError(humanizeError(e, TEXT.joinFailed));
        setChoice(null);
        return;
      }
      await nativeMicrophone.resumeContext();
      try {
        await client.join(meetingId, name, picked, me?.id ?? null);
        setJoined(true);
      } catch (e) {
        console.warn('SFU join failed:', e);
        setError((current) => current ?? humanizeError(e, TEXT.mediaFailed));
        setChoice(null);
      }
    },
    [meetingId, me, realtime, client, TEXT],
  );

  // Auto-join: a call the member started or answered joins without the prejoin screen.
  useEffect(() => {
    if (!meeting || !me || joined || choice || store.autoJoinMeetingId !== meeting.id) return;
    store.setAutoJoinMeeting(null);
    setAutoJoining(true);
    // The native sources are held from before their tracks are taken until the join has its own hold.
    const release = holdNativeSources();
    void (async () => {
      // Inside the shell the relay client cannot ask the web view for devices: the call takes the native ones.
      const stream = isDesktopShell() ? await nativeCallStream(callType === 'video') : null;
      await join({ audioEnabled: true, videoEnabled: callType === 'video', audioOutputId: '', videoInputLabel: '', ...(stream ? { stream } : {}) });
    })().finally(() => {
      release();
      setAutoJoining(false);
    });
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

  // A back step minimises a joined call; before joining it closes the call.
  useCallBackGuard(!!meetingId && !held && !store.callMinimized, () => {
    const state = useAppStore.getState();
    if (joined) state.setCallMinimized(true);
    else {
      state.clearActiveCall();
      state.setActiveView(variant.returnView);
    }
  });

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
        <p>{TEXT.noMeeting}</p>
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
          {TEXT.goBack}
        </Button>
      </Centered>
    );
  }
  if (loading && !meeting) return <Centered spinner>{TEXT.loading}</Centered>;
  if (!meeting) return null;
  if (!joined) {
    // A call about to join on its own never shows the prejoin, not even for the render before the
    // join starts: the prejoin would take the native camera and microphone and, closing, leave
    // their stop pending under the tracks the call is taking.
    if (autoJoining || choice || store.autoJoinMeetingId === meeting.id) return <Centered spinner>{TEXT.joining}</Centered>;
    return (
      <PrejoinScreen
        meeting={meeting}
        user={me}
        callType={callType}
        onJoin={(picked) => void join(picked)}
        onCancel={() => {
          useAppStore.getState().clearActiveCall();
          useAppStore.getState().setActiveView(variant.returnView);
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
