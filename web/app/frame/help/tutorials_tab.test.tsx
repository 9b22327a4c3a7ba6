import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, fireEvent, render, screen, within } from '@testing-library/react';
import type { Tutorial, TutorialCatalog, TutorialEvent } from './api';
import { TutorialsTab } from './tutorials_tab';

const getTutorialCatalog = vi.fn<() => Promise<TutorialCatalog>>();
const trackTutorialEvent = vi.fn<(event: TutorialEvent) => Promise<void>>(async () => undefined);
vi.mock('./api', () => ({
  getTutorialCatalog: () => getTutorialCatalog(),
  trackTutorialEvent: (event: TutorialEvent) => trackTutorialEvent(event),
  askTutorialAssistant: vi.fn(),
}));
// the dialog is its own screen; here it only shows which tutorial was asked for
vi.mock('./tutorial_dialog', () => ({ TutorialDialog: ({ slug }: { slug: string | null }) => (slug ? <div data-testid="tutorial-dialog">{slug}</div> : null) }));

const tutorial = (id: string, patch: Partial<Tutorial> = {}): Tutorial => ({
  id, slug: `${id}-slug`, title: `Title ${id}`, description: `About ${id}`, type: 'article', moduleId: 'collaboration', category: 'basics',
  estimatedMinutes: 4, status: 'not_started', currentStep: 0, completedSteps: [], stale: false, lastViewedAt: null, content: {}, ...patch,
});
const catalogOf = (tutorials: Tutorial[]): TutorialCatalog => ({
  tutorials,
  context: { roleName: 'Employee', modules: [...new Set(tutorials.map((t) => t.moduleId))], counts: { total: tutorials.length, completed: 1, inProgress: 1, notStarted: tutorials.length - 2 } },
});

const FULL = [
  tutorial('tour', { type: 'walkthrough', status: 'in_progress', currentStep: 1, estimatedMinutes: 3, lastViewedAt: '2026-12-01T10:05:00Z' }),
  tutorial('onboard', { type: 'checklist', category: 'getting-started', moduleId: 'dashboard', status: 'completed', completedSteps: [0, 1], stale: true, lastViewedAt: '2026-12-01T10:09:00Z' }),
  tutorial('leave', { type: 'workflow', moduleId: 'hrms' }),
  tutorial('video', { type: 'video' }),
  tutorial('guide'),
  tutorial('payslip', { moduleId: 'hrms' }),
];

function renderTab(tutorials: Tutorial[], firstName = 'Mike') {
  getTutorialCatalog.mockResolvedValue(catalogOf(tutorials));
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
  return render(<TutorialsTab moduleId="collaboration" organisationName="Acme Works" firstName={firstName} />, { wrapper });
}
const search = () => screen.getByLabelText('Search tutorials…');

describe('TutorialsTab', () => {
  beforeEach(() => trackTutorialEvent.mockClear());
  afterEach(() => vi.useRealTimers());

  it('shows what is under way, onboarding, progress and recent tutorials, each opening its dialog', async () => {
    renderTab(FULL);
    const under = await screen.findByTestId('continue-card');
    expect(within(under).getByRole('button').textContent).toBe('Title tourStep 2 · 3 min');
    const onboarding = screen.getByTestId('getting-started-card');
    expect(onboarding.textContent).toContain('2 steps done · updated — worth retaking');
    const progress = screen.getByTestId('progress-card');
    within(progress).getByRole('heading', { name: 'Your progress, Mike' });
    expect(progress.textContent).toContain('17%');
    expect(progress.textContent).toContain('1 of 6 complete');
    expect(within(screen.getByTestId('recent-card')).getAllByRole('button').map((b) => b.textContent)).toEqual([
      'Title onboardChecklist · 4 min', 'Title tourGuided tour · 3 min',
    ]);
    fireEvent.click(within(under).getByRole('button'));
    expect(screen.getByTestId('tutorial-dialog').textContent).toBe('tour-slug');
    fireEvent.click(within(onboarding).getByRole('button'));
    expect(screen.getByTestId('tutorial-dialog').textContent).toBe('onboard-slug');
  });

  it('says so when nothing is under way or to onboard, and hides the recent card until something was viewed', async () => {
    renderTab([tutorial('a')], '');
    expect((await screen.findByTestId('continue-card')).textContent).toContain('Nothing in progress — pick a guide below to get started.');
    expect(screen.getByTestId('getting-started-card').textContent).toContain('No onboarding checklist for your role yet.');
    screen.getByRole('heading', { name: 'Your progress' });
    expect(screen.queryByTestId('recent-card')).toBeNull();
  });

  it('without filters recommends what to start and groups the rest by module; with filters lists the matches', async () => {
    renderTab(FULL);
    const next = await screen.findByTestId('recommended-group');
    expect(within(next).getAllByTestId('tutorial-card').map((c) => c.querySelector('.font-medium')?.textContent)).toEqual(['Title leave', 'Title video', 'Title guide']);
    const headings = ['dashboard', 'collaboration', 'hrms'].map((m) => within(screen.getByTestId(`module-group-${m}`)).getByRole('heading').textContent);
    expect(headings).toEqual(['Dashboard1', 'Collaboration3', 'HRMS2']);

    fireEvent.change(search(), { target: { value: 'payslip' } });
    expect(screen.queryByTestId('recommended-group')).toBeNull();
    expect(screen.getAllByTestId('tutorial-card')).toHaveLength(1);
    fireEvent.change(search(), { target: { value: '' } });
    fireEvent.click(screen.getByRole('button', { name: 'Completed' }));
    expect(screen.getAllByTestId('tutorial-card').map((c) => c.textContent)).toEqual([expect.stringContaining('Title onboard')]);
    fireEvent.change(screen.getByLabelText('All types'), { target: { value: 'video' } });
    screen.getByText('No tutorials match your filters.');
    screen.getByText('Try a different search — or ask the assistant above.');
  });

  it('reports a search of three or more characters without a match once per text, after typing pauses', async () => {
    renderTab(FULL);
    await screen.findByTestId('continue-card');
    vi.useFakeTimers();
    const type = (text: string, ms: number) => {
      fireEvent.change(search(), { target: { value: text } });
      act(() => vi.advanceTimersByTime(ms));
    };
    type('zq', 2000);
    type('zqx', 500);
    type('zqxw', 799);
    expect(trackTutorialEvent).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(1));
    expect(trackTutorialEvent).toHaveBeenCalledTimes(1);
    expect(trackTutorialEvent.mock.calls[0]![0]).toMatchObject({ eventType: 'search_no_results', metadata: { query: 'zqxw' } });
    expect(trackTutorialEvent.mock.calls[0]![0].eventKey).toEqual(expect.any(String));

    type('', 1000);
    type(' zqxw ', 1000);
    type('payslip', 1000);
    expect(trackTutorialEvent).toHaveBeenCalledTimes(1);
    type('nothing here', 1000);
    expect(trackTutorialEvent.mock.calls.map(([e]) => e.metadata)).toEqual([{ query: 'zqxw' }, { query: 'nothing here' }]);
  });
});
