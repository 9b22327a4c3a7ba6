// The camera canvas and its one effect, shared by the shell's camera and the page camera's blurred copy.
export const CAMERA_CANVAS = { width: 640, height: 480, fps: 30 } as const;
export const BLUR_FILTER = 'blur(10px)';
export type VideoEffect = 'none' | 'blur';

/** The drawing surface of a camera: a canvas drawn through a filter, captured as a stream; tests give a stand-in. */
export interface CameraCanvas {
  width: number;
  height: number;
  draw(image: CanvasImageSource, filter: string): void;
  stream: MediaStream;
}

/** A camera canvas in the page, at the camera's size and rate. */
export function cameraCanvas(): CameraCanvas {
  const canvas = document.createElement('canvas');
  canvas.width = CAMERA_CANVAS.width;
  canvas.height = CAMERA_CANVAS.height;
  const context = canvas.getContext('2d');
  const stream = canvas.captureStream(CAMERA_CANVAS.fps);
  return {
    get width() {
      return canvas.width;
    },
    set width(v) {
      canvas.width = v;
    },
    get height() {
      return canvas.height;
    },
    set height(v) {
      canvas.height = v;
    },
    draw: (image, filter) => {
      if (!context) return;
      if (filter !== 'none' && !('filter' in context)) {
        // A web view without canvas filters (WebKitGTK's) blurs by shrinking and enlarging.
        drawSoftened(context, image, canvas.width, canvas.height);
        return;
      }
      context.filter = filter;
      context.drawImage(image, 0, 0, canvas.width, canvas.height);
      context.filter = 'none';
    },
    stream,
  };
}

/** How much smaller the picture is drawn before it is enlarged again: about a 10 px blur. */
export const SOFTEN_SCALE = 16;
let small: HTMLCanvasElement | null = null;

/** The picture drawn blurred without a canvas filter: shrunk, then enlarged with smoothing, twice. */
function drawSoftened(context: CanvasRenderingContext2D, image: CanvasImageSource, width: number, height: number): void {
  small ??= document.createElement('canvas');
  const w = Math.max(1, Math.round(width / SOFTEN_SCALE));
  const h = Math.max(1, Math.round(height / SOFTEN_SCALE));
  if (small.width !== w * 2 || small.height !== h * 2) {
    small.width = w * 2;
    small.height = h * 2;
  }
  const g = small.getContext('2d');
  if (!g) return;
  g.imageSmoothingEnabled = true;
  g.imageSmoothingQuality = 'high';
  g.drawImage(image, 0, 0, w * 2, h * 2);
  g.drawImage(small, 0, 0, w * 2, h * 2, 0, 0, w, h);
  context.imageSmoothingEnabled = true;
  context.imageSmoothingQuality = 'high';
  context.drawImage(small, 0, 0, w, h, 0, 0, width, height);
}
