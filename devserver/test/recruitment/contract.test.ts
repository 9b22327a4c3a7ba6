import { afterAll, beforeAll, beforeEach, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { ACME, call, sessionFor, startTestServer } from '../harness.ts';

/**
 * Who may call which recruitment route: every route against every role. "ok" is any 2xx.
 * Removing any one access check of the recruitment families turns a cell red. The records
 * named are the seed's (ACME's tail "0a1c"); `own` is a member whose interview scope is own.
 */
let server: RunningServer;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(() => server.reset());

type Outcome = 'ok' | 403 | 404 | 409;
type Role = 'owner' | 'admin' | 'manager' | 'member' | 'outsider' | 'own';
const ROLES: Role[] = ['owner', 'admin', 'manager', 'member', 'outsider', 'own'];
const T = '0a1c';

const staff = (extra: Partial<Record<Role, Outcome>> = {}): Record<Role, Outcome> => ({ owner: 'ok', admin: 'ok', manager: 403, member: 403, outsider: 403, own: 403, ...extra });
const JOB = { title: 'QA Engineer', status: 'draft' };

const ROUTES: Array<[string, string, string, unknown, Record<Role, Outcome>]> = [
  ['read the overview', 'GET', '/interview/overview', undefined, staff({ manager: 'ok', own: 'ok' })],
  ['list jobs', 'GET', '/interview/jobs', undefined, staff()],
  ['create a job', 'POST', '/interview/jobs', JOB, staff()],
  ['change a job', 'PATCH', `/interview/jobs/job-backend-${T}`, { status: 'on_hold' }, staff()],
  ['draft job content', 'POST', '/ai/interview/job-content', { action: 'description', job: { title: 'QA' } }, staff()],
  ['list candidates', 'GET', '/interview/candidates', undefined, staff({ own: 'ok' })],
  ['add a candidate', 'POST', '/interview/candidates', { name: 'Ada', email: 'ada@example.test' }, staff()],
  ['edit a candidate', 'PATCH', `/interview/candidates/cand-arjun-${T}`, { phone: '+91 1' }, staff()],
  ['screen an application', 'POST', `/interview/applications/app-priya-${T}/screen`, {}, staff()],
  ['read a screening', 'GET', `/interview/applications/app-priya-${T}/screening`, undefined, staff({ own: 404 })],
  ['review a screening', 'POST', `/interview/applications/app-priya-${T}/screening/review`, {}, staff()],
  ['make a decision', 'POST', `/interview/applications/app-arjun-${T}/decision`, { decision: 'hold', rationale: 'later' }, staff()],
  ['list decisions', 'GET', '/interview/decisions', undefined, staff()],
  ['list offers', 'GET', '/interview/offers', undefined, staff()],
  ['create an offer', 'POST', '/interview/offers', { applicationId: `app-priya-${T}`, title: 'Offer', compensation: { amount: 100, currency: 'INR', period: 'annual' } }, staff()],
  ['list sessions', 'GET', '/interview/sessions', undefined, staff({ manager: 'ok', own: 'ok' })],
  ['schedule a session', 'POST', '/interview/sessions', { candidateId: `cand-arjun-${T}`, interviewType: 'video', durationMin: 30 }, staff()],
  ['record a result', 'PATCH', `/interview/sessions/ses-priya-${T}`, { status: 'completed', result: 'pass', resultNotes: null }, staff()],
  ['list pending evaluations', 'GET', '/interview/evaluations/pending', undefined, staff({ manager: 'ok', own: 'ok' })],
  ['review an evaluation', 'POST', `/interview/evaluations/eval-priya-${T}/review`, { overallScore: 80 }, staff()],
  ['speak a question', 'POST', '/ai/interview/speak', { text: 'Tell me about yourself.' }, staff()],
  ['start the AI interviewer', 'POST', `/interview/sessions/ses-priya-${T}/ai/start`, { interviewType: 'ai_video' }, staff()],
  // Not started yet: told so after the rights are checked.
  ['join the AI interview room', 'POST', `/interview/sessions/ses-priya-${T}/ai/join`, {}, staff({ owner: 409, admin: 409 })],
  ['read the AI transcript', 'GET', `/interview/sessions/ses-priya-${T}/ai/transcript`, undefined, staff()],
  ['read the AI state', 'GET', `/interview/sessions/ses-priya-${T}/ai/state`, undefined, staff()],
  // Not started yet: a member who may steer it is told so; the rest are refused first.
  ['steer the AI interviewer', 'POST', `/interview/sessions/ses-priya-${T}/ai/action`, { action: 'pause', reason: 'observer_intervention' }, staff({ owner: 409, admin: 409 })],
  ['evaluate the AI interview', 'POST', `/interview/sessions/ses-priya-${T}/ai/evaluate`, {}, staff({ owner: 409, admin: 409, manager: 409 })],
  ['read integrity signals', 'GET', `/interview/sessions/ses-priya-${T}/integrity`, undefined, staff({ manager: 'ok' })],
  ['delete integrity signals', 'DELETE', `/interview/sessions/ses-priya-${T}/integrity`, undefined, staff()],
  ['list templates', 'GET', '/interview/templates', undefined, staff()],
  ['create a template', 'POST', '/interview/templates', { name: 'Screen', config: { difficulty: 'easy', duration: 30, categories: [] }, questions: [] }, staff()],
  ['delete a template', 'DELETE', `/interview/templates/tpl-backend-${T}`, undefined, staff()],
];

async function ownMember(): Promise<string> {
  const made = await call(server, '/__control/members', {
    method: 'POST',
    body: { email: 'ola.own@acme.test', password: 'Own-Scope-2026!', organisationId: ACME, permissions: ['interview.access', 'interview.interview.view', 'interview.candidate.view'] },
  });
  const user = server.app.store.users.get(made.body.userId)!;
  const { openSession } = await import('../../src/auth/sessions.ts');
  return (await openSession(server.app, { req: { headers: {} }, ip: '127.0.0.1' } as never, user)).accessToken;
}

async function tokenOf(role: Role): Promise<string> {
  if (role === 'outsider') return (await sessionFor(server, 'borealis')).accessToken;
  if (role === 'own') return ownMember();
  return (await sessionFor(server, role)).accessToken;
}

const cases = ROUTES.flatMap(([name, method, path, body, outcomes]) => ROLES.map((role) => [name, role, method, path, body, outcomes[role]] as const));

it.each(cases)('%s as %s', async (_name, role, method, path, body, outcome) => {
  const token = await tokenOf(role);
  const answer = await call(server, path, { method, token, org: ACME, body });
  if (outcome === 'ok') expect(answer.status, JSON.stringify(answer.body)).toBeLessThan(300);
  else expect(answer.status, JSON.stringify(answer.body)).toBe(outcome);
});
