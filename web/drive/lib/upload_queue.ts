import type { DrivePlace } from '../types';
import { sizeText } from './format';

export type UploadStatus = 'uploading' | 'done' | 'error' | 'cancelled';

export interface UploadQueueItem {
  id: string;
  file: File;
  name: string;
  size: number;
  progress: number;
  status: UploadStatus;
  error?: string;
  controller: AbortController;
  /** Where the file was meant to go; a retry goes there too. */
  place: DrivePlace;
}

export interface UploadQueueDeps {
  upload(file: File, place: DrivePlace, onProgress: (percent: number) => void, signal: AbortSignal): Promise<unknown>;
  /** The largest file accepted, when known. */
  maxFileSize(): number | undefined;
  tooLarge(message: string): void;
  errorText(error: unknown): string;
  /** Reloads the listing and usage; called once uploads have been quiet for `REFRESH_DELAY_MS`. */
  refresh(): void;
  now?(): number;
}

export const REFRESH_DELAY_MS = 400;

/**
 * The drive page's one upload queue: every file picked, dropped or made goes through `enqueue`;
 * items upload side by side, and the listing reloads shortly after the last one ends.
 */
export class UploadQueue {
  private items: UploadQueueItem[] = [];
  private counter = 0;
  private readonly listeners = new Set<() => void>();
  private refreshTimer: ReturnType<typeof setTimeout> | null = null;

  constructor(private readonly deps: UploadQueueDeps) {}

  subscribe = (listener: () => void) => {
    this.listeners.add(listener);
    return () => void this.listeners.delete(listener);
  };

  snapshot = (): readonly UploadQueueItem[] => this.items;

  enqueue(files: Iterable<File>, place: DrivePlace): void {
    for (const file of files) {
      const limit = this.deps.maxFileSize();
      if (limit !== undefined && file.size > limit) {
        this.deps.tooLarge(`${file.name} is larger than the ${sizeText(limit)} upload limit.`);
        continue;
      }
      const item: UploadQueueItem = {
        id: `up-${(this.deps.now ?? Date.now)()}-${++this.counter}`, file, name: file.name, size: file.size, progress: 0, status: 'uploading',
        controller: new AbortController(), place: { ...place },
      };
      this.set([...this.items, item]);
      void this.run(item.id);
    }
  }

  cancel(id: string): void {
    const item = this.items.find((x) => x.id === id);
    if (!item || item.status !== 'uploading') return;
    this.patch(id, { status: 'cancelled' });
    item.controller.abort();
  }

  retry(id: string): void {
    const item = this.items.find((x) => x.id === id);
    if (!item || item.status !== 'error') return;
    this.patch(id, { status: 'uploading', progress: 0, error: undefined, controller: new AbortController() });
    void this.run(id);
  }

  get uploading(): boolean {
    return this.items.some((x) => x.status === 'uploading');
  }

  clearFinished(): void {
    if (this.uploading) return;
    this.set(this.items.filter((x) => x.status === 'uploading'));
  }

  dispose(): void {
    if (this.refreshTimer) clearTimeout(this.refreshTimer);
    this.listeners.clear();
  }

  private async run(id: string): Promise<void> {
    const item = this.items.find((x) => x.id === id)!;
    const { controller } = item;
    try {
      await this.deps.upload(item.file, item.place, (percent) => {
        if (this.current(id, controller)?.status === 'uploading') this.patch(id, { progress: percent });
      }, controller.signal);
      if (this.current(id, controller)?.status === 'uploading') this.patch(id, { status: 'done', progress: 100 });
    } catch (error) {
      if (controller.signal.aborted) {
        if (this.current(id, controller)) this.patch(id, { status: 'cancelled' });
      } else if (this.current(id, controller)?.status === 'uploading') {
        this.patch(id, { status: 'error', error: this.deps.errorText(error) });
      }
    }
    this.scheduleRefresh();
  }

  /** The item while this run still owns it (a retry gives it a new controller). */
  private current(id: string, controller: AbortController) {
    const item = this.items.find((x) => x.id === id);
    return item && item.controller === controller ? item : undefined;
  }

  private scheduleRefresh() {
    if (this.refreshTimer) clearTimeout(this.refreshTimer);
    this.refreshTimer = setTimeout(() => {
      this.refreshTimer = null;
      this.deps.refresh();
    }, REFRESH_DELAY_MS);
  }

  private patch(id: string, change: Partial<UploadQueueItem>) {
    this.set(this.items.map((x) => (x.id === id ? { ...x, ...change } : x)));
  }

  private set(items: UploadQueueItem[]) {
    this.items = items;
    for (const listener of [...this.listeners]) listener();
  }
}

/** The file's path inside a picked folder, else its bare name. */
const relativePath = (file: File) => (file as File & { webkitRelativePath?: string }).webkitRelativePath || file.name;

/**
 * Uploads a picked folder: recreates its directories under the open folder (each once, one at a
 * time), then enqueues each directory's files there. A directory that cannot be made is skipped.
 */
export async function uploadFolderTree(
  files: readonly File[],
  open: DrivePlace,
  createFolder: (input: { name: string; parentId?: string; driveId?: string }) => Promise<{ id: string }>,
  enqueue: (files: File[], place: DrivePlace) => void,
  failed: (error: unknown) => void,
): Promise<void> {
  const groups = new Map<string, File[]>();
  for (const file of files) {
    const segments = relativePath(file).split('/');
    const dir = segments.slice(0, -1).join('/');
    const group = groups.get(dir);
    if (group) group.push(file);
    else groups.set(dir, [file]);
  }
  const made = new Map<string, string>();
  for (const [dir, groupFiles] of groups) {
    let folderId = open.folderId;
    try {
      if (dir) {
        let pathSoFar = '';
        for (const segment of dir.split('/')) {
          pathSoFar = pathSoFar ? `${pathSoFar}/${segment}` : segment;
          const known = made.get(pathSoFar);
          if (known) {
            folderId = known;
            continue;
          }
          const input: { name: string; parentId?: string; driveId?: string } = { name: segment };
          if (folderId) input.parentId = folderId;
          if (open.driveId) input.driveId = open.driveId;
          const folder = await createFolder(input);
          made.set(pathSoFar, folder.id);
          folderId = folder.id;
        }
      }
    } catch (error) {
      failed(error);
      continue;
    }
    enqueue(groupFiles, { folderId, driveId: open.driveId });
  }
}
