// The browser suite's global set-up: one development server (with its test control API) per
// worker, each on a free port with its own seed, so that the specs of one worker never meet the
// data or the sign-ins of another. The servers are listed in ZO_API_URLS, which the workers
// inherit (server.ts picks the worker's own); the returned function stops them.
import { spawn, type ChildProcess } from 'node:child_process';
import { once } from 'node:events';
import { mkdtempSync, openSync, readFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import type { FullConfig } from '@playwright/test';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

interface Started {
  child: ChildProcess;
  url: string;
}

// Starts one server on a port the system picks (PORT=0) and reads the port from its first line.
async function startOne(logDir: string, index: number): Promise<Started> {
  const log = path.join(logDir, `devserver-${index}.log`);
  const out = openSync(log, 'a');
  const child = spawn(process.execPath, ['--import', 'tsx', 'src/main.ts'], {
    cwd: path.join(root, 'devserver'),
    env: { ...process.env, ZO_TEST_CONTROL: '1', PORT: '0' },
    stdio: ['ignore', out, out],
  });
  const deadline = Date.now() + 60_000;
  while (Date.now() < deadline) {
    if (child.exitCode !== null) break;
    const port = /listening on http:\/\/localhost:(\d+)/.exec(readFileSync(log, 'utf8'))?.[1];
    if (port) {
      const url = `http://localhost:${port}`;
      if ((await fetch(`${url}/health`).catch(() => null))?.ok) return { child, url };
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  child.kill('SIGKILL');
  throw new Error(`development server ${index} did not start within 60 s:\n${readFileSync(log, 'utf8')}`);
}

export default async function globalSetup(config: FullConfig): Promise<() => Promise<void>> {
  if (process.env.ZO_API_URL) return async () => {};
  const logDir = mkdtempSync(path.join(os.tmpdir(), 'zentrova-e2e-servers-'));
  const servers = await Promise.all(Array.from({ length: config.workers }, (_, i) => startOne(logDir, i)));
  process.env.ZO_API_URLS = servers.map((s) => s.url).join(',');
  console.log(`${servers.length} development servers (logs in ${logDir}): ${process.env.ZO_API_URLS}`);
  return async () => {
    await Promise.all(
      servers.map(async ({ child }) => {
        if (child.exitCode !== null) return;
        const exited = once(child, 'exit');
        child.kill('SIGTERM');
        await exited;
      }),
    );
  };
}
