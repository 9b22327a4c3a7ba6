import { recordEvent } from './workspaces.ts';
import { digest } from '../auth/passwords.ts';
import { sectionOf, type SeedContext } from '../core/seed.ts';
import type { Store } from '../core/store.ts';
import type { AiPolicy } from './records.ts';
import { isRoleCategory, type RoleCategory } from './roles.ts';

export interface SeedOrganisation {
  id: string;
  name: string;
  slug: string;
  ownerEmail?: string;
  isPlatform?: boolean;
  companyName?: string | null;
  cin?: string | null;
  gstin?: string | null;
  address?: string | null;
  timezone?: string | null;
  aiPolicy?: AiPolicy;
}

/** A seeded member's place: their role category and the organisations they belong to. */
export interface SeedMembership {
  email: string;
  roleCategory: RoleCategory;
  organisations: string[];
}

interface SeedInvitation {
  id?: string;
  organisationId: string;
  email: string;
  roleCategory: RoleCategory;
  token: string;
}

export const DEFAULT_AI_POLICY: AiPolicy = { aiEnabled: true, externalProcessingAllowed: true, meetingSummaries: true, meetingTranscription: true };

/** The seed's organisations, who belongs to each with which role, and open invitations. */
export function seedOrganisations(store: Store, context: SeedContext): void {
  const { seed, now, userId } = context;
  const organisations = sectionOf<SeedOrganisation>(seed, 'organisations');
  for (const org of organisations) {
    store.organisations.insert({
      id: org.id, name: org.name, slug: org.slug, createdAt: now, isPlatform: org.isPlatform ?? false,
      companyName: org.companyName ?? null, cin: org.cin ?? null, gstin: org.gstin ?? null, address: org.address ?? null,
      timezone: org.timezone ?? null, logoFileId: null, aiPolicy: org.aiPolicy ?? DEFAULT_AI_POLICY,
    });
  }
  for (const member of sectionOf<SeedMembership>(seed, 'members')) {
    if (!isRoleCategory(member.roleCategory)) throw new Error(`Seed member ${member.email} has an unknown roleCategory`);
    for (const organisationId of member.organisations) {
      const org = organisations.find((o) => o.id === organisationId);
      if (!org) throw new Error(`Seed member ${member.email} names unknown organisation ${organisationId}`);
      store.memberships.insert({
        organisationId, userId: userId(member.email), roleCategory: member.roleCategory,
        isOwner: org.ownerEmail?.toLowerCase() === member.email.toLowerCase(), joinedAt: now,
      });
    }
  }
  for (const i of sectionOf<SeedInvitation>(seed, 'invitations')) {
    store.invitations.insert({
      id: i.id, organisationId: i.organisationId, email: i.email.toLowerCase(), roleCategory: i.roleCategory,
      tokenDigest: digest(i.token), expiresAt: new Date(Date.now() + 30 * 86400_000).toISOString(), acceptedAt: null,
    });
  }
  for (const org of organisations) seedEvents(store, org.id, org.ownerEmail ? userId(org.ownerEmail) : null);
}

/** A short history per organisation, relative to now, so the audit feed has something to show. */
function seedEvents(store: Store, organisationId: string, ownerId: string | null): void {
  const ago = (minutes: number) => new Date(Date.now() - minutes * 60_000).toISOString();
  const events: Array<[string, string, string, number, string | null, Record<string, unknown>]> = [
    ['user.signed_in', 'user', 'Signed in', 2, ownerId, {}],
    ['channel.created', 'channel', 'design-review', 45, ownerId, { name: 'design-review' }],
    ['ticket.created', 'ticket', 'VPN drops every hour', 150, ownerId, { priority: 'high', subject: 'VPN drops every hour' }],
    ['meeting.created', 'meeting', 'Quarterly planning', 60 * 26, ownerId, { title: 'Quarterly planning' }],
    ['task.completed', 'task', 'Ship the home page', 60 * 50, null, { title: 'Ship the home page' }],
  ];
  events.forEach(([type, resourceType, subject, minutes, actorId, payload], n) => {
    recordEvent(store, { organisationId, type, actorId, resourceType, resourceId: `seed-${n + 1}`, subject, payload, at: ago(minutes) });
  });
}
