import { act, fireEvent, render, screen } from '@testing-library/react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { toastStore } from '@zentrova-one/ui';
import { initialAppState, useAppStore } from '../../navigation';
import type { TutorialEvent, TutorialStep } from './api';
import { GuidedTour } from './guided_tour';
import { useTourStore } from './tour_store';

const api = vi.hoisted(() => ({ track: vi.fn(), progress: vi.fn(), complete: vi.fn() }));
vi.mock('./api', () => ({
  trackTutorialEvent: (e: TutorialEvent) => (api.track(e), Promise.resolve()),
  updateTutorialProgress: (id: string, body: unknown) => api.progress(id, body),
  completeTutorial: (id: string) => api.complete(id),
}));

const STEPS: TutorialStep[] = [
  { id: 'nav', title: 'Navigation', body: 'Everything you can open lives here.', targetId: 'nav-files', placement: 'right' },
  { id: 'help', title: 'Help centre', body: 'Come back any time.', targetId: 'screen-help', view: 'help', placement: 'center' },
  { id: 'end', title: 'All set', body: 'Enjoy.' },
];
const TOUR = { id: 't1', slug: 'workspace-tour', title: 'Tour of the workspace', steps: STEPS };
const LOOKUP_GIVES_UP_MS = 80 + 11 * 250;

let client: QueryClient;
const events = (type: TutorialEvent['eventType']) => api.track.mock.calls.map(([e]) => e as TutorialEvent).filter((e) => e.eventType === type);
const wait = (ms: number) => act(async () => void vi.advanceTimersByTime(ms));
const card = () => screen.getByTestId('tour-card');

function placeTarget(id: string, box: { left: number; top: number; width: number; height: number }) {
  const element = document.createElement('button');
  element.setAttribute('data-tour-id', id);
  element.getBoundingClientRect = () => ({ ...box, right: box.left + box.width, bottom: box.top + box.height, x: box.left, y: box.top, toJSON: () => box });
  document.body.append(element);
  return element;
}

function startTour(step = 0) {
  render(<QueryClientProvider client={client}><GuidedTour /></QueryClientProvider>);
  act(() => useTourStore.getState().open(TOUR, step));
}

beforeEach(() => {
  vi.useFakeTimers();
  Object.assign(window, { innerWidth: 1280, innerHeight: 800 });
  api.track.mockReset();
  api.progress.mockReset().mockResolvedValue({});
  api.complete.mockReset().mockResolvedValue({});
  client = new QueryClient();
  vi.spyOn(client, 'invalidateQueries');
  useAppStore.setState(initialAppState());
  useTourStore.getState().close();
});
afterEach(() => {
  vi.useRealTimers();
  document.querySelectorAll('[data-tour-id]').forEach((e) => e.remove());
});

describe('GuidedTour', () => {
  it('highlights a target that is on screen, places the card beside it and follows resizes and layout swaps', async () => {
    const target = placeTarget('nav-files', { left: 10, top: 300, width: 200, height: 32 });
    startTour();
    expect(screen.queryByTestId('tour-card')).toBeNull();
    await wait(80);
    expect(screen.getByTestId('tour-highlight').style).toMatchObject({ left: '4px', top: '294px', width: '212px', height: '44px' });
    expect(document.querySelectorAll('[data-tour-dim]')).toHaveLength(4);
    expect(card().style).toMatchObject({ left: '226px', top: '206px' });
    expect(card().textContent).toContain('Tour of the workspace · 1/3');
    expect(screen.getByText('Step 1 of 3: Navigation')).toBeTruthy();
    expect(screen.queryByTestId('tour-missing')).toBeNull();
    expect(screen.queryByRole('button', { name: 'Back' })).toBeNull();
    expect(events('step_completed')).toEqual([expect.objectContaining({ tutorialId: 't1', stepId: 'nav', metadata: { view: 'home' } })]);

    target.getBoundingClientRect = () => ({ left: 1200, top: 300, width: 80, height: 40, right: 1280, bottom: 340, x: 1200, y: 300, toJSON: () => null });
    act(() => void window.dispatchEvent(new Event('resize')));
    expect(screen.getByTestId('tour-highlight').style.left).toBe('1194px');
    expect(card().style.left).toBe('928px');

    target.remove();
    placeTarget('nav-files', { left: 100, top: 500, width: 50, height: 50 });
    act(() => void window.dispatchEvent(new Event('resize')));
    expect(screen.getByTestId('tour-highlight').style).toMatchObject({ left: '94px', top: '494px' });
  });

  it('counts a zero-size target as missing, centres the card after 12 tries and reports it once per step', async () => {
    placeTarget('nav-files', { left: 10, top: 300, width: 0, height: 0 });
    startTour();
    await wait(LOOKUP_GIVES_UP_MS - 1);
    expect(screen.queryByTestId('tour-card')).toBeNull();
    await wait(1);
    expect(card().style).toMatchObject({ left: '470px', top: '290px' });
    expect(screen.getByTestId('tour-missing').textContent).toBe(
      'The highlighted element isn\'t on screen right now — you\'ll find it after opening the relevant view.',
    );
    expect(document.querySelectorAll('[data-tour-dim]')).toHaveLength(1);

    fireEvent.click(screen.getByRole('button', { name: 'Next' }));
    expect(useAppStore.getState().activeView).toBe('help');
    await wait(LOOKUP_GIVES_UP_MS);
    expect(screen.getByTestId('tour-missing').textContent).toContain('after opening the “Help” view.');
    fireEvent.click(screen.getByRole('button', { name: 'Back' }));
    await wait(LOOKUP_GIVES_UP_MS);
    expect(card().textContent).toContain('Navigation');

    expect(events('target_missing').map((e) => [e.stepId, e.metadata])).toEqual([
      ['nav', { targetId: 'nav-files' }],
      ['help', { targetId: 'screen-help' }],
    ]);
    expect(events('step_completed').map((e) => [e.stepId, e.metadata])).toEqual([
      ['nav', { view: 'home' }],
      ['help', { view: 'help' }],
      ['nav', { view: 'help' }],
    ]);
    const keys = api.track.mock.calls.map(([e]) => (e as TutorialEvent).eventKey);
    expect(new Set(keys).size).toBe(keys.length);
  });

  it.each<[string, () => void]>([
    ['Escape', () => fireEvent.keyDown(document.body, { key: 'Escape' })],
    ['a click on the dimmed area', () => fireEvent.click(document.querySelector('[data-tour-dim]')!)],
    ['Skip tour', () => fireEvent.click(screen.getByRole('button', { name: 'Skip tour' }))],
    ['Close walkthrough', () => fireEvent.click(screen.getByRole('button', { name: 'Close walkthrough' }))],
  ])('%s saves the step as dismissed, reports it and closes the overlay', async (_how, leave) => {
    startTour(2);
    await wait(0);
    leave();
    await wait(0);
    expect(api.progress).toHaveBeenCalledWith('t1', { status: 'dismissed', currentStep: 2 });
    expect(events('dismissed')).toEqual([expect.objectContaining({ tutorialId: 't1', stepId: 'end' })]);
    expect(useTourStore.getState().active).toBeNull();
    expect(screen.queryByTestId('guided-tour')).toBeNull();
    expect(client.invalidateQueries).toHaveBeenCalledWith({ queryKey: ['tutorials'] });
  });

  it('saves progress on every step forward, by button and by key, and goes back with the left arrow', async () => {
    startTour();
    await wait(LOOKUP_GIVES_UP_MS);
    fireEvent.click(screen.getByRole('button', { name: 'Next' }));
    expect(api.progress).toHaveBeenLastCalledWith('t1', { currentStep: 1, completedSteps: [0] });
    fireEvent.keyDown(document.body, { key: 'ArrowLeft' });
    expect(useTourStore.getState().stepIndex).toBe(0);
    fireEvent.keyDown(document.body, { key: 'ArrowRight' });
    fireEvent.keyDown(document.body, { key: 'Enter' });
    expect(api.progress).toHaveBeenLastCalledWith('t1', { currentStep: 2, completedSteps: [0, 1] });
    expect(useTourStore.getState().stepIndex).toBe(2);
    await wait(0);
    expect(client.invalidateQueries).toHaveBeenCalledWith({ queryKey: ['tutorials'] });
    expect(api.complete).not.toHaveBeenCalled();
  });

  it('finishes on the last step: completes the tutorial and closes', async () => {
    startTour(2);
    await wait(0);
    expect(card().textContent).toContain('Tour of the workspace · 3/3');
    expect(screen.queryByRole('button', { name: 'Next' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Finish' }));
    await wait(0);
    expect(api.complete).toHaveBeenCalledWith('t1');
    expect(api.progress).not.toHaveBeenCalled();
    expect(useTourStore.getState().active).toBeNull();
    expect(client.invalidateQueries).toHaveBeenCalledWith({ queryKey: ['tutorials'] });
  });

  it('says so when the completion cannot be saved', async () => {
    api.complete.mockRejectedValue(new Error('offline'));
    toastStore.getState().clear();
    startTour(2);
    await wait(0);
    fireEvent.click(screen.getByRole('button', { name: 'Finish' }));
    await wait(0);
    expect(toastStore.getState().toasts.map((t) => t.kind)).toContain('error');
  });
});
