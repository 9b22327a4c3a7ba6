// The views, their access and the notification routes, registered as at start-up.
import '../../app/features';
import { fireEvent, render, screen } from '@testing-library/react';
import type { PermissionUser } from '@zentrova-one/authorization';
import { initialAppState, useAppStore } from '../../app/navigation';
import { PermissionProvider } from '../../app/permissions';
import { QuickLinksCard } from './member_cards';

const member = (permissions: string[]): PermissionUser => ({
  id: 'u1',
  organisationId: 'o1',
  permissions,
  dataScopes: [],
  isSuperAdmin: false,
  roleName: 'Member',
  roleCategory: 'member',
});
const labels = () => screen.getAllByRole('button').map((b) => b.textContent);

describe('Quick Links', () => {
  beforeEach(() => useAppStore.setState(initialAppState()));

  it('offers only what the member may open', () => {
    render(<PermissionProvider user={member(['dashboard.view'])}><QuickLinksCard /></PermissionProvider>);
    expect(labels()).toEqual(['IT Support', 'Learning & Development', 'Submit Feedback']);
  });

  it('company policies fall back to the policy page when files are closed to the member', () => {
    render(<PermissionProvider user={member(['hrms.policy.view'])}><QuickLinksCard /></PermissionProvider>);
    fireEvent.click(screen.getByRole('button', { name: 'Company Policies' }));
    expect(useAppStore.getState().activeView).toBe('company-policy');
  });

  it('"Submit Feedback" opens the support tickets tab of the help centre, which exists', () => {
    render(<PermissionProvider user={member(['dashboard.view'])}><QuickLinksCard /></PermissionProvider>);
    fireEvent.click(screen.getByRole('button', { name: 'Submit Feedback' }));
    expect(useAppStore.getState()).toMatchObject({ activeView: 'help', helpTab: 'tickets' });
  });
});
