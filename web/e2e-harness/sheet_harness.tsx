/**
 * Test page for the spreadsheet editor without a server (never part of the application build):
 *
 *   sheet.html                 two members side by side, their documents and presence linked in the page
 *   sheet.html?members=1&fill=full   one member on a full 10,000 × 256 sheet (benchmarks)
 *   sheet.html?members=1&fill=m      one member on the 10,000 × 20 formula sheet (benchmarks)
 */
import { createRoot } from 'react-dom/client';
import * as Y from 'yjs';
import { applyAwarenessUpdate, Awareness, encodeAwarenessUpdate } from 'y-protocols/awareness';
import '../app/styles.css';
import { Toaster } from '@zentrova-one/ui';
import { SheetEditor } from '../office/sheet/editor';
import { ensureFirstSheet, MAIN_SHEET, SHARED } from '../office/sheet/model';
import type { OfficeSessionHandle } from '../office/session';

const params = new URLSearchParams(location.search);
const members = Number(params.get('members') ?? 2);
const fill = params.get('fill');

function session(doc: Y.Doc, awareness: Awareness): OfficeSessionHandle {
  return {
    doc, awareness, provider: null as never, role: 'editor', canWrite: true,
    access: () => 'write' as const, onAccess: () => () => undefined,
    isConnected: () => true,
    onStatus: (l) => { l(true); return () => undefined; },
    dispose: () => undefined,
  };
}

function fillDoc(doc: Y.Doc) {
  ensureFirstSheet(doc);
  const cells = doc.getMap<string>(SHARED.cells);
  doc.transact(() => {
    if (fill === 'full') {
      for (let r = 0; r < 10_000; r++) for (let c = 0; c < 256; c++) cells.set(`${MAIN_SHEET}:${r},${c}`, JSON.stringify({ v: String((r * 7 + c * 13) % 1000) }));
    } else if (fill === 'm') {
      let seed = 2;
      const rnd = () => { seed = (seed * 1103515245 + 12345) & 0x7fffffff; return seed / 0x7fffffff; };
      for (let r = 0; r < 10_000; r++) {
        const n = r + 1;
        const row = [String(Math.floor(rnd() * 100)), r === 0 ? '=A1' : `=B${r}+A${n}`, `=IF(A${n}>50, A${n}*2, A${n}/2)`, String(1 + Math.floor(rnd() * 1000)),
          `=VLOOKUP(D${n}, $Q$1:$R$1000, 2, 0)`, `=SUM($A$1:A${n})`, n % 100 === 0 ? '=COUNTIF($A$1:$A$10000, ">50")' : String(n), `=ROUND(C${n}*1.1, 2)`];
        row.forEach((v, c) => cells.set(`${MAIN_SHEET}:${r},${c}`, JSON.stringify({ v })));
        if (r < 1000) { cells.set(`${MAIN_SHEET}:${r},16`, JSON.stringify({ v: String(r + 1) })); cells.set(`${MAIN_SHEET}:${r},17`, JSON.stringify({ v: `Item ${r + 1}` })); }
      }
    } else {
      const rows = [['Region', 'Sales', 'Target'], ['North', '120', '100'], ['South', '80', '100'], ['East', '150', '120'], ['West', '95', '90'], ['Total', '=SUM(B2:B5)', '=SUM(C2:C5)']];
      rows.forEach((row, r) => row.forEach((v, c) => cells.set(`${MAIN_SHEET}:${r},${c}`, JSON.stringify(r === 0 ? { v, s: { b: true, bg: '#e0e7ff' } } : { v }))));
    }
  });
}

const docs = Array.from({ length: members }, () => new Y.Doc());
const awarenesses = docs.map((d) => new Awareness(d));
fillDoc(docs[0]!);
docs.slice(1).forEach((d) => Y.applyUpdate(d, Y.encodeStateAsUpdate(docs[0]!)));
docs.forEach((doc, i) => doc.on('update', (update: Uint8Array, origin: unknown) => {
  if (origin === 'peer') return;
  docs.forEach((other, j) => { if (j !== i) Y.applyUpdate(other, update, 'peer'); });
}));
awarenesses.forEach((aw, i) => aw.on('update', ({ added, updated, removed }: { added: number[]; updated: number[]; removed: number[] }, origin: unknown) => {
  if (origin === 'peer') return;
  const update = encodeAwarenessUpdate(aw, [...added, ...updated, ...removed]);
  awarenesses.forEach((other, j) => { if (j !== i) applyAwarenessUpdate(other, update, 'peer'); });
}));
const people = [{ id: 'u1', name: 'Mike Member', color: '#3182ce' }, { id: 'u2', name: 'Mona Manager', color: '#b83280' }];
awarenesses.forEach((aw, i) => aw.setLocalStateField('user', people[i % 2]));

/** Hooks for the benchmark script: the documents, and an import of given bytes into the first one. */
Object.assign(window, {
  sheetDocs: docs,
  async sheetImport(name: string, bytes: number[] | Uint8Array) {
    const { importSheets } = await import('../office/sheet/io');
    const { replaceAllSheets } = await import('../office/sheet/model');
    const data = bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes);
    const t0 = performance.now();
    const sheets = await importSheets({ name, size: data.byteLength, arrayBuffer: async () => data.slice().buffer });
    const parsed = performance.now();
    replaceAllSheets(docs[0]!, sheets);
    const written = performance.now();
    return { parseMs: parsed - t0, writeMs: written - parsed };
  },
  /** The editor's path: the file read in the import worker, started with the file (cold) or while it was being picked (warm). */
  async sheetImportInWorker(name: string, bytes: number[], warm: boolean) {
    const { importInWorker, prepareImportWorker } = await import('../office/sheet/import_client');
    const { replaceAllSheets } = await import('../office/sheet/model');
    if (warm) {
      prepareImportWorker();
      await new Promise((resolve) => setTimeout(resolve, 3000));
    }
    const file = new File([new Uint8Array(bytes)], name);
    const t0 = performance.now();
    const sheets = await importInWorker(file, []);
    const parsed = performance.now();
    replaceAllSheets(docs[0]!, sheets);
    const written = performance.now();
    return { parseMs: parsed - t0, writeMs: written - parsed };
  },
});

createRoot(document.getElementById('root')!).render(
  <>
    <div className="grid h-screen gap-2 p-2" style={{ gridTemplateColumns: `repeat(${members}, minmax(0, 1fr))` }}>
      {docs.map((doc, i) => (
        <div key={i} data-member={i} className="min-w-0">
          <SheetEditor session={session(doc, awarenesses[i]!)} canWrite title="sheet" documentId="harness" />
        </div>
      ))}
    </div>
    <Toaster />
  </>,
);
