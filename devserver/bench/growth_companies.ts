// One page of growth companies over a directory of 10,000 on loopback: the server's answer time for
// the companies screen's first page, a filtered page and a later page, each the median of 30 calls.
import { startServer } from '../src/server.ts';
import { openSession } from '../src/auth/sessions.ts';
import { fileURLToPath } from 'node:url';

const ACME = '0a1c0000-0000-4000-8000-00000000ac3e';
const server = await startServer({ port: 0, seedPath: fileURLToPath(new URL('../seed.json', import.meta.url)), testControl: true });
try {
  const { seedDirectory } = await import('../src/growth/seed.ts');
  seedDirectory(server.app.store, ACME, 10_000 - 60, 2);
  const user = server.app.store.users.byEmail('adam.admin@acme.test')!;
  const { accessToken } = await openSession(server.app, { req: { headers: {} }, ip: '127.0.0.1' } as never, user);
  const headers = { Authorization: `Bearer ${accessToken}`, 'x-organisation-id': ACME };
  const cases = {
    'first page (ICP desc)': '/growth/companies?sort=icpScore&order=desc&page=1&pageSize=25',
    'ICP ≥ 75, stage READY': '/growth/companies?stage=READY&icpMin=75&sort=icpScore&order=desc&page=1&pageSize=25',
    'search "labs", page 10 by name': '/growth/companies?q=labs&sort=name&order=asc&page=10&pageSize=25',
  };
  for (const [name, path] of Object.entries(cases)) {
    const times: number[] = [];
    let total = 0;
    for (let i = 0; i < 31; i++) {
      const started = performance.now();
      const answer = await fetch(server.url + path, { headers });
      const body = (await answer.json()) as { total: number };
      if (i > 0) times.push(performance.now() - started);
      total = body.total;
    }
    times.sort((a, b) => a - b);
    console.log(`${name}: median ${times[15]!.toFixed(1)} ms, worst ${times.at(-1)!.toFixed(1)} ms (${total} matching)`);
  }
} finally {
  await server.close();
}
