// Bundles the benchmark as the app's build would (one ES module, no loader in between) and runs it.
import { buildSync } from 'esbuild';
import { mkdtempSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

// Beside the bench, so a package left outside the bundle resolves from this workspace.
const dir = mkdtempSync(join(new URL('.', import.meta.url).pathname, '.run-'));
// `node bench/run.mjs engines` runs the side-by-side with the open engine (bench/engines.ts).
const name = process.argv[2] === 'engines' ? 'engines' : 'recalc';
const outfile = join(dir, `${name}.mjs`);
try {
  buildSync({ entryPoints: [new URL(`./${name}.ts`, import.meta.url).pathname], bundle: true, format: 'esm', platform: 'node', outfile, packages: name === 'engines' ? 'external' : undefined });
  await import(pathToFileURL(outfile).href);
} finally {
  rmSync(dir, { recursive: true, force: true });
}
