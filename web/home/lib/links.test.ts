// @vitest-environment jsdom
// The views, their access and the notification routes, registered as at start-up.
import '../../app/features';
import type { PermissionUser } from '@zentrova-one/authorization';
import { offeredLink, type HomeLink } from './links';

const member: PermissionUser = {
  id: 'u1',
  organisationId: 'o1',
  permissions: ['dashboard.view', 'collaboration.access', 'hrms.leave.apply'],
  dataScopes: [],
  isSuperAdmin: false,
  roleName: 'Member',
  roleCategory: 'member',
};

describe('links offered on the dashboards', () => {
  it.each<[string, HomeLink, HomeLink | null]>([
    ['an open view is offered as it is', { view: 'inbox' }, { view: 'inbox' }],
    ['"Submit Feedback" goes to the support tickets tab, which exists', { view: 'help', params: { helpTab: 'contact' } }, { view: 'help', params: { helpTab: 'tickets' } }],
    ['an existing help tab stays', { view: 'help', params: { helpTab: 'tutorials' } }, { view: 'help', params: { helpTab: 'tutorials' } }],
    ['an unknown help tab opens the help centre itself', { view: 'help', params: { helpTab: 'nowhere' } }, { view: 'help', params: {} }],
    ['a view the member may not open is not offered', { view: 'payroll' }, null],
    ['it gives way to a fallback the member may open', { view: 'employees', fallback: { view: 'my-leaves' } }, { view: 'my-leaves' }],
    ['a fallback the member may not open either is not offered', { view: 'employees', fallback: { view: 'payroll' } }, null],
    ['an unknown view is not offered', { view: 'no-such-view' }, null],
    ['hrms opens with any hrms permission', { view: 'hrms', params: { hrmsTab: 'onboarding' } }, { view: 'hrms', params: { hrmsTab: 'onboarding' } }],
  ])('%s', (_name, link, want) => expect(offeredLink(member, link)).toEqual(want));

  it('without a member only views open to everyone are offered', () => {
    expect(offeredLink(null, { view: 'files' })).toBeNull();
    expect(offeredLink(null, { view: 'inbox' })).toEqual({ view: 'inbox' });
  });
});
