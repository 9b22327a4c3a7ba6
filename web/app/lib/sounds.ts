/**
 * Short sounds (incoming call, notification, hang-up). When the platform
 * refuses to play before the person has interacted with the page, the sound
 * waits and plays on the first pointer or key press.
 */

export const SOUND_URLS = {
  incomingCall: '/sounds/incoming-call-sound.mp3',
  notification: '/sounds/notification-sound.mp3',
  hangup: '/sounds/hang-up-sound.mp3',
} as const;

export interface SoundElement {
  loop: boolean;
  currentTime: number;
  play(): Promise<void> | void;
  pause(): void;
  addEventListener(type: 'ended' | 'error', listener: () => void, options?: { once?: boolean }): void;
}

let makeAudio: (url: string) => SoundElement = (url) => new Audio(url);
const waiting: SoundElement[] = [];
let unlockArmed = false;

/** Replaces how sound elements are made (tests). */
export function setSoundFactory(factory: (url: string) => SoundElement): void {
  makeAudio = factory;
}

function playWaiting(): void {
  unlockArmed = false;
  for (const audio of waiting.splice(0)) void Promise.resolve(audio.play()).catch(() => {});
}

function armUnlock(): void {
  if (unlockArmed || typeof window === 'undefined') return;
  unlockArmed = true;
  window.addEventListener('pointerdown', playWaiting, { once: true });
  window.addEventListener('keydown', playWaiting, { once: true });
}

async function start(audio: SoundElement): Promise<void> {
  try {
    await audio.play();
  } catch (error) {
    if ((error as { name?: string })?.name === 'NotAllowedError') {
      waiting.push(audio);
      armUnlock();
    }
  }
}

/**
 * Plays a sound once. Resolves when it ends, fails, or `maxMs` passes (then it
 * is paused).
 */
export function playSound(url: string, maxMs?: number): Promise<void> {
  const audio = makeAudio(url);
  return new Promise<void>((resolve) => {
    let timer: ReturnType<typeof setTimeout> | undefined;
    const done = () => {
      if (timer) clearTimeout(timer);
      resolve();
    };
    audio.addEventListener('ended', done, { once: true });
    audio.addEventListener('error', done, { once: true });
    if (maxMs !== undefined) {
      timer = setTimeout(() => {
        audio.pause();
        resolve();
      }, maxMs);
    }
    void start(audio);
  });
}

/** Plays a sound in a loop; the answer stops it (pause and rewind). */
export function playLoopingSound(url: string): () => void {
  const audio = makeAudio(url);
  audio.loop = true;
  void start(audio);
  return () => {
    const queued = waiting.indexOf(audio);
    if (queued !== -1) waiting.splice(queued, 1);
    audio.pause();
    audio.currentTime = 0;
  };
}
