/** Records of organisations: the organisations, who belongs to which (with what role) and open invitations. */
import { Collection } from '../core/collection.ts';
import type { Store } from '../core/store.ts';
import type { RoleRecord } from './role_records.ts';
import type { RoleCategory } from './roles.ts';
import type { WorkspaceEvent, WorkspaceRecord } from './workspaces.ts';

export interface AiPolicy {
  aiEnabled: boolean;
  externalProcessingAllowed: boolean;
  [feature: string]: boolean;
}

export interface Organisation {
  id: string;
  name: string;
  slug: string;
  createdAt: string;
  isPlatform: boolean;
  companyName: string | null;
  cin: string | null;
  gstin: string | null;
  address: string | null;
  timezone: string | null;
  logoFileId: string | null;
  aiPolicy: AiPolicy;
}

export interface Membership {
  id: string;
  organisationId: string;
  userId: string;
  roleCategory: RoleCategory;
  isOwner: boolean;
  joinedAt: string;
  /** The role given to the member; without it, their category's built-in role. */
  roleId?: string;
  /** A test member's own rights in place of the category's role (set only through the test control). */
  permissions?: string[];
}

export interface Invitation {
  id: string;
  organisationId: string;
  email: string;
  roleCategory: RoleCategory;
  /** The role the invitee gets; without it, their category's built-in role. */
  roleId?: string;
  tokenDigest: string;
  /** Makes the invitation's link: the token is derived from it, never stored. Absent for seeded invitations. */
  linkNonce?: string;
  expiresAt: string;
  acceptedAt: string | null;
  revokedAt?: string | null;
  createdAt?: string;
}

/** Who belongs to which organisation. */
export class MembershipCollection extends Collection<Membership> {
  of(organisationId: string, userId: string): Membership | undefined {
    return this.find((m) => m.organisationId === organisationId && m.userId === userId);
  }

  organisationIdsOf(userId: string): string[] {
    return this.list((m) => m.userId === userId).map((m) => m.organisationId);
  }
}

declare module '../core/store.ts' {
  interface Collections {
    organisations: Collection<Organisation>;
    memberships: MembershipCollection;
    invitations: Collection<Invitation>;
    roles: Collection<RoleRecord>;
    workspaces: Collection<WorkspaceRecord>;
    workspaceEvents: Collection<WorkspaceEvent>;
  }
}

export function registerCollections(store: Store): void {
  store.add('organisations', new Collection<Organisation>());
  store.add('memberships', new MembershipCollection());
  store.add('invitations', new Collection<Invitation>());
  store.add('roles', new Collection<RoleRecord>());
  store.add('workspaces', new Collection<WorkspaceRecord>());
  store.add('workspaceEvents', new Collection<WorkspaceEvent>());
}
