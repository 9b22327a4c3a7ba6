/** Runs an import in a worker; where workers are missing or fail to start, on the page's thread. */
import { importSheets, SheetImportError, type FidelityIssue, type ImportedSheet } from './io';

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

export async function importInWorker(file: File, issues: FidelityIssue[]): Promise<ImportedSheet[]> {
  if (typeof Worker === 'undefined') return importSheets(file, issues);
  const buffer = await file.arrayBuffer();
  const worker = ready ?? startWorker();
  ready = null;
  if (!worker) return importSheets(file, issues);
  return new Promise((resolve, reject) => {
    worker.onmessage = (event: MessageEvent<{ ok: true; sheets: ImportedSheet[]; issues: FidelityIssue[] } | { ok: false; message: string }>) => {
      worker.terminate();
      const data = event.data;
      if (data.ok) {
        issues.push(...data.issues);
        resolve(data.sheets);
      } else reject(new SheetImportError(data.message));
    };
    worker.onerror = () => {
      worker.terminate();
      importSheets(file, issues).then(resolve, reject);
    };
    worker.postMessage({ name: file.name, buffer }, [buffer]);
  });
}
