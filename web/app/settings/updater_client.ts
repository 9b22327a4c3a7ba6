import { invokeShell, isDesktopShell, listenShell } from '../platform';

/**
 * The shell's updater and process plug-ins, called through the runtime's
 * `invokeShell` (not through the bridge module, so this flow stands on its
 * own). "check" answers null or {rid, currentVersion, version, date, body};
 * "download_and_install" {rid} answers once the verified package is in
 * place; progress arrives meanwhile as `UPDATER_PROGRESS_EVENT`.
 */

export const UPDATER_PROGRESS_EVENT = 'updater://download-progress';

export interface FoundUpdate {
  /** The shell's handle of the update it found, passed back to install it. */
  rid?: number | string;
  version: string;
  currentVersion: string;
  body: string;
}

export type DownloadEvent =
  | { event: 'Started'; data?: { contentLength?: number | null } }
  | { event: 'Progress'; data: { chunkLength: number } }
  | { event: 'Finished' };

export interface UpdaterClient {
  check(): Promise<FoundUpdate | null>;
  downloadAndInstall(update: FoundUpdate, onEvent: (event: DownloadEvent) => void): Promise<void>;
  restart(): Promise<void>;
}

type CheckAnswer = { available?: boolean; rid?: number | string; version?: unknown; currentVersion?: unknown; body?: unknown } | null;

function readUpdate(answer: CheckAnswer): FoundUpdate | null {
  if (!answer || typeof answer !== 'object' || answer.available === false) return null;
  if (typeof answer.version !== 'string' || answer.version === '') return null;
  return {
    rid: answer.rid,
    version: answer.version,
    currentVersion: typeof answer.currentVersion === 'string' ? answer.currentVersion : '',
    body: typeof answer.body === 'string' ? answer.body : '',
  };
}

/**
 * The shell sends {rid, event, contentLength | chunkLength}; the fields may
 * also sit under `data`. Events of another update than `rid` are ignored.
 */
export function readDownloadEvent(payload: unknown, rid?: number | string): DownloadEvent | null {
  if (!payload || typeof payload !== 'object') return null;
  const flat = payload as { rid?: unknown; event?: unknown; data?: Record<string, unknown> } & Record<string, unknown>;
  if (rid !== undefined && flat.rid !== undefined && flat.rid !== rid) return null;
  const field = (name: string) => flat.data?.[name] ?? flat[name];
  if (flat.event === 'Started') {
    const length = field('contentLength');
    return { event: 'Started', data: { contentLength: typeof length === 'number' && length > 0 ? length : null } };
  }
  const chunk = field('chunkLength');
  if (flat.event === 'Progress' && typeof chunk === 'number' && chunk >= 0) return { event: 'Progress', data: { chunkLength: chunk } };
  if (flat.event === 'Finished') return { event: 'Finished' };
  return null;
}

export const shellUpdater: UpdaterClient = {
  check: async () => readUpdate(await invokeShell<CheckAnswer>('plugin:updater|check', {})),
  async downloadAndInstall(update, onEvent) {
    const unlisten = await listenShell(UPDATER_PROGRESS_EVENT, (payload) => {
      const event = readDownloadEvent(payload, update.rid);
      if (event) onEvent(event);
    });
    try {
      await invokeShell('plugin:updater|download_and_install', update.rid === undefined ? {} : { rid: update.rid });
    } finally {
      unlisten();
    }
  },
  restart: async () => {
    await invokeShell('plugin:process|restart', {});
  },
};

/** The program's version from the shell; null outside it or when the shell does not answer. */
export async function shellAppVersion(): Promise<string | null> {
  if (!isDesktopShell()) return null;
  try {
    const info = await invokeShell<{ version?: unknown }>('get_app_info', {});
    return typeof info?.version === 'string' && info.version ? info.version : null;
  } catch {
    return null;
  }
}
