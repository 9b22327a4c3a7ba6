// The camera canvas and its one effect, shared by the shell's camera and the page camera's blurred copy.
export const CAMERA_CANVAS = { width: 640, height: 480, fps: 30 } as const;
export const BLUR_FILTER = 'blur(10px)';
export type VideoEffect = 'none' | 'blur';
