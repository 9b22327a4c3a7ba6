import { useCallback, useEffect, useRef, useState } from 'react';
import type { WordBoundary } from './visemes';

/** Milliseconds a character takes when the audio does not say how long it lasts. */
export const MS_PER_CHARACTER = 60;

export interface SpeechAudio {
  /**
   * Where the audio plays from. A "blob:" address passes to the hook, which revokes it once the
   * audio is dropped; the shell's page policy admits blob: media, not data: addresses.
   */
  audioUrl: string;
}

export interface AvatarSpeechOptions {
  fetchAudio: (text: string) => Promise<SpeechAudio>;
}

export interface AvatarSpeech {
  speaking: boolean;
  wordBoundaries: WordBoundary[];
  /** Loudness of the playing audio, 0..1, once per animation frame. */
  audioLevel: number;
  /** The text being spoken (empty when none). */
  text: string;
  speak: (text: string) => Promise<void>;
  cancel: () => void;
}

/** Turns Base64 audio into an address the page may play from (revoked by the hook when done). */
export function audioUrlFromBase64(audioBase64: string, mimeType: string): string {
  const bytes = Uint8Array.from(atob(audioBase64), (c) => c.charCodeAt(0));
  return URL.createObjectURL(new Blob([bytes], { type: mimeType || 'audio/wav' }));
}

/** The two boundaries that spread the text evenly over the audio's duration. */
export function speechBoundaries(text: string, durationSeconds: number): WordBoundary[] {
  const durationMs = Number.isFinite(durationSeconds) && durationSeconds > 0 ? durationSeconds * 1000 : text.length * MS_PER_CHARACTER;
  return [
    { charIndex: 0, charLength: 0, elapsedTime: 0, name: 'word' },
    { charIndex: text.length, charLength: 0, elapsedTime: durationMs, name: 'word' },
  ];
}

interface Playback {
  audio: HTMLAudioElement;
  url: string;
  context: AudioContext | null;
  frame: number | null;
}

type AudioContextClass = new () => AudioContext;

function audioContextClass(): AudioContextClass | null {
  if (typeof window === 'undefined') return null;
  const w = window as unknown as { AudioContext?: AudioContextClass; webkitAudioContext?: AudioContextClass };
  return w.AudioContext ?? w.webkitAudioContext ?? null;
}

function releaseUrl(url: string): void {
  if (url.startsWith('blob:')) URL.revokeObjectURL(url);
}

/**
 * Speaks a text through the page's audio: fetches its audio, plays it, reports while it plays, gives
 * word timing for lip sync and measures loudness every frame. A new `speak` stops the one before at
 * once; leaving the page stops it too. Failures end the speech quietly.
 */
export function useAvatarSpeech({ fetchAudio }: AvatarSpeechOptions): AvatarSpeech {
  const [speaking, setSpeaking] = useState(false);
  const [wordBoundaries, setWordBoundaries] = useState<WordBoundary[]>([]);
  const [audioLevel, setAudioLevel] = useState(0);
  const [text, setText] = useState('');
  const fetchRef = useRef(fetchAudio);
  fetchRef.current = fetchAudio;
  const playback = useRef<Playback | null>(null);
  /** Raised by every speak and cancel, so an answer that arrives late is dropped. */
  const generation = useRef(0);

  const stopLevel = useCallback((p: Playback) => {
    if (p.frame !== null) cancelAnimationFrame(p.frame);
    p.frame = null;
    setAudioLevel(0);
  }, []);

  const cancel = useCallback(() => {
    generation.current += 1;
    const p = playback.current;
    playback.current = null;
    if (p) {
      stopLevel(p);
      p.audio.pause();
      p.audio.removeAttribute('src');
      releaseUrl(p.url);
      void p.context?.close().catch(() => undefined);
    }
    setSpeaking(false);
    setAudioLevel(0);
    setWordBoundaries([]);
    setText('');
  }, [stopLevel]);

  const speak = useCallback(
    async (next: string) => {
      cancel();
      const mine = generation.current;
      setText(next);
      let url: string | null = null;
      try {
        ({ audioUrl: url } = await fetchRef.current(next));
        if (mine !== generation.current) {
          releaseUrl(url);
          return;
        }
        const audio = new Audio(url);
        const p: Playback = { audio, url, context: null, frame: null };
        playback.current = p;
        const current = () => playback.current === p;
        audio.addEventListener('play', () => current() && setSpeaking(true));
        for (const end of ['ended', 'pause', 'error'] as const) {
          audio.addEventListener(end, () => {
            if (!current()) return;
            setSpeaking(false);
            stopLevel(p);
          });
        }
        audio.addEventListener('loadedmetadata', () => current() && setWordBoundaries(speechBoundaries(next, audio.duration)));

        const Context = audioContextClass();
        if (Context) {
          const context = new Context();
          p.context = context;
          const analyser = context.createAnalyser();
          analyser.fftSize = 64;
          context.createMediaElementSource(audio).connect(analyser);
          analyser.connect(context.destination);
          const bins = new Uint8Array(analyser.frequencyBinCount);
          const measure = () => {
            if (!current()) return;
            analyser.getByteFrequencyData(bins);
            let sum = 0;
            for (let i = 0; i < bins.length; i += 1) sum += bins[i]!;
            setAudioLevel(bins.length ? sum / bins.length / 255 : 0);
            p.frame = requestAnimationFrame(measure);
          };
          p.frame = requestAnimationFrame(measure);
        }
        await audio.play();
      } catch {
        if (mine !== generation.current) return;
        if (url && playback.current?.url !== url) releaseUrl(url);
        cancel();
      }
    },
    [cancel, stopLevel],
  );

  useEffect(() => cancel, [cancel]);

  return { speaking, wordBoundaries, audioLevel, text, speak, cancel };
}
