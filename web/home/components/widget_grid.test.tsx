import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, screen } from '@testing-library/react';
import type { DataScope, PermissionUser } from '@zentrova-one/authorization';
import { PermissionProvider } from '../../app/permissions';
import { HomeDispatcher } from './home_dispatcher';

const guest = (permissions: string[], dataScopes: DataScope[] = [], roleName = 'Guest'): PermissionUser => ({
  id: 'u1',
  organisationId: 'o1',
  permissions,
  dataScopes,
  isSuperAdmin: false,
  roleName,
  roleCategory: 'guest',
});

/** Nothing is fetched: no organisation is active in these tests. */
function renderHome(user: PermissionUser) {
  render(
    <QueryClientProvider client={new QueryClient()}>
      <PermissionProvider user={user}>
        <HomeDispatcher />
      </PermissionProvider>
    </QueryClientProvider>,
  );
}

const widgets = () => [...document.querySelectorAll('[data-widget]')].map((el) => el.getAttribute('data-widget'));

describe('the widget grid', () => {
  it('a guest with only the widget permission sees the AI daily brief alone', () => {
    renderHome(guest(['dashboard.widget.view']));
    expect(screen.getByTestId('home-page').getAttribute('data-home')).toBe('widgets');
    expect(widgets()).toEqual(['daily-brief']);
    expect(screen.getByText('Here is what needs your attention today.')).toBeTruthy();
  });

  it('a guest with no widget permission sees that there is nothing yet', () => {
    renderHome(guest(['collaboration.access']));
    expect(widgets()).toEqual([]);
    expect(screen.getByText('Nothing here yet')).toBeTruthy();
    expect(screen.getByText('No dashboard widgets are available for your role.')).toBeTruthy();
  });

  it('an external recruiter limited to own records sees no open positions and no pipeline', () => {
    renderHome({ ...guest(['interview.*'], [{ module: 'interview', scope: 'own' }], 'Recruiter'), roleCategory: 'external' });
    expect(widgets()).toEqual(['interviews-today', 'pending-evaluations']);
  });
});
