// Benchmark of the members directory on its pure logic: 2,000 members with 2,000 employees, 1,000
// assets and 5,000 approved leaves (and 200 pending invitations).
// - the rows built from the sources (goal under 50 ms);
// - a filter change: tab, department, role, status and asset type over the built rows (goal under 16 ms).
// Usage (from web/): npm run bench:members
import { bench, describe } from 'vitest';
import { buildDirectoryRows, directoryTiles, filterChoices, filterDirectory, NO_FILTER, type DirectoryFilter, type DirectorySources } from '../lib/directory';
import type { Invitation, Member, Role } from '../types';

const now = Date.parse('2026-12-18T12:00:00Z');
const day = (n: number) => new Date(now + n * 86_400_000).toISOString().slice(0, 10);
const CATEGORIES = ['laptop', 'phone', 'monitor', 'headset'];
const DEPARTMENTS = ['Engineering', 'Sales', 'People', 'Finance', 'Support'];
const role = (id: string, name: string, roleCategory: Role['roleCategory']): Role => ({
  id, name, roleCategory, description: null, isDefault: false, isSystem: true, mfaRequired: false, rolePermissions: [], roleScopes: [],
});
const roles = [role('r-owner', 'owner', 'administrative'), role('r-admin', 'Administrator', 'administrative'), role('r-member', 'Member', 'member'), role('r-guest', 'Guest', 'guest')];

const members: Member[] = Array.from({ length: 2_000 }, (_, i) => {
  const r = roles[i === 0 ? 0 : i % 50 === 0 ? 1 : i % 37 === 0 ? 3 : 2]!;
  return { id: `m${i}`, userId: `u${i}`, role: { id: r.id, name: r.name, roleCategory: r.roleCategory }, createdAt: new Date(now - (i % 400) * 86_400_000).toISOString() };
});
const sources: DirectorySources = {
  members,
  users: members.map((m, i) => ({ id: m.userId, email: `person${i}@acme.test`, firstName: `P${i}`, lastName: `L${i % 97}`, active: i % 41 !== 0 })),
  roles,
  invitations: Array.from({ length: 200 }, (_, i): Invitation => ({
    id: `i${i}`, email: i % 2 ? `PERSON${i * 7}@acme.test` : `new${i}@x.test`, roleId: 'r-member', status: 'pending', acceptUrl: null, expiresAt: '', createdAt: '',
  })),
  employees: members.map((m, i) => ({ id: `e${i}`, userId: m.userId, status: 'active', departmentName: DEPARTMENTS[i % 5], offboardingCases: i % 89 === 0 ? [{ status: 'open' }] : [] })),
  assets: Array.from({ length: 1_000 }, (_, i) => ({ id: `a${i}`, name: `Asset ${i}`, status: 'assigned', category: CATEGORIES[i % 4], currentAssignment: { assigneeUserId: `u${(i * 3) % 2000}` } })),
  leaves: Array.from({ length: 5_000 }, (_, i) => ({ employeeId: `e${i % 2000}`, status: 'approved', startDate: day((i % 60) - 30), endDate: day((i % 60) - 28) })),
};

const rows = buildDirectoryRows(sources, 'u5', now, 'UTC');
const FILTERS: DirectoryFilter[] = [
  { ...NO_FILTER, tab: 'on_leave' },
  { ...NO_FILTER, department: 'Sales' },
  { ...NO_FILTER, roleId: 'r-member', status: 'active' },
  { ...NO_FILTER, assetType: 'laptop' },
  { ...NO_FILTER, tab: 'external', department: 'People' },
];
let next = 0;

describe('members directory, 2,000 members', () => {
  bench('rows built, with tiles and filter choices', () => {
    const built = buildDirectoryRows(sources, 'u5', now, 'UTC');
    directoryTiles(built);
    filterChoices(built);
  });
  bench('a filter change', () => {
    filterDirectory(rows, FILTERS[next++ % FILTERS.length]!);
  });
});
