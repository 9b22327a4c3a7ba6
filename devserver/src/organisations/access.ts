/**
 * The access rule of each record family of organisation administration: who reads it and who
 * changes it. Every route of the family asks here, and nowhere else.
 */
import { forbidden } from '../core/http.ts';
import type { OrgAccess } from '../auth/guard.ts';
import { holds } from './roles.ts';

export interface AdminFamily {
  /** Any one of these reads the family; empty: every member of the organisation does. */
  read: readonly string[];
  /** Any one of these creates, changes and removes its records; empty: nobody through a route (the server writes them). */
  manage: string | readonly string[];
}

export const ADMIN_FAMILIES = {
  members: { read: [], manage: 'admin.user.manage' },
  invitations: { read: ['admin.user.manage'], manage: 'admin.user.manage' },
  roles: { read: [], manage: 'admin.role.manage' },
  permissions: { read: ['admin.role.manage', 'admin.user.manage', 'admin.permission.manage'], manage: 'admin.permission.manage' },
  workspaces: { read: [], manage: ['admin.organization.settings', 'collaboration.workspace.manage'] },
  auditEvents: { read: ['admin.audit.view'], manage: [] },
} as const satisfies Record<string, AdminFamily>;

export type AdminFamilyName = keyof typeof ADMIN_FAMILIES;

export function mayRead(access: OrgAccess, family: AdminFamilyName): boolean {
  const rule: AdminFamily = ADMIN_FAMILIES[family];
  return rule.read.length === 0 || rule.read.some((p) => holds(access.role, p));
}

export function mayManage(access: OrgAccess, family: AdminFamilyName): boolean {
  const rule: AdminFamily = ADMIN_FAMILIES[family];
  const manage = typeof rule.manage === 'string' ? [rule.manage] : rule.manage;
  return manage.some((p) => holds(access.role, p));
}

/** Throws the 403 of a caller who may not do `act` on the family. */
export function requireFamily(access: OrgAccess, family: AdminFamilyName, act: 'read' | 'manage'): void {
  const allowed = act === 'read' ? mayRead(access, family) : mayManage(access, family);
  if (!allowed) throw forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
}
