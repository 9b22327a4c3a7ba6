/**
 * The employee directories: the status a record shows, the draft profiles of
 * members without a record, and the searching, filtering, sorting and counting
 * of both directory screens. Pure functions over the loaded lists.
 */
import type { Employee } from '../../types';

export const MONTH_MS = 2_592_000_000;
const DAY_MS = 86_400_000;

/** "terminated" while an offboarding case is open, else the record's status. */
export function shownStatus(employee: Pick<Employee, 'status' | 'offboardingCases'>): string {
  if (employee.status === 'terminated') return 'terminated';
  if ((employee.offboardingCases ?? []).some((c) => c.status === 'initiated' || c.status === 'in_progress')) return 'terminated';
  return employee.status ?? 'active';
}

export const hasOpenOffboarding = (employee: Pick<Employee, 'offboardingCases'>): boolean =>
  (employee.offboardingCases ?? []).some((c) => c.status === 'initiated' || c.status === 'in_progress');

export interface DraftRow {
  isDraft: true;
  id: string;
  membershipId: string;
  userId: string;
  firstName: string;
  lastName: string;
  workEmail: string | null;
  avatarFileId: string | null;
  roleName: string | null;
  createdAt: string;
  phone?: string | null;
}

export interface DraftMember {
  id: string;
  userId: string;
  role?: { name?: string | null; roleCategory?: string | null } | null;
  createdAt: string;
}

export interface DraftUser {
  id: string;
  email?: string | null;
  firstName?: string | null;
  lastName?: string | null;
  avatarFileId?: string | null;
}

/** One row per staff member (not external or guest) whose user has no employee record among all employees. */
export function draftRows(members: readonly DraftMember[], employees: readonly Pick<Employee, 'userId'>[], users: readonly DraftUser[]): DraftRow[] {
  const linked = new Set(employees.map((e) => e.userId).filter(Boolean));
  const byId = new Map(users.map((u) => [u.id, u]));
  return members
    .filter((m) => m.role?.roleCategory !== 'external' && m.role?.roleCategory !== 'guest' && !linked.has(m.userId))
    .map((m) => {
      const user = byId.get(m.userId);
      const email = user?.email ?? null;
      const local = email ? email.split('@')[0] : '';
      return {
        isDraft: true as const,
        id: m.id,
        membershipId: m.id,
        userId: m.userId,
        firstName: user?.firstName || local || 'Unknown',
        lastName: user?.lastName ?? '',
        workEmail: email,
        avatarFileId: user?.avatarFileId ?? null,
        roleName: m.role?.name ?? null,
        createdAt: m.createdAt,
      };
    });
}

const contains = (fields: ReadonlyArray<string | null | undefined>, query: string) => fields.map((f) => f ?? '').join(' ').toLowerCase().includes(query);

/** The HRMS tab's rows: employees by name, e-mail and number; drafts by name and e-mail (never by department). */
export function directoryTabRows(employees: readonly Employee[], drafts: readonly DraftRow[], search: string) {
  const query = search.trim().toLowerCase();
  return {
    employees: employees.filter((e) => contains([e.firstName, e.lastName, e.workEmail, e.employeeNumber], query)),
    drafts: drafts.filter((d) => contains([d.firstName, d.lastName, d.workEmail], query)),
  };
}

export type JoinedRange = 'all' | '7' | '30' | '90';
export type DirectorySort = 'name-asc' | 'name-desc' | 'newest' | 'oldest';

export interface PageFilter {
  search: string;
  status: 'all' | 'active' | 'inactive';
  designation: string;
  joined: JoinedRange;
  sort: DirectorySort;
}

export const DEFAULT_PAGE_FILTER: PageFilter = { search: '', status: 'all', designation: '', joined: 'all', sort: 'name-asc' };

/** Whether a date text lies within the last `days` days of `now`; a missing date passes only "all". */
export function withinJoined(date: string | null | undefined, range: JoinedRange, now: number): boolean {
  if (range === 'all') return true;
  if (!date) return false;
  const at = Date.parse(date.length === 10 ? `${date}T00:00:00` : date);
  if (Number.isNaN(at)) return false;
  return at >= now - Number(range) * DAY_MS;
}

export const designationOf = (e: Employee): string => e.designation?.title ?? e.designation?.name ?? e.designationName ?? '';
export const departmentOf = (e: Employee): string => e.department?.name ?? e.departmentName ?? '';
const nameKey = (e: { firstName?: string | null; lastName?: string | null }) => `${(e.lastName ?? '').toLowerCase()} ${(e.firstName ?? '').toLowerCase()}`;
const joinedAt = (e: Employee) => (e.joiningDate ? Date.parse(e.joiningDate) || 0 : 0);

/** Prepared once per list: the lower-cased name and the sort keys, so a keystroke only scans. */
export interface PreparedEmployee {
  employee: Employee;
  name: string;
  sortName: string;
  shown: string;
  designation: string;
  joined: number;
}

export function prepareEmployees(employees: readonly Employee[]): PreparedEmployee[] {
  return employees.map((employee) => ({
    employee,
    name: `${employee.firstName ?? ''} ${employee.lastName ?? ''}`.toLowerCase(),
    sortName: nameKey(employee),
    shown: shownStatus(employee),
    designation: designationOf(employee),
    joined: joinedAt(employee),
  }));
}

export interface PreparedDraft {
  draft: DraftRow;
  name: string;
}

export const prepareDrafts = (drafts: readonly DraftRow[]): PreparedDraft[] =>
  drafts.map((draft) => ({ draft, name: `${draft.firstName} ${draft.lastName}`.toLowerCase() }));

const byName = (x: string, y: string) => (x < y ? -1 : x > y ? 1 : 0);
const ORDERS: Record<DirectorySort, (a: PreparedEmployee, b: PreparedEmployee) => number> = {
  'name-asc': (a, b) => byName(a.sortName, b.sortName),
  'name-desc': (a, b) => byName(b.sortName, a.sortName),
  newest: (a, b) => b.joined - a.joined,
  oldest: (a, b) => a.joined - b.joined,
};

/** Each prepared list sorted once per order; a keystroke then only filters (a stable sort, so ties keep the list's order). */
const sortedLists = new WeakMap<readonly PreparedEmployee[], Map<DirectorySort, PreparedEmployee[]>>();
function sortedBy(employees: readonly PreparedEmployee[], sort: DirectorySort): PreparedEmployee[] {
  let orders = sortedLists.get(employees);
  if (!orders) sortedLists.set(employees, (orders = new Map()));
  let sorted = orders.get(sort);
  if (!sorted) orders.set(sort, (sorted = [...employees].sort(ORDERS[sort])));
  return sorted;
}

/** The employees page's cards: filtered and sorted employees, then the drafts while no status or designation is chosen. */
export function pageRows(employees: readonly PreparedEmployee[], drafts: readonly PreparedDraft[], filter: PageFilter, now: number): Array<Employee | DraftRow> {
  const query = filter.search.trim().toLowerCase();
  const rows: Array<Employee | DraftRow> = [];
  for (const p of sortedBy(employees, filter.sort)) {
    if (
      (!query || p.name.includes(query)) &&
      (filter.status === 'all' || p.shown === filter.status) &&
      (!filter.designation || p.designation === filter.designation) &&
      withinJoined(p.employee.joiningDate || p.employee.createdAt, filter.joined, now)
    )
      rows.push(p.employee);
  }
  if (filter.status === 'all' && !filter.designation) {
    for (const d of drafts) if ((!query || d.name.includes(query)) && withinJoined(d.draft.createdAt, filter.joined, now)) rows.push(d.draft);
  }
  return rows;
}

export const isDraft = (row: Employee | DraftRow): row is DraftRow => (row as DraftRow).isDraft === true;

/** The four tiles of the employees page. */
export function directoryTiles(employees: readonly Employee[], drafts: readonly DraftRow[], now: number) {
  const recent = (date: string | null | undefined) => Boolean(date) && Date.parse(date!) >= now - MONTH_MS;
  const shown = employees.map(shownStatus);
  return {
    total: employees.length + drafts.length,
    active: shown.filter((s) => s === 'active').length + drafts.length,
    inactive: shown.filter((s) => s === 'inactive').length,
    newJoiners: employees.filter((e) => recent(e.joiningDate)).length + drafts.filter((d) => recent(d.createdAt)).length,
  };
}

/** Status shown on a card: "Terminated", else the status with blanks and capitals. */
export function statusLabel(status: string): string {
  if (status === 'terminated') return 'Terminated';
  return status.split('_').map((w) => (w ? w[0]!.toUpperCase() + w.slice(1) : w)).join(' ');
}

/** "software_engineer" gives "Software Engineer"; nothing gives "Member". */
export function roleTitle(name: string | null | undefined): string {
  if (!name) return 'Member';
  return name.replace(/_/g, ' ').split(' ').map((w) => (w ? w[0]!.toUpperCase() + w.slice(1) : w)).join(' ');
}

export interface CardUser {
  id: string;
  active?: boolean;
  mustChangePassword?: boolean;
}

/** Which of the card's actions the viewer is offered. */
export function cardActions(employee: Employee, users: ReadonlyMap<string, CardUser>, can: { edit: boolean; remove: boolean }) {
  const shown = shownStatus(employee);
  const user = employee.userId ? users.get(employee.userId) : undefined;
  const awaiting = user?.mustChangePassword === true;
  const invite = can.edit && employee.status === 'active' && (!employee.userId || !user || awaiting) ? (awaiting ? 'Resend invite' : 'Invite') : null;
  const deactivate = can.edit && shown === 'active' && Boolean(user) && user?.active !== false && !awaiting;
  const activate =
    can.edit && (employee.status === 'inactive' || employee.status === 'terminated') && !hasOpenOffboarding(employee)
      ? employee.status === 'terminated'
        ? 'Reactivate'
        : 'Activate'
      : null;
  const terminate = can.remove && shown !== 'terminated';
  return { edit: can.edit, invite, deactivate, activate, terminate };
}
