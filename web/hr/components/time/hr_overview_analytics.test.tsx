import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { PermissionUser } from '@zentrova-one/authorization';
import { setActiveOrganisation } from '../../../app/auth';
import { PermissionProvider } from '../../../app/permissions';
import { answer, installFakeRoutes, resetFakes } from '../../../app/testing';
import { HrOverviewTab } from './hr_overview';
import { HrAnalyticsTab } from './hr_analytics';

const ORG = '0a1c0000-0000-4000-8000-00000000ac3e';
const person = (permissions: string[]): PermissionUser => ({ id: 'u1', organisationId: ORG, permissions, dataScopes: [], isSuperAdmin: false, roleName: 'HR', roleCategory: 'managerial' });

const OVERVIEW = { totalEmployees: 42, presentToday: 30, pendingLeaveRequests: 7, pendingCorrections: 2, byDepartment: [{ name: 'Engineering', count: 20 }, { name: 'Sales', count: 22 }] };
const LEAVE = Array.from({ length: 6 }, (_, i) => ({ id: `l${i}`, employeeName: i === 0 ? null : `Person ${i}`, employeeId: `e${i}`, leaveTypeName: i === 1 ? null : 'Sick', startDate: '2026-12-21', endDate: '2026-12-22', status: 'pending' }));
const ANALYTICS = {
  headcount: 40, recentHires: 3, terminations: 1, byDepartment: [{ id: 'd1', name: 'Engineering', count: 20 }, { id: 'd2', name: 'Sales', count: 5 }],
  byStatus: { active: 40, terminated: 1 },
  leave: { pendingRequests: 4, approvedThisMonth: 6, usageByType: [{ name: 'Sick', entitled: 10, used: 4 }, { name: 'Annual', entitled: 20, used: 5 }] },
  attendance: { presentToday: 31, avgWorkMinutes30d: 452, pendingCorrections: 2 },
  lifecycle: { activeOnboarding: 2, activeOffboarding: 1, upcomingReviews: 9, pendingOnboarding: 3 },
  goals: { atRisk: 2, onTrack: 6 },
  payroll: { lastPeriodStatus: 'paid', totalNetLastPeriod: 1234567.5 },
};

beforeEach(() => {
  resetFakes();
  setActiveOrganisation(ORG);
});
afterEach(() => setActiveOrganisation(null));

function show(ui: ReactNode, permissions: string[], routes: Record<string, unknown>) {
  const server = installFakeRoutes(routes as never);
  const client = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  render(
    <QueryClientProvider client={client}><PermissionProvider user={person(permissions)}>{ui}</PermissionProvider></QueryClientProvider>,
  );
  return { server, user: userEvent.setup() };
}
const tile = (label: string) => screen.getByRole('group', { name: label }).textContent?.replace(label, '');

describe('the HR overview', () => {
  it('shows the counts, the departments and the first five of each queue for an approver', async () => {
    const corrections = [{ id: 'c1', employeeName: 'Asha Rao', date: '2026-12-15', status: 'pending' }];
    const { server } = show(<HrOverviewTab />, ['hrms.access', 'hrms.leave.approve', 'hrms.attendance.approve'], {
      'GET /hrms/overview': answer(200, OVERVIEW),
      'GET /hrms/leave/requests': answer(200, LEAVE),
      'GET /hrms/attendance/corrections': answer(200, corrections),
    });
    await screen.findByTestId('hr-overview');
    expect(['Total employees', 'Present today', 'Pending leave approvals', 'Pending corrections'].map(tile)).toEqual(['42', '30', '7', '2']);
    expect(within(screen.getByTestId('headcount-by-department')).getByText('Sales').nextSibling?.textContent).toBe('22');
    const leave = await screen.findByTestId('pending-leave');
    await within(leave).findByText('e0 · Sick');
    expect(within(leave).getAllByRole('listitem')).toHaveLength(5);
    expect(within(leave).getByText('Person 1 · Leave')).toBeTruthy();
    expect(within(leave).getAllByText('2026-12-21 – 2026-12-22')).toHaveLength(5);
    expect(server.to('GET /hrms/leave/requests')[0]?.path).toBe('/hrms/leave/requests?status=pending');
    expect(await within(screen.getByTestId('pending-corrections')).findByText('Asha Rao')).toBeTruthy();
  });

  it('without approval rights shows only the tiles and the headcount; an empty list hides the headcount', async () => {
    const { server } = show(<HrOverviewTab />, ['hrms.access'], { 'GET /hrms/overview': answer(200, { ...OVERVIEW, byDepartment: [] }) });
    await screen.findByTestId('hr-overview');
    expect(screen.queryByTestId('headcount-by-department')).toBeNull();
    expect(screen.queryByTestId('pending-leave')).toBeNull();
    expect(screen.queryByTestId('pending-corrections')).toBeNull();
    expect(server.sent.map((s) => s.path)).toEqual(['/hrms/overview']);
  });

  it('says when the queues are empty', async () => {
    show(<HrOverviewTab />, ['hrms.leave.approve', 'hrms.attendance.approve'], {
      'GET /hrms/overview': answer(200, OVERVIEW), 'GET /hrms/leave/requests': answer(200, []), 'GET /hrms/attendance/corrections': answer(200, []),
    });
    expect(await screen.findByText('No pending leave requests.')).toBeTruthy();
    expect(await screen.findByText('No pending corrections.')).toBeTruthy();
  });

  it('a failed read offers a retry that reads again', async () => {
    let calls = 0;
    const { user } = show(<HrOverviewTab />, ['hrms.access'], { 'GET /hrms/overview': () => (calls++ >= 2 ? answer(200, OVERVIEW) : answer(500, { message: 'down' })) });
    expect(await screen.findByText("Couldn't load the overview — please try again.")).toBeTruthy();
    await user.click(screen.getByRole('button', { name: /retry|try again/i }));
    expect(await screen.findByTestId('hr-overview')).toBeTruthy();
  });
});

describe('HR analytics', () => {
  const routes = (extra: Record<string, unknown> = {}) => ({
    'GET /hrms/analytics': answer(200, ANALYTICS),
    'GET /hrms/departments': answer(200, [{ id: 'd1', name: 'Engineering' }]),
    'GET /hrms/analytics/domain/workforce': answer(200, { domain: 'workforce', headcount: 40 }),
    'GET /hrms/analytics/domain/leave': answer(200, { domain: 'leave', totalDays: 12, byType: { sick: 3 }, recent: [{ name: 'A', days: 2 }] }),
    ...extra,
  });

  it('lays out the summary: tiles, bars, attendance and the payroll net in rupees', async () => {
    show(<HrAnalyticsTab />, ['hrms.analytics.view', 'hrms.department.view'], routes());
    await screen.findByTestId('hr-analytics');
    expect(['Headcount', 'Recent hires', 'Terminations', 'Pending leave requests', 'Active onboarding', 'Active offboarding', 'Upcoming reviews', 'Goals at risk'].map(tile))
      .toEqual(['40', '3', '1', '4', '2', '1', '9', '2 / 8']);
    const widths = (id: string) => within(screen.getByTestId(id)).getAllByTestId('bar').map((b) => [b.firstChild?.textContent, (b.querySelector('[data-percent]') as HTMLElement).style.width, b.lastChild?.textContent]);
    expect(widths('department-bars')).toEqual([['Engineering', '100%', '20'], ['Sales', '25%', '5']]);
    expect(widths('leave-bars')).toEqual([['Sick', '20%', '4 / 10'], ['Annual', '25%', '5 / 20']]);
    expect(screen.getByText('6 approved this month')).toBeTruthy();
    expect(within(screen.getByTestId('attendance-figures')).getByText('7h 32m')).toBeTruthy();
    expect(within(screen.getByTestId('payroll-figures')).getByText('₹12,34,567.50')).toBeTruthy();
    expect(screen.queryByTestId('pending-onboarding')).toBeNull();
  });

  it('without payroll shows pending onboarding; without departments or usage says so', async () => {
    const { payroll: _payroll, ...rest } = ANALYTICS;
    show(<HrAnalyticsTab />, ['hrms.analytics.view'], routes({ 'GET /hrms/analytics': answer(200, { ...rest, byDepartment: [], leave: { ...rest.leave, usageByType: [] } }) }));
    const card = await screen.findByTestId('pending-onboarding');
    expect(card.textContent).toBe('Pending onboarding3Awaiting conversion or start.');
    expect(screen.getByText('No department data.')).toBeTruthy();
    expect(screen.getByText('No leave usage data.')).toBeTruthy();
  });

  it('drills into a domain with only the filters given, and shows its members by kind', async () => {
    const { server, user } = show(<HrAnalyticsTab />, ['hrms.analytics.view', 'hrms.department.view'], routes());
    const drill = await screen.findByTestId('domain-drill-down');
    expect(await within(drill).findByRole('group', { name: 'headcount' })).toBeTruthy();
    expect(server.to('GET /hrms/analytics/domain/workforce')[0]?.path).toBe('/hrms/analytics/domain/workforce');
    await user.selectOptions(within(drill).getByLabelText('Domain'), 'leave');
    await within(drill).findByRole('group', { name: 'total Days' });
    expect(within(drill).getByRole('group', { name: 'total Days' }).textContent).toBe('total Days12');
    expect(within(drill).getByText('sick: 3')).toBeTruthy();
    expect(within(drill).getByText('name: A · days: 2')).toBeTruthy();
    await vi.waitFor(() => expect(within(drill).getByRole('option', { name: 'Engineering' })).toBeTruthy());
    await user.selectOptions(within(drill).getByLabelText('Department'), 'd1');
    await vi.waitFor(() => expect(server.to('GET /hrms/analytics/domain/leave').at(-1)?.path).toBe('/hrms/analytics/domain/leave?departmentId=d1'));
  });

  it('without the analytics right says so and asks nothing', async () => {
    const { server } = show(<HrAnalyticsTab />, ['hrms.access'], routes());
    expect(await screen.findByText("You don't have access to HR analytics")).toBeTruthy();
    expect(screen.getByText('Analytics requires the hrms.analytics.view permission.')).toBeTruthy();
    expect(server.sent).toEqual([]);
  });

  it('a failed read says so', async () => {
    show(<HrAnalyticsTab />, ['hrms.analytics.view'], routes({ 'GET /hrms/analytics': answer(500, { message: 'down' }) }));
    expect(await screen.findByText("Couldn't load analytics — please try again.")).toBeTruthy();
  });
});
