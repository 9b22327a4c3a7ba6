import type { PermissionUser } from '@zentrova-one/authorization';
import { VIEW_IDS, ViewCatalogue } from '../../navigation';
import { ViewRegistry } from '../view_registry';
import { choosePage } from './page_choice';

const user = (permissions: string[], extra: Partial<PermissionUser> = {}): PermissionUser => ({
  id: 'u1',
  organisationId: 'o1',
  permissions,
  dataScopes: [],
  isSuperAdmin: false,
  roleName: 'Member',
  roleCategory: 'member',
  ...extra,
});

const nobody = user([]);
const everything = user(['*']);

describe('the page host access decision', () => {
  it.each(VIEW_IDS.map((view) => [view, ViewCatalogue[view] as readonly string[]] as const))(
    '%s: open to holders of its permissions, refused to a member holding none unless open to all',
    (view, needed) => {
      expect(choosePage(everything, view)).toEqual({ kind: 'page', view });
      expect(choosePage(nobody, view)).toEqual({ kind: needed.length === 0 ? 'page' : 'denied', view });
      for (const permission of needed) {
        expect(choosePage(user([permission]), view)).toEqual({ kind: 'page', view });
      }
    },
  );

  it.each([
    ['hrms', 'hrms.leave.apply'],
    ['interview', 'interview.candidate.view'],
  ])('%s opens for any permission of its module (%s)', (view, permission) => {
    expect(choosePage(user([permission]), view)).toEqual({ kind: 'page', view });
  });

  it('refuses a guarded view while the member is not known', () => {
    expect(choosePage(null, 'payroll')).toEqual({ kind: 'denied', view: 'payroll' });
    expect(choosePage(null, 'home')).toEqual({ kind: 'page', view: 'home' });
  });

  it.each(['old-dashboard', '', '__proto__', 'constructor'])('an id outside the catalogue (%j) shows home', (view) => {
    expect(choosePage(nobody, view)).toEqual({ kind: 'page', view: 'home' });
  });

  it('has exactly one page for every catalogued view', () => {
    expect(Object.keys(ViewRegistry).sort()).toEqual([...VIEW_IDS].sort());
    for (const view of VIEW_IDS) expect(ViewRegistry[view]).toBeTruthy();
  });
});
