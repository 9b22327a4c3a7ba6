import { humanizeError } from '../../app/api';
import { invoke, listen, type Unlisten } from '../../app/bridge';
import { BLUR_FILTER, CAMERA_CANVAS, cameraCanvas, type CameraCanvas, type VideoEffect } from './camera_effect';
import type { MediaDevice } from './native_device_list';
import { NativeDeviceStore, type NativeStoreState } from './native_store';

/**
 * The shell's camera as a media stream: each "camera-frame" (a JPEG data URL)
 * is drawn on a canvas whose capture stream is the camera. Frames that arrive
 * while one is decoding are dropped, so the picture never lags.
 */

export { BLUR_FILTER, CAMERA_CANVAS, type CameraCanvas, type VideoEffect };

export interface NativeCameraState extends NativeStoreState {
  running: boolean;
  videoStream: MediaStream | null;
  videoEffect: VideoEffect;
}


export interface NativeCameraDeps {
  invoke(command: string, args?: Record<string, unknown>): Promise<unknown>;
  listen(event: string, handler: (payload: unknown) => void): Promise<Unlisten>;
  makeCanvas(): CameraCanvas;
  decode(src: string): Promise<CanvasImageSource & { width: number; height: number }>;
}


function decodeImage(src: string): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = () => reject(new Error('frame did not decode'));
    image.src = src;
  });
}

// Read when first used, so merely importing the store touches nothing of the page or the shell.
const pageDeps = (): NativeCameraDeps => ({ invoke, listen, makeCanvas: cameraCanvas, decode: decodeImage });

export class NativeCameraSource extends NativeDeviceStore<NativeCameraState> {
  protected readonly listFailedText = "Couldn't list cameras.";
  protected readonly preferDefault = false;
  private canvas: CameraCanvas | null = null;
  private unlisten: Unlisten | null = null;
  private decoding = false;

  private given: NativeCameraDeps | undefined;

  constructor(deps?: NativeCameraDeps) {
    super({ devices: [], selectedIndex: null, enabled: true, error: null, running: false, videoStream: null, videoEffect: 'none' });
    this.given = deps;
  }

  private get deps(): NativeCameraDeps {
    return (this.given ??= pageDeps());
  }

  protected listFromShell() {
    return this.deps.invoke('list-cameras') as Promise<MediaDevice[]>;
  }

  protected isRunning() {
    return this.state.running;
  }

  protected prepare() {
    this.ensureCanvas();
  }

  private ensureCanvas(): void {
    const live = this.canvas?.stream.getVideoTracks().some((t) => t.readyState !== 'ended');
    if (this.canvas && live) return;
    this.canvas?.stream.getTracks().forEach((t) => t.stop());
    try {
      this.canvas = this.deps.makeCanvas();
      this.set({ videoStream: this.canvas.stream });
    } catch (error) {
      console.error('Failed to create canvas capture stream:', error);
      this.canvas = null;
    }
  }

  private onFrame = (payload: unknown) => {
    if (this.decoding || typeof payload !== 'string') return;
    const canvas = this.canvas;
    if (!canvas) return;
    this.decoding = true;
    this.deps
      .decode(payload)
      .then((image) => {
        if (this.canvas !== canvas) return;
        if (image.width !== canvas.width || image.height !== canvas.height) {
          canvas.width = image.width;
          canvas.height = image.height;
        }
        canvas.draw(image, this.state.videoEffect === 'blur' ? BLUR_FILTER : 'none');
      })
      .catch(() => undefined)
      .finally(() => {
        this.decoding = false;
      });
  };

  async start(index: number): Promise<void> {
    if (typeof index !== 'number' || !Number.isFinite(index)) return;
    this.stop();
    const operation = ++this.operation;
    this.ensureCanvas();
    this.set({ error: null, running: false });
    try {
      const unlisten = await this.deps.listen('camera-frame', this.onFrame);
      if (operation !== this.operation) {
        unlisten();
        return;
      }
      this.unlisten = unlisten;
      await this.deps.invoke('start-camera', { index });
      if (operation !== this.operation) {
        // One stop after this start may have reached the shell first: stop again so no capture is left running.
        if (this.operation === operation + 1) void this.deps.invoke('stop-camera').catch(() => undefined);
        return;
      }
      this.set({ running: true });
    } catch (error) {
      if (operation === this.operation) this.set({ error: humanizeError(error, "Couldn't start the camera."), running: false });
    }
  }

  stop(): void {
    this.operation += 1;
    this.unlisten?.();
    this.unlisten = null;
    this.decoding = false;
    this.canvas?.stream.getTracks().forEach((t) => t.stop());
    this.canvas = null;
    this.set({ videoStream: null, running: false });
    void this.deps.invoke('stop-camera').catch(() => undefined);
  }

  setVideoEffect(effect: VideoEffect): void {
    this.set({ videoEffect: effect });
  }

  /** A camera stream for the call's camera toggle, starting the camera when it is not running. */
  async ensureStream(): Promise<MediaStream | null> {
    const live = this.state.videoStream?.getVideoTracks().some((t) => t.readyState !== 'ended');
    if (!this.state.enabled || !this.state.running || !live) {
      this.set({ enabled: true });
      await this.start(this.state.selectedIndex ?? 0);
    }
    return this.state.videoStream;
  }

  ownsTrack(track: MediaStreamTrack): boolean {
    return !!this.state.videoStream?.getTracks().includes(track) || !!this.canvas?.stream.getTracks().includes(track);
  }
}
