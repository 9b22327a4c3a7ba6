import { fileURLToPath } from 'node:url';
import { startServer } from './server.ts';

const defaultSeed = fileURLToPath(new URL('../seed.json', import.meta.url));
const number = (name: string) => (process.env[name] ? Number(process.env[name]) : undefined);

const server = await startServer({
  port: number('PORT') ?? 3000,
  host: process.env.HOST || '127.0.0.1',
  seedPath: process.env.SEED || defaultSeed,
  testControl: process.env.ZO_TEST_CONTROL === '1',
  accessTtl: number('ZO_ACCESS_TTL'),
  callSecret: process.env.ZO_CALL_SECRET || undefined,
  callLeaveGraceMs: number('ZO_CALL_LEAVE_GRACE_MS'),
  // The address clients reach the server by, when it is not the port itself (a proxy in front);
  // the file store's signed addresses are made on it.
  publicUrl: process.env.ZO_PUBLIC_URL || undefined,
});
console.log(`devserver listening on http://localhost:${server.port}${server.app.config.testControl ? ' (test control on)' : ''}`);

const stop = () => server.close().finally(() => process.exit(0));
for (const signal of ['SIGINT', 'SIGTERM'] as const) process.once(signal, stop);

// Started in the background by a script (`npm start -w devserver &`), the server would outlive a
// launcher that is killed without passing the signal on, and keep the port busy: stop with it.
const launcher = process.ppid;
setInterval(() => {
  if (process.ppid !== launcher) stop();
}, 1000).unref();
