/** Runs an import in a worker; where workers are missing or fail to start, on the page's thread. */
import { importSheets, SheetImportError, type FidelityIssue, type ImportedSheet } from './io';

export async function importInWorker(file: File, issues: FidelityIssue[]): Promise<ImportedSheet[]> {
  if (typeof Worker === 'undefined') return importSheets(file, issues);
  const buffer = await file.arrayBuffer();
  return new Promise((resolve, reject) => {
    let worker: Worker;
    try {
      worker = new Worker(new URL('./import_worker.ts', import.meta.url), { type: 'module' });
    } catch {
      importSheets(file, issues).then(resolve, reject);
      return;
    }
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
