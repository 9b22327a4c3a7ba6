import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, screen } from '@testing-library/react';
import type { PermissionUser } from '@zentrova-one/authorization';
import { initialAppState, useAppStore } from '../../app/navigation';
import { PermissionProvider } from '../../app/permissions';
import { hrFeature } from '../feature';
import { HrmsWorkspace } from './hrms_workspace';
import { VIEW_PAGES } from './view_pages';

const memberWith = (...permissions: string[]): PermissionUser => ({
  id: 'u1', organisationId: 'o1', permissions, dataScopes: [], isSuperAdmin: false, roleName: 'Member', roleCategory: 'member',
});

function show(user: PermissionUser, hrmsTab: string | null) {
  useAppStore.setState({ ...initialAppState(), activeView: 'hrms', hrmsTab });
  render(
    <QueryClientProvider client={new QueryClient()}>
      <PermissionProvider user={user}>
        <HrmsWorkspace />
      </PermissionProvider>
    </QueryClientProvider>,
  );
}

it.each<[string, string[], string | null, string | null, string]>([
  ['a member holding only the right to apply for leave', ['hrms.leave.apply'], null, 'HR Overview', 'overview'],
  ['a tab without its right', ['hrms.leave.apply'], 'payroll', 'HR Overview', 'overview'],
  ['a tab that draws its own title', ['hrms.career.view'], 'career', null, 'career'],
  ['a tab under the workspace title', ['hrms.structure.view'], 'structure', 'Structure', 'structure'],
])('%s', (_name, rights, tab, title, shown) => {
  show(memberWith(...rights), tab);
  if (title) expect(screen.getByRole('heading', { level: 1 }).textContent).toBe(title);
  else expect(screen.queryByRole('heading', { level: 1 })).toBeNull();
  expect(screen.getByTestId(`hrms-tab-${shown}`)).toBeTruthy();
});

it('a member without any HR right sees why, and nothing else', () => {
  show(memberWith('collaboration.access'), 'overview');
  expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('HRMS');
  expect(screen.getByText("You don't have access to HRMS")).toBeTruthy();
  expect(screen.getByText('Ask an administrator to grant you an HRMS permission.')).toBeTruthy();
  expect(screen.queryByTestId('hrms-tab-overview')).toBeNull();
});

it('every HR view has a page', () => {
  for (const view of hrFeature.views) expect(VIEW_PAGES[view.id], view.id).toBeDefined();
});
