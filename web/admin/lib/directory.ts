/**
 * The members directory as rows: every member joined with their account, employee record, assets,
 * approved leave and pending invitation, plus one row per invitation no member answers to.
 */
import { LOCAL, isCalendarDate, today, type Zone } from '@zentrova-one/kit';
import type { Invitation, Member, Role } from '../types';
import { directoryRoleName, isExternalRole, isOwnerRoleName } from './roles';

export type DirectoryStatus = 'active' | 'inactive' | 'on_leave' | 'terminated' | 'invited';

export const STATUS_LABELS: Record<DirectoryStatus, string> = {
  active: 'Active',
  inactive: 'Inactive',
  on_leave: 'On Leave',
  terminated: 'Terminated',
  invited: 'Invited',
};

export interface DirectoryUser {
  id: string;
  email: string;
  firstName?: string | null;
  lastName?: string | null;
  active?: boolean;
}

export interface DirectoryEmployee {
  id: string;
  userId?: string | null;
  firstName?: string;
  lastName?: string;
  status?: string;
  department?: { name?: string } | null;
  departmentName?: string | null;
  designation?: { title?: string; name?: string } | null;
  designationName?: string | null;
  address?: string | null;
  phone?: string | null;
  workEmail?: string | null;
  personalEmail?: string | null;
  employmentType?: string | null;
  manager?: { firstName?: string | null; lastName?: string | null } | null;
  offboardingCases?: ReadonlyArray<{ status: string }>;
}

export interface DirectoryAsset {
  id: string;
  name: string;
  status: string;
  category?: string | null;
  assetTag?: string | null;
  currentAssignment?: { assigneeUserId?: string | null } | null;
}

export interface DirectoryLeave {
  employeeId?: string;
  startDate: string;
  endDate: string;
  status: string;
}

export interface DirectorySources {
  members: readonly Member[];
  users: readonly DirectoryUser[];
  roles: readonly Role[];
  invitations: readonly Invitation[];
  employees: readonly DirectoryEmployee[];
  assets: readonly DirectoryAsset[];
  /** Approved leave requests. */
  leaves: readonly DirectoryLeave[];
}

export interface DirectoryRow {
  key: string;
  kind: 'member' | 'invite';
  name: string;
  email: string;
  roleId: string | null;
  roleName: string;
  department: string | null;
  designation: string | null;
  location: string | null;
  status: DirectoryStatus;
  joinedAt: string | null;
  assets: DirectoryAsset[];
  external: boolean;
  recent: boolean;
  self: boolean;
  owner: boolean;
  member: Member | null;
  user: DirectoryUser | null;
  employee: DirectoryEmployee | null;
  role: Role | null;
  invitation: Invitation | null;
}

const RECENT_MS = 30 * 86_400_000;

const displayName = (user: DirectoryUser) => [user.firstName, user.lastName].filter(Boolean).join(' ').trim() || user.email;

/**
 * Whether an approved leave covers today. "Today" is the viewer's own calendar date (local by default):
 * a leave from today to today counts for the whole of the viewer's day, whatever the hour in UTC.
 */
export function onLeaveToday(leave: DirectoryLeave, now: number, zone: Zone = LOCAL, day: string = today(zone, now)): boolean {
  const start = typeof leave.startDate === 'string' ? leave.startDate.slice(0, 10) : '';
  const end = typeof leave.endDate === 'string' ? leave.endDate.slice(0, 10) : '';
  if (!isCalendarDate(start) || !isCalendarDate(end)) return false;
  return start <= day && day <= end;
}

const isPending = (i: Invitation) => i.status === 'pending';

/** The rows of the directory, sorted by name. `now` and `zone` fix "today" and "recent". */
export function buildDirectoryRows(sources: DirectorySources, viewerId: string | null, now: number, zone: Zone = LOCAL): DirectoryRow[] {
  const users = new Map(sources.users.map((u) => [u.id, u]));
  const roles = new Map(sources.roles.map((r) => [r.id, r]));
  const employees = new Map<string, DirectoryEmployee>();
  for (const e of sources.employees) if (e.userId) employees.set(e.userId, e);
  const day = today(zone, now);
  const leaveTaken = new Set(sources.leaves.filter((l) => l.status === 'approved' && l.employeeId && onLeaveToday(l, now, zone, day)).map((l) => l.employeeId));
  const pending = sources.invitations.filter(isPending);
  const pendingByUser = new Map<string, Invitation[]>();
  const pendingByEmail = new Map<string, Invitation[]>();
  const push = (map: Map<string, Invitation[]>, key: string, i: Invitation) => map.set(key, [...(map.get(key) ?? []), i]);
  for (const i of pending) {
    if (i.userId) push(pendingByUser, i.userId, i);
    push(pendingByEmail, i.email.toLowerCase(), i);
  }
  const assetsOf = new Map<string, DirectoryAsset[]>();
  for (const a of sources.assets) {
    const holder = a.currentAssignment?.assigneeUserId;
    if (holder) assetsOf.set(holder, [...(assetsOf.get(holder) ?? []), a]);
  }
  const used = new Set<string>();

  const rows: DirectoryRow[] = sources.members.map((member) => {
    const user = users.get(member.userId) ?? null;
    const employee = employees.get(member.userId) ?? null;
    const role = roles.get(member.role.id) ?? null;
    const email = user?.email ?? '';
    // Every pending invitation of the member, by user id or by e-mail in any letter case, is used up.
    const matched = [...(pendingByUser.get(member.userId) ?? []), ...(email ? (pendingByEmail.get(email.toLowerCase()) ?? []) : [])];
    for (const i of matched) used.add(i.id);
    const invitation = matched[0] ?? null;
    let status: DirectoryStatus = 'active';
    if (employee && (employee.status === 'terminated' || (employee.offboardingCases?.length ?? 0) > 0)) status = 'terminated';
    else if (invitation) status = 'invited';
    else if (user && user.active === false) status = 'inactive';
    else if (employee && leaveTaken.has(employee.id)) status = 'on_leave';
    const joined = Date.parse(member.createdAt);
    return {
      key: `m:${member.id}`,
      kind: 'member',
      name: user ? displayName(user) : member.userId,
      email,
      roleId: member.role.id,
      roleName: directoryRoleName(member.role.name),
      department: employee?.departmentName || employee?.department?.name || null,
      designation: employee?.designationName || employee?.designation?.title || employee?.designation?.name || null,
      location: employee?.address || null,
      status,
      joinedAt: member.createdAt,
      assets: assetsOf.get(member.userId) ?? [],
      external: isExternalRole(member.role),
      recent: Number.isFinite(joined) && now - joined < RECENT_MS,
      self: viewerId !== null && member.userId === viewerId,
      owner: isOwnerRoleName(member.role.name),
      member,
      user,
      employee,
      role,
      invitation,
    };
  });

  for (const invitation of pending) {
    if (used.has(invitation.id)) continue;
    const role = roles.get(invitation.roleId) ?? null;
    rows.push({
      key: `i:${invitation.id}`,
      kind: 'invite',
      name: invitation.email,
      email: invitation.email,
      roleId: invitation.roleId,
      roleName: role ? directoryRoleName(role.name) : 'Member',
      department: null,
      designation: null,
      location: null,
      status: 'invited',
      joinedAt: null,
      assets: [],
      external: role ? isExternalRole(role) : false,
      recent: false,
      self: false,
      owner: false,
      member: null,
      user: null,
      employee: null,
      role,
      invitation,
    });
  }
  const collator = new Intl.Collator();
  return rows.sort((a, b) => collator.compare(a.name, b.name));
}

export type DirectoryTab = 'all' | 'active' | 'inactive' | 'on_leave' | 'recent' | 'exits' | 'invited' | 'external';

export const DIRECTORY_TABS: ReadonlyArray<[DirectoryTab, string]> = [
  ['all', 'All'],
  ['active', 'Active'],
  ['inactive', 'Inactive'],
  ['on_leave', 'On Leave'],
  ['recent', 'New Joiners'],
  ['exits', 'Exits'],
  ['invited', 'Invited'],
  ['external', 'External'],
];

export function inTab(row: DirectoryRow, tab: DirectoryTab): boolean {
  switch (tab) {
    case 'all':
      return true;
    case 'recent':
      return row.recent;
    case 'exits':
      return row.status === 'terminated';
    case 'external':
      return row.external;
    default:
      return row.status === tab;
  }
}

export interface DirectoryFilter {
  tab: DirectoryTab;
  department: string;
  roleId: string;
  status: DirectoryStatus | '';
  assetType: string;
}

export const NO_FILTER: DirectoryFilter = { tab: 'all', department: '', roleId: '', status: '', assetType: '' };

export function filterDirectory(rows: readonly DirectoryRow[], f: DirectoryFilter): DirectoryRow[] {
  const assetType = f.assetType.toLowerCase();
  return rows.filter(
    (r) =>
      inTab(r, f.tab) &&
      (!f.department || r.department === f.department) &&
      (!f.roleId || r.roleId === f.roleId) &&
      (!f.status || r.status === f.status) &&
      (!assetType || r.assets.some((a) => (a.category ?? '').toLowerCase() === assetType)),
  );
}

export function directoryTiles(rows: readonly DirectoryRow[]) {
  const members = rows.filter((r) => r.kind === 'member');
  return {
    total: members.length,
    active: members.filter((r) => r.status === 'active').length,
    onLeave: members.filter((r) => r.status === 'on_leave').length,
    recent: rows.filter((r) => r.recent).length,
    pendingInvites: rows.filter((r) => r.status === 'invited').length,
  };
}

/** The departments and asset categories present, sorted. */
export function filterChoices(rows: readonly DirectoryRow[]) {
  const departments = [...new Set(rows.map((r) => r.department).filter((d): d is string => !!d))].sort((a, b) => a.localeCompare(b));
  const assetTypes = [...new Set(rows.flatMap((r) => r.assets.map((a) => (a.category ?? '').toLowerCase())).filter(Boolean))].sort();
  return { departments, assetTypes };
}

export type RowAction = 'view' | 'message' | 'assignAsset' | 'changeRole' | 'resendInvite' | 'revokeInvite' | 'removeMember' | 'copyInviteLink';

/** The row menu's entries, in order, for a viewer with the given rights. */
export function rowActions(row: DirectoryRow, rights: { manageUsers: boolean; assignAssets: boolean }): RowAction[] {
  const out: RowAction[] = ['view'];
  if (row.kind === 'invite') {
    if (rights.manageUsers) {
      if (row.invitation?.acceptUrl) out.push('copyInviteLink');
      out.push('resendInvite', 'revokeInvite');
    }
    return out;
  }
  if (!row.self) out.push('message');
  if (rights.assignAssets) out.push('assignAsset');
  if (rights.manageUsers && !row.owner) {
    out.push('changeRole');
    if (row.invitation) out.push('resendInvite', 'revokeInvite');
    if (!row.self) out.push('removeMember');
  }
  return out;
}
