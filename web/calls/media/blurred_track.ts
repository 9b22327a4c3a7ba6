import { BLUR_FILTER, CAMERA_CANVAS, cameraCanvas } from './camera_effect';

/**
 * A page camera's picture blurred for sending: the camera plays in a detached video element,
 * each frame is drawn into a canvas through the blur filter, and the canvas's capture track is
 * what the call sends and the preview shows. (Inside the shell the native camera is drawn the
 * same way already; this is the plain browser's camera.)
 *
 * The drawing loop ends when the effect is switched off (`dispose`), when the camera track
 * ends, or when whoever took the blurred track stops it; in that last case the camera is
 * stopped too, since nobody else holds it any more.
 */
export interface BlurredTrack {
  track: MediaStreamTrack;
  /** Ends the loop and the blurred track; the camera track is left as it is. */
  dispose(): void;
}

export interface BlurSurface {
  width: number;
  height: number;
  draw(source: CanvasImageSource, filter: string): void;
  track: MediaStreamTrack;
}

export interface BlurDeps {
  /** Plays the camera track; answers the element to draw from and its current picture size. */
  play(track: MediaStreamTrack): { source: CanvasImageSource; size(): { width: number; height: number }; stop(): void };
  makeSurface(): BlurSurface;
  /** Runs `tick` about once a frame until the answered function is called. */
  every(ms: number, tick: () => void): () => void;
}

function pagePlayer(track: MediaStreamTrack) {
  const video = document.createElement('video');
  video.muted = true;
  video.playsInline = true;
  video.srcObject = new MediaStream([track]);
  void video.play().catch(() => undefined);
  return {
    source: video,
    size: () => ({ width: video.videoWidth, height: video.videoHeight }),
    stop: () => {
      video.pause();
      video.srcObject = null;
    },
  };
}

function pageSurface(): BlurSurface {
  const canvas = cameraCanvas();
  return Object.assign(canvas, { track: canvas.stream.getVideoTracks()[0]! });
}

const pageDeps: BlurDeps = {
  play: pagePlayer,
  makeSurface: pageSurface,
  // A timer rather than animation frames: those stop while the page is hidden, and the call goes on.
  every: (ms, tick) => {
    const id = setInterval(tick, ms);
    return () => clearInterval(id);
  },
};

export function blurTrack(camera: MediaStreamTrack, deps: BlurDeps = pageDeps): BlurredTrack {
  const player = deps.play(camera);
  const surface = deps.makeSurface();
  let ended = false;
  const end = () => {
    if (ended) return;
    ended = true;
    cancel();
    player.stop();
    surface.track.stop();
  };
  const cancel = deps.every(Math.round(1000 / CAMERA_CANVAS.fps), () => {
    if (camera.readyState === 'ended') return end();
    if (surface.track.readyState === 'ended') {
      // The call that took the blurred track has let it go: the camera goes with it.
      end();
      camera.stop();
      return;
    }
    const { width, height } = player.size();
    if (width === 0 || height === 0) return;
    if (surface.width !== width || surface.height !== height) {
      surface.width = width;
      surface.height = height;
    }
    surface.draw(player.source, BLUR_FILTER);
  });
  return { track: surface.track, dispose: end };
}
