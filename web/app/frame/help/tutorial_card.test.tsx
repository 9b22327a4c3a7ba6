import { fireEvent, render, screen } from '@testing-library/react';
import type { Tutorial } from './api';
import { TutorialCard } from './tutorial_card';

const tutorial = (patch: Partial<Tutorial>): Tutorial => ({
  id: 't', slug: 't', title: 'Apply for leave', description: 'Request time off.', type: 'workflow', moduleId: 'hrms', category: 'self-service',
  estimatedMinutes: 2, status: 'not_started', currentStep: 0, completedSteps: [], stale: false, lastViewedAt: null, content: {}, ...patch,
});

describe('TutorialCard', () => {
  it.each([
    [{ status: 'not_started' }, null, 'Start'],
    [{ status: 'in_progress' }, 'In progress', 'Continue'],
    [{ status: 'completed' }, 'Done', 'Review'],
    [{ status: 'completed', stale: true }, 'Updated', 'Retake'],
  ] as const)('a tutorial %j shows the badge %j and offers %s', (patch, badge, action) => {
    const onOpen = vi.fn();
    render(<ul><TutorialCard tutorial={tutorial(patch)} onOpen={onOpen} /></ul>);
    const badges = ['Done', 'Updated', 'In progress'].filter((b) => screen.queryByText(b));
    expect(badges).toEqual(badge ? [badge] : []);
    fireEvent.click(screen.getByRole('button', { name: action }));
    expect(onOpen).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['checklist', 'Checklist'], ['walkthrough', 'Guided tour'], ['article', 'Guide'], ['workflow', 'Workflow'], ['video', 'Video'],
  ] as const)('a %s shows its type icon and "%s · 2 min"', (type, label) => {
    render(<ul><TutorialCard tutorial={tutorial({ type })} onOpen={() => {}} /></ul>);
    expect(screen.getByRole('img', { name: label }).querySelector('svg')).not.toBeNull();
    screen.getByText(`HRMS · ${label} · 2 min`);
  });
});
