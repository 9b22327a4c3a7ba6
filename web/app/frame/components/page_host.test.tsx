import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, fireEvent, render, screen } from '@testing-library/react';
import type { PermissionUser } from '@zentrova-one/authorization';
import { initialAppState, setActiveView, setActiveViewByName, useAppStore } from '../../navigation';
import { FEATURES } from '../../features';
import { PermissionProvider } from '../../permissions';
import { PageErrorBoundary } from './page_error_boundary';
import { PageHost } from './page_host';

const member: PermissionUser = {
  id: 'u1', organisationId: 'o1', permissions: ['collaboration.access', 'collaboration.project.view'], dataScopes: [],
  isSuperAdmin: false, roleName: 'Member', roleCategory: 'member',
};

/** The home page reads the member's data; nothing is fetched without an organisation. */
function withQueries(children: ReactNode) {
  return <QueryClientProvider client={new QueryClient()}>{children}</QueryClientProvider>;
}

function Broken(): never {
  throw new Error('page exploded');
}

describe('PageHost', () => {
  // The home page loads on first use; load it once up front so the tests do not wait on the transform.
  beforeAll(() => FEATURES.find((feature) => feature.id === 'home')?.views.find((view) => view.id === 'home')?.page?.(), 60_000);
  beforeEach(() => useAppStore.setState(initialAppState()));

  it('refuses a view without its permission and "Back to home" returns home', async () => {
    render(withQueries(<PermissionProvider user={member}><PageHost /></PermissionProvider>));
    act(() => setActiveView('payroll'));
    expect(screen.getByText('Access denied')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Back to home' }));
    expect(useAppStore.getState().activeView).toBe('home');
    expect(await screen.findByTestId('home-page')).toBeTruthy();
  });

  it('shows a placeholder with the view and its parameters for an area not built yet', () => {
    const administrator = { ...member, permissions: [...member.permissions, 'admin.system.settings'] };
    render(withQueries(<PermissionProvider user={administrator}><PageHost /></PermissionProvider>));
    act(() => setActiveView('platform'));
    expect(screen.getByTestId('placeholder-view').textContent).toBe('platform');
    act(() => useAppStore.setState({ hrmsTab: 'leave' }));
    expect(screen.getByTestId('placeholder-params').textContent).toBe('hrmsTab=leave');
  });

  it('shows the home page for an id outside the catalogue', async () => {
    render(withQueries(<PermissionProvider user={member}><PageHost /></PermissionProvider>));
    act(() => setActiveViewByName('retired-dashboard'));
    expect(await screen.findByTestId('home-page')).toBeTruthy();
  });
});

describe('PageErrorBoundary', () => {
  it('contains a failing page, logs it, and clears when another view is chosen', () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    const { rerender } = render(<PageErrorBoundary resetKey="a"><Broken /></PageErrorBoundary>);
    expect(screen.getByText('Something went wrong')).toBeTruthy();
    expect(screen.getByRole('alert').textContent).toContain('Page exploded');
    expect(log).toHaveBeenCalledWith('App error:', expect.any(Error));
    rerender(<PageErrorBoundary resetKey="b"><p>fine again</p></PageErrorBoundary>);
    expect(screen.getByText('fine again')).toBeTruthy();
    log.mockRestore();
  });
});
