import type { DownloadEvent, FoundUpdate, UpdaterClient } from '../updater_client';
import { UPDATE_TEXT, type UpdateCheckResult } from './update_texts';

/**
 * The update flow without React: checks (automatic and manual), the found
 * update, download progress, install, restart and the dismissed version.
 */

export type UpdateStatus = 'idle' | 'checking' | 'available' | 'downloading' | 'installed' | 'error';

export interface UpdateState {
  status: UpdateStatus;
  update: FoundUpdate | null;
  downloaded: number;
  /** Null while the size is unknown. */
  total: number | null;
  error: string | null;
  restarting: boolean;
  restartError: string | null;
}

export interface UpdateControllerDeps {
  client: UpdaterClient;
  humanize(error: unknown, fallback: string): string;
  readDismissed(): string | null;
  writeDismissed(version: string): void;
  /** Tells listeners how a manual check ended. */
  announce(result: UpdateCheckResult): void;
  logFailure(error: unknown): void;
}

export const INITIAL_UPDATE_STATE: UpdateState = {
  status: 'idle',
  update: null,
  downloaded: 0,
  total: null,
  error: null,
  restarting: false,
  restartError: null,
};

export class UpdateController {
  private state: UpdateState = INITIAL_UPDATE_STATE;
  private dismissed: string | null;
  private readonly listeners = new Set<() => void>();

  constructor(private readonly deps: UpdateControllerDeps) {
    this.dismissed = deps.readDismissed();
  }

  getState = (): UpdateState => this.state;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  private set(patch: Partial<UpdateState>): void {
    this.state = { ...this.state, ...patch };
    for (const listener of this.listeners) listener();
  }

  /** An automatic check runs only while idle; a manual one always, and reports its result. */
  async check(manual: boolean): Promise<void> {
    if (!manual && this.state.status !== 'idle') return;
    this.set({ status: 'checking', error: null });
    let found: FoundUpdate | null;
    try {
      found = await this.deps.client.check();
    } catch (error) {
      if (!manual) {
        this.deps.logFailure(error);
        this.set({ status: 'idle' });
        return;
      }
      this.set({ status: 'error', error: this.deps.humanize(error, UPDATE_TEXT.checkFailed) });
      this.deps.announce('error');
      return;
    }
    if (!found) {
      this.set({ status: 'idle' });
      if (manual) this.deps.announce('latest');
      return;
    }
    if (!manual && found.version === this.dismissed) {
      this.set({ status: 'idle' });
      return;
    }
    this.set({ status: 'available', update: found, restartError: null });
    if (manual) this.deps.announce('available');
  }

  async install(): Promise<void> {
    const update = this.state.update;
    if (!update || this.state.status === 'downloading') return;
    this.set({ status: 'downloading', downloaded: 0, total: null, error: null });
    const onEvent = (event: DownloadEvent) => {
      if (event.event === 'Started') this.set({ total: event.data?.contentLength ?? null });
      else if (event.event === 'Progress') this.set({ downloaded: this.state.downloaded + event.data.chunkLength });
    };
    try {
      await this.deps.client.downloadAndInstall(update, onEvent);
      this.set({ status: 'installed' });
    } catch (error) {
      this.set({ status: 'error', error: this.deps.humanize(error, UPDATE_TEXT.installFailed) });
    }
  }

  async restart(): Promise<void> {
    if (this.state.restarting) return;
    this.set({ restarting: true, restartError: null });
    try {
      await this.deps.client.restart();
    } catch {
      this.set({ restarting: false, restartError: UPDATE_TEXT.restartFailed });
    }
  }

  /** "Not now", "Later" and "Dismiss": close, and skip this version; "Not now" remembers it across checks. */
  dismiss(): void {
    const { status, update } = this.state;
    if (status === 'downloading') return;
    if (update) {
      this.dismissed = update.version;
      if (status === 'available') this.deps.writeDismissed(update.version);
    }
    this.set({ status: 'idle', error: null, restartError: null });
  }

  /** After a failure: install again, or check again when no update is known. */
  retry(): Promise<void> {
    return this.state.update ? this.install() : this.check(true);
  }
}
