import { create } from 'zustand';
import type { TutorialStep } from './api';

/** A guided tour while it runs: the tutorial it comes from and its steps. */
export interface ActiveTour {
  id: string;
  slug: string;
  title: string;
  steps: readonly TutorialStep[];
}

interface TourState {
  active: ActiveTour | null;
  stepIndex: number;
  open(tour: ActiveTour, step?: number): void;
  close(): void;
  setStep(index: number): void;
}

const within = (index: number, tour: ActiveTour | null) =>
  tour && tour.steps.length > 0 ? Math.min(Math.max(0, Math.trunc(index) || 0), tour.steps.length - 1) : 0;

/** The running guided tour, if any; the overlay above every layout shows it. */
export const useTourStore = create<TourState>((set, get) => ({
  active: null,
  stepIndex: 0,
  open: (tour, step = 0) => set({ active: tour, stepIndex: within(step, tour) }),
  close: () => set({ active: null, stepIndex: 0 }),
  setStep: (index) => set({ stepIndex: within(index, get().active) }),
}));
