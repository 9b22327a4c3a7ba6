// The views, their access and the notification routes, registered as at start-up.
import '../../app/features';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, waitFor } from '@testing-library/react';
import type { PermissionUser } from '@zentrova-one/authorization';
import { setActiveOrganisation } from '../../app/auth';
import { PermissionProvider } from '../../app/permissions';
import { answer, installFakeClock, installFakeTransport, installMemoryVault, resetFakes } from '../../app/testing';
import { HrDashboard } from './hr_dashboard';

const hrMember = (permissions: string[]): PermissionUser => ({
  id: 'u1',
  organisationId: 'org-1',
  permissions,
  dataScopes: [{ module: 'hrms', scope: 'organisation' }],
  isSuperAdmin: false,
  roleName: 'HR',
  roleCategory: 'managerial',
});

/** The HR lists the dashboard reads, by the path the server serves them on. */
const LISTS = {
  leave: '/hrms/leave/requests',
  corrections: '/hrms/attendance/corrections',
  cycles: '/hrms/performance/cycles',
  payroll: '/hrms/payroll/periods',
};

function renderDashboard(permissions: string[]) {
  const paths: string[] = [];
  installFakeTransport((request) => {
    paths.push(new URL(request.url).pathname);
    return answer(200, request.url.includes('/hrms/overview') || request.url.includes('/analytics') ? {} : []);
  });
  render(
    <PermissionProvider user={hrMember(permissions)}>
      <QueryClientProvider client={new QueryClient({ defaultOptions: { queries: { retry: false } } })}>
        <HrDashboard />
      </QueryClientProvider>
    </PermissionProvider>,
  );
  return paths;
}

beforeEach(() => {
  resetFakes();
  installFakeClock();
  installMemoryVault();
  setActiveOrganisation('org-1');
});

describe('the HR dashboard reads only the lists the member may read', () => {
  it.each([
    ['a member with every list right', ['hrms.access', 'hrms.leave.approve', 'hrms.attendance.approve', 'hrms.performance.view', 'hrms.payroll.view'], ['leave', 'corrections', 'cycles', 'payroll']],
    ['a member who applies for leave and checks in', ['hrms.access', 'hrms.leave.apply', 'hrms.attendance.checkin'], ['leave', 'corrections']],
    ['a payroll manager', ['hrms.access', 'hrms.payroll.manage'], ['payroll']],
    ['a member with HR access alone', ['hrms.access'], []],
  ] as const)('%s', async (_who, permissions, readable) => {
    const paths = renderDashboard([...permissions]);
    // Every card's read starts with the first render: once the overview and the readable lists were
    // asked for, nothing else is coming.
    await waitFor(() => expect(paths).toEqual(expect.arrayContaining(['/hrms/overview', ...readable.map((list) => LISTS[list])])));
    const asked = Object.entries(LISTS).filter(([, path]) => paths.includes(path)).map(([list]) => list);
    expect(asked.sort()).toEqual([...readable].sort());
  });
});
