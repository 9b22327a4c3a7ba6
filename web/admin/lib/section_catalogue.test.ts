import type { PermissionUser } from '@zentrova-one/authorization';
import { AdminSectionCatalogue, canSeeAdminSection, visibleAdminSections } from './section_catalogue';

const user = (permissions: string[], isSuperAdmin = false): PermissionUser => ({
  id: 'u', organisationId: 'o', permissions, dataScopes: [], isSuperAdmin, roleName: 'r', roleCategory: 'administrative',
});

describe('admin section catalogue', () => {
  it('holds sixteen sections with unique ids', () => {
    expect(new Set(AdminSectionCatalogue.map((s) => s.id)).size).toBe(16);
  });

  it.each([
    ['nobody', null, []],
    ['a super administrator', user([], true), AdminSectionCatalogue.map((s) => s.id)],
    ['a holder of "*"', user(['*']), AdminSectionCatalogue.map((s) => s.id)],
    ['an auditor', user(['admin.audit.view']), ['overview', 'audit']],
    ['an HR holder of one permission', user(['hrms.leave.view']), ['overview', 'hrms']],
    ['a recruiter with a wildcard', user(['interview.*']), ['overview', 'recruitment', 'analytics']],
    ['a dashboard viewer', user(['dashboard.view']), ['overview', 'analytics']],
  ])('shows %s its sections', (_who, u, ids) => {
    expect(visibleAdminSections(u).map((s) => s.id)).toEqual(ids);
  });

  it('hides a section with a prefix from a member holding only other modules', () => {
    const hrms = AdminSectionCatalogue.find((s) => s.id === 'hrms')!;
    expect(canSeeAdminSection(user(['interview.access']), hrms)).toBe(false);
  });
});
