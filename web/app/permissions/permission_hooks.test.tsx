import { QueryClientProvider } from '@tanstack/react-query';
import { render, renderHook, screen } from '@testing-library/react';
import type { PermissionUser } from '@zentrova-one/authorization';
import type { ReactNode } from 'react';
import { setActiveOrganisation } from '../auth';
import { createAppQueryClient, meContextKeys } from '../query';
import { PermissionProvider } from './permission_context';
import { PermissionGate, useAiFeatureEnabled, useHomeRoleClass, usePermissions } from './permission_hooks';

const hrLead: PermissionUser = {
  id: 'u1',
  organisationId: 'o1',
  permissions: ['hrms.leave.*'],
  dataScopes: [{ module: 'hrms', scope: 'own' }],
  isSuperAdmin: false,
  roleName: 'HR Lead',
  roleCategory: 'managerial',
};

const withUser = (user: PermissionUser | null) => ({ children }: { children: ReactNode }) => (
  <PermissionProvider user={user}>{children}</PermissionProvider>
);

describe('permission hooks', () => {
  it('answer false and empty outside a provider', () => {
    const { result } = renderHook(() => usePermissions());
    expect(result.current.isReady).toBe(false);
    expect([result.current.can('hrms.leave.view'), result.current.hasPermissionPrefix('hrms.'), result.current.scopesFor('hrms')]).toEqual([false, false, []]);
  });

  it('check the provided member with scopes', () => {
    const { result } = renderHook(() => [usePermissions(), useHomeRoleClass()] as const, { wrapper: withUser(hrLead) });
    const [permissions, roleClass] = result.current;
    expect(permissions.isReady).toBe(true);
    expect(permissions.can('hrms.leave.approve')).toBe(true);
    expect(permissions.can('hrms.leave.approve', { actorIds: ['u2'] })).toBe(false);
    expect(permissions.canAny(['admin.user.manage', 'hrms.leave.view'])).toBe(true);
    expect(roleClass).toBe('hr');
  });

  it('the gate shows its children or the fallback', () => {
    render(
      <PermissionProvider user={hrLead}>
        <PermissionGate permission="hrms.leave.view"><p>shown</p></PermissionGate>
        <PermissionGate permission="hrms.payroll.view" fallback={<p>hidden</p>}><p>never</p></PermissionGate>
      </PermissionProvider>,
    );
    expect(screen.getByText('shown')).toBeTruthy();
    expect(screen.getByText('hidden')).toBeTruthy();
    expect(screen.queryByText('never')).toBeNull();
  });
});

describe('useAiFeatureEnabled', () => {
  it.each([
    [undefined, true],
    [{ aiEnabled: true, externalProcessingAllowed: true }, true],
    [{ aiEnabled: false, externalProcessingAllowed: true, workspaceAi: true }, false],
    [{ aiEnabled: true, externalProcessingAllowed: false }, false],
    [{ aiEnabled: true, externalProcessingAllowed: true, workspaceAi: false }, false],
  ])('with the policy %j answers %s', (aiPolicy, want) => {
    setActiveOrganisation('o1');
    const client = createAppQueryClient();
    client.setQueryData(meContextKeys.forOrganisation('o1'), { id: 'u1', aiPolicy });
    const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
    const { result } = renderHook(() => useAiFeatureEnabled('workspaceAi'), { wrapper });
    expect(result.current).toBe(want);
    setActiveOrganisation(null);
  });
});
