import { useEffect, useMemo, useState } from 'react';
import { Calendar, Camera, CameraOff, Clock, Mic, MicOff, Settings, Sparkles, Users } from 'lucide-react';
import { Button, UserAvatar } from '@zentrova-one/ui';
import type { User } from '../../app/api';
import { getUserDisplayName } from '../../app/lib';
import { useUsers } from '../../app/query';
import type { Meeting } from '../api';
import { StreamVideo } from '../components/stream_video';
import type { DeviceOption } from './device_select';
import { meetingDateText, meetingTimeText, participantCount, participantsText } from './prejoin_rules';
import { CameraSettingsPanel, MicrophoneSettingsPanel, NoiseSuppressionSetting, testSpeaker } from './settings_panels';
import { useCallSources } from './use_call_sources';

export const PREJOIN_TEXT = {
  product: 'Zentrova One',
  tagline: 'Meet, talk and work together.',
  aboutToJoin: "You're about to join",
  hostedBy: 'Hosted by ',
  unknownHost: 'Unknown',
  cameraIs: (on: boolean) => `Camera is ${on ? 'on' : 'off'}`,
  advanced: 'Advanced settings',
  micOn: 'Mic On',
  micOff: 'Mic Off',
  cameraOn: 'Camera On',
  cameraOff: 'Camera Off',
  background: 'Background',
  tabs: { video: 'Video', audio: 'Audio', advanced: 'Advanced' },
  back: 'Back to Meetings',
  join: 'Join Now',
  joining: 'Joining…',
  checkLine: 'Your audio, video and settings will be checked before joining.',
  systemDefault: 'System default',
  guest: 'Guest',
};

export interface JoinChoice {
  audioEnabled: boolean;
  videoEnabled: boolean;
  audioOutputId: string;
  videoInputLabel: string;
  /** The chosen page devices, in a plain browser. */
  audioInputId?: string;
  videoInputId?: string;
  stream?: MediaStream;
}

export interface PrejoinScreenProps {
  meeting: Meeting;
  user: User | null | undefined;
  callType: 'video' | 'audio';
  onJoin(choice: JoinChoice): void;
  onCancel(): void;
}

type Tab = 'video' | 'audio' | 'advanced';

/** The chosen native device's name, else "System default". */
function nativeLabel(devices: readonly { id: string; name: string }[], index: number | null): string {
  return devices.find((d) => Number(d.id) === index)?.name ?? PREJOIN_TEXT.systemDefault;
}

export function PrejoinScreen({ meeting, user, callType, onJoin, onCancel }: PrejoinScreenProps) {
  const sources = useCallSources();
  const { camera, microphone, media } = sources;
  const [tab, setTab] = useState<Tab>('video');
  const [noiseSuppression, setNoiseSuppression] = useState(true);
  const [joining, setJoining] = useState(false);
  const host = useUsers(meeting.createdBy ? [meeting.createdBy] : []).data?.[0];

  // Once: a video call starts with the camera on, an audio call with it off; the microphone starts on.
  useEffect(() => {
    camera.setEnabled(callType === 'video');
    microphone.setEnabled(true);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const cameraOptions: DeviceOption[] = camera.devices.map((d) => ({ id: d.id, label: d.name }));
  const microphoneOptions: DeviceOption[] = microphone.devices.map((d) => ({ id: d.id, label: d.name }));
  const speakerOptions: DeviceOption[] = useMemo(
    () => [{ id: '', label: PREJOIN_TEXT.systemDefault }, ...media.audioOutputDevices.map((d) => ({ id: d.deviceId, label: d.label }))],
    [media.audioOutputDevices],
  );
  const cameraLabel = nativeLabel(camera.devices, camera.selectedIndex);
  const speakerLabel = media.audioOutputDevices.find((d) => d.deviceId === media.audioOutputId)?.label ?? PREJOIN_TEXT.systemDefault;
  const showVideo = camera.enabled && camera.running && !!camera.videoStream;
  const count = participantCount(meeting);

  const join = async () => {
    const tracks: MediaStreamTrack[] = [];
    if (microphone.enabled && microphone.audioStream) tracks.push(...microphone.audioStream.getAudioTracks());
    if (camera.enabled) {
      const video = await camera.ensureStream();
      tracks.push(...(video?.getVideoTracks() ?? []));
    }
    setJoining(true);
    sources.release();
    onJoin({
      audioEnabled: microphone.enabled,
      videoEnabled: camera.enabled && callType !== 'audio',
      audioOutputId: media.audioOutputId,
      videoInputLabel: cameraLabel,
      ...sources.inputIds,
      ...(tracks.length > 0 ? { stream: new MediaStream(tracks) } : {}),
    });
  };

  const circle = (on: boolean, label: string, icon: React.ReactNode, onClick: () => void) => (
    <button type="button" onClick={onClick} aria-pressed={on} className="flex flex-col items-center gap-1 text-xs">
      <span className={`flex size-11 items-center justify-center rounded-full ${on ? 'bg-surface-elevated text-text' : 'bg-destructive text-white'}`}>{icon}</span>
      {label}
    </button>
  );

  return (
    <div className="flex h-full flex-col overflow-auto bg-surface text-text" data-testid="prejoin">
      <header className="flex items-center gap-3 border-b border-border px-6 py-3">
        <img src="/Zentrova-cube.png" alt="" className="size-7" />
        <div>
          <p className="font-semibold">{PREJOIN_TEXT.product}</p>
          <p className="text-xs text-text-secondary">{PREJOIN_TEXT.tagline}</p>
        </div>
      </header>
      <div className="mx-auto flex w-full max-w-5xl flex-1 flex-col gap-6 p-6 lg:flex-row">
        <section className="flex flex-1 flex-col gap-4">
          <div>
            <p className="text-sm text-text-secondary">{PREJOIN_TEXT.aboutToJoin}</p>
            <h1 className="text-2xl font-semibold">{meeting.title}</h1>
            <p className="text-sm text-text-secondary">
              {PREJOIN_TEXT.hostedBy}
              {host ? getUserDisplayName(host) : PREJOIN_TEXT.unknownHost}
            </p>
            <div className="mt-2 flex flex-wrap gap-2 text-xs">
              {meeting.scheduledAt && (
                <span className="flex items-center gap-1 rounded-full bg-surface-elevated px-2 py-1">
                  <Calendar className="size-3" aria-hidden /> {meetingDateText(meeting.scheduledAt)}
                </span>
              )}
              <span className="flex items-center gap-1 rounded-full bg-surface-elevated px-2 py-1">
                <Clock className="size-3" aria-hidden /> {meetingTimeText(meeting)}
              </span>
              {count > 0 && (
                <span className="flex items-center gap-1 rounded-full bg-surface-elevated px-2 py-1">
                  <Users className="size-3" aria-hidden /> {participantsText(count)}
                </span>
              )}
            </div>
          </div>
          <div className="relative aspect-video overflow-hidden rounded-xl bg-black/80">
            {showVideo ? (
              <StreamVideo stream={camera.videoStream} className="size-full object-cover" style={camera.videoEffect === 'blur' ? { filter: 'blur(8px)' } : undefined} />
            ) : (
              <div className="flex size-full flex-col items-center justify-center gap-2 text-white">
                <UserAvatar user={user} className="size-20" />
                <span>{user ? getUserDisplayName(user) : PREJOIN_TEXT.guest}</span>
              </div>
            )}
            <span className="absolute top-3 left-3 rounded-full bg-black/60 px-2 py-0.5 text-xs text-white">{PREJOIN_TEXT.cameraIs(showVideo)}</span>
            <button type="button" onClick={() => setTab('advanced')} className="absolute top-3 right-3 flex items-center gap-1 rounded-full bg-black/60 px-2 py-0.5 text-xs text-white">
              <Settings className="size-3" aria-hidden /> {PREJOIN_TEXT.advanced}
            </button>
          </div>
          <div className="flex justify-center gap-6">
            {circle(microphone.enabled, microphone.enabled ? PREJOIN_TEXT.micOn : PREJOIN_TEXT.micOff, microphone.enabled ? <Mic className="size-5" /> : <MicOff className="size-5" />, () =>
              microphone.setEnabled(!microphone.enabled),
            )}
            {circle(camera.enabled, camera.enabled ? PREJOIN_TEXT.cameraOn : PREJOIN_TEXT.cameraOff, camera.enabled ? <Camera className="size-5" /> : <CameraOff className="size-5" />, () =>
              camera.setEnabled(!camera.enabled),
            )}
            {circle(true, PREJOIN_TEXT.background, <Sparkles className="size-5" />, () => setTab('video'))}
          </div>
        </section>
        <aside className="flex w-full flex-col gap-4 rounded-xl border border-border p-4 lg:w-80">
          <div role="tablist" className="flex gap-1 rounded-md bg-surface-elevated p-1">
            {(Object.keys(PREJOIN_TEXT.tabs) as Tab[]).map((id) => (
              <button key={id} type="button" role="tab" aria-selected={tab === id} onClick={() => setTab(id)} className={`flex-1 rounded px-2 py-1 text-sm ${tab === id ? 'bg-surface shadow-sm' : ''}`}>
                {PREJOIN_TEXT.tabs[id]}
              </button>
            ))}
          </div>
          {tab === 'video' && (
            <CameraSettingsPanel
              cameraOn={camera.enabled}
              setCameraOn={camera.setEnabled}
              cameraLabel={cameraLabel}
              cameraError={camera.error}
              cameraOptions={cameraOptions}
              onCameraChange={(id) => camera.setSelectedIndex(Number(id))}
              videoEffect={camera.videoEffect}
              setVideoEffect={camera.setVideoEffect}
            />
          )}
          {tab === 'audio' && (
            <MicrophoneSettingsPanel
              microphoneLabel={nativeLabel(microphone.devices, microphone.selectedIndex)}
              speakerLabel={speakerLabel}
              onTestSpeaker={() => testSpeaker(media.audioOutputId)}
              microphoneStream={microphone.audioStream}
              microphoneError={microphone.error}
              speakerId={media.audioOutputId}
              microphoneOptions={microphoneOptions}
              onMicrophoneChange={(id) => microphone.setSelectedIndex(Number(id))}
              speakerOptions={speakerOptions}
              onSpeakerChange={media.setSpeakerDevice}
            />
          )}
          {tab === 'advanced' && <NoiseSuppressionSetting value={noiseSuppression} setValue={setNoiseSuppression} />}
        </aside>
      </div>
      <footer className="flex flex-col items-center gap-2 border-t border-border px-6 py-4">
        <div className="flex gap-3">
          <Button variant="secondary" onClick={onCancel}>
            {PREJOIN_TEXT.back}
          </Button>
          <Button onClick={() => void join()} disabled={joining}>
            {joining ? PREJOIN_TEXT.joining : PREJOIN_TEXT.join}
          </Button>
        </div>
        <p className="text-xs text-text-secondary">{PREJOIN_TEXT.checkLine}</p>
      </footer>
    </div>
  );
}
