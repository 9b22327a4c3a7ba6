/**
 * Runs an import in a worker with a time limit, so no file can hold the page: a worker that fails
 * or runs past the limit is ended and the import reported as failed, never read again on the page.
 */
import { importSheets, SheetImportError, type FidelityIssue, type ImportedSheet } from './io';

/** How long a worker may read one file. */
export const IMPORT_TIME_LIMIT_MS = 60_000;

function startWorker(): Worker | null {
  try {
    return new Worker(new URL('./import_worker.ts', import.meta.url), { type: 'module' });
  } catch {
    return null;
  }
}

/** A worker started ahead of the file, its readers loading; one import uses it up. */
let ready: Worker | null = null;

/**
 * Starts the import worker and has it load the readers while the member picks a file, so the
 * import itself only reads the file.
 */
export function prepareImportWorker(): void {
  if (ready || typeof Worker === 'undefined') return;
  const worker = startWorker();
  if (!worker) return;
  // One that fails before it is used is dropped, and the import starts another.
  worker.onerror = () => {
    worker.terminate();
    if (ready === worker) ready = null;
  };
  worker.postMessage({ warm: true });
  ready = worker;
}

export async function importInWorker(file: File, issues: FidelityIssue[], timeLimitMs = IMPORT_TIME_LIMIT_MS): Promise<ImportedSheet[]> {
  // Only a page without workers at all (the DOM the unit tests run in) reads on its own thread.
  if (typeof Worker === 'undefined') return importSheets(file, issues);
  const buffer = await file.arrayBuffer();
  const worker = ready ?? startWorker();
  ready = null;
  if (!worker) throw new SheetImportError(`Could not read ${file.name}: the import could not start`);
  return new Promise((resolve, reject) => {
    const end = (error?: SheetImportError) => {
      clearTimeout(timer);
      worker.terminate();
      if (error) reject(error);
    };
    const timer = setTimeout(() => end(new SheetImportError(`${file.name} is too large to import: reading it took longer than ${Math.round(timeLimitMs / 1000)} s`)), timeLimitMs);
    worker.onmessage = (event: MessageEvent<{ ok: true; sheets: ImportedSheet[]; issues: FidelityIssue[] } | { ok: false; message: string }>) => {
      const data = event.data;
      end();
      if (data.ok) {
        issues.push(...data.issues);
        resolve(data.sheets);
      } else reject(new SheetImportError(data.message));
    };
    // A worker that dies (out of memory, say) ends the import; the file is not read on the page.
    worker.onerror = (event) => {
      event.preventDefault?.();
      end(new SheetImportError(`Could not read ${file.name}: the file is damaged or too large to import`));
    };
    worker.postMessage({ name: file.name, buffer }, [buffer]);
  });
}
