import { useTourStore } from './tour_store';

const TOUR = { id: 't1', slug: 's', title: 'Tour', steps: [{ id: 'a', title: 'A' }, { id: 'b', title: 'B' }, { id: 'c', title: 'C' }] };

describe('TourStore', () => {
  beforeEach(() => useTourStore.getState().close());

  it.each([
    [undefined, 0],
    [2, 2],
    [7, 2],
    [-1, 0],
    [Number.NaN, 0],
  ])('opens at step %s as %s', (step, want) => {
    useTourStore.getState().open(TOUR, step);
    expect(useTourStore.getState()).toMatchObject({ active: TOUR, stepIndex: want });
  });

  it('moves between steps within the tour and forgets it on close', () => {
    const store = useTourStore.getState();
    store.open(TOUR);
    store.setStep(1);
    expect(useTourStore.getState().stepIndex).toBe(1);
    store.setStep(9);
    expect(useTourStore.getState().stepIndex).toBe(2);
    store.close();
    expect(useTourStore.getState()).toMatchObject({ active: null, stepIndex: 0 });
  });
});
