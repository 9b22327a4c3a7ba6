// The guest's device check before joining: preview, switches, devices, meeting information, name and e-mail.
import { useEffect, useMemo, useState } from 'react';
import { ArrowLeft, Camera, CameraOff, Mic, MicOff } from 'lucide-react';
import { Button, Input } from '@zentrova-one/ui';
import { StreamVideo } from '../components/stream_video';
import type { GuestMeetingInfo } from '../guest_api';
import { openGuestCalendarLink, saveGuestMeetingIcs } from '../lib/calendar_files';
import type { DeviceOption } from '../prejoin/device_select';
import type { JoinChoice } from '../prejoin/prejoin_screen';
import { CameraSettingsPanel, MicrophoneSettingsPanel, NoiseSuppressionSetting, testSpeaker } from '../prejoin/settings_panels';
import { useCallSources } from '../prejoin/use_call_sources';
import { MAX_GUEST_NAME } from './guest_chat';

export const GUEST_PREJOIN_TEXT = {
  product: 'Zentrova One',
  tagline: 'Meet, talk and work together.',
  guestMeeting: 'Guest Meeting',
  ready: 'Get ready to join. Check your audio, video and settings before entering the call.',
  guest: 'Guest',
  background: 'Background',
  tabs: { devices: 'Audio & Video', info: 'Meeting Info' },
  meeting: 'Meeting',
  date: 'Date',
  type: 'Type',
  video: 'Video Call',
  audio: 'Audio Call',
  google: 'Add to Google Calendar',
  ics: 'Download .ics',
  name: 'Your name',
  email: 'Email address',
  continueAsMember: 'Continue as member',
  join: 'Join Now',
  joined: 'Joined Meeting',
  agree: 'By joining, you agree to our',
  terms: 'Terms of Service',
  and: ' and',
  privacy: 'Privacy Policy',
  back: 'Back',
  systemDefault: 'System default',
  today: 'Today',
};
const T = GUEST_PREJOIN_TEXT;

/** "Today, 9:05" or "Tue, Mar 10, 9:05"; none without a time. */
export function guestDateText(scheduledAt: string | null | undefined, now = new Date()): string | null {
  if (!scheduledAt) return null;
  const at = new Date(scheduledAt);
  if (Number.isNaN(at.getTime())) return null;
  const day = at.toDateString() === now.toDateString() ? T.today : at.toLocaleDateString(undefined, { weekday: 'short', month: 'short', day: 'numeric' });
  return `${day}, ${at.getHours()}:${String(at.getMinutes()).padStart(2, '0')}`;
}

export interface GuestPrejoinScreenProps {
  info: GuestMeetingInfo;
  joinToken: string;
  name: string;
  email: string;
  onNameChange(name: string): void;
  onEmailChange(email: string): void;
  onJoin(choice: JoinChoice): void;
  onCancel(): void;
  memberMeeting: boolean;
  onContinueAsMember(): void;
}

export function GuestPrejoinScreen(p: GuestPrejoinScreenProps) {
  const sources = useCallSources();
  const { camera, microphone, media } = sources;
  const callType = p.info.type === 'voice_room' ? 'audio' : 'video';
  const [tab, setTab] = useState<'devices' | 'info'>('devices');
  const [noise, setNoise] = useState(true);
  const [joined, setJoined] = useState(false);
  useEffect(() => {
    camera.setEnabled(callType === 'video');
    microphone.setEnabled(true);
    // set once, when the screen opens
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
  const label = (devices: readonly { id: string; name: string }[], index: number | null) => devices.find((d) => Number(d.id) === index)?.name ?? T.systemDefault;
  const options = (devices: readonly { id: string; name: string }[]): DeviceOption[] => devices.map((d) => ({ id: d.id, label: d.name }));
  const speakerOptions = useMemo(() => [{ id: '', label: T.systemDefault }, ...media.audioOutputDevices.map((d) => ({ id: d.deviceId, label: d.label }))], [media.audioOutputDevices]);
  const date = guestDateText(p.info.scheduledAt);
  const showVideo = callType === 'video' && camera.enabled && !!camera.videoStream;
  const join = () => {
    const tracks: MediaStreamTrack[] = [];
    if (microphone.enabled && microphone.audioStream) tracks.push(...microphone.audioStream.getAudioTracks());
    if (callType === 'video' && camera.enabled && camera.videoStream) tracks.push(...camera.videoStream.getVideoTracks());
    setJoined(true);
    sources.release();
    p.onJoin({
      audioEnabled: microphone.enabled,
      videoEnabled: callType === 'video' && camera.enabled,
      audioOutputId: media.audioOutputId,
      videoInputLabel: label(camera.devices, camera.selectedIndex),
      ...sources.inputIds,
      ...(tracks.length ? { stream: new MediaStream(tracks) } : {}),
    });
  };
  const round = (on: boolean, icon: React.ReactNode, onClick: () => void, name: string) => (
    <button type="button" aria-label={name} aria-pressed={on} onClick={onClick} className={`flex size-11 items-center justify-center rounded-full ${on ? 'bg-surface-elevated' : 'bg-destructive text-white'}`}>
      {icon}
    </button>
  );
  return (
    <div className="flex min-h-screen flex-col bg-surface text-text" data-testid="guest-prejoin">
      <header className="flex items-center gap-3 border-b border-border px-6 py-3">
        <img src="/Zentrova-cube.png" alt="" className="size-7" />
        <div>
          <p className="font-semibold">{T.product}</p>
          <p className="text-xs text-text-secondary">{T.tagline}</p>
        </div>
      </header>
      <div className="mx-auto flex w-full max-w-5xl flex-1 flex-col gap-6 p-6 lg:flex-row">
        <section className="flex flex-1 flex-col gap-3">
          <h1 className="text-2xl font-semibold">{p.info.title}</h1>
          <p className="text-sm text-text-secondary">
            {date && <span>{date} · </span>}
            {T.guestMeeting}
          </p>
          <p className="text-sm text-text-secondary">{T.ready}</p>
          <div className="relative aspect-video overflow-hidden rounded-xl bg-black/80">
            {showVideo ? (
              <StreamVideo stream={camera.videoStream} className="size-full object-cover" />
            ) : (
              <div className="flex size-full flex-col items-center justify-center gap-2 text-white">
                <span className="flex size-20 items-center justify-center rounded-full bg-white/20 text-3xl">G</span>
                <span>{T.guest}</span>
              </div>
            )}
            <span className="absolute top-3 right-3 rounded-full bg-black/60 px-2 py-0.5 text-xs text-white">{T.background}</span>
            <span className="absolute bottom-3 left-3 rounded-full bg-black/60 px-2 py-0.5 text-xs text-white">{T.guest}</span>
          </div>
          <div className="flex justify-center gap-4">
            {round(microphone.enabled, microphone.enabled ? <Mic className="size-5" /> : <MicOff className="size-5" />, () => microphone.setEnabled(!microphone.enabled), 'Microphone')}
            {callType === 'video' && round(camera.enabled, camera.enabled ? <Camera className="size-5" /> : <CameraOff className="size-5" />, () => camera.setEnabled(!camera.enabled), 'Camera')}
          </div>
        </section>
        <aside className="flex w-full flex-col gap-3 rounded-xl border border-border p-4 lg:w-96">
          <div role="tablist" className="flex gap-1 rounded-md bg-surface-elevated p-1">
            {(['devices', 'info'] as const).map((id) => (
              <button key={id} type="button" role="tab" aria-selected={tab === id} onClick={() => setTab(id)} className={`flex-1 rounded px-2 py-1 text-sm ${tab === id ? 'bg-surface shadow-sm' : ''}`}>
                {T.tabs[id]}
              </button>
            ))}
          </div>
          {tab === 'devices' ? (
            <>
              {callType === 'video' && (
                <CameraSettingsPanel
                  cameraOn={camera.enabled}
                  setCameraOn={camera.setEnabled}
                  cameraLabel={label(camera.devices, camera.selectedIndex)}
                  cameraError={camera.error}
                  cameraOptions={options(camera.devices)}
                  onCameraChange={(id) => camera.setSelectedIndex(Number(id))}
                  videoEffect={camera.videoEffect}
                  setVideoEffect={camera.setVideoEffect}
                />
              )}
              <MicrophoneSettingsPanel
                microphoneLabel={label(microphone.devices, microphone.selectedIndex)}
                speakerLabel={media.audioOutputDevices.find((d) => d.deviceId === media.audioOutputId)?.label ?? T.systemDefault}
                onTestSpeaker={() => testSpeaker(media.audioOutputId)}
                microphoneStream={microphone.audioStream}
                microphoneError={microphone.error ?? camera.error}
                speakerId={media.audioOutputId}
                microphoneOptions={options(microphone.devices)}
                onMicrophoneChange={(id) => microphone.setSelectedIndex(Number(id))}
                speakerOptions={speakerOptions}
                onSpeakerChange={media.setSpeakerDevice}
              />
              <NoiseSuppressionSetting value={noise} setValue={setNoise} />
            </>
          ) : (
            <dl className="grid grid-cols-[auto_1fr] gap-x-3 gap-y-1 text-sm">
              <dt className="text-text-secondary">{T.meeting}</dt>
              <dd>{p.info.title}</dd>
              {date && (
                <>
                  <dt className="text-text-secondary">{T.date}</dt>
                  <dd>{date}</dd>
                </>
              )}
              <dt className="text-text-secondary">{T.type}</dt>
              <dd>{callType === 'video' ? T.video : T.audio}</dd>
              {p.info.scheduledAt && (
                <dd className="col-span-2 flex gap-2 pt-2">
                  <Button size="sm" variant="secondary" onClick={() => void openGuestCalendarLink(p.info, p.joinToken)}>
                    {T.google}
                  </Button>
                  <Button size="sm" variant="secondary" onClick={() => void saveGuestMeetingIcs(p.info, p.joinToken)}>
                    {T.ics}
                  </Button>
                </dd>
              )}
            </dl>
          )}
          <Input aria-label={T.name} placeholder={T.name} value={p.name} maxLength={MAX_GUEST_NAME} onChange={(e) => p.onNameChange(e.target.value.slice(0, MAX_GUEST_NAME))} />
          <Input aria-label={T.email} placeholder={T.email} type="email" value={p.email} onChange={(e) => p.onEmailChange(e.target.value)} />
          <div className="flex gap-2">
            <Button variant="ghost" onClick={p.onCancel}>
              <ArrowLeft aria-hidden /> {T.back}
            </Button>
            <span className="flex-1" />
            {p.memberMeeting && (
              <Button variant="secondary" onClick={p.onContinueAsMember}>
                {T.continueAsMember}
              </Button>
            )}
            <Button disabled={joined} onClick={join}>
              {joined ? T.joined : T.join}
            </Button>
          </div>
          <p className="text-xs text-text-secondary">
            {T.agree} <strong className="text-primary">{T.terms}</strong>
            {T.and} <strong className="text-primary">{T.privacy}</strong>.
          </p>
        </aside>
      </div>
    </div>
  );
}
