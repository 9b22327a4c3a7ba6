import { readFile } from 'node:fs/promises';
import { randomUUID } from 'node:crypto';
import { Store, type AiPolicy, type Project } from './store.ts';
import { hashPassword, digest } from './passwords.ts';
import { isRoleCategory, type RoleCategory } from './roles.ts';
import { applyMessageSeed, type SeedMessage } from './message_seed.ts';
import { seedEmailProvider, type SeedEmailProvider } from './email_provider.ts';

const SAMPLE_TICKETS = [
  { subject: 'VPN drops every hour', description: 'The VPN disconnects about once an hour.', category: 'Technical issue', priority: 'high', status: 'open', hoursAgo: 30 },
  { subject: 'Invoice copy', description: 'Please send a copy of the March invoice.', category: 'Billing', priority: 'low', status: 'open', hoursAgo: 2 },
  { subject: 'New monitor', description: 'A second monitor for the design desk.', category: 'Other', priority: 'medium', status: 'resolved', hoursAgo: 216 },
] as const;

interface SeedMember {
  id?: string;
  email: string;
  password: string;
  firstName?: string;
  lastName?: string;
  totpSecret?: string | null;
  recoveryCodes?: string[];
  mfaRequired?: boolean;
  mustChangePassword?: boolean;
  roleCategory: RoleCategory;
  organisations: string[];
}

interface SeedOrganisation {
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
  emailProvider?: SeedEmailProvider;
}

interface SeedRoom { id: string; organisationId: string; name?: string; title?: string; type?: 'public' | 'private' | 'direct'; members?: string[]; participants?: string[]; description?: string; status?: Project['status'] }

export interface Seed {
  organisations: SeedOrganisation[];
  members: SeedMember[];
  channels?: SeedRoom[];
  projects?: SeedRoom[];
  meetings?: SeedRoom[];
  invitations?: { id?: string; organisationId: string; email: string; roleCategory: RoleCategory; token: string }[];
  messages?: SeedMessage[];
  notifications?: { user: string; organisationId?: string; title: string; body?: string; link?: string; resourceType?: string; resourceId?: string; actor?: string }[];
}

export const DEFAULT_AI_POLICY: AiPolicy = { aiEnabled: true, externalProcessingAllowed: true, meetingSummaries: true, liveTranscription: true };

export async function readSeed(path: string): Promise<Seed> {
  const seed = JSON.parse(await readFile(path, 'utf8')) as Seed;
  if (!Array.isArray(seed.organisations) || !Array.isArray(seed.members)) throw new Error(`Seed ${path} needs "organisations" and "members"`);
  for (const member of seed.members) {
    if (!isRoleCategory(member.roleCategory)) throw new Error(`Seed member ${member.email} has an unknown roleCategory`);
  }
  return seed;
}

const hashCache = new Map<string, Promise<string>>();
const cachedHash = (password: string) => {
  if (!hashCache.has(password)) hashCache.set(password, hashPassword(password));
  return hashCache.get(password)!;
};

/** Empties the store and fills it from the seed. */
export async function applySeed(store: Store, seed: Seed): Promise<void> {
  for (const key of Object.keys(store) as (keyof Store)[]) {
    const value = store[key];
    if (value && typeof value === 'object' && 'clear' in value) (value as { clear(): void }).clear();
  }
  const now = new Date().toISOString();
  const idOf = new Map<string, string>();
  for (const member of seed.members) {
    const user = store.users.insert({
      id: member.id ?? randomUUID(),
      email: member.email.toLowerCase(),
      firstName: member.firstName ?? '',
      lastName: member.lastName ?? '',
      avatarFileId: null,
      active: true,
      mustChangePassword: member.mustChangePassword ?? false,
      passwordHash: await cachedHash(member.password),
      mfaRequired: member.mfaRequired ?? true,
      mfaEnabled: Boolean(member.totpSecret),
      mfaEnabledAt: member.totpSecret ? now : null,
      totpSecret: member.totpSecret ?? null,
      lastTotpStep: -1,
      recoveryCodes: (member.recoveryCodes ?? []).map((code) => digest(code.toUpperCase())),
      pendingTotpSecret: null,
      preferences: { showCodeWorkspace: false, aiMomEnabled: true },
      createdAt: now,
    });
    idOf.set(user.email, user.id);
  }
  const userId = (email: string) => {
    const id = idOf.get(email.toLowerCase());
    if (!id) throw new Error(`Seed refers to unknown member ${email}`);
    return id;
  };
  for (const org of seed.organisations) {
    store.organisations.insert({
      id: org.id, name: org.name, slug: org.slug, createdAt: now, isPlatform: org.isPlatform ?? false,
      companyName: org.companyName ?? null, cin: org.cin ?? null, gstin: org.gstin ?? null, address: org.address ?? null,
      timezone: org.timezone ?? null, logoFileId: null, aiPolicy: org.aiPolicy ?? DEFAULT_AI_POLICY,
    });
    if (org.emailProvider) seedEmailProvider(store, org.id, org.emailProvider);
  }
  for (const member of seed.members) {
    for (const organisationId of member.organisations) {
      const org = seed.organisations.find((o) => o.id === organisationId);
      if (!org) throw new Error(`Seed member ${member.email} names unknown organisation ${organisationId}`);
      store.memberships.insert({
        organisationId, userId: userId(member.email), roleCategory: member.roleCategory,
        isOwner: org.ownerEmail?.toLowerCase() === member.email.toLowerCase(), joinedAt: now,
      });
    }
  }
  // Administrators start with a few support tickets of their own, so the dashboard and "My tickets" have something to show.
  const hoursAgo = (h: number) => new Date(Date.now() - h * 3600_000).toISOString();
  for (const member of seed.members.filter((m) => m.roleCategory === 'administrative')) {
    for (const organisationId of member.organisations) {
      for (const t of SAMPLE_TICKETS) {
        store.tickets.insert({
          organisationId, raisedBy: userId(member.email), subject: t.subject, description: t.description, category: t.category,
          priority: t.priority, assigneeRoleId: 'role-org_admin', attachments: [], status: t.status, createdAt: hoursAgo(t.hoursAgo),
        });
      }
    }
  }
  for (const c of seed.channels ?? []) {
    const memberIds = (c.members ?? []).map(userId);
    store.channels.insert({
      id: c.id, organisationId: c.organisationId, name: c.name ?? '', type: c.type ?? 'public', memberIds,
      moderatorIds: [], workspaceId: null, createdBy: memberIds[0], createdAt: now, updatedAt: now,
    });
  }
  applyMessageSeed(store, seed.messages ?? [], userId);
  for (const p of seed.projects ?? []) {
    const memberIds = (p.members ?? []).map(userId);
    store.projects.insert({
      id: p.id, organisationId: p.organisationId, name: p.name ?? '', memberIds, description: p.description ?? null,
      status: p.status ?? 'active', ownerId: memberIds[0] ?? null, createdAt: now,
    });
  }
  for (const m of seed.meetings ?? []) {
    store.meetings.insert({ id: m.id, organisationId: m.organisationId, title: m.title ?? '', participantIds: (m.participants ?? []).map(userId) });
  }
  for (const i of seed.invitations ?? []) {
    store.invitations.insert({
      id: i.id, organisationId: i.organisationId, email: i.email.toLowerCase(), roleCategory: i.roleCategory,
      tokenDigest: digest(i.token), expiresAt: new Date(Date.now() + 30 * 86400_000).toISOString(), acceptedAt: null,
    });
  }
  for (const n of seed.notifications ?? []) {
    store.notifications.insert({
      userId: userId(n.user), organisationId: n.organisationId ?? null, title: n.title, body: n.body ?? '', link: n.link ?? null,
      resourceType: n.resourceType ?? null, resourceId: n.resourceId ?? null, actorId: n.actor ? userId(n.actor) : null, read: false, createdAt: now,
    });
  }
}
