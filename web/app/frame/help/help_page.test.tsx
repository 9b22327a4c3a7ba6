import { fireEvent, render, screen } from '@testing-library/react';
import { initialAppState, useAppStore } from '../../navigation';
import { HelpPage } from './help_page';

vi.mock('../../query', () => ({
  useMe: () => ({ data: { id: 'me', email: 'mike@acme.test', firstName: 'Mike' } }),
  useOrganisations: () => ({ data: [{ id: 'o1', name: 'Acme Works' }, { id: 'o2', name: 'Other' }] }),
}));
vi.mock('./tutorials_tab', () => ({
  TutorialsTab: (p: { moduleId: string; organisationName?: string; firstName?: string }) => <p data-testid="tutorials-tab">{`${p.moduleId}|${p.organisationName}|${p.firstName}`}</p>,
}));
vi.mock('./tickets_tab', () => ({ TicketsTab: () => <p data-testid="tickets-tab" /> }));

describe('HelpPage', () => {
  beforeEach(() => useAppStore.setState({ ...initialAppState(), organisationId: 'o1' }));

  it.each([
    ['payroll', 'hrms'],
    ['talent-pool', 'interview'],
    ['settings', 'admin'],
    ['channel', 'collaboration'],
  ] as const)('opened from %s, the assistant answers for %s', (from, module) => {
    useAppStore.getState().setActiveView(from);
    useAppStore.getState().setActiveView('help');
    render(<HelpPage />);
    expect(screen.getByTestId('tutorials-tab').textContent).toBe(`${module}|Acme Works|Mike`);
  });

  it('keeps the screen the member came from while switching tabs', () => {
    useAppStore.getState().setActiveView('my-leaves');
    useAppStore.getState().setActiveView('help', { helpTab: 'contact' });
    render(<HelpPage />);
    expect(screen.getByTestId('tutorials-tab').textContent).toMatch(/^hrms\|/);
    fireEvent.click(screen.getByRole('tab', { name: 'Support Tickets' }));
    screen.getByTestId('tickets-tab');
    fireEvent.click(screen.getByRole('tab', { name: 'Tutorials' }));
    expect(screen.getByTestId('tutorials-tab').textContent).toMatch(/^hrms\|/);
  });
});
