import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { ACME, call, sessionFor, startTestServer } from '../harness.ts';

/** What the recruitment records do beyond who may touch them: joins, own scope, moves, the AI switch and bad input. */
let server: RunningServer;
let owner: string;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(async () => {
  await server.reset();
  owner = (await sessionFor(server, 'owner')).accessToken;
});
const T = '0a1c';
const as = (path: string, options: { method?: string; body?: unknown; token?: string } = {}) => call(server, path, { token: owner, org: ACME, ...options });

describe('candidates', () => {
  it('a create with a known e-mail adds an application to that candidate', async () => {
    const again = await as('/interview/candidates', { body: { name: 'Arjun M', email: 'ARJUN.MEHTA@example.test', jobOpeningId: `job-people-${T}` } });
    expect(again.status).toBe(200);
    expect(again.body.id).toBe(`cand-arjun-${T}`);
    expect(again.body.applications.map((a: { jobOpening: { title: string } }) => a.jobOpening.title)).toEqual(['Senior Backend Engineer', 'People Partner']);
    const list = await as('/interview/candidates');
    expect(list.body.filter((c: { email: string }) => c.email === 'arjun.mehta@example.test')).toHaveLength(1);
  });

  it.each([
    [{ name: '', email: 'x@example.test' }, 'name should not be empty'],
    [{ name: 'X', email: 'not-an-email' }, 'email must be an email'],
    [{ name: 'X', email: 'x@example.test', jobOpeningId: 'job-nowhere' }, 'Job opening not found'],
  ])('refuses %j and stores nothing', async (body, message) => {
    const before = (await as('/interview/candidates')).body.length;
    const answer = await as('/interview/candidates', { body });
    expect(answer.status).toBeGreaterThanOrEqual(400);
    expect(answer.body.message).toContain(message);
    expect((await as('/interview/candidates')).body).toHaveLength(before);
  });
});

describe('screening', () => {
  it('is 404 until run, then an ai_generated result that a review marks reviewed', async () => {
    expect((await as(`/interview/applications/app-arjun-${T}/screening`)).status).toBe(404);
    expect((await as(`/interview/applications/app-arjun-${T}/screen`, { body: {} })).body.code).toBe('RESUME_REQUIRED');
    const run = await as(`/interview/applications/app-arjun-${T}/screen`, { body: { resumeText: 'Ten years of Go, some PostgreSQL.' } });
    expect(run.body).toMatchObject({ status: 'ai_generated', skillsFound: ['Go', 'PostgreSQL'], matchScore: 67 });
    expect((await as(`/interview/applications/app-arjun-${T}/screening`)).body.status).toBe('ai_generated');
    const reviewed = await as(`/interview/applications/app-arjun-${T}/screening/review`, { body: {} });
    expect(reviewed.body.status).toBe('reviewed');
  });
});

describe('jobs', () => {
  it('a new job gets a slug; salary bounds and unknown statuses are refused', async () => {
    const made = await as('/interview/jobs', { body: { title: 'Site Reliability Engineer', status: 'open', vacancies: 2 } });
    expect(made.status).toBe(201);
    expect(made.body.slug).toMatch(/^site-reliability-engineer-/);
    expect(made.body).toMatchObject({ salaryCurrency: 'INR', priority: 'medium', vacancies: 2 });
    const bad = await as('/interview/jobs', { body: { title: 'X', salaryMin: 90000, salaryMax: 50000 } });
    expect(bad.body.message).toContain('Minimum salary cannot exceed maximum');
    expect((await as(`/interview/jobs/${made.body.id}`, { method: 'PATCH', body: { status: 'archived' } })).status).toBe(400);
  });

  it('canned job content is refused while recruitment AI is off', async () => {
    const body = { action: 'skills', job: { title: 'QA' } };
    expect((await as('/ai/interview/job-content', { body })).body.result).toContain('TypeScript');
    const org = server.app.store.organisations.get(ACME)!;
    server.app.store.organisations.update(ACME, { aiPolicy: { ...org.aiPolicy, recruitmentAi: false } as never });
    expect((await as('/ai/interview/job-content', { body })).status).toBe(403);
  });
});

describe('offers', () => {
  it('are made draft, then sent and accepted; a skipped step is refused', async () => {
    const made = await as('/interview/offers', { body: { applicationId: `app-priya-${T}`, title: 'Employment Offer', compensation: { amount: 2400000, currency: 'INR', period: 'annual' } } });
    expect(made.body).toMatchObject({ status: 'draft', application: { candidate: { name: 'Priya Raman' } } });
    expect((await as(`/interview/offers/${made.body.id}/status`, { method: 'PATCH', body: { status: 'accepted' } })).status).toBe(409);
    expect((await as(`/interview/offers/${made.body.id}/status`, { method: 'PATCH', body: { status: 'sent' } })).body.status).toBe('sent');
    expect((await as(`/interview/offers/${made.body.id}/status`, { method: 'PATCH', body: { status: 'accepted' } })).body.status).toBe('accepted');
    const priya = (await as('/interview/candidates')).body.find((c: { id: string }) => c.id === `cand-priya-${T}`);
    expect(priya.status).toBe('hired');
  });

  it('an amount below 1 is refused', async () => {
    const answer = await as('/interview/offers', { body: { applicationId: `app-priya-${T}`, compensation: { amount: 0, currency: 'INR' } } });
    expect(answer.status).toBe(400);
  });
});

describe('own scope and counts', () => {
  it('an own-scope member sees only their own sessions and candidate record', async () => {
    const made = await call(server, '/__control/members', {
      method: 'POST', body: { email: 'cleo.cand@acme.test', password: 'Own-Scope-2026!', organisationId: ACME, permissions: ['interview.access', 'interview.interview.view', 'interview.candidate.view'] },
    });
    const cand = await as('/interview/candidates', { body: { name: 'Cleo', email: 'cleo.cand@acme.test' } });
    await as('/interview/sessions', { body: { candidateId: cand.body.id, interviewType: 'phone', durationMin: 30 } });
    const { openSession } = await import('../../src/auth/sessions.ts');
    const token = (await openSession(server.app, { req: { headers: {} }, ip: '127.0.0.1' } as never, server.app.store.users.get(made.body.userId)!)).accessToken;
    const sessions = await as('/interview/sessions', { token });
    expect(sessions.body.map((s: { candidate: { name: string } }) => s.candidate.name)).toEqual(['Cleo']);
    expect((await as('/interview/candidates', { token })).body.map((c: { name: string }) => c.name)).toEqual(['Cleo']);
    expect((await as(`/interview/sessions/ses-priya-${T}/evaluations`, { token })).status).toBe(404);
  });

  it('the overview counts the records, today by the settable clock', async () => {
    const overview = (await as('/interview/overview')).body;
    expect(overview).toMatchObject({ openJobs: 2, totalCandidates: 3, pendingEvaluations: 1 });
    expect(overview.candidatesByStage).toEqual({ interview: 1, applied: 1, screening: 1 });
    const session = server.app.store.recruitRecords.get(`ses-priya-${T}`)!;
    await call(server, '/__control/hrms/clock', { method: 'POST', body: { now: new Date(Date.parse(String(session.scheduledAt)) + 30 * 86_400_000).toISOString() } });
    expect((await as('/interview/overview')).body.interviewsToday).toBe(0);
  });

  it('a result recorded as no show leaves the session cancelled', async () => {
    const answer = await as(`/interview/sessions/ses-priya-${T}`, { method: 'PATCH', body: { status: 'cancelled', result: 'no_show', resultNotes: 'did not join' } });
    expect(answer.body).toMatchObject({ status: 'cancelled', result: 'no_show', candidate: { name: 'Priya Raman' }, jobOpening: { title: 'Senior Backend Engineer' } });
    expect((await as(`/interview/sessions/ses-priya-${T}`, { method: 'PATCH', body: { result: 'maybe' } })).status).toBe(400);
  });
});

describe('integrity signals', () => {
  const SESSION = `ses-priya-${T}`;
  const control = (body: unknown) => call(server, '/__control/recruitment/integrity', { method: 'POST', body });
  const SIGNALS = {
    organisationId: ACME, sessionId: SESSION,
    summary: { totalEvents: 1, faceMissingEvents: 1, reviewRecommended: true, secret: 'dropped' },
    events: [{ id: 'e1', type: 'FACE_NOT_DETECTED', severity: 'medium', offsetMs: 65_400, durationMs: 1250, confidence: 0.9, metadata: { direction: 'Left' } }],
  };

  it('none until the device reports; then read back; delete removes them and leaves the session', async () => {
    expect((await as(`/interview/sessions/${SESSION}/integrity`)).body).toEqual({ summary: null, events: [] });
    expect((await control(SIGNALS)).status).toBe(200);
    const read = await as(`/interview/sessions/${SESSION}/integrity`);
    expect(read.body.summary).toEqual({ totalEvents: 1, faceMissingEvents: 1, reviewRecommended: true, monitoringStatus: 'active' });
    expect(read.body.events).toEqual([{ id: 'e1', type: 'FACE_NOT_DETECTED', severity: 'medium', offsetMs: 65_400, durationMs: 1250, confidence: 0.9, metadata: { direction: 'Left' } }]);
    expect((await as(`/interview/sessions/${SESSION}/integrity`, { method: 'DELETE' })).status).toBe(204);
    expect((await as(`/interview/sessions/${SESSION}/integrity`)).body).toEqual({ summary: null, events: [] });
    expect((await as('/interview/sessions')).body.some((s: { id: string }) => s.id === SESSION)).toBe(true);
  });

  it.each([
    [{ events: [{ type: 'GAZE_DEVIATION', severity: 'severe', offsetMs: 1 }] }, 'events[0].severity must be low, medium or high'],
    [{ events: [{ type: 'GAZE_DEVIATION', severity: 'low', offsetMs: -5 }] }, 'events[0].offsetMs must be a number of milliseconds'],
    [{ events: [{ type: 'GAZE_DEVIATION', severity: 'low', offsetMs: 5, confidence: 2 }] }, 'events[0].confidence must be between 0 and 1'],
    [{ events: 'many' }, 'events must be an array'],
  ])('refuses %j and keeps what was there', async (bad, message) => {
    await control(SIGNALS);
    const answer = await control({ organisationId: ACME, sessionId: SESSION, ...bad });
    expect(answer.status).toBe(400);
    expect(answer.body.message).toContain(message);
    expect((await as(`/interview/sessions/${SESSION}/integrity`)).body.events).toHaveLength(1);
  });

  it('an unknown session is 404', async () => {
    expect((await as('/interview/sessions/ses-nowhere/integrity')).status).toBe(404);
    expect((await control({ organisationId: ACME, sessionId: 'ses-nowhere', events: [] })).status).toBe(404);
  });
});

describe('the interviewer voice', () => {
  it('answers a WAV of 60 ms a character', async () => {
    const answer = await as('/ai/interview/speak', { body: { text: 'Hello, Priya.' } });
    expect(answer.body.mimeType).toBe('audio/wav');
    const wav = Buffer.from(answer.body.audioBase64, 'base64');
    expect(wav.toString('ascii', 0, 4) + wav.toString('ascii', 8, 12)).toBe('RIFFWAVE');
    const bytesPerSecond = wav.readUInt32LE(28);
    expect((wav.readUInt32LE(40) / bytesPerSecond) * 1000).toBe(13 * 60);
  });

  it.each([[{ text: '' }], [{ text: 'x'.repeat(2001) }], [{}]])('refuses %j', async (body) => {
    expect((await as('/ai/interview/speak', { body })).status).toBe(400);
  });
});

describe('the AI interviewer', () => {
  const SESSION = `ses-priya-${T}`;
  const ai = (what: string, body?: unknown) => as(`/interview/sessions/${SESSION}/ai/${what}`, body === undefined ? {} : { body });
  const answerNow = (answer: string) => call(server, '/__control/recruitment/ai-answer', { method: 'POST', body: { organisationId: ACME, sessionId: SESSION, answer } });

  it('starts with three questions, follows the answers, pauses, resumes, and scores the answers at the end', async () => {
    expect((await ai('state')).body).toEqual({ state: 'not_started' });
    expect((await ai('start', { interviewType: 'ai_video' })).status).toBe(204);
    const transcript = (await ai('transcript')).body;
    expect(transcript).toHaveLength(3);
    expect(transcript.every((e: { answer: unknown }) => e.answer === null)).toBe(true);
    expect((await as('/interview/sessions')).body.find((s: { id: string }) => s.id === SESSION).status).toBe('in_progress');

    expect((await answerNow('I rebuilt our billing pipeline and cut failures by half.')).body.currentQuestion.question).toBe(transcript[1].question);
    expect((await ai('action', { action: 'pause', reason: 'observer_intervention' })).body.state).toBe('paused');
    expect((await answerNow('too early')).status).toBe(409);
    expect((await ai('action', { action: 'resume', reason: 'observer_intervention' })).body).toEqual({ state: 'asking', currentQuestion: { question: transcript[1].question } });

    // Starting again (a reopened room) keeps the transcript.
    await ai('start', { interviewType: 'ai_video' });
    expect((await ai('transcript')).body[0].answer).toBe('I rebuilt our billing pipeline and cut failures by half.');

    expect((await ai('action', { action: 'end', reason: 'observer_terminated' })).body).toEqual({ state: 'ended' });
    expect((await as('/interview/sessions')).body.find((s: { id: string }) => s.id === SESSION).status).toBe('completed');
    const evaluations = (await as(`/interview/sessions/${SESSION}/evaluations`)).body.filter((e: { source: string }) => e.source === 'ai');
    expect(evaluations).toHaveLength(1);
    expect(evaluations[0]).toMatchObject({ status: 'ai_generated', comments: '1 of 3 questions answered.' });
    expect(evaluations[0].overallScore).toBeGreaterThan(40);
    expect((await ai('start', { interviewType: 'ai_video' })).status).toBe(409);
    expect((await ai('action', { action: 'resume' })).status).toBe(409);
  });

  it('joining mints a relay ticket for a private room named by the session, which files its transcript lines', async () => {
    expect((await ai('join', {})).status).toBe(409);
    await ai('start', { interviewType: 'ai_video' });
    const ticket = (await ai('join', {})).body;
    expect(ticket.roomId).toBe(SESSION);
    const { readRelayTicket } = await import('../../src/meetings/join_tokens.ts');
    const who = await readRelayTicket(server.app.config.callSecret, ticket.token);
    expect(who).toMatchObject({ meetingId: SESSION, userId: ticket.userId, guest: false });
    expect(server.app.store.meetings.get(SESSION)).toMatchObject({ type: 'interview', status: 'started', createdBy: ticket.userId });
    const lines = await as(`/meetings/${SESSION}/transcript-lines`, { body: { lines: [{ text: 'Hello Priya', speaker: 'Owner' }] } });
    // The room is the observer's: lines are refused only until they are in it through the relay.
    expect(lines.body.code).toBe('NOT_IN_MEETING');
    expect((await ai('join', {})).body.roomId).toBe(SESSION);
  });

  it('every answer in: the state reads completed and the room has no current question', async () => {
    await ai('start', { interviewType: 'ai_video' });
    for (const n of [1, 2, 3]) await answerNow(`Answer ${n}`);
    expect((await ai('state')).body).toEqual({ state: 'completed' });
    expect((await answerNow('one more')).status).toBe(409);
  });

  it.each([[{ action: 'stop' }, 'action must be pause, resume or end'], [{}, 'action']])('refuses the action %j', async (body, message) => {
    await ai('start', { interviewType: 'ai_video' });
    const answer = await ai('action', body);
    expect(answer.status).toBe(400);
    expect(answer.body.message).toContain(message);
  });

  it('evaluating needs an answer', async () => {
    await ai('start', { interviewType: 'ai_video' });
    expect((await ai('evaluate', {})).status).toBe(409);
    await answerNow('A long and careful answer about teamwork and delivery.');
    expect((await ai('evaluate', {})).status).toBe(204);
  });
});
