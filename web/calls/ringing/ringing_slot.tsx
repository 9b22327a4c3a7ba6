// The ringing screen and meeting reminders over every page, loaded right after the first screen.
import { lazy, Suspense } from 'react';

const CallScreen = lazy(() => import('./call_screen').then((m) => ({ default: m.CallScreen })));
const MeetingReminder = lazy(() => import('./meeting_reminder').then((m) => ({ default: m.MeetingReminder })));

export function RingingSlot() {
  return (
    <Suspense fallback={null}>
      <CallScreen />
      <MeetingReminder />
    </Suspense>
  );
}
