/**
 * Inviting an employee to a login: the member's account with a temporary
 * password that must be changed at first sign-in, the membership, and the
 * mail with the sign-in address and the password (copied to the personal
 * e-mail). The password exists only in that mail: never in an answer or a log.
 * The development server's mail goes to the HR test outbox.
 */
import { randomBytes, randomUUID } from 'node:crypto';
import type { App } from '../../core/app.ts';
import { badRequest, conflict } from '../../core/http.ts';
import type { OrgAccess } from '../../auth/guard.ts';
import { hashPassword } from '../../auth/passwords.ts';
import { hrmsTestState, nowIso, type HrmsRecord } from '../records.ts';
import type { RoleCategory } from '../../organisations/roles.ts';

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;
const INVITABLE: readonly RoleCategory[] = ['administrative', 'managerial', 'member'];
export const INVITE_SUBJECT = 'Your Zentrova One sign-in';

/** A password of 18 characters from a cryptographic source, with each class the password rules ask for. */
export function temporaryPassword(): string {
  const body = randomBytes(12).toString('base64url').replace(/[-_]/g, 'x');
  return `${body}-A7a`;
}

function roleCategoryOf(roleId: unknown): RoleCategory {
  if (roleId === undefined || roleId === null || roleId === '') return 'member';
  const category = typeof roleId === 'string' ? roleId.replace(/^role-/, '') : '';
  if (!(INVITABLE as readonly string[]).includes(category)) throw badRequest('roleId must name a staff role', 'VALIDATION_FAILED');
  return category as RoleCategory;
}

export interface InviteOutcome {
  email: string;
  resent: boolean;
}

/** Creates (or, while the first password is unchanged, renews) the employee's login and sends the mail. */
export async function inviteEmployee(app: App, access: OrgAccess, employee: HrmsRecord, body: Record<string, unknown>): Promise<InviteOutcome> {
  const { store } = app;
  if (employee.status !== 'active') throw conflict('Only an active employee can be invited', 'INVALID_STATE');
  const given = typeof body.email === 'string' ? body.email.trim().toLowerCase() : '';
  const email = given || String(employee.workEmail ?? employee.personalEmail ?? '').toLowerCase();
  if (!email || !EMAIL.test(email) || email.length > 254) throw badRequest('An e-mail address is needed to invite this employee', 'VALIDATION_FAILED');
  const category = roleCategoryOf(body.roleId);
  const password = temporaryPassword();
  const passwordHash = await hashPassword(password);
  const linked = employee.userId ? store.users.get(String(employee.userId)) : undefined;
  let resent = false;
  if (linked) {
    if (!linked.mustChangePassword) throw conflict('This employee already signs in', 'ALREADY_INVITED');
    if (linked.email !== email && store.users.byEmail(email)) throw conflict('That e-mail belongs to another account', 'EMAIL_TAKEN');
    store.users.update(linked.id, { email, passwordHash, mustChangePassword: true });
    resent = true;
  } else {
    if (store.users.byEmail(email)) throw conflict('That e-mail belongs to another account', 'EMAIL_TAKEN');
    const now = new Date().toISOString();
    const user = store.users.insert({
      id: randomUUID(), email, firstName: String(employee.firstName ?? ''), lastName: String(employee.lastName ?? ''), avatarFileId: (employee.avatarFileId as string | null) ?? null,
      active: true, mustChangePassword: true, passwordHash, mfaRequired: false, mfaEnabled: false, mfaEnabledAt: null, totpSecret: null, lastTotpStep: -1,
      recoveryCodes: [], pendingTotpSecret: null, preferences: { showCodeWorkspace: false, aiMomEnabled: true }, createdAt: now,
    });
    const membership = store.memberships.insert({ organisationId: access.organisation.id, userId: user.id, roleCategory: category, isOwner: false, joinedAt: now });
    store.hrmsRecords.update(employee.id, { userId: user.id, membershipId: membership.id, workEmail: employee.workEmail ?? email, updatedAt: nowIso() });
  }
  const text = [
    `You have been invited to ${access.organisation.name}.`,
    `Sign-in address: ${email}`,
    `Temporary password: ${password}`,
    'You will be asked to choose a new password when you first sign in.',
  ].join('\n');
  const sentAt = nowIso();
  hrmsTestState.outbox.push({ to: email, subject: INVITE_SUBJECT, sentAt, text });
  const personal = typeof employee.personalEmail === 'string' ? employee.personalEmail.toLowerCase() : '';
  if (personal && personal !== email) hrmsTestState.outbox.push({ to: personal, subject: INVITE_SUBJECT, sentAt, text });
  return { email, resent };
}
