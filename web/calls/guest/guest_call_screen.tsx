// Guest mode: a meeting link resolved, the guest prejoin, the guest ticket and the guest room.
import { useCallback, useEffect, useRef, useState } from 'react';
import { Loader2 } from 'lucide-react';
import { Button, Input, toast, toastError } from '@zentrova-one/ui';
import { humanizeError } from '../../app/api';
import { getValidAccessToken } from '../../app/auth';
import { extractMeetingJoinToken } from '../../app/bridge';
import { useAppStore } from '../../app/navigation';
import { getMeeting } from '../api';
import { getGuestMeetingInfo, joinMeetingAsGuest, joinTokenMeetingId, renewGuestTicket, type GuestMeetingInfo, type GuestRoomTicket } from '../guest_api';
import { nativeCamera, nativeMicrophone, useNativeSourcesInCall } from '../media/native_sources';
import type { JoinChoice } from '../prejoin/prejoin_screen';
import { SfuClient } from '../sfu/sfu_client';
import { useSfuState } from '../sfu/use_sfu_state';
import { GuestPrejoinScreen } from './guest_prejoin_screen';
import { GuestRoom } from './guest_room';

export const GUEST_CALL_TEXT = {
  pasteTitle: 'Join a meeting',
  pasteText: 'Paste the invite link you were sent.',
  pastePlaceholder: 'https://…/join/… or zentrova-one://join/…',
  continue: 'Continue',
  back: 'Back',
  loading: 'Loading meeting...',
  cannotJoin: 'Cannot join meeting',
  goBack: 'Go back',
  invalid: 'This meeting link is invalid or has expired',
  notALink: "That doesn't look like a valid meeting link",
  joinFailed: 'Could not join the meeting',
  ended: 'The meeting has ended.',
};
const T = GUEST_CALL_TEXT;

export interface GuestCallScreenProps {
  initialToken?: string | null;
  onExit(): void;
}

/** The meeting a join token names: as a member when the signed-in member may open it, else as a guest. */
export async function resolveGuestMeeting(token: string): Promise<{ info: GuestMeetingInfo; memberMeetingId: string | null }> {
  const access = await getValidAccessToken().catch(() => null);
  const id = joinTokenMeetingId(token);
  if (access && id) {
    try {
      const m = await getMeeting(id);
      return { info: { meetingId: m.id, title: m.title, type: String(m.type ?? 'meeting'), status: String(m.status), scheduledAt: m.scheduledAt ?? null }, memberMeetingId: m.id };
    } catch {
      // no member access: join as a guest
    }
  }
  return { info: await getGuestMeetingInfo(token), memberMeetingId: null };
}

export function GuestCallScreen({ initialToken, onExit }: GuestCallScreenProps) {
  const [token, setToken] = useState(initialToken || '');
  const [pasted, setPasted] = useState('');
  const [info, setInfo] = useState<GuestMeetingInfo | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [memberMeetingId, setMemberMeetingId] = useState<string | null>(null);
  const [name, setName] = useState('');
  const [email, setEmail] = useState('');
  const [ticket, setTicket] = useState<GuestRoomTicket | null>(null);
  // The latest ticket's token: a reconnect renews the ticket with it, since a ticket lives two hours.
  const ticketToken = useRef<string | null>(null);
  // Once in the room, the call keeps the native sources the prejoin started.
  useNativeSourcesInCall(!!ticket);
  const [attempt, setAttempt] = useState(0);
  const [client] = useState(() => new SfuClient());
  const sfu = useSfuState(client);

  useEffect(() => {
    if (!token) return;
    let gone = false;
    setInfo(null);
    setError(null);
    resolveGuestMeeting(token).then(
      (found) => {
        if (gone) return;
        setInfo(found.info);
        setMemberMeetingId(found.memberMeetingId);
      },
      (e: unknown) => {
        if (gone) return;
        const text = humanizeError(e, T.invalid);
        setError(text);
        toast.error(text);
      },
    );
    return () => {
      gone = true;
    };
  }, [token]);

  const leave = useCallback(() => {
    client.leave();
    nativeCamera.stop();
    nativeMicrophone.stop();
    setTicket(null);
    onExit();
  }, [client, onExit]);

  useEffect(
    () =>
      client.onTerminated(() => {
        toast.info(T.ended);
        leave();
      }),
    [client, leave],
  );
  useEffect(
    () => () => {
      client.leave();
      client.dispose();
      nativeCamera.stop();
      nativeMicrophone.stop();
    },
    [client],
  );

  /** The ticket of the first join, then a renewed one at every reconnect, kept for the chat's calls too. */
  const relayTicketOf = (first: GuestRoomTicket) => {
    ticketToken.current = first.token;
    let unused = true;
    return async () => {
      if (unused) {
        unused = false;
        return first.token;
      }
      const renewed = await renewGuestTicket(token, ticketToken.current ?? first.token);
      ticketToken.current = renewed.token;
      setTicket((held) => (held ? { ...held, ...renewed } : held));
      return renewed.token;
    };
  };

  const voiceRoom = info?.type === 'voice_room' || ticket?.type === 'voice_room';
  const join = async (choice: JoinChoice) => {
    try {
      const got = await joinMeetingAsGuest(token, { name, email });
      const tracks: MediaStreamTrack[] = [];
      const mic = nativeMicrophone.getSnapshot().audioStream;
      const cam = nativeCamera.getSnapshot().videoStream;
      if (choice.audioEnabled && mic) tracks.push(...mic.getAudioTracks());
      if (choice.videoEnabled && !voiceRoom && cam) tracks.push(...cam.getVideoTracks());
      await nativeMicrophone.resumeContext();
      await client.join(
        got.roomId,
        got.displayName,
        { audioEnabled: choice.audioEnabled, videoEnabled: choice.videoEnabled && !voiceRoom, audioInputLabel: '', ...(tracks.length ? { stream: new MediaStream(tracks) } : {}) },
        got.userId,
        relayTicketOf(got),
      );
      setTicket(got);
    } catch (e) {
      toastError(e, T.joinFailed);
      setAttempt((n) => n + 1);
    }
  };

  const frame = (body: React.ReactNode) => (
    <main className="flex min-h-screen items-center justify-center bg-surface p-6 text-text" data-testid="guest-call">
      <div className="flex w-full max-w-md flex-col gap-4 rounded-2xl border border-border bg-surface-elevated p-8 shadow-lg">{body}</div>
    </main>
  );

  if (ticket) return <GuestRoom client={client} sfu={sfu} joinToken={token} ticket={ticket} voiceRoom={voiceRoom} onLeave={leave} />;
  if (!token) {
    const submit = () => {
      const found = extractMeetingJoinToken(pasted);
      if (found) setToken(found);
      else toast.error(T.notALink);
    };
    return frame(
      <>
        <h1 className="text-xl font-semibold">{T.pasteTitle}</h1>
        <p className="text-sm text-text-secondary">{T.pasteText}</p>
        <Input value={pasted} placeholder={T.pastePlaceholder} aria-label={T.pastePlaceholder} onChange={(e) => setPasted(e.target.value)} onKeyDown={(e) => e.key === 'Enter' && submit()} />
        <div className="flex gap-2">
          <Button variant="secondary" onClick={onExit}>
            {T.back}
          </Button>
          <Button onClick={submit}>{T.continue}</Button>
        </div>
      </>,
    );
  }
  if (error) {
    return frame(
      <>
        <h1 className="text-xl font-semibold">{T.cannotJoin}</h1>
        <p className="text-sm text-error">{error}</p>
        <Button variant="secondary" className="self-start" onClick={onExit}>
          {T.goBack}
        </Button>
      </>,
    );
  }
  if (!info) {
    return frame(
      <p className="flex items-center gap-2 text-sm text-text-secondary">
        <Loader2 className="size-5 animate-spin" aria-hidden /> {T.loading}
      </p>,
    );
  }
  return (
    <GuestPrejoinScreen
      key={attempt}
      info={info}
      joinToken={token}
      name={name}
      email={email}
      onNameChange={setName}
      onEmailChange={setEmail}
      onJoin={(choice) => void join(choice)}
      onCancel={onExit}
      memberMeeting={!!memberMeetingId}
      onContinueAsMember={() => {
        useAppStore.getState().setActiveView(voiceRoom ? 'voice' : 'meeting', { meetingId: memberMeetingId! });
        onExit();
      }}
    />
  );
}
