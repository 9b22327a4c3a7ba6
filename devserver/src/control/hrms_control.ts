import { setClock } from '../core/clock.ts';
import { randomUUID } from 'node:crypto';
import type { App } from '../core/app.ts';
import { badRequest, notFound } from '../core/http.ts';
import type { Router } from '../core/router.ts';
import { Fields } from '../core/validate.ts';
import { hashPassword } from '../auth/passwords.ts';
import { hrmsTestState } from '../hrms/records.ts';
import { employeeIdOf } from '../hrms/seed.ts';

const PERMISSION = /^[a-z*][a-z0-9*.-]{0,80}$/;

/**
 * Test controls of the HR suite, beside the others under /__control: a member
 * with only chosen rights, the clock and zone, the mail the HR flows sent, the
 * outcome of file scans, the answers of outside HR providers and the stepping
 * of queued jobs.
 */
export function registerHrmsControlRoutes(router: Router, app: App): void {
  const { store } = app;

  /** A member of an organisation with exactly the given rights; signs in with the password alone. */
  router.post('/__control/members', async (ctx) => {
    const body = await ctx.json();
    const f = new Fields(body);
    const email = f.text('email', { max: 200 }).toLowerCase();
    const password = f.text('password', { max: 200 });
    const organisationId = f.text('organisationId', { max: 100 });
    const firstName = f.text('firstName', { optional: true, max: 100 });
    const lastName = f.text('lastName', { optional: true, max: 100 });
    const employee = f.boolean('employee');
    f.check();
    const permissions = body.permissions;
    if (!Array.isArray(permissions) || !permissions.every((p) => typeof p === 'string' && PERMISSION.test(p))) throw badRequest('permissions must be a list of rights', 'VALIDATION_FAILED');
    if (!store.organisations.get(organisationId)) throw notFound('No such organisation');
    if (store.users.byEmail(email)) throw badRequest('That e-mail is taken', 'EMAIL_TAKEN');
    const now = new Date().toISOString();
    const user = store.users.insert({
      id: randomUUID(), email, firstName: firstName || 'Test', lastName: lastName || 'Member', avatarFileId: null, active: true, mustChangePassword: false,
      passwordHash: await hashPassword(password), mfaRequired: false, mfaEnabled: false, mfaEnabledAt: null, totpSecret: null, lastTotpStep: -1,
      recoveryCodes: [], pendingTotpSecret: null, preferences: { showCodeWorkspace: false, aiMomEnabled: true }, createdAt: now,
    });
    const membership = store.memberships.insert({ organisationId, userId: user.id, roleCategory: 'member', isOwner: false, joinedAt: now, permissions: [...permissions] });
    if (employee) {
      store.hrmsRecords.insert({
        id: employeeIdOf(user.id, organisationId), organisationId, family: 'employees', userId: user.id, membershipId: membership.id,
        firstName: user.firstName, lastName: user.lastName, workEmail: email, status: 'active', createdAt: now, updatedAt: now,
      });
    }
    ctx.res.statusCode = 201;
    return { userId: user.id, membershipId: membership.id };
  });

  router.post('/__control/hrms/clock', async (ctx) => {
    const body = await ctx.json();
    const now = body.now ?? null;
    const zone: unknown = body.zone ?? hrmsTestState.zone;
    if (typeof zone !== 'string') throw badRequest('zone must be an IANA time zone', 'VALIDATION_FAILED');
    if (now !== null && (typeof now !== 'string' || Number.isNaN(Date.parse(now)))) throw badRequest('now must be an ISO instant or null', 'VALIDATION_FAILED');
    try {
      new Intl.DateTimeFormat('en', { timeZone: zone });
    } catch {
      throw badRequest('zone must be an IANA time zone', 'VALIDATION_FAILED');
    }
    hrmsTestState.now = now ? new Date(now).toISOString() : null;
    hrmsTestState.zone = zone;
    // The server's one clock moves with it (e-mail snoozes and scheduled sends read it).
    setClock(hrmsTestState.now);
    return { now: hrmsTestState.now, zone };
  });

  router.get('/__control/hrms/outbox', () => hrmsTestState.outbox);

  router.post('/__control/hrms/scan', async (ctx) => {
    const { outcome } = await ctx.json();
    if (outcome !== 'clean' && outcome !== 'infected' && outcome !== 'failed') throw badRequest('outcome must be clean, infected or failed', 'VALIDATION_FAILED');
    hrmsTestState.scanOutcome = outcome;
    return { outcome };
  });

  router.post('/__control/hrms/providers/:provider', async (ctx) => {
    if (!/^[a-z0-9_-]{1,40}$/.test(ctx.params.provider)) throw badRequest('Unknown provider', 'VALIDATION_FAILED');
    hrmsTestState.providerAnswers[ctx.params.provider] = await ctx.json();
    return undefined;
  });

  /** Runs one step of the oldest unfinished job; answers it, or 404 when none waits. */
  router.post('/__control/hrms/jobs/step', () => {
    const job = hrmsTestState.jobs.find((j) => j.status !== 'completed');
    if (!job) throw notFound('No job is waiting');
    job.steps += 1;
    job.status = job.status === 'queued' ? 'running' : 'completed';
    return job;
  });
}
