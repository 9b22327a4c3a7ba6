import { lazy, Suspense } from 'react';
import { updatesActive } from '../updates_active';

const UpdatePrompt = lazy(() => import('./update_prompt').then((m) => ({ default: m.UpdatePrompt })));

/**
 * The update prompt where updates run (the shell on a desktop), its dialog fetched after the first
 * screen; nothing elsewhere.
 */
export function UpdatePromptSlot() {
  if (!updatesActive()) return null;
  return (
    <Suspense fallback={null}>
      <UpdatePrompt />
    </Suspense>
  );
}
