import type { CodeFileContent } from '../types';
import { codeLanguageFor } from './language';
import { isAtOrUnder, movedPath } from './paths';

/**
 * The open files of one workspace page: tabs, the text and version of each REST file, saves 1,500 ms
 * after the last edit, conflicts, renames and deletes. Saves of one file never overlap: a save asked
 * for while one is in flight waits for it and then sends the newer text with the version it answered,
 * so the page never meets a conflict of its own making. Live files hold no text here; their text is
 * in the shared document of their binding.
 */

export const CODE_SAVE_DELAY_MS = 1500;

export interface CodeOpenFile {
  content: string;
  version: number;
  language: string;
  dirty: boolean;
  conflict: boolean;
  live: boolean;
  /**
   * The file was deleted (or the member lost access) while open: its text is kept here, unsaved,
   * for the member to save under another path; it is never saved to its old path.
   */
  gone?: 'deleted' | 'forbidden';
}

export interface CodeEditingState {
  tabs: string[];
  active: string | null;
  files: Readonly<Record<string, CodeOpenFile>>;
}

/** What the session needs from outside; the page passes the REST calls, toasts and the live bindings. */
export interface CodeEditingDeps {
  loadFile(path: string): Promise<CodeFileContent>;
  saveFile(input: { path: string; content: string; expectedVersion: number }): Promise<{ version: number }>;
  createFile(path: string, kind: 'file' | 'folder', content?: string): Promise<unknown>;
  renameFile(from: string, to: string): Promise<unknown>;
  deleteFile(path: string): Promise<unknown>;
  /** Refreshes the file list and the activity after a save or a change of the tree. */
  onFilesChanged(): void;
  onError(error: unknown): void;
  onRenamed(from: string, to: string): void;
  /** Makes the live binding of a path; false when there is no ticket (the file is then read over REST). */
  bind(path: string): Promise<boolean>;
  unbind(path: string): void;
  /** A live file's binding follows its file to the new path. */
  move(from: string, to: string): void;
}

/** A refused save is a conflict when the server says 409 or names a conflict. */
export function isConflictError(error: unknown): boolean {
  const status = (error as { status?: unknown } | null)?.status;
  const message = error instanceof Error ? error.message : String(error);
  return status === 409 || /409|conflict/i.test(message);
}

export class CodeEditingSession {
  private state: CodeEditingState = { tabs: [], active: null, files: {} };
  private readonly listeners = new Set<() => void>();
  private readonly timers = new Map<string, ReturnType<typeof setTimeout>>();
  private readonly inFlight = new Map<string, Promise<void>>();
  private readonly again = new Set<string>();
  private disposed = false;

  constructor(private readonly deps: CodeEditingDeps) {}

  subscribe = (listener: () => void) => {
    this.listeners.add(listener);
    return () => void this.listeners.delete(listener);
  };

  snapshot = () => this.state;

  private set(next: Partial<CodeEditingState>): void {
    this.state = { ...this.state, ...next };
    for (const listener of this.listeners) listener();
  }

  private setFile(path: string, file: CodeOpenFile | null): void {
    const files = { ...this.state.files };
    if (file) files[path] = file;
    else delete files[path];
    this.set({ files });
  }

  file(path: string): CodeOpenFile | undefined {
    return this.state.files[path];
  }

  dirtyPaths(): string[] {
    return Object.entries(this.state.files).filter(([, f]) => f.dirty).map(([p]) => p);
  }

  async open(path: string): Promise<void> {
    this.set({ active: path, tabs: this.state.tabs.includes(path) ? this.state.tabs : [...this.state.tabs, path] });
    if (this.state.files[path]) return;
    if (await this.deps.bind(path)) {
      if (this.disposed || !this.state.tabs.includes(path)) return this.deps.unbind(path);
      if (!this.state.files[path]) this.setFile(path, { content: '', version: 0, language: codeLanguageFor(path), dirty: false, conflict: false, live: true });
      return;
    }
    await this.load(path);
  }

  /** Reads the server copy; local edits of the path are dropped. */
  async load(path: string): Promise<void> {
    try {
      const answer = await this.deps.loadFile(path);
      if (this.disposed || !this.state.tabs.includes(path)) return;
      this.cancelTimer(path);
      this.setFile(path, { content: answer.content, version: answer.version, language: answer.language || 'plaintext', dirty: false, conflict: false, live: false });
    } catch (error) {
      this.deps.onError(error);
    }
  }

  reload = (path: string) => this.load(path);

  edit(path: string, text: string | undefined): void {
    const file = this.state.files[path];
    const next = text ?? '';
    if (!file || file.live || file.content === next) return;
    this.setFile(path, { ...file, content: next, dirty: true });
    if (!file.gone) this.schedule(path);
  }

  /** (Re)starts the path's save timer. */
  private schedule(path: string): void {
    this.cancelTimer(path);
    this.timers.set(path, setTimeout(() => {
      this.timers.delete(path);
      void this.save(path);
    }, CODE_SAVE_DELAY_MS));
  }

  /** Saves a dirty REST file now; during a save of the same file, once that one has answered. */
  save(path: string): Promise<void> {
    const running = this.inFlight.get(path);
    if (running) {
      this.again.add(path);
      return running.then(() => (this.again.delete(path) ? this.save(path) : undefined));
    }
    const file = this.state.files[path];
    if (!file || file.live || !file.dirty || file.gone || this.disposed) return Promise.resolve();
    this.cancelTimer(path);
    const sent = file.content;
    const request = this.deps
      .saveFile({ path, content: sent, expectedVersion: file.version })
      .then(
        (answer) => {
          const current = this.state.files[path];
          if (current) this.setFile(path, { ...current, version: answer.version, dirty: current.content !== sent, conflict: false });
          this.deps.onFilesChanged();
        },
        (error) => {
          const current = this.state.files[path];
          // What was typed during the request stays; only the banner appears.
          if (isConflictError(error)) {
            if (current) this.setFile(path, { ...current, dirty: true, conflict: true });
          } else {
            this.deps.onError(error);
          }
        },
      )
      .finally(() => this.inFlight.delete(path));
    this.inFlight.set(path, request);
    return request;
  }

  /** Whether closing the tab would lose typed text. */
  hasUnsavedText(path: string): boolean {
    const file = this.state.files[path];
    return Boolean(file?.dirty);
  }

  close(path: string): void {
    const tabs = this.state.tabs.filter((p) => p !== path);
    const active = this.state.active === path ? (tabs[tabs.length - 1] ?? null) : this.state.active;
    const files = { ...this.state.files };
    delete files[path];
    this.cancelTimer(path);
    this.again.delete(path);
    this.deps.unbind(path);
    this.set({ tabs, active, files });
  }

  async create(path: string, kind: 'file' | 'folder'): Promise<void> {
    try {
      await this.deps.createFile(path, kind);
    } catch (error) {
      return this.deps.onError(error);
    }
    this.deps.onFilesChanged();
    if (kind === 'file') await this.open(path);
  }

  async rename(from: string, to: string): Promise<void> {
    if (from === to) return;
    try {
      await this.deps.renameFile(from, to);
    } catch (error) {
      return this.deps.onError(error);
    }
    this.follow(from, to);
    this.deps.onFilesChanged();
    this.deps.onRenamed(from, to);
  }

  /** Moves tabs, open files and live bindings at or under `from` to `to`. */
  private follow(from: string, to: string): void {
    const files: Record<string, CodeOpenFile> = {};
    for (const [path, file] of Object.entries(this.state.files)) {
      const next = movedPath(path, from, to);
      if (next !== path) {
        this.cancelTimer(path);
        // Live files keep their document: the server's room belongs to the file, not its path.
        if (file.live) this.deps.move(path, next);
      }
      files[next] = file;
    }
    this.set({
      tabs: this.state.tabs.map((p) => movedPath(p, from, to)),
      active: this.state.active === null ? null : movedPath(this.state.active, from, to),
      files,
    });
    for (const [path, file] of Object.entries(files)) if (file.dirty && !file.gone && isAtOrUnder(path, to)) this.schedule(path);
  }

  /** Another member renamed a file or folder: open tabs follow it. */
  onMoved(from: string, to: string): void {
    if (from === to || !Object.keys(this.state.files).some((p) => isAtOrUnder(p, from))) return;
    this.follow(from, to);
  }

  /**
   * Another member deleted a file or folder: a clean tab closes; a live file or one with unsaved
   * text stays open as an unsaved copy, so the member can save it elsewhere.
   */
  onDeleted(path: string, liveText: (path: string) => string | null): void {
    for (const [p, file] of Object.entries(this.state.files)) {
      if (!isAtOrUnder(p, path) || file.gone) continue;
      const text = file.live ? liveText(p) : file.content;
      if (file.dirty || (file.live && text !== null)) this.markLost(p, text ?? file.content, 'deleted');
      else this.close(p);
    }
  }

  /** A file's live room ended (deleted, or access lost): its text stays in the tab as an unsaved copy. */
  markLost(path: string, text: string, why: 'deleted' | 'forbidden'): void {
    const file = this.state.files[path];
    if (!file || file.gone) return;
    this.cancelTimer(path);
    this.deps.unbind(path);
    this.setFile(path, { ...file, content: text, version: 0, dirty: true, conflict: false, live: false, gone: why });
  }

  /** Saves an unsaved copy (or any open file's text) as a new file at `to`, then opens it in place of the old tab. */
  async saveAs(path: string, to: string): Promise<boolean> {
    const file = this.state.files[path];
    if (!file) return false;
    try {
      await this.deps.createFile(to, 'file', file.content);
    } catch (error) {
      this.deps.onError(error);
      return false;
    }
    this.close(path);
    this.deps.onFilesChanged();
    await this.open(to);
    return true;
  }

  async remove(path: string): Promise<void> {
    try {
      await this.deps.deleteFile(path);
    } catch (error) {
      return this.deps.onError(error);
    }
    const gone = this.state.tabs.filter((p) => isAtOrUnder(p, path));
    const files = { ...this.state.files };
    for (const p of Object.keys(files)) {
      if (!isAtOrUnder(p, path)) continue;
      delete files[p];
      this.cancelTimer(p);
      this.deps.unbind(p);
    }
    const active = this.state.active !== null && isAtOrUnder(this.state.active, path) ? null : this.state.active;
    this.set({ tabs: this.state.tabs.filter((p) => !gone.includes(p)), active, files });
    this.deps.onFilesChanged();
  }

  /** A room event naming a file: a clean REST copy is read again; a dirty one meets the newer version at its next save. */
  onRoomEvent(path: string | undefined): void {
    if (!path) return;
    const file = this.state.files[path];
    if (file && !file.live && !file.dirty && !this.inFlight.has(path)) void this.load(path);
  }

  /** Another branch was checked out: every tab, file and binding goes. */
  clear(): void {
    for (const path of Object.keys(this.state.files)) this.deps.unbind(path);
    for (const path of this.timers.keys()) this.cancelTimer(path);
    this.set({ tabs: [], active: null, files: {} });
  }

  /** Starts (again) after a dispose: React may mount a screen twice. */
  activate(): void {
    this.disposed = false;
  }

  /** The member chose to leave without saving: typed text of REST files is dropped, nothing is sent. */
  discardUnsaved(): void {
    for (const path of this.dirtyPaths()) {
      const file = this.state.files[path]!;
      this.cancelTimer(path);
      this.setFile(path, { ...file, dirty: false });
    }
  }

  /** Leaving the screen: text still waiting for its save timer is saved now, not dropped. */
  dispose(): void {
    for (const path of this.dirtyPaths()) void this.save(path);
    this.disposed = true;
    for (const path of [...this.timers.keys()]) this.cancelTimer(path);
    for (const path of Object.keys(this.state.files)) this.deps.unbind(path);
    this.set({ tabs: [], active: null, files: {} });
  }

  private cancelTimer(path: string): void {
    const timer = this.timers.get(path);
    if (timer !== undefined) clearTimeout(timer);
    this.timers.delete(path);
  }
}
