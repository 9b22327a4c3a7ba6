import { clock } from '../platform';
import { invoke, isDesktopShell, listen, type Unlisten } from './shell';

/**
 * Native screen capture shared by every call screen: the first start begins
 * it and the last stop ends it.
 */
let users = 0;

export async function startScreenShare(): Promise<void> {
  users += 1;
  if (users !== 1) return;
  try {
    await invoke('start-screen-share');
  } catch (error) {
    users = Math.max(0, users - 1);
    throw error;
  }
}

export async function stopScreenShare(): Promise<void> {
  if (users === 0) return;
  users -= 1;
  if (users > 0) return;
  try {
    await invoke('stop-screen-share');
  } catch {
    // a stop that fails leaves nothing for the page to do
  }
}

/** Number of running users of native capture (tests). */
export function screenShareUsers(): number {
  return users;
}

/** Forgets every user (tests). */
export function resetScreenShare(): void {
  users = 0;
}

export const FRAME_WIDTH = 1280;
export const FRAME_HEIGHT = 720;
export const WATCHDOG_PERIOD_MS = 2000;
export const STALL_AFTER_MS = 2500;

export interface ScreenFrameStream {
  stream: MediaStream;
  stop(): void;
}

/** What drawing a frame needs from the page; tests give a stand-in. */
export interface FrameSurface {
  width: number;
  height: number;
  draw(image: CanvasImageSource): void;
  capture(fps: number): MediaStream;
}

function canvasSurface(): FrameSurface {
  const canvas = document.createElement('canvas');
  canvas.width = FRAME_WIDTH;
  canvas.height = FRAME_HEIGHT;
  const context = canvas.getContext('2d');
  return {
    get width() {
      return canvas.width;
    },
    set width(value) {
      canvas.width = value;
    },
    get height() {
      return canvas.height;
    },
    set height(value) {
      canvas.height = value;
    },
    draw: (image) => context?.drawImage(image, 0, 0),
    capture: (fps) => canvas.captureStream(fps),
  };
}

function loadImage(src: string): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = () => reject(new Error('frame did not load'));
    image.src = src;
  });
}

export interface FrameStreamDeps {
  surface?: FrameSurface;
  load?: (src: string) => Promise<{ width: number; height: number } & CanvasImageSource>;
}

/**
 * The shared screen as a media stream for calls: each "screen-frame" (a JPEG
 * data URL) is drawn on a surface that is captured at `fps`. A watchdog
 * restarts native capture when no frame came for 2.5 s. Outside the shell: null.
 */
export async function createScreenFrameStream(fps = 15, deps: FrameStreamDeps = {}): Promise<ScreenFrameStream | null> {
  if (!isDesktopShell()) return null;
  await startScreenShare();
  const surface = deps.surface ?? canvasSurface();
  const load = deps.load ?? loadImage;
  let lastFrameAt = clock().now();
  let stopped = false;

  const onFrame = (payload: unknown) => {
    lastFrameAt = clock().now();
    if (typeof payload !== 'string' || !payload.startsWith('data:image/jpeg;base64,')) return;
    load(payload)
      .then((image) => {
        if (stopped) return;
        if (image.width !== surface.width || image.height !== surface.height) {
          surface.width = image.width;
          surface.height = image.height;
        }
        surface.draw(image);
      })
      .catch(() => {
        // a frame that does not decode is skipped
      });
  };
  let unlisten: Unlisten | null = null;
  const listening = listen('screen-frame', onFrame).then((stop) => {
    if (stopped) stop();
    else unlisten = stop;
  });

  const watchdog = () => {
    if (stopped) return;
    if (clock().now() - lastFrameAt > STALL_AFTER_MS) {
      lastFrameAt = clock().now();
      invoke('start-screen-share').catch(() => {});
    }
    timer = clock().setTimer(watchdog, WATCHDOG_PERIOD_MS);
  };
  let timer = clock().setTimer(watchdog, WATCHDOG_PERIOD_MS);
  try {
    await listening;
  } catch (error) {
    stopped = true;
    clock().clearTimer(timer);
    void stopScreenShare();
    throw error;
  }

  return {
    stream: surface.capture(fps),
    stop: () => {
      if (stopped) return;
      stopped = true;
      clock().clearTimer(timer);
      unlisten?.();
      void stopScreenShare();
    },
  };
}
