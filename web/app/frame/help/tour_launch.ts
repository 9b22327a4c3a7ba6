import type { QueryClient } from '@tanstack/react-query';
import { getTutorial, startTutorial, type Tutorial } from './api';
import { refreshTutorials } from './queries';
import { useTourStore } from './tour_store';

/** Runs a walkthrough tutorial as a guided tour from its first step. */
export function openGuidedTour(tutorial: Pick<Tutorial, 'id' | 'slug' | 'title' | 'content'>): void {
  useTourStore.getState().open({ id: tutorial.id, slug: tutorial.slug, title: tutorial.title, steps: tutorial.content.steps ?? [] });
}

/**
 * Starts a guided tour in place: loads the tutorial, marks it started (a failure there does not
 * stop the tour) and opens it. A tutorial that cannot be loaded rejects, for the caller to show.
 */
export async function launchGuidedTour(slug: string, client: QueryClient): Promise<void> {
  const { tutorial } = await getTutorial(slug);
  await startTutorial(tutorial.id).then(
    () => refreshTutorials(client),
    () => undefined,
  );
  openGuidedTour(tutorial);
}
