import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { toastStore } from '@zentrova-one/ui';
import { initialAppState, useAppStore } from '../../navigation';
import type { Tutorial } from './api';
import { ContextualHelp } from './contextual_help';
import { OPEN_TUTORIAL_EVENT } from './open_tutorial';
import { useTourStore } from './tour_store';

const api = vi.hoisted(() => ({ getTutorial: vi.fn(), startTutorial: vi.fn() }));
vi.mock('./api', () => ({
  getTutorialCatalog: () => Promise.resolve({ tutorials: [TOUR, GUIDE], context: { modules: [], counts: {} } }),
  getTutorial: (slug: string) => api.getTutorial(slug),
  startTutorial: (id: string) => api.startTutorial(id),
  askTutorialAssistant: vi.fn(),
}));

const base: Omit<Tutorial, 'id' | 'slug' | 'title' | 'type' | 'content'> = {
  description: '', moduleId: 'collaboration', category: 'basics', estimatedMinutes: 3, status: 'not_started', currentStep: 0, completedSteps: [], stale: false, lastViewedAt: null,
};
const STEPS = [{ id: 'nav', title: 'Navigation', targetId: 'nav-files' }];
const TOUR: Tutorial = { ...base, id: 't-tour', slug: 'workspace-tour', title: 'Tour of the workspace', type: 'walkthrough', content: { steps: STEPS } };
const GUIDE: Tutorial = { ...base, id: 't-guide', slug: 'channels-guide', title: 'Channels and direct messages', type: 'article', content: {} };

async function choose(title: string) {
  const client = new QueryClient();
  render(<QueryClientProvider client={client}><ContextualHelp /></QueryClientProvider>);
  fireEvent.click(screen.getByRole('button', { name: 'Contextual help' }));
  fireEvent.click(await screen.findByText(title));
}

beforeEach(() => {
  useAppStore.setState(initialAppState());
  useTourStore.getState().close();
  api.getTutorial.mockReset().mockResolvedValue({ tutorial: TOUR, progress: { completedSteps: [] } });
  api.startTutorial.mockReset().mockResolvedValue({});
});

describe('choosing a guide in the contextual help', () => {
  it.each([
    ['marked started', () => api.startTutorial.mockResolvedValue({})],
    ['not marked started (the failure is ignored)', () => api.startTutorial.mockRejectedValue(new Error('offline'))],
  ])('starts a guided tour in place when %s', async (_name, arrange) => {
    arrange();
    await choose('Tour of the workspace');
    await waitFor(() => expect(useTourStore.getState().active).toEqual({ id: 't-tour', slug: 'workspace-tour', title: 'Tour of the workspace', steps: STEPS }));
    expect(api.getTutorial).toHaveBeenCalledWith('workspace-tour');
    expect(api.startTutorial).toHaveBeenCalledWith('t-tour');
    expect(useAppStore.getState().activeView).toBe('home');
    expect(screen.queryByTestId('contextual-help')).toBeNull();
  });

  it('says so when the tour cannot be loaded, and opens nothing', async () => {
    api.getTutorial.mockRejectedValue(new Error('Tutorial not found'));
    await choose('Tour of the workspace');
    await waitFor(() => expect(toastStore.getState().toasts.map((t) => t.kind)).toContain('error'));
    expect(useTourStore.getState().active).toBeNull();
  });

  it('opens any other guide in the help centre', async () => {
    const asked: string[] = [];
    const listen = (e: Event) => asked.push((e as CustomEvent<{ slug: string }>).detail.slug);
    window.addEventListener(OPEN_TUTORIAL_EVENT, listen);
    await choose('Channels and direct messages');
    window.removeEventListener(OPEN_TUTORIAL_EVENT, listen);
    expect(useAppStore.getState()).toMatchObject({ activeView: 'help', helpTab: 'tutorials' });
    expect(asked).toEqual(['channels-guide']);
    expect(useTourStore.getState().active).toBeNull();
    expect(api.getTutorial).not.toHaveBeenCalled();
  });
});
