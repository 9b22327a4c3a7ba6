/** The /interview routes and the AI job assistant's canned content. */
import type { App } from '../core/app.ts';
import type { Router } from '../core/router.ts';
import { authenticate, organisationAccess, type OrgAccess } from '../auth/guard.ts';
import { badRequest, conflict, forbidden, notFound, type Body, type Ctx } from '../core/http.ts';
import { Fields } from '../core/validate.ts';
import { hrmsTestState, nowIso } from '../hrms/records.ts';
import { requireCreate, requireEdit, requireRead, requireRemove } from './access.ts';
import { RECRUIT_FAMILIES as F } from './families.ts';
import { jobFields, slugOf } from './job_fields.ts';
import { publicOf, type RecruitFamilyName, type RecruitRecord } from './records.ts';
import { candidateShape, decisionShape, evaluationShape, offerShape, sessionShape } from './shapes.ts';
import { screen } from './screening.ts';
import { speechWav } from './speech.ts';
import { displayName, newJoinCode } from '../meetings/meeting_access.ts';
import { signRelayTicket } from '../meetings/join_tokens.ts';
import { AI_ACTIONS, currentEntry, interviewQuestions, saveAiEvaluation, stateOf, type TranscriptEntry } from './ai_interviewer.ts';

const CANDIDATE_STATUSES = ['applied', 'screening', 'shortlisted', 'interview', 'evaluation', 'offer', 'hired', 'rejected', 'archived', 'withdrawn'];
const DECISIONS = ['offer', 'hire', 'reject', 'hold'];
const SESSION_STATUSES = ['scheduled', 'in_progress', 'completed', 'cancelled'];
const RESULTS = ['pass', 'fail', 'no_show', 'cancelled'];
const OFFER_MOVES: Record<string, readonly string[]> = { sent: ['draft'], accepted: ['sent'], declined: ['sent'], withdrawn: ['draft', 'sent'] };
const DIFFICULTIES = ['easy', 'medium', 'hard'];
const MAX_NOTES = 4000;
const MAX_SPOKEN = 2000;

async function accessOf(app: App, ctx: Ctx): Promise<OrgAccess> {
  return organisationAccess(app, ctx, await authenticate(app, ctx));
}

const asBody = async (ctx: Ctx): Promise<Body> => {
  const body = await ctx.json();
  if (!body || typeof body !== 'object' || Array.isArray(body)) throw badRequest('The body must be a JSON object', 'VALIDATION_FAILED');
  return body;
};

export function registerRecruitmentRoutes(router: Router, app: App): void {
  const { store } = app;
  const records = (org: string, family: RecruitFamilyName) => store.recruitRecords.list((r) => r.organisationId === org && r.family === family);
  const find = (org: string, family: RecruitFamilyName, id: string, what: string): RecruitRecord => {
    const record = store.recruitRecords.get(id);
    if (!record || record.organisationId !== org || record.family !== family) throw notFound(`${what} not found`);
    return record;
  };
  const insert = (org: string, family: RecruitFamilyName, fields: Record<string, unknown>) =>
    store.recruitRecords.insert({ ...fields, organisationId: org, family, createdAt: nowIso() });
  const announce = (org: string, family: string, id?: string) => app.hub.sync(org, `interview.${family}`, id);

  // Own records of a member whose interview scope is own: the candidate with their e-mail, their
  // applications, and the sessions of that candidate or that they take part in.
  const ownCandidate = (access: OrgAccess, candidate: RecruitRecord | undefined) => Boolean(candidate && candidate.email === access.user.email.toLowerCase());
  const ownApplication = (access: OrgAccess, application: RecruitRecord) => ownCandidate(access, store.recruitRecords.get(String(application.candidateId)));
  const ownSession = (access: OrgAccess, session: RecruitRecord) =>
    ownCandidate(access, store.recruitRecords.get(String(session.candidateId))) ||
    (Array.isArray(session.participants) && session.participants.some((p) => (p as { userId?: string }).userId === access.user.id));
  const readableSession = (access: OrgAccess, id: string) => {
    const reach = requireRead(access, F.sessions);
    const session = find(access.organisation.id, 'sessions', id, 'Interview session');
    if (reach === 'own' && !ownSession(access, session)) throw notFound('Interview session not found');
    return session;
  };
  const readableApplication = (access: OrgAccess, id: string, reach: 'all' | 'own') => {
    const application = find(access.organisation.id, 'applications', id, 'Application');
    if (reach === 'own' && !ownApplication(access, application)) throw notFound('Application not found');
    return application;
  };
  const todayIn = (iso: string) => new Intl.DateTimeFormat('en-CA', { timeZone: hrmsTestState.zone }).format(new Date(iso));

  router.get('/interview/overview', async (ctx) => {
    const access = await accessOf(app, ctx);
    requireRead(access, F.overview);
    const org = access.organisation.id;
    const today = todayIn(nowIso());
    const candidatesByStage: Record<string, number> = {};
    for (const c of records(org, 'candidates')) candidatesByStage[String(c.status)] = (candidatesByStage[String(c.status)] ?? 0) + 1;
    return {
      openJobs: records(org, 'jobs').filter((j) => j.status === 'open').length,
      totalCandidates: records(org, 'candidates').length,
      interviewsToday: records(org, 'sessions').filter((s) => typeof s.scheduledAt === 'string' && s.status !== 'cancelled' && todayIn(s.scheduledAt) === today).length,
      pendingEvaluations: records(org, 'evaluations').filter((e) => e.status === 'ai_generated').length,
      candidatesByStage,
    };
  });

  // Job openings.
  router.get('/interview/jobs', async (ctx) => {
    const access = await accessOf(app, ctx);
    requireRead(access, F.jobs);
    const status = ctx.query.get('status');
    return records(access.organisation.id, 'jobs').filter((j) => !status || j.status === status).sort((a, b) => b.createdAt.localeCompare(a.createdAt)).map(publicOf);
  });
  router.post('/interview/jobs', async (ctx) => {
    const access = await accessOf(app, ctx);
    requireCreate(access, F.jobs);
    const fields = jobFields(await asBody(ctx), true);
    const job = insert(access.organisation.id, 'jobs', fields);
    const updated = store.recruitRecords.update(job.id, { slug: slugOf(String(job.title), job.id) })!;
    announce(access.organisation.id, 'jobs', job.id);
    ctx.res.statusCode = 201;
    return publicOf(updated);
  });
  router.patch('/interview/jobs/:id', async (ctx) => {
    const access = await accessOf(app, ctx);
    requireEdit(access, F.jobs);
    const job = find(access.organisation.id, 'jobs', ctx.params.id, 'Job opening');
    const fields = jobFields(await asBody(ctx), false);
    const min = fields.salaryMin !== undefined ? fields.salaryMin : job.salaryMin;
    const max = fields.salaryMax !== undefined ? fields.salaryMax : job.salaryMax;
    if (typeof min === 'number' && typeof max === 'number' && min > max) throw badRequest('Minimum salary cannot exceed maximum', 'VALIDATION_FAILED');
    const updated = store.recruitRecords.update(job.id, fields)!;
    announce(access.organisation.id, 'jobs', job.id);
    return publicOf(updated);
  });
  router.delete('/interview/jobs/:id', async (ctx) => {
    const access = await accessOf(app, ctx);
    requireRemove(access, F.jobs);
    const job = find(access.organisation.id, 'jobs', ctx.params.id, 'Job opening');
    if (store.recruitRecords.find((r) => r.family === 'applications' && r.jobOpeningId === job.id)) throw conflict('This job has applications', 'JOB_HAS_APPLICATIONS');
    store.recruitRecords.remove(job.id);
    announce(access.organisation.id, 'jobs', job.id);
    ctx.res.statusCode = 204;
    return undefined;
  });

  // The interviewer's voice for a question (the room plays it through the avatar).
  router.post('/ai/interview/speak', async (ctx) => {
    const access = await accessOf(app, ctx);
    requireCreate(access, F.speech);
    const f = new Fields(await asBody(ctx));
    const text = f.text('text', { max: MAX_SPOKEN });
    f.check();
    return { audioBase64: speechWav(text).toString('base64'), mimeType: 'audio/wav' };
  });
  router.post('/ai/interview/job-content', async (ctx) => {
    const access = await accessOf(app, ctx);
    requireCreate(access, F.jobContent);
    const policy = access.organisation.aiPolicy as { aiEnabled?: boolean; recruitmentAi?: boolean };
    if (policy.aiEnabled === false || policy.recruitmentAi === false) throw forbidden('Recruitment AI is turned off for this organisation', 'AI_DISABLED');
    const body = await asBody(ctx);
    const f = new Fields(body);
    const action = f.pattern('action', /^(description|responsibilities|requirements|skills|interview_questions)$/, 'a job content action');
    const job = f.object('job') ?? {};
    f.check();
    return { result: jobContent(action, String(job.title ?? 'Untitled role').slice(0, 200)) };
  });

  // Candidates and their applications.
  router.get('/interview/candidates', async (ctx) => {
    const access = await accessOf(app, ctx);
    const reach = requireRead(access, F.candidates);
    const status = ctx.query.get('status');
    return records(access.organisation.id, 'candidates')
      .filter((c) => (reach === 'all' || ownCandidate(access, c)) && (!status || c.status === status))
      .sort((a, b) => b.createdAt.localeCompare(a.createdAt))
      .map((c) => candidateShape(store, c));
  });
  router.post('/interview/candidates', async (ctx) => {
    const access = await accessOf(app, ctx);
    requireCreate(access, F.candidates);
    const org = access.organisation.id;
    const body = await asBody(ctx);
    const f = new Fields(body);
    const name = f.text('name', { max: 160 });
    const email = f.email('email');
    const phone = f.text('phone', { optional: true, max: 40 });
    const location = f.text('location', { optional: true, max: 160 });
    const source = f.text('source', { optional: true, max: 160 });
    const jobOpeningId = f.text('jobOpeningId', { optional: true, max: 64 });
    f.check();
    if (jobOpeningId) find(org, 'jobs', jobOpeningId, 'Job opening');
    // A known e-mail is the same person applying again: the application joins their record.
    let candidate = store.recruitRecords.find((r) => r.organisationId === org && r.family === 'candidates' && r.email === email);
    const known = Boolean(candidate);
    if (!candidate) {
      candidate = insert(org, 'candidates', {
        name, email, phone: phone || null, location: location || null, source: source || null, status: 'applied', resumeFileId: null, resumeFileName: null,
      });
    }
    const already = jobOpeningId && store.recruitRecords.find((r) => r.family === 'applications' && r.candidateId === candidate!.id && r.jobOpeningId === jobOpeningId);
    if (jobOpeningId && !already) insert(org, 'applications', { candidateId: candidate.id, jobOpeningId, stage: 'applied' });
    announce(org, 'candidates', candidate.id);
    ctx.res.statusCode = known ? 200 : 201;
    return candidateShape(store, candidate);
  });
  router.patch('/interview/candidates/:id', async (ctx) => {
    const access = await accessOf(app, ctx);
    requireEdit(access, F.candidates);
    const org = access.organisation.id;
    const candidate = find(org, 'candidates', ctx.params.id, 'Candidate');
    const body = await asBody(ctx);
    const f = new Fields(body);
    const patch: Record<string, unknown> = {};
    const has = (key: string) => Object.prototype.hasOwnProperty.call(body, key);
    if (has('name')) patch.name = f.text('name', { max: 160 });
    if (has('email')) {
      patch.email = f.email('email');
      const other = store.recruitRecords.find((r) => r.organisationId === org && r.family === 'candidates' && r.email === patch.email && r.id !== candidate.id);
      if (other) throw conflict('Another candidate has this e-mail', 'EMAIL_TAKEN');
    }
    for (const key of ['phone', 'location', 'source', 'resumeFileId', 'resumeFileName', 'resumeText']) {
      if (!has(key)) continue;
      patch[key] = body[key] === null ? null : f.text(key, { optional: true, max: key === 'resumeText' ? 20_000 : 255 }) || null;
    }
    if (has('status')) {
      if (!CANDIDATE_STATUSES.includes(String(body.status))) f.problem(`status must be one of ${CANDIDATE_STATUSES.join(', ')}`);
      else patch.status = body.status;
    }
    f.check();
    store.recruitRecords.update(candidate.id, patch);
    announce(org, 'candidates', candidate.id);
    return candidateShape(store, store.recruitRecords.get(candidate.id)!);
  });

  // AI screening of an application.
  router.post('/interview/applications/:id/screen', async (ctx) => {
    const access = await accessOf(app, ctx);
    requireCreate(access, F.screening);
    const reach = requireRead(access, F.screening);
    const application = readableApplication(access, ctx.params.id, reach);
    const body = await asBody(ctx);
    const f = new Fields(body);
    const given = f.text('resumeText', { optional: true, max: 20_000 });
    f.check();
    const candidate = store.recruitRecords.get(String(application.candidateId))!;
    const text = given || (typeof candidate.resumeText === 'string' ? candidate.resumeText : '');
    if (!text && !candidate.resumeFileId) throw badRequest('Upload a resume for this candidate first', 'RESUME_REQUIRED');
    const job = store.recruitRecords.get(String(application.jobOpeningId));
    const result = screen(text || String(candidate.resumeFileName ?? ''), job);
    store.recruitRecords.update(application.id, { screeningResult: result, ...(application.stage === 'applied' ? { stage: 'screening' } : {}) });
    if (candidate.status === 'applied') store.recruitRecords.update(candidate.id, { status: 'screening' });
    announce(access.organisation.id, 'candidates', candidate.id);
    return result;
  });
  router.get('/interview/applications/:id/screening', async (ctx) => {
    const access = await accessOf(app, ctx);
    const application = readableApplication(access, ctx.params.id, requireRead(access, F.screening));
    if (!application.screeningResult) throw notFound('No screening for this application');
    return application.screeningResult;
  });
  router.post('/interview/applications/:id/screening/review', async (ctx) => {
    const access = await accessOf(app, ctx);
    requireEdit(access, F.screening);
    const application = readableApplication(access, ctx.params.id, requireRead(access, F.screening));
    const current = application.screeningResult as Record<string, unknown> | undefined;
    if (!current) throw notFound('No screening for this application');
    const reviewed = { ...current, status: 'reviewed', reviewedBy: access.user.id, reviewedAt: nowIso() };
    store.recruitRecords.update(application.id, { screeningResult: reviewed });
    announce(access.organisation.id, 'candidates', String(application.candidateId));
    return reviewed;
  });

  // Hiring decisions and offers.
  router.post('/interview/applications/:id/decision', async (ctx) => {
    const access = await accessOf(app, ctx);
    requireCreate(access, F.decisions);
    const application = readableApplication(access, ctx.params.id, 'all');
    const body = await asBody(ctx);
    const f = new Fields(body);
    const decision = f.pattern('decision', /^(offer|hire|reject|hold)$/, `one of ${DECISIONS.join(', ')}`);
    const rationale = f.text('rationale', { optional: true, max: MAX_NOTES });
    f.check();
    const record = insert(access.organisation.id, 'decisions', { applicationId: application.id, decision, rationale, decidedBy: access.user.id });
    const stage = { offer: 'offer', hire: 'hired', reject: 'rejected' }[decision];
    if (stage) store.recruitRecords.update(application.id, { stage });
    const candidate = store.recruitRecords.get(String(application.candidateId))!;
    if (decision === 'hire') store.recruitRecords.update(candidate.id, { status: 'hired' });
    else if (decision === 'offer' && candidate.status !== 'hired') store.recruitRecords.update(candidate.id, { status: 'offer' });
    announce(access.organisation.id, 'decisions', record.id);
    ctx.res.statusCode = 201;
    return publicOf(record);
  });
  router.get('/interview/decisions', async (ctx) => {
    const access = await accessOf(app, ctx);
    const reach = requireRead(access, F.decisions);
    return records(access.organisation.id, 'decisions')
      .filter((d) => reach === 'all' || ownApplication(access, store.recruitRecords.get(String(d.applicationId))!))
      .sort((a, b) => b.createdAt.localeCompare(a.createdAt))
      .map((d) => decisionShape(store, d));
  });
  router.get('/interview/offers', async (ctx) => {
    const access = await accessOf(app, ctx);
    const reach = requireRead(access, F.offers);
    return records(access.organisation.id, 'offers')
      .filter((o) => reach === 'all' || ownApplication(access, store.recruitRecords.get(String(o.applicationId))!))
      .sort((a, b) => b.createdAt.localeCompare(a.createdAt))
      .map((o) => offerShape(store, o));
  });
  router.post('/interview/offers', async (ctx) => {
    const access = await accessOf(app, ctx);
    requireCreate(access, F.offers);
    const org = access.organisation.id;
    const body = await asBody(ctx);
    const f = new Fields(body);
    const applicationId = f.text('applicationId', { max: 64 });
    const title = f.text('title', { optional: true, max: 200 }) || 'Employment Offer';
    const joiningDate = f.pattern('joiningDate', /^\d{4}-\d{2}-\d{2}/, 'a date', true);
    const expiresAt = f.pattern('expiresAt', /^\d{4}-\d{2}-\d{2}/, 'a date', true);
    const content = f.text('content', { optional: true, max: 20_000 });
    const compensation = f.object('compensation');
    const amount = compensation?.amount;
    const currency = compensation?.currency ?? 'INR';
    if (typeof amount !== 'number' || !Number.isFinite(amount) || amount < 1) f.problem('compensation.amount must be a number of at least 1');
    if (typeof currency !== 'string' || !/^[A-Z]{3}$/.test(currency)) f.problem('compensation.currency must be a three-letter code');
    f.check();
    const application = find(org, 'applications', applicationId, 'Application');
    const fields = { applicationId: application.id, title, joiningDate: joiningDate || null, expiresAt: expiresAt || null, content: content || null, compensation: { amount, currency, period: 'annual' } };
    const existing = store.recruitRecords.find((r) => r.organisationId === org && r.family === 'offers' && r.applicationId === application.id);
    if (existing && existing.status !== 'draft') throw conflict('This application already has an offer that was sent', 'OFFER_SENT');
    const offer = existing ? store.recruitRecords.update(existing.id, fields)! : insert(org, 'offers', { ...fields, status: 'draft' });
    announce(org, 'offers', offer.id);
    ctx.res.statusCode = existing ? 200 : 201;
    return offerShape(store, offer);
  });
  router.patch('/interview/offers/:id/status', async (ctx) => {
    const access = await accessOf(app, ctx);
    requireEdit(access, F.offers);
    const offer = find(access.organisation.id, 'offers', ctx.params.id, 'Offer');
    const status = String((await asBody(ctx)).status ?? '');
    const from = OFFER_MOVES[status];
    if (!from) throw badRequest('status must be sent, accepted, declined or withdrawn', 'VALIDATION_FAILED');
    if (!from.includes(String(offer.status))) throw conflict(`An offer that is ${String(offer.status)} cannot become ${status}`, 'INVALID_TRANSITION');
    const updated = store.recruitRecords.update(offer.id, { status })!;
    if (status === 'accepted') {
      const application = store.recruitRecords.get(String(offer.applicationId));
      if (application) {
        store.recruitRecords.update(application.id, { stage: 'hired' });
        store.recruitRecords.update(String(application.candidateId), { status: 'hired' });
      }
    }
    announce(access.organisation.id, 'offers', offer.id);
    return offerShape(store, updated);
  });

  // Interview sessions.
  router.get('/interview/sessions', async (ctx) => {
    const access = await accessOf(app, ctx);
    const reach = requireRead(access, F.sessions);
    const upcoming = ctx.query.get('upcoming') === 'true';
    const now = nowIso();
    return records(access.organisation.id, 'sessions')
      .filter((s) => reach === 'all' || ownSession(access, s))
      .filter((s) => !upcoming || (s.status === 'scheduled' && typeof s.scheduledAt === 'string' && s.scheduledAt >= now))
      .sort((a, b) => String(a.scheduledAt ?? '').localeCompare(String(b.scheduledAt ?? '')))
      .map((s) => sessionShape(store, s));
  });
  router.post('/interview/sessions', async (ctx) => {
    const access = await accessOf(app, ctx);
    requireCreate(access, F.sessions);
    const org = access.organisation.id;
    const body = await asBody(ctx);
    const f = new Fields(body);
    const candidateId = f.text('candidateId', { max: 64 });
    const interviewType = f.text('interviewType', { optional: true, max: 40 }) || 'video';
    const durationMin = body.durationMin === undefined ? 60 : f.integer('durationMin', { min: 5, max: 480 });
    const jobOpeningId = f.text('jobOpeningId', { optional: true, max: 64 });
    const scheduledAt = f.text('scheduledAt', { optional: true, max: 40 });
    if (scheduledAt && Number.isNaN(Date.parse(scheduledAt))) f.problem('scheduledAt must be a date and time');
    f.check();
    find(org, 'candidates', candidateId, 'Candidate');
    if (jobOpeningId) find(org, 'jobs', jobOpeningId, 'Job opening');
    const session = insert(org, 'sessions', {
      candidateId, interviewType, durationMin, jobOpeningId: jobOpeningId || null, scheduledAt: scheduledAt ? new Date(scheduledAt).toISOString() : null,
      status: 'scheduled', result: null, resultNotes: null, participants: [{ userId: access.user.id }],
    });
    announce(org, 'sessions', session.id);
    ctx.res.statusCode = 201;
    return sessionShape(store, session);
  });
  router.patch('/interview/sessions/:id', async (ctx) => {
    const access = await accessOf(app, ctx);
    requireEdit(access, F.sessions);
    const session = readableSession(access, ctx.params.id);
    const body = await asBody(ctx);
    const f = new Fields(body);
    const patch: Record<string, unknown> = {};
    const has = (key: string) => Object.prototype.hasOwnProperty.call(body, key);
    if (has('status')) {
      if (!SESSION_STATUSES.includes(String(body.status))) f.problem(`status must be one of ${SESSION_STATUSES.join(', ')}`);
      else patch.status = body.status;
    }
    if (has('result')) {
      if (body.result !== null && !RESULTS.includes(String(body.result))) f.problem(`result must be one of ${RESULTS.join(', ')}`);
      else patch.result = body.result;
    }
    if (has('resultNotes')) patch.resultNotes = body.resultNotes === null ? null : f.text('resultNotes', { optional: true, max: MAX_NOTES }) || null;
    if (has('durationMin')) patch.durationMin = f.integer('durationMin', { min: 5, max: 480 });
    if (has('scheduledAt')) {
      const at = body.scheduledAt;
      if (at === null) patch.scheduledAt = null;
      else if (typeof at !== 'string' || Number.isNaN(Date.parse(at))) f.problem('scheduledAt must be a date and time');
      else patch.scheduledAt = new Date(at).toISOString();
    }
    f.check();
    const updated = store.recruitRecords.update(session.id, patch)!;
    announce(access.organisation.id, 'sessions', session.id);
    return sessionShape(store, updated);
  });

  // Evaluations.
  router.get('/interview/evaluations/pending', async (ctx) => {
    const access = await accessOf(app, ctx);
    const reach = requireRead(access, F.evaluations);
    return records(access.organisation.id, 'evaluations')
      .filter((e) => e.status === 'ai_generated')
      .filter((e) => reach === 'all' || ownSession(access, store.recruitRecords.get(String(e.sessionId))!))
      .sort((a, b) => b.createdAt.localeCompare(a.createdAt))
      .map((e) => evaluationShape(store, e));
  });
  router.get('/interview/sessions/:id/evaluations', async (ctx) => {
    const access = await accessOf(app, ctx);
    requireRead(access, F.evaluations);
    const session = readableSession(access, ctx.params.id);
    return records(access.organisation.id, 'evaluations').filter((e) => e.sessionId === session.id).map((e) => evaluationShape(store, e));
  });
  router.post('/interview/evaluations/:id/review', async (ctx) => {
    const access = await accessOf(app, ctx);
    requireEdit(access, F.evaluations);
    const evaluation = find(access.organisation.id, 'evaluations', ctx.params.id, 'Evaluation');
    const body = await asBody(ctx);
    const f = new Fields(body);
    const patch: Record<string, unknown> = { status: 'reviewed', evaluatorId: access.user.id };
    for (const key of ['technicalScore', 'communicationScore', 'problemSolvingScore', 'cultureFitScore', 'overallScore']) {
      if (body[key] === undefined || body[key] === null) patch[key] = null;
      else patch[key] = f.integer(key, { min: 0, max: 100 });
    }
    patch.recommendation = f.text('recommendation', { optional: true, max: 200 }) || null;
    patch.comments = f.text('comments', { optional: true, max: MAX_NOTES }) || null;
    f.check();
    store.recruitRecords.update(evaluation.id, patch);
    announce(access.organisation.id, 'evaluations', evaluation.id);
    ctx.res.statusCode = 204;
    return undefined;
  });

  // The AI interviewer of a session.
  const runOf = (org: string, sessionId: string) => records(org, 'aiRuns').find((r) => r.sessionId === sessionId);
  const steerable = (access: OrgAccess, id: string) => {
    const session = readableSession(access, id);
    const run = runOf(access.organisation.id, session.id);
    if (!run) throw conflict('The AI interview has not started', 'AI_INTERVIEW_NOT_STARTED');
    return { session, run, transcript: run.transcript as TranscriptEntry[] };
  };
  router.post('/interview/sessions/:id/ai/start', async (ctx) => {
    const access = await accessOf(app, ctx);
    requireCreate(access, F.aiInterviewer);
    const session = readableSession(access, ctx.params.id);
    const org = access.organisation.id;
    if (session.status === 'completed' || session.status === 'cancelled') throw conflict(`This interview is ${session.status}`, 'SESSION_CLOSED');
    if (!runOf(org, session.id)) {
      const job = typeof session.jobOpeningId === 'string' ? store.recruitRecords.get(session.jobOpeningId) : undefined;
      insert(org, 'aiRuns', { sessionId: session.id, state: 'asking', transcript: interviewQuestions(job ? String(job.title) : null) });
    }
    store.recruitRecords.update(session.id, { status: 'in_progress', interviewType: 'ai_video' });
    announce(org, 'sessions', session.id);
    ctx.res.statusCode = 204;
    return undefined;
  });
  // The media room of an AI interview is a private meeting whose id is the session's: the relay
  // admits those asked in (the observers who joined, and the candidate when they are a member), and
  // live transcription files its lines under it.
  router.post('/interview/sessions/:id/ai/join', async (ctx) => {
    const access = await accessOf(app, ctx);
    requireEdit(access, F.aiInterviewer);
    const session = readableSession(access, ctx.params.id);
    if (session.status !== 'in_progress') throw conflict('The AI interview has not started', 'AI_INTERVIEW_NOT_STARTED');
    const org = access.organisation.id;
    const candidate = store.recruitRecords.get(String(session.candidateId));
    const candidateUser = candidate ? store.users.find((u) => u.email === String(candidate.email)) : undefined;
    const asked = [access.user.id, ...(candidateUser && store.memberships.of(org, candidateUser.id) ? [candidateUser.id] : [])];
    const room = store.meetings.get(session.id);
    if (room && room.organisationId !== org) throw notFound('Interview session not found');
    if (!room) {
      store.meetings.insert({
        id: session.id, organisationId: org, title: `AI interview with ${candidate ? String(candidate.name) : 'a candidate'}`, type: 'interview', status: 'started',
        createdBy: access.user.id, joinCode: newJoinCode(app), inviteeIds: asked.slice(1), participants: [], isRecording: false, createdAt: nowIso(),
        startedAt: nowIso(), screenSharing: [], raisedHands: [],
      });
    } else {
      const inviteeIds = [...new Set([...room.inviteeIds, ...asked])].filter((id) => id !== room.createdBy);
      store.meetings.update(room.id, { inviteeIds, status: 'started' });
    }
    const token = await signRelayTicket(app.config.callSecret, { meetingId: session.id, userId: access.user.id, name: displayName(app, access.user.id), guest: false });
    return { roomId: session.id, userId: access.user.id, token };
  });
  router.get('/interview/sessions/:id/ai/transcript', async (ctx) => {
    const access = await accessOf(app, ctx);
    requireRead(access, F.aiInterviewer);
    const session = readableSession(access, ctx.params.id);
    return (runOf(access.organisation.id, session.id)?.transcript as TranscriptEntry[] | undefined) ?? [];
  });
  router.get('/interview/sessions/:id/ai/state', async (ctx) => {
    const access = await accessOf(app, ctx);
    requireRead(access, F.aiInterviewer);
    const session = readableSession(access, ctx.params.id);
    return stateOf(runOf(access.organisation.id, session.id));
  });
  router.post('/interview/sessions/:id/ai/action', async (ctx) => {
    const access = await accessOf(app, ctx);
    requireEdit(access, F.aiInterviewer);
    const f = new Fields(await asBody(ctx));
    const action = f.pattern('action', new RegExp(`^(${AI_ACTIONS.join('|')})$`), 'pause, resume or end');
    f.text('reason', { optional: true, max: 80 });
    f.check();
    const { session, run, transcript } = steerable(access, ctx.params.id);
    const org = access.organisation.id;
    if (run.state === 'ended') throw conflict('The AI interview has ended', 'AI_INTERVIEW_ENDED');
    if (action === 'pause') store.recruitRecords.update(run.id, { state: 'paused' });
    if (action === 'resume') store.recruitRecords.update(run.id, { state: 'asking' });
    if (action === 'end') {
      store.recruitRecords.update(run.id, { state: 'ended' });
      store.recruitRecords.update(session.id, { status: 'completed' });
      if (transcript.some((e) => e.answer)) saveAiEvaluation(store, session, transcript);
      announce(org, 'evaluations', session.id);
    }
    announce(org, 'sessions', session.id);
    return stateOf(store.recruitRecords.get(run.id));
  });
  router.post('/interview/sessions/:id/ai/evaluate', async (ctx) => {
    const access = await accessOf(app, ctx);
    requireCreate(access, F.evaluations);
    const { session, transcript } = steerable(access, ctx.params.id);
    if (!transcript.some((e) => e.answer)) throw conflict('There are no answers to evaluate yet', 'NO_ANSWERS');
    saveAiEvaluation(store, session, transcript);
    announce(access.organisation.id, 'evaluations', session.id);
    ctx.res.statusCode = 204;
    return undefined;
  });

  // Integrity signals of an interview: one record a session, holding its summary and events.
  const integrityOf = (org: string, sessionId: string) => records(org, 'integrity').find((r) => r.sessionId === sessionId);
  router.get('/interview/sessions/:id/integrity', async (ctx) => {
    const access = await accessOf(app, ctx);
    requireRead(access, F.integrity);
    const session = readableSession(access, ctx.params.id);
    const stored = integrityOf(access.organisation.id, session.id);
    return { summary: stored?.summary ?? null, events: stored?.events ?? [] };
  });
  router.delete('/interview/sessions/:id/integrity', async (ctx) => {
    const access = await accessOf(app, ctx);
    requireRemove(access, F.integrity);
    const session = readableSession(access, ctx.params.id);
    const stored = integrityOf(access.organisation.id, session.id);
    if (stored) store.recruitRecords.remove(stored.id);
    announce(access.organisation.id, 'integrity', session.id);
    ctx.res.statusCode = 204;
    return undefined;
  });

  if (app.config.testControl) {
    // Stands in for the candidate: answers the AI interviewer's current question.
    router.post('/__control/recruitment/ai-answer', async (ctx) => {
      const f = new Fields(await asBody(ctx));
      const organisationId = f.text('organisationId', { max: 64 });
      const sessionId = f.text('sessionId', { max: 64 });
      const answer = f.text('answer', { max: MAX_NOTES });
      f.check();
      const session = find(organisationId, 'sessions', sessionId, 'Interview session');
      const run = runOf(organisationId, session.id);
      if (!run) throw conflict('The AI interview has not started', 'AI_INTERVIEW_NOT_STARTED');
      if (run.state !== 'asking') throw conflict(`The AI interview is ${run.state}`, 'AI_INTERVIEW_NOT_ASKING');
      const transcript = (run.transcript as TranscriptEntry[]).map((e) => ({ ...e }));
      const current = currentEntry(transcript);
      if (!current) throw conflict('Every question has an answer', 'AI_INTERVIEW_COMPLETE');
      current.answer = answer;
      store.recruitRecords.update(run.id, { transcript });
      announce(organisationId, 'sessions', session.id);
      return stateOf(store.recruitRecords.get(run.id));
    });

    // Stands in for the candidate's device: the integrity signals it sent during an interview.
    router.post('/__control/recruitment/integrity', async (ctx) => {
      const body = await asBody(ctx);
      const f = new Fields(body);
      const organisationId = f.text('organisationId', { max: 64 });
      const sessionId = f.text('sessionId', { max: 64 });
      const given = body.summary === null || body.summary === undefined ? null : f.object('summary');
      const summary = given ? integritySummary(given) : null;
      const events = f.array('events', { max: 500 }).map((e, i) => integrityEvent(f, e, i));
      f.check();
      const session = find(organisationId, 'sessions', sessionId, 'Interview session');
      const stored = integrityOf(organisationId, session.id);
      if (stored) store.recruitRecords.update(stored.id, { summary, events });
      else insert(organisationId, 'integrity', { sessionId: session.id, summary, events });
      announce(organisationId, 'integrity', session.id);
      return { summary, events };
    });

    // Stands in for a recruiter's work elsewhere: a candidate with the given e-mail and an interview today.
    router.post('/__control/recruitment/candidate-session', async (ctx) => {
      const f = new Fields(await asBody(ctx));
      const organisationId = f.text('organisationId', { max: 64 });
      const name = f.text('name', { max: 160 });
      const email = f.email('email');
      f.check();
      const candidate = insert(organisationId, 'candidates', { name, email, phone: null, location: null, source: 'apply', status: 'interview', resumeFileId: null, resumeFileName: null });
      const session = insert(organisationId, 'sessions', {
        candidateId: candidate.id, jobOpeningId: null, interviewType: 'video', durationMin: 45, scheduledAt: new Date(Date.parse(nowIso()) + 3_600_000).toISOString(),
        status: 'scheduled', result: null, resultNotes: null, participants: [],
      });
      announce(organisationId, 'sessions', session.id);
      ctx.res.statusCode = 201;
      return { candidateId: candidate.id, sessionId: session.id };
    });
  }

  // Interview templates.
  router.get('/interview/templates', async (ctx) => {
    const access = await accessOf(app, ctx);
    requireRead(access, F.templates);
    return records(access.organisation.id, 'templates').sort((a, b) => a.createdAt.localeCompare(b.createdAt)).map(publicOf);
  });
  router.post('/interview/templates', async (ctx) => {
    const access = await accessOf(app, ctx);
    requireCreate(access, F.templates);
    const template = insert(access.organisation.id, 'templates', templateFields(await asBody(ctx)));
    announce(access.organisation.id, 'templates', template.id);
    ctx.res.statusCode = 201;
    return publicOf(template);
  });
  router.patch('/interview/templates/:id', async (ctx) => {
    const access = await accessOf(app, ctx);
    requireEdit(access, F.templates);
    const template = find(access.organisation.id, 'templates', ctx.params.id, 'Template');
    const updated = store.recruitRecords.update(template.id, templateFields(await asBody(ctx)))!;
    announce(access.organisation.id, 'templates', template.id);
    return publicOf(updated);
  });
  router.delete('/interview/templates/:id', async (ctx) => {
    const access = await accessOf(app, ctx);
    requireRemove(access, F.templates);
    const template = find(access.organisation.id, 'templates', ctx.params.id, 'Template');
    store.recruitRecords.remove(template.id);
    announce(access.organisation.id, 'templates', template.id);
    ctx.res.statusCode = 204;
    return undefined;
  });
}

/** The counts, the recommendation and the monitoring status of an integrity summary; nothing else is kept. */
function integritySummary(given: Record<string, unknown>): Record<string, unknown> {
  const summary: Record<string, unknown> = {};
  for (const key of ['totalEvents', 'faceMissingEvents', 'multipleFaceEvents', 'gazeDeviationEvents', 'extendedOffscreenEvents', 'deviceEvents', 'personEvents']) {
    const n = given[key];
    if (typeof n === 'number' && Number.isSafeInteger(n) && n >= 0) summary[key] = n;
  }
  summary.reviewRecommended = given.reviewRecommended === true;
  summary.monitoringStatus = typeof given.monitoringStatus === 'string' ? given.monitoringStatus.slice(0, 40) : 'active';
  return summary;
}

/** One integrity signal as the candidate's device reports it, checked. */
function integrityEvent(f: Fields, value: unknown, i: number): Record<string, unknown> {
  const e = (value && typeof value === 'object' ? value : {}) as Record<string, unknown>;
  const at = `events[${i}]`;
  if (typeof e.type !== 'string' || !e.type || e.type.length > 60) f.problem(`${at}.type must be a short text`);
  if (!['low', 'medium', 'high'].includes(String(e.severity))) f.problem(`${at}.severity must be low, medium or high`);
  const offsetMs = Number(e.offsetMs);
  if (!Number.isFinite(offsetMs) || offsetMs < 0) f.problem(`${at}.offsetMs must be a number of milliseconds`);
  const durationMs = e.durationMs === undefined || e.durationMs === null ? null : Number(e.durationMs);
  if (durationMs !== null && (!Number.isFinite(durationMs) || durationMs < 0)) f.problem(`${at}.durationMs must be a number of milliseconds`);
  const confidence = e.confidence === undefined ? undefined : Number(e.confidence);
  if (confidence !== undefined && !(confidence >= 0 && confidence <= 1)) f.problem(`${at}.confidence must be between 0 and 1`);
  const meta = (e.metadata && typeof e.metadata === 'object' ? e.metadata : {}) as Record<string, unknown>;
  const metadata: Record<string, unknown> = {};
  if (typeof meta.direction === 'string') metadata.direction = meta.direction.slice(0, 40);
  if (typeof meta.faceCount === 'number' && Number.isSafeInteger(meta.faceCount)) metadata.faceCount = meta.faceCount;
  return {
    id: typeof e.id === 'string' && e.id ? e.id.slice(0, 64) : `sig-${i + 1}`, type: e.type, severity: e.severity, offsetMs, durationMs,
    ...(confidence === undefined ? {} : { confidence }), metadata,
  };
}

/** A template's fields, checked: a name, an optional description, the config and the questions in order. */
function templateFields(body: Body): Record<string, unknown> {
  const f = new Fields(body);
  const name = f.text('name', { max: 160 });
  const description = f.text('description', { optional: true, max: 2000 });
  const config = f.object('config') ?? {};
  const difficulty = config.difficulty ?? 'medium';
  if (!DIFFICULTIES.includes(String(difficulty))) f.problem('config.difficulty must be easy, medium or hard');
  const duration = config.duration ?? 60;
  if (typeof duration !== 'number' || !Number.isSafeInteger(duration) || duration < 0 || duration > 480) f.problem('config.duration must be a whole number of minutes up to 480');
  const categories = Array.isArray(config.categories) ? config.categories : [];
  if (categories.length > 30 || categories.some((c) => typeof c !== 'string' || c.length > 60)) f.problem('config.categories must hold at most 30 short texts');
  const questions = body.questions === undefined ? [] : f.array('questions', { max: 100 });
  const kept = questions.map((q, i) => {
    const item = (q ?? {}) as Record<string, unknown>;
    if (typeof item.question !== 'string' || !item.question.trim() || item.question.length > 2000) f.problem(`questions[${i}].question must be a text`);
    if (item.category !== undefined && (typeof item.category !== 'string' || item.category.length > 60)) f.problem(`questions[${i}].category must be a short text`);
    return { question: String(item.question ?? '').trim(), ...(item.category ? { category: String(item.category).trim() } : {}), sortOrder: i };
  });
  f.check();
  return { name, description: description || null, config: { difficulty, duration, categories }, questions: kept };
}

/** The AI stand-in's text for each job assistant action. */
function jobContent(action: string, title: string): string {
  switch (action) {
    case 'description':
      return `## About the role\nAs our ${title}, you will own meaningful work from the first sketch to production.\n\n## What you will do\n- Shape the roadmap with your team\n- Ship **reliable** work every week\n- Mentor colleagues and review their work`;
    case 'responsibilities':
      return `- Own the delivery of the ${title} work stream\n- Work closely with product and design\n- Keep quality and documentation high`;
    case 'requirements':
      return `## Requirements\n- 3+ years of relevant experience\n- Clear written and spoken communication\n- A track record of shipping`;
    case 'skills':
      return 'TypeScript\nReact\nCommunication\nSystem design\nSQL';
    default:
      return `1. Tell us about a project you are proud of as a ${title}.\n2. How do you handle disagreement in a team?\n3. What would you improve in your last role?`;
  }
}

