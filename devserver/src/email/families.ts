/**
 * The e-mail record families and the one access rule of each: a family either
 * belongs to a mailbox (the member needs at least the named level on it, from
 * owning it or from a grant) or to the organisation's administration (the member
 * needs one of the named rights). Every e-mail route checks through this table.
 */
import type { App } from '../core/app.ts';
import { forbidden, notFound } from '../core/http.ts';
import type { OrgAccess } from '../auth/guard.ts';
import { holds } from '../organisations/roles.ts';
import { levelAtLeast, type Level, type Mailbox } from './records.ts';

export type EmailRule = { level: Level } | { anyOf: readonly string[] };

export interface EmailFamily {
  read: EmailRule;
  change: EmailRule;
  /** Deleting, when it asks more than changing. */
  remove?: EmailRule;
}

export const EMAIL_FAMILIES = {
  mailboxes: { read: { level: 'read' }, change: { level: 'read' }, remove: { level: 'manage' } },
  /** Creating a mailbox outside the connection flow is for e-mail administrators. */
  mailboxCreation: { read: { anyOf: ['email.mailbox.manage'] }, change: { anyOf: ['email.mailbox.manage'] } },
  grants: { read: { level: 'manage' }, change: { level: 'manage' } },
  threads: { read: { level: 'read' }, change: { level: 'read' } },
  messages: { read: { level: 'read' }, change: { level: 'read' } },
  labels: { read: { level: 'read' }, change: { level: 'read' }, remove: { level: 'manage' } },
  /** Drafts are also their author's own: another member of the mailbox neither reads nor sends them. */
  drafts: { read: { level: 'send' }, change: { level: 'send' } },
  templates: { read: { level: 'read' }, change: { level: 'send' } },
  imports: { read: { level: 'send' }, change: { level: 'send' } },
  /** The organisation's mail domains: seeing them, adding, verifying and removing them. */
  domains: { read: { anyOf: ['email.domain.view'] }, change: { anyOf: ['email.domain.manage'] } },
  /** Reading a domain's DNS and walking through the records it should publish. */
  domainDns: { read: { anyOf: ['email.domain.dns'] }, change: { anyOf: ['email.domain.dns'] } },
  adminOverview: { read: { anyOf: ['email.admin.view'] }, change: { anyOf: ['email.admin.manage'] } },
  deliveries: { read: { anyOf: ['email.delivery.view', 'email.admin.view'] }, change: { anyOf: ['email.admin.manage'] } },
  audit: { read: { anyOf: ['email.audit.view', 'email.admin.view'] }, change: { anyOf: ['email.admin.manage'] } },
} as const satisfies Record<string, EmailFamily>;

export type EmailFamilyName = keyof typeof EMAIL_FAMILIES;
export type Operation = 'read' | 'change' | 'remove';

const ruleOf = (family: EmailFamilyName, operation: Operation): EmailRule => {
  const f: EmailFamily = EMAIL_FAMILIES[family];
  return (operation === 'remove' ? f.remove : undefined) ?? (operation === 'read' ? f.read : f.change);
};

/** The member's level on a mailbox: its owner manages it, anyone else holds what a grant gives, else nothing. */
export function levelOn(mailbox: Mailbox, userId: string): Level | null {
  if (mailbox.ownerId === userId) return 'manage';
  return mailbox.grants.find((g) => g.userId === userId)?.level ?? null;
}

const refused = () => forbidden('You do not have access to this mailbox', 'EMAIL_ACCESS_DENIED');

/** The mailbox of the organisation (another organisation's is not revealed) when the family's rule lets the member act on it. */
export function mailboxFor(app: App, access: OrgAccess, mailboxId: string | null | undefined, family: EmailFamilyName, operation: Operation): Mailbox {
  const mailbox = mailboxId ? app.store.emailMailboxes.get(mailboxId) : undefined;
  if (!mailbox || mailbox.organisationId !== access.organisation.id) throw notFound('Mailbox not found', 'MAILBOX_NOT_FOUND');
  const rule = ruleOf(family, operation);
  if ('level' in rule) {
    if (!levelAtLeast(levelOn(mailbox, access.user.id), rule.level)) throw refused();
  } else if (!rule.anyOf.some((right) => holds(access.role, right))) throw refused();
  return mailbox;
}

/** An organisation-wide family: the member needs one of its rights. */
export function requireEmailRight(access: OrgAccess, family: EmailFamilyName, operation: Operation): void {
  const rule = ruleOf(family, operation);
  if ('level' in rule) throw new Error(`family ${family} belongs to a mailbox`);
  if (!rule.anyOf.some((right) => holds(access.role, right))) throw forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
}

/** The mailboxes of the organisation the member may read. */
export function readableMailboxes(app: App, access: OrgAccess): Mailbox[] {
  return app.store.emailMailboxes
    .list((m) => m.organisationId === access.organisation.id && levelOn(m, access.user.id) !== null)
    .sort((a, b) => a.createdAt.localeCompare(b.createdAt) || a.emailAddress.localeCompare(b.emailAddress));
}
