import { humanizeError } from '../../app/api';
import { chooseDevice, type MediaDevice } from './native_device_list';

/**
 * What the native camera and microphone stores share: listeners with a grace
 * period before the device stops, one device listing at a time, the selection
 * that follows a device's name, and an operation counter so that only the
 * newest start may mark the store running.
 */

export const UNSUBSCRIBE_GRACE_MS = 300;

export interface NativeStoreState {
  devices: MediaDevice[];
  selectedIndex: number | null;
  enabled: boolean;
  error: string | null;
}

export abstract class NativeDeviceStore<S extends NativeStoreState> {
  protected state: S;
  private listeners = new Set<() => void>();
  private stopTimer: ReturnType<typeof setTimeout> | null = null;
  private listing: Promise<MediaDevice[]> | null = null;
  protected operation = 0;

  constructor(initial: S) {
    this.state = initial;
  }

  protected abstract listFromShell(): Promise<MediaDevice[]>;
  protected abstract readonly listFailedText: string;
  protected abstract readonly preferDefault: boolean;
  protected abstract isRunning(): boolean;
  abstract start(index: number): Promise<void>;
  abstract stop(): void;
  /** Called when the first listener arrives, before the listing. */
  protected prepare(): void {}

  getSnapshot = (): S => this.state;

  subscribe = (listener: () => void): (() => void) => {
    if (this.stopTimer) clearTimeout(this.stopTimer);
    this.stopTimer = null;
    const first = this.listeners.size === 0;
    // Each subscription is an entry of its own: two calls keeping the device with one function
    // are two users of it, and the first to leave must not stop it under the other.
    const entry = () => listener();
    this.listeners.add(entry);
    if (first) {
      this.prepare();
      void this.listDevices().then(() => {
        if (this.listeners.size > 0 && this.state.enabled && this.state.selectedIndex !== null && !this.isRunning()) void this.start(this.state.selectedIndex);
      });
    }
    return () => {
      if (!this.listeners.delete(entry) || this.listeners.size > 0) return;
      this.stopTimer = setTimeout(() => {
        this.stopTimer = null;
        if (this.listeners.size === 0) this.stop();
      }, UNSUBSCRIBE_GRACE_MS);
    };
  };

  protected set(patch: Partial<S>): void {
    this.state = { ...this.state, ...patch };
    for (const listener of [...this.listeners]) listener();
  }

  listDevices(): Promise<MediaDevice[]> {
    this.listing ??= this.listOnce().finally(() => {
      this.listing = null;
    });
    return this.listing;
  }

  private async listOnce(): Promise<MediaDevice[]> {
    let devices: MediaDevice[];
    try {
      devices = await this.listFromShell();
    } catch (error) {
      this.set({ error: humanizeError(error, this.listFailedText) } as Partial<S>);
      return [];
    }
    const previousName = this.state.devices.find((d) => Number(d.id) === this.state.selectedIndex)?.name ?? null;
    const selectedIndex = chooseDevice(devices, { index: this.state.selectedIndex, name: previousName }, this.preferDefault);
    this.set({ devices, selectedIndex, error: null } as Partial<S>);
    return devices;
  }

  setSelectedIndex(index: number): void {
    this.set({ selectedIndex: index, enabled: true } as Partial<S>);
    void this.start(index);
  }

  setEnabled(enabled: boolean): void {
    this.set({ enabled } as Partial<S>);
    if (!enabled) {
      this.stop();
      return;
    }
    if (this.state.selectedIndex !== null) {
      void this.start(this.state.selectedIndex);
      return;
    }
    void this.listDevices().then(() => {
      if (this.state.enabled && this.state.selectedIndex !== null && !this.isRunning()) void this.start(this.state.selectedIndex);
    });
  }
}
