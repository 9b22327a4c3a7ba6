import { useEffect, useRef, useState } from 'react';
import { Camera, Mic, Volume2 } from 'lucide-react';
import { Button } from '@zentrova-one/ui';
import { playSound, SOUND_URLS } from '../../app/lib';
import { DeviceSelect, type DeviceOption } from './device_select';
import { LEVEL_BARS, frameLevel, litBars } from './level_meter';

export const PANEL_TEXT = {
  camera: 'Camera',
  lowLight: 'Adjust for low light',
  background: 'Virtual background',
  none: 'None',
  blur: 'Blur',
  office: 'Office',
  home: 'Home',
  add: 'Add',
  comingSoon: 'Coming soon',
  microphone: 'Microphone',
  test: 'Test',
  stop: 'Stop',
  speaker: 'Speaker',
  noiseSuppression: 'Noise suppression',
  noiseHelp: 'Reduce background noise for a clearer call.',
  permissionsNote: 'Camera or microphone not working? Check your device permissions, then reopen this page.',
};

export function Switch({ checked, onChange, label }: { checked: boolean; onChange(value: boolean): void; label: string }) {
  return (
    <button
      type="button"
      role="switch"
      aria-checked={checked}
      aria-label={label}
      onClick={() => onChange(!checked)}
      className={`relative h-5 w-9 rounded-full transition-colors ${checked ? 'bg-primary' : 'bg-border'}`}
    >
      <span className={`absolute top-0.5 size-4 rounded-full bg-white transition-all ${checked ? 'left-4.5' : 'left-0.5'}`} />
    </button>
  );
}

export interface CameraSettingsPanelProps {
  cameraOn: boolean;
  setCameraOn(on: boolean): void;
  cameraLabel: string;
  cameraError: string | null;
  cameraOptions: readonly DeviceOption[];
  onCameraChange(id: string): void;
  videoEffect: 'none' | 'blur';
  setVideoEffect(effect: 'none' | 'blur'): void;
}

export function CameraSettingsPanel(props: CameraSettingsPanelProps) {
  const choice = (label: string, active: boolean, onClick?: () => void) => (
    <button
      type="button"
      disabled={!onClick}
      title={onClick ? undefined : PANEL_TEXT.comingSoon}
      aria-pressed={active}
      onClick={onClick}
      className={`rounded-md border px-3 py-2 text-sm disabled:opacity-50 ${active ? 'border-primary bg-primary/10' : 'border-border'}`}
    >
      {label}
    </button>
  );
  return (
    <div className="flex flex-col gap-4">
      <div className="flex flex-col gap-1.5">
        <span className="text-sm font-medium">{PANEL_TEXT.camera}</span>
        <DeviceSelect icon={<Camera className="size-4" />} label={props.cameraLabel} options={props.cameraOptions} onChange={props.onCameraChange} ariaLabel={PANEL_TEXT.camera} />
      </div>
      <div className="flex items-center justify-between text-sm">
        <span>{PANEL_TEXT.lowLight}</span>
        <Switch checked={props.cameraOn} onChange={props.setCameraOn} label={PANEL_TEXT.lowLight} />
      </div>
      {props.cameraError && <p className="text-sm text-error">{props.cameraError}</p>}
      <div className="flex flex-col gap-1.5">
        <span className="text-sm font-medium">{PANEL_TEXT.background}</span>
        <div className="flex flex-wrap gap-2">
          {choice(PANEL_TEXT.none, props.videoEffect === 'none', () => props.setVideoEffect('none'))}
          {choice(PANEL_TEXT.blur, props.videoEffect === 'blur', () => props.setVideoEffect('blur'))}
          {choice(PANEL_TEXT.office, false)}
          {choice(PANEL_TEXT.home, false)}
          {choice(PANEL_TEXT.add, false)}
        </div>
      </div>
    </div>
  );
}

/** Lights bars by the loudest sample of each animation frame; re-renders only when the lit count changes. */
export function LevelMeter({ stream }: { stream: MediaStream | null }) {
  const [lit, setLit] = useState(0);
  useEffect(() => {
    if (!stream || typeof AudioContext === 'undefined') return;
    const context = new AudioContext();
    const analyser = context.createAnalyser();
    analyser.fftSize = 256;
    const source = context.createMediaStreamSource(stream);
    source.connect(analyser);
    const samples = new Uint8Array(analyser.fftSize);
    let frame = 0;
    let shown = -1;
    const tick = () => {
      analyser.getByteTimeDomainData(samples);
      const bars = litBars(frameLevel(samples));
      if (bars !== shown) {
        shown = bars;
        setLit(bars);
      }
      frame = requestAnimationFrame(tick);
    };
    frame = requestAnimationFrame(tick);
    return () => {
      cancelAnimationFrame(frame);
      source.disconnect();
      void context.close().catch(() => undefined);
    };
  }, [stream]);
  return (
    <div className="flex h-3 gap-0.5" aria-hidden data-lit={lit}>
      {Array.from({ length: LEVEL_BARS }, (_, i) => (
        <span key={i} className={`flex-1 rounded-sm ${i < lit ? 'bg-success' : 'bg-border'}`} />
      ))}
    </div>
  );
}

type SinkElement = HTMLAudioElement & { setSinkId?(id: string): Promise<void> };

/** Plays the notification sound on the chosen speaker where the page can route audio. */
export function testSpeaker(speakerId: string): void {
  try {
    const audio = new Audio(SOUND_URLS.notification) as SinkElement;
    if (speakerId && audio.setSinkId) void audio.setSinkId(speakerId).catch(() => undefined);
    void audio.play().catch(() => undefined);
  } catch {
    void playSound(SOUND_URLS.notification);
  }
}

export interface MicrophoneSettingsPanelProps {
  microphoneLabel: string;
  speakerLabel: string;
  onTestSpeaker(): void;
  microphoneStream: MediaStream | null;
  microphoneError: string | null;
  speakerId: string;
  microphoneOptions: readonly DeviceOption[];
  onMicrophoneChange(id: string): void;
  speakerOptions: readonly DeviceOption[];
  onSpeakerChange(id: string): void;
}

export function MicrophoneSettingsPanel(props: MicrophoneSettingsPanelProps) {
  const [testing, setTesting] = useState(false);
  const playback = useRef<{ stop(): void } | null>(null);
  const stopTest = () => {
    playback.current?.stop();
    playback.current = null;
    setTesting(false);
  };
  useEffect(() => () => playback.current?.stop(), []);
  const startTest = () => {
    const stream = props.microphoneStream;
    if (!stream || typeof AudioContext === 'undefined') return;
    const context = new AudioContext();
    const source = context.createMediaStreamSource(stream);
    const destination = context.createMediaStreamDestination();
    source.connect(destination);
    const audio = new Audio() as SinkElement;
    audio.srcObject = destination.stream;
    audio.muted = false;
    if (props.speakerId && audio.setSinkId) void audio.setSinkId(props.speakerId).catch(() => undefined);
    void audio.play().catch(() => undefined);
    playback.current = {
      stop: () => {
        audio.pause();
        audio.srcObject = null;
        source.disconnect();
        void context.close().catch(() => undefined);
      },
    };
    setTesting(true);
  };
  return (
    <div className="flex flex-col gap-4">
      <div className="flex flex-col gap-1.5">
        <span className="text-sm font-medium">{PANEL_TEXT.microphone}</span>
        <div className="flex gap-2">
          <div className="flex-1">
            <DeviceSelect icon={<Mic className="size-4" />} label={props.microphoneLabel} options={props.microphoneOptions} onChange={props.onMicrophoneChange} ariaLabel={PANEL_TEXT.microphone} />
          </div>
          <Button variant="secondary" size="sm" onClick={testing ? stopTest : startTest}>
            {testing ? PANEL_TEXT.stop : PANEL_TEXT.test}
          </Button>
        </div>
        <LevelMeter stream={props.microphoneStream} />
        {props.microphoneError && <p className="text-sm text-error">{props.microphoneError}</p>}
      </div>
      <div className="flex flex-col gap-1.5">
        <span className="text-sm font-medium">{PANEL_TEXT.speaker}</span>
        <div className="flex gap-2">
          <div className="flex-1">
            <DeviceSelect icon={<Volume2 className="size-4" />} label={props.speakerLabel} options={props.speakerOptions} onChange={props.onSpeakerChange} ariaLabel={PANEL_TEXT.speaker} />
          </div>
          <Button variant="secondary" size="sm" onClick={props.onTestSpeaker}>
            {PANEL_TEXT.test}
          </Button>
        </div>
      </div>
    </div>
  );
}

export function NoiseSuppressionSetting({ value, setValue }: { value: boolean; setValue(value: boolean): void }) {
  return (
    <div className="flex flex-col gap-3">
      <div className="flex items-center justify-between gap-4">
        <div>
          <p className="text-sm font-medium">{PANEL_TEXT.noiseSuppression}</p>
          <p className="text-xs text-text-secondary">{PANEL_TEXT.noiseHelp}</p>
        </div>
        <Switch checked={value} onChange={setValue} label={PANEL_TEXT.noiseSuppression} />
      </div>
      <p className="text-xs text-text-secondary">{PANEL_TEXT.permissionsNote}</p>
    </div>
  );
}
