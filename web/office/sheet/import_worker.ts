/// <reference lib="webworker" />
// Reads an imported file off the page's thread, so a large or hostile file never freezes the page.
import { importSheets, type FidelityIssue } from './io';

self.onmessage = async (event: MessageEvent<{ name: string; buffer: ArrayBuffer }>) => {
  const { name, buffer } = event.data;
  try {
    const issues: FidelityIssue[] = [];
    const sheets = await importSheets({ name, size: buffer.byteLength, arrayBuffer: async () => buffer }, issues);
    self.postMessage({ ok: true, sheets, issues });
  } catch (error) {
    self.postMessage({ ok: false, message: error instanceof Error ? error.message : String(error) });
  }
};
