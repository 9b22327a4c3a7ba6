import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { cannedOfficeAnswer } from '../../src/office/ai.ts';
import { ACME, call, sessionFor, startTestServer, type Person } from '../harness.ts';

let server: RunningServer;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(() => server.reset());

async function ask(person: Person, body: unknown) {
  const session = await sessionFor(server, person);
  return call(server, '/ai/office', { method: 'POST', body, token: session.accessToken, org: ACME });
}

describe('POST /ai/office', () => {
  it('answers a member holding office.ai.use with a result text', async () => {
    const { status, body } = await ask('admin', { prompt: 'Suggest a formula for the active cell C10', sourceText: 'Active cell: C10. Selected range B2:B9 as TSV:\n1\n2', system: 'You are a spreadsheet assistant.' });
    expect(status).toBe(200);
    expect(body.result).toContain('=SUM(B2:B9)');
  });

  it.each([
    ['a member without office.ai.use', 'member', { prompt: 'Hi' }, 403],
    ['a blank prompt', 'admin', { prompt: '' }, 400],
    ['a prompt that is not text', 'admin', { prompt: 5 }, 400],
  ] as const)('refuses %s', async (_label, person, body, status) => {
    expect((await ask(person, body)).status).toBe(status);
  });

  it('refuses when the organisation turns workspace AI off', async () => {
    server.app.store.organisations.update(ACME, { aiPolicy: { aiEnabled: true, externalProcessingAllowed: true, workspaceAi: false } });
    const answer = await ask('admin', { prompt: 'Continue writing' });
    expect([answer.status, answer.body.code]).toEqual([403, 'AI_DISABLED']);
  });
});

it.each([
  ['Summarize the following document text as a few concise bullet points.', 'One. Two! Three? Four.', '', '- One.\n- Two!\n- Three?'],
  ['Shorten the selected element\'s text', 'Slide 1 of 1\nA very long title that goes on and on', 'presentation', 'A very long title that goes'],
])('shapes the canned answer to the ask: %s', (prompt, source, system, result) => {
  expect(cannedOfficeAnswer(prompt, source, system)).toBe(result);
});
