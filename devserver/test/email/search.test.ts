import { afterAll, beforeAll, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { SEEDED_MAILBOXES } from '../../src/email/seed.ts';
import { ACME, call, sessionFor, startTestServer } from '../harness.ts';

/** The search operators over the seeded support mailbox. */
let server: RunningServer;
let token: string;
beforeAll(async () => {
  server = await startTestServer();
  token = (await sessionFor(server, 'admin')).accessToken;
});
afterAll(() => server.close());

const search = (q: string) => call(server, `/email/search?q=${encodeURIComponent(q)}&mailboxId=${SEEDED_MAILBOXES.support}`, { token, org: ACME });

it.each([
  ['invoice', ['Invoice for March']],
  ['from:nora', ['Order #1042 has not arrived']],
  ['to:nora', ['Shipping times']],
  ['subject:"order #1042"', ['Order #1042 has not arrived']],
  ['has:attachment', ['Invoice for March']],
  ['is:unread', ['Order #1042 has not arrived', 'Invoice for March']],
  ['is:starred', ['Welcome to the support desk']],
  ['is:unread from:fabrikam', ['Invoice for March']],
  ['label:clients', ['Invoice for March']],
  ['in:spam', ['You have won a prize']],
  ['prize', []],
  ['after:2000/01/01 before:2000/02/01', []],
])('%s finds %j', async (q, subjects) => {
  const answer = await search(q);
  expect(answer.status).toBe(200);
  expect(answer.body.threads.map((t: { subject: string }) => t.subject).sort()).toEqual([...subjects].sort());
  expect(answer.body.nextCursor).toBeUndefined();
});

it.each([
  ['after:2025/13/01', 'after: needs a date like 2025/01/01'],
  ['has:pictures', 'has: supports only has:attachment'],
  ['in:nowhere', 'in: names a folder'],
  ['', 'q should not be empty'],
])('%j is refused with a clear error', async (q, message) => {
  const answer = await search(q);
  expect(answer.status).toBe(400);
  expect(answer.body.message).toContain(message);
});
