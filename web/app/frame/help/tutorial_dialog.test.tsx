import { fireEvent, render, screen } from '@testing-library/react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import type { Tutorial } from './api';
import { TutorialDialog } from './tutorial_dialog';
import { useTourStore } from './tour_store';

const STEPS = [{ id: 'nav', title: 'Navigation', targetId: 'nav-files' }, { id: 'help', title: 'Help centre', view: 'help' }];
const TOUR: Tutorial = {
  id: 't-tour', slug: 'workspace-tour', title: 'Tour of the workspace', description: 'The navigation.', type: 'walkthrough', moduleId: 'collaboration',
  category: 'basics', estimatedMinutes: 3, status: 'not_started', currentStep: 0, completedSteps: [], stale: false, lastViewedAt: null, content: { steps: STEPS },
};
vi.mock('./api', () => ({
  getTutorial: () => Promise.resolve({ tutorial: TOUR, progress: { completedSteps: [] } }),
  startTutorial: () => Promise.resolve({}),
}));

describe('TutorialDialog of a walkthrough', () => {
  it('lists the steps and "Start guided tour" closes the dialog and runs the tour', async () => {
    useTourStore.getState().close();
    const onClose = vi.fn();
    render(<QueryClientProvider client={new QueryClient()}><TutorialDialog slug="workspace-tour" onClose={onClose} /></QueryClientProvider>);
    await screen.findByText('A guided, step-by-step tour that highlights real parts of the app. You can skip or leave at any time.');
    expect(screen.getByText('Help centre')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Start guided tour' }));
    expect(onClose).toHaveBeenCalled();
    expect(useTourStore.getState()).toMatchObject({ active: { id: 't-tour', slug: 'workspace-tour', title: 'Tour of the workspace', steps: STEPS }, stepIndex: 0 });
  });
});
