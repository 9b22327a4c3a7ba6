import { lazy, Suspense } from 'react';
import { useAppStore } from '../../app/navigation';

const CallOverlay = lazy(() => import('./call_overlay').then((m) => ({ default: m.CallOverlay })));

/** The call frame, loaded the first time the member has a call; nothing of it is on the first screen. */
export function CallOverlaySlot() {
  const hasCall = useAppStore((state) => !!state.activeMeetingId || state.heldCalls.length > 0);
  if (!hasCall) return null;
  return (
    <Suspense fallback={null}>
      <CallOverlay />
    </Suspense>
  );
}
