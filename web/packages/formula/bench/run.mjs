// Bundles the benchmark as the app's build would (one ES module, no loader in between) and runs it.
import { buildSync } from 'esbuild';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const dir = mkdtempSync(join(tmpdir(), 'formula-bench-'));
const outfile = join(dir, 'recalc.mjs');
try {
  buildSync({ entryPoints: [new URL('./recalc.ts', import.meta.url).pathname], bundle: true, format: 'esm', platform: 'node', outfile });
  await import(pathToFileURL(outfile).href);
} finally {
  rmSync(dir, { recursive: true, force: true });
}
