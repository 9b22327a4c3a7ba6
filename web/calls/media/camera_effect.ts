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
      context.filter = filter;
      context.drawImage(image, 0, 0, canvas.width, canvas.height);
      context.filter = 'none';
    },
    stream,
  };
}
