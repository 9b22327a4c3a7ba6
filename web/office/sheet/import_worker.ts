/// <reference lib="webworker" />
// Reads an imported file off the page's thread, so a large or hostile file never freezes the page.
// A worker started before the file is chosen first loads the readers ({warm: true}).
import { importSheets, loadImportLibraries, type FidelityIssue } from './io';

self.onmessage = async (event: MessageEvent<{ warm: true } | { name: string; buffer: ArrayBuffer }>) => {
  const data = event.data;
  if ('warm' in data) {
    await loadImportLibraries().catch(() => undefined);
    return;
  }
  const { name, buffer } = data;
  try {
    const issues: FidelityIssue[] = [];
    const sheets = await importSheets({ name, size: buffer.byteLength, arrayBuffer: async () => buffer }, issues);
    self.postMessage({ ok: true, sheets, issues });
  } catch (error) {
    self.postMessage({ ok: false, message: error instanceof Error ? error.message : String(error) });
  }
};
