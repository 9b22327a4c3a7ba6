// The ringing overlay: an incoming call with Answer and Decline, or the member's own outgoing call while it rings.
import { useEffect, useMemo, useRef, useState } from 'react';
import { Maximize2, MessageSquare, Mic, MicOff, Phone, PhoneOff, Video, VideoOff } from 'lucide-react';
import { toast } from '@zentrova-one/ui';
import { getUserDisplayName, playLoopingSound, SOUND_URLS } from '../../app/lib';
import { useAppStore } from '../../app/navigation';
import { useMe, useUsers } from '../../app/query';
import { useRealtime } from '../../app/realtime';
import { useChannels } from '../../messaging';
import { getMeeting } from '../api';
import { showDesktopNotification } from './desktop_notification';
import {
  calleeHeading,
  declinedNotification,
  INCOMING_CALL_MS,
  incomingCallOf,
  incomingNotification,
  previewFilter,
  type IncomingCall,
  type PreviewBackground,
  type PreviewFilterName,
} from './ring_screen_rules';

export const CALL_SCREEN_TEXT = {
  someone: 'Someone',
  calling: 'is calling you',
  answer: 'Answer call',
  decline: 'Decline call',
  ended: 'This call has ended',
  group: 'Group Call',
  oneToOne: '1:1 Call',
  micOff: 'Microphone off',
  you: 'You',
  callingNames: (names: string) => `Calling ${names}…`,
  callingChip: (names: string) => `Calling ${names}`,
  ringing: 'Ringing…',
  participant: 'Participant',
  tip: 'Tip:',
  tipText: ' You can chat, share files or take notes while waiting for others to join.',
  cancel: 'Cancel',
  mute: 'Mute',
  unmute: 'Unmute',
  stopVideo: 'Stop Video',
  startVideo: 'Start Video',
  chat: 'Chat',
  endCall: 'End Call',
  expand: 'Expand call',
  endChip: 'End call',
  camera: 'Camera',
  noCameras: 'No cameras found',
  background: 'Background',
  filters: 'Filters',
  backgrounds: { none: 'None', blur: 'Blur' } as Record<PreviewBackground, string>,
  filterNames: { none: 'None', warm: 'Warm', cool: 'Cool', mono: 'B&W' } as Record<PreviewFilterName, string>,
};
const T = CALL_SCREEN_TEXT;

/** The incoming call held by the overlay: shown at most 30 s, with the ring looping meanwhile. */
function useIncomingCall() {
  const realtime = useRealtime();
  const [incoming, setIncoming] = useState<IncomingCall | null>(null);
  useEffect(() => {
    const offs = [
      realtime.onRealtimeEvent('call.incoming', (payload) => {
        const call = incomingCallOf(payload);
        if (!call) return;
        setIncoming(call);
        const n = incomingNotification(call);
        void showDesktopNotification(n.title, n.body);
      }),
      realtime.onRealtimeEvent('call.ended', (payload) => {
        const id = (payload as { meetingId?: unknown } | null)?.meetingId;
        setIncoming((call) => (call && call.meetingId === id ? null : call));
      }),
      realtime.onRealtimeEvent('call.response', (payload) => {
        const p = (payload ?? {}) as { response?: unknown; userName?: unknown };
        if (p.response !== 'declined') return;
        const n = declinedNotification(typeof p.userName === 'string' ? p.userName : null);
        void showDesktopNotification(n.title, n.body);
      }),
    ];
    return () => offs.forEach((off) => off());
  }, [realtime]);
  useEffect(() => {
    if (!incoming) return;
    const stop = playLoopingSound(SOUND_URLS.incomingCall);
    const timer = setTimeout(() => setIncoming(null), INCOMING_CALL_MS);
    return () => {
      stop();
      clearTimeout(timer);
    };
  }, [incoming]);
  return [incoming, setIncoming] as const;
}

export function IncomingCallScreen({ call, onAnswer, onDecline }: { call: IncomingCall; onAnswer(): void; onDecline(): void }) {
  const callers = useUsers(call.callerId ? [call.callerId] : []).data;
  const name = call.callerName || T.someone;
  const caller = callers?.[0];
  return (
    <div
      className="pointer-events-auto fixed inset-0 z-50 flex flex-col items-center justify-center gap-4 bg-cover bg-center text-white"
      style={{ backgroundImage: 'url(/incoming-outgoing-bg.png)' }}
      data-testid="incoming-call"
    >
      <div className="flex size-24 items-center justify-center rounded-full bg-white/20 text-3xl font-semibold">
        {getUserDisplayName(caller, name).charAt(0).toUpperCase()}
      </div>
      <p className="text-2xl font-semibold">{name}</p>
      <p>{T.calling}</p>
      {call.title && <p className="text-sm opacity-80">{call.title}</p>}
      <div className="mt-6 flex gap-10">
        <button type="button" aria-label={T.answer} title={T.answer} onClick={onAnswer} className="flex size-16 items-center justify-center rounded-full bg-green-600">
          <Phone aria-hidden />
        </button>
        <button type="button" aria-label={T.decline} title={T.decline} onClick={onDecline} className="flex size-16 items-center justify-center rounded-full bg-red-600">
          <PhoneOff aria-hidden />
        </button>
      </div>
    </div>
  );
}

/** The preview of the outgoing call: the stream asked once while the screen shows, stopped when it closes. */
function usePreview(kind: 'audio' | 'video', active: boolean) {
  const [stream, setStream] = useState<MediaStream | null>(null);
  const [cameras, setCameras] = useState<MediaDeviceInfo[]>([]);
  useEffect(() => {
    if (!active || !window.isSecureContext || !navigator.mediaDevices?.getUserMedia) return;
    let gone = false;
    let got: MediaStream | null = null;
    const ask = async () => {
      const media = navigator.mediaDevices;
      if (kind === 'audio') return media.getUserMedia({ audio: true });
      try {
        return await media.getUserMedia({ video: { facingMode: { ideal: 'user' } }, audio: true });
      } catch {
        return media.getUserMedia({ video: { facingMode: { ideal: 'user' } } });
      }
    };
    ask().then(
      async (s) => {
        if (gone) return s.getTracks().forEach((t) => t.stop());
        got = s;
        setStream(s);
        const devices = await navigator.mediaDevices.enumerateDevices().catch(() => []);
        if (!gone) setCameras(devices.filter((d) => d.kind === 'videoinput'));
      },
      () => undefined,
    );
    return () => {
      gone = true;
      (got as MediaStream | null)?.getTracks().forEach((t) => t.stop());
      setStream(null);
    };
  }, [kind, active]);
  return { stream, cameras };
}

export function OutgoingCallScreen() {
  const realtime = useRealtime();
  const call = realtime.outgoingCall!;
  const me = useMe().data;
  const calleeIds = useMemo(() => [...new Set(call.userIds)], [call.userIds]);
  const users = useUsers(calleeIds).data ?? [];
  const channels = useChannels().data;
  const [state, setState] = useState({ meetingId: call.meetingId, minimised: false, mic: true, cam: true, menu: null as null | 'camera' | 'background' | 'filters', background: 'none' as PreviewBackground, filter: 'none' as PreviewFilterName });
  const s = state.meetingId === call.meetingId ? state : { ...state, meetingId: call.meetingId, minimised: false, mic: true, cam: true, menu: null, background: 'none' as const, filter: 'none' as const };
  const set = (patch: Partial<typeof s>) => setState({ ...s, ...patch });
  const { stream, cameras } = usePreview(call.kind, true);
  const video = useRef<HTMLVideoElement>(null);
  useEffect(() => {
    if (video.current) video.current.srcObject = stream;
  }, [stream]);
  useEffect(() => {
    stream?.getAudioTracks().forEach((t) => (t.enabled = s.mic));
    stream?.getVideoTracks().forEach((t) => (t.enabled = s.cam));
  }, [stream, s.mic, s.cam]);
  const names = calleeIds.flatMap((id) => {
    const user = users.find((u) => u.id === id);
    return user ? [getUserDisplayName(user)] : [];
  });
  const heading = calleeHeading(names, call.title);
  const cancel = () => {
    realtime.sendCallCancel(call.meetingId);
    useAppStore.getState().setActiveView('home');
  };
  const chat = () => {
    if (!call.channelId) return;
    set({ minimised: true });
    const type = channels?.find((c) => c.id === call.channelId)?.type;
    useAppStore.getState().setActiveView(type === 'direct' ? 'dm' : 'channel', { channelId: call.channelId });
  };
  if (s.minimised) {
    return (
      <div className="pointer-events-auto fixed right-5 bottom-5 z-50 flex items-center gap-3 rounded-xl bg-neutral-900 p-3 text-white shadow-lg" data-testid="outgoing-call-chip">
        <span className="flex size-9 items-center justify-center rounded-full bg-white/20">{(names[0] ?? heading).charAt(0).toUpperCase()}</span>
        <span className="flex flex-col text-sm">
          <span>{T.callingChip(heading)}</span>
          <span className="text-xs opacity-70">{T.ringing}</span>
        </span>
        <button type="button" aria-label={T.expand} title={T.expand} onClick={() => set({ minimised: false })}>
          <Maximize2 aria-hidden className="size-4" />
        </button>
        <button type="button" aria-label={T.endChip} title={T.endChip} onClick={cancel} className="rounded-full bg-red-600 p-1.5">
          <PhoneOff aria-hidden className="size-4" />
        </button>
      </div>
    );
  }
  const isVideo = call.kind === 'video';
  const hasVideo = isVideo && !!stream?.getVideoTracks().length;
  const button = 'flex items-center gap-1 rounded-full bg-white/15 px-3 py-2 text-sm';
  return (
    <div className="pointer-events-auto fixed inset-0 z-50 flex flex-col bg-cover bg-center text-white" style={{ backgroundImage: 'url(/incoming-outgoing-bg.png)' }} data-testid="outgoing-call">
      <header className="flex items-center gap-2 p-4">
        <img src="/Zentrova One.svg" alt="Zentrova One" className="h-6" />
        <span className="text-sm opacity-80">{isVideo ? <Video className="inline size-4" aria-hidden /> : <Phone className="inline size-4" aria-hidden />} {calleeIds.length > 1 ? T.group : T.oneToOne}</span>
      </header>
      <main className="flex flex-1 flex-wrap items-center justify-center gap-8 p-6">
        <section className="flex flex-col items-center gap-2">
          <div className="relative flex h-60 w-80 items-center justify-center overflow-hidden rounded-2xl bg-black/40">
            {hasVideo ? (
              <video ref={video} autoPlay muted playsInline className="size-full object-cover" style={{ filter: previewFilter(s.background, s.filter) }} />
            ) : isVideo ? (
              <VideoOff aria-hidden className="size-10 opacity-70" />
            ) : (
              <div className="flex flex-col items-center gap-1">
                <span className="flex size-16 items-center justify-center rounded-full bg-white/20 text-2xl">{getUserDisplayName(me, T.you).charAt(0).toUpperCase()}</span>
                {!s.mic && <span className="text-xs">{T.micOff}</span>}
              </div>
            )}
          </div>
          <span className="text-sm">
            {T.you} · {getUserDisplayName(me, '')}
          </span>
          {isVideo && (
            <div className="flex gap-2 text-xs">
              <button type="button" className={button} onClick={() => set({ menu: s.menu === 'camera' ? null : 'camera' })}>
                {T.camera}
              </button>
              <button type="button" className={button} onClick={() => set({ menu: s.menu === 'background' ? null : 'background' })}>
                {T.background}
              </button>
              <button type="button" className={button} onClick={() => set({ menu: s.menu === 'filters' ? null : 'filters' })}>
                {T.filters}
              </button>
            </div>
          )}
          {s.menu === 'camera' && (
            <ul className="rounded-md bg-black/60 p-2 text-xs">
              {cameras.length === 0 ? <li>{T.noCameras}</li> : cameras.map((c) => <li key={c.deviceId}>{c.label || T.camera}</li>)}
            </ul>
          )}
          {s.menu === 'background' && (
            <div className="flex gap-1 text-xs">
              {(['none', 'blur'] as const).map((b) => (
                <button key={b} type="button" className={button} aria-pressed={s.background === b} onClick={() => set({ background: b })}>
                  {T.backgrounds[b]}
                </button>
              ))}
            </div>
          )}
          {s.menu === 'filters' && (
            <div className="flex gap-1 text-xs">
              {(['none', 'warm', 'cool', 'mono'] as const).map((f) => (
                <button key={f} type="button" className={button} aria-pressed={s.filter === f} onClick={() => set({ filter: f })}>
                  {T.filterNames[f]}
                </button>
              ))}
            </div>
          )}
        </section>
        <section className="flex max-w-sm flex-col gap-2">
          <div className="flex -space-x-2">
            {calleeIds.slice(0, 3).map((id) => (
              <span key={id} className="flex size-10 items-center justify-center rounded-full border-2 border-white/40 bg-white/20">
                {getUserDisplayName(users.find((u) => u.id === id), '?').charAt(0).toUpperCase()}
              </span>
            ))}
            {calleeIds.length > 3 && <span className="flex size-10 items-center justify-center rounded-full bg-white/20 text-xs">{`+${calleeIds.length - 3}`}</span>}
          </div>
          <h2 className="text-xl font-semibold">{T.callingNames(heading)}</h2>
          <p className="text-sm opacity-80">{T.ringing}</p>
          <ul className="text-sm">
            {(names.length ? names : [call.title || T.participant]).map((n) => (
              <li key={n} className="flex justify-between gap-4">
                <span>{n}</span>
                <span className="opacity-70">{T.ringing}</span>
              </li>
            ))}
          </ul>
          <p className="text-xs opacity-80">
            <strong>{T.tip}</strong>
            {T.tipText}
          </p>
        </section>
      </main>
      <footer className="flex justify-center gap-3 p-6">
        <button type="button" className={button} onClick={cancel}>
          {T.cancel}
        </button>
        <button type="button" className={button} onClick={() => set({ mic: !s.mic })}>
          {s.mic ? <Mic aria-hidden className="size-4" /> : <MicOff aria-hidden className="size-4" />}
          {s.mic ? T.mute : T.unmute}
        </button>
        {isVideo && (
          <button type="button" className={button} onClick={() => set({ cam: !s.cam })}>
            {s.cam ? T.stopVideo : T.startVideo}
          </button>
        )}
        {call.channelId && (
          <button type="button" className={button} onClick={chat}>
            <MessageSquare aria-hidden className="size-4" />
            {T.chat}
          </button>
        )}
        <button type="button" className={`${button} bg-red-600`} onClick={cancel}>
          <PhoneOff aria-hidden className="size-4" />
          {T.endCall}
        </button>
      </footer>
    </div>
  );
}

/** Mounted once over every page: the incoming call first, else the member's own outgoing call. */
export function CallScreen() {
  const realtime = useRealtime();
  const me = useMe().data;
  const [incoming, setIncoming] = useIncomingCall();
  const respond = (call: IncomingCall, response: 'accepted' | 'declined') =>
    realtime.sendCallResponse({ meetingId: call.meetingId, callerId: call.callerId, channelId: call.channelId ?? null, response, userName: getUserDisplayName(me, '') });
  const answer = async (call: IncomingCall) => {
    setIncoming(null);
    respond(call, 'accepted');
    try {
      const meeting = await getMeeting(call.meetingId);
      if (!meeting || meeting.status === 'ended') {
        toast.info(T.ended);
        return;
      }
    } catch {
      // could not tell: try the call anyway
    }
    const store = useAppStore.getState();
    store.setAutoJoinMeeting(call.meetingId);
    store.setActiveView(call.kind === 'video' ? 'meeting' : 'voice', { meetingId: call.meetingId });
  };
  if (incoming) {
    return (
      <IncomingCallScreen
        call={incoming}
        onAnswer={() => void answer(incoming)}
        onDecline={() => {
          respond(incoming, 'declined');
          setIncoming(null);
        }}
      />
    );
  }
  if (realtime.outgoingCall) return <OutgoingCallScreen key={realtime.outgoingCall.meetingId} />;
  return null;
}
