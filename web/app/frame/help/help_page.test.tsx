import { fireEvent, render, screen } from '@testing-library/react';
import { initialAppState, useAppStore } from '../../navigation';
import { HelpPage } from './help_page';
import { registerHelpTabs } from './help_tab_registry';

vi.mock('../../query', () => ({
  useMe: () => ({ data: { id: 'me', email: 'mike@acme.test', firstName: 'Mike' } }),
  useOrganisations: () => ({ data: [{ id: 'o1', name: 'Acme Works' }, { id: 'o2', name: 'Other' }] }),
}));
vi.mock('./tutorials_tab', () => ({
  TutorialsTab: (p: { moduleId: string; organisationName?: string; firstName?: string }) => <p data-testid="tutorials-tab">{`${p.moduleId}|${p.organisationName}|${p.firstName}`}</p>,
}));
const ticketsTab = { id: 'tickets', label: 'Support Tickets', order: 10, tab: async () => ({ default: () => <p data-testid="tickets-tab" /> }) } as const;

describe('HelpPage', () => {
  let unregister = () => {};
  beforeEach(() => {
    useAppStore.setState({ ...initialAppState(), organisationId: 'o1' });
    unregister = registerHelpTabs([ticketsTab]);
  });
  afterEach(() => unregister());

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

  it('keeps the screen the member came from while switching tabs', async () => {
    useAppStore.getState().setActiveView('my-leaves');
    useAppStore.getState().setActiveView('help', { helpTab: 'contact' });
    render(<HelpPage />);
    expect(screen.getByTestId('tutorials-tab').textContent).toMatch(/^hrms\|/);
    fireEvent.click(screen.getByRole('tab', { name: 'Support Tickets' }));
    await screen.findByTestId('tickets-tab');
    fireEvent.click(screen.getByRole('tab', { name: 'Tutorials' }));
    expect(screen.getByTestId('tutorials-tab').textContent).toMatch(/^hrms\|/);
  });

  it('shows a tab a feature registered after its own, and opens it from a link', async () => {
    useAppStore.getState().setActiveView('help', { helpTab: 'tickets' });
    render(<HelpPage />);
    expect(screen.getAllByRole('tab').map((t) => t.textContent)).toEqual(['Tutorials', 'FAQs', 'Support Tickets']);
    expect(screen.getByRole('tab', { name: 'Support Tickets' }).getAttribute('aria-selected')).toBe('true');
    await screen.findByTestId('tickets-tab');
  });

  it('with no tab registered shows only its own, and a link to a missing tab opens the tutorials', () => {
    unregister();
    useAppStore.getState().setActiveView('help', { helpTab: 'tickets' });
    render(<HelpPage />);
    expect(screen.getAllByRole('tab').map((t) => t.textContent)).toEqual(['Tutorials', 'FAQs']);
    screen.getByTestId('tutorials-tab');
    expect(screen.queryByTestId('tickets-tab')).toBeNull();
  });
});
