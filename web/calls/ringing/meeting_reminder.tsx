// Reminder popups for meetings whose start has come, checked every 15 s.
import { useEffect, useRef, useState } from 'react';
import { Video } from 'lucide-react';
import { Button } from '@zentrova-one/ui';
import { playSound, SOUND_URLS } from '../../app/lib';
import { useAppStore } from '../../app/navigation';
import { useHasPermission } from '../../app/permissions';
import { useMe } from '../../app/query';
import { useMeetings } from '../queries';
import { showDesktopNotification } from './desktop_notification';
import { dueMeetings, REMINDER_TICK_MS } from './ring_screen_rules';

export const MEETING_REMINDER_TEXT = {
  inProgress: 'In progress — tap to join',
  now: 'Scheduled for now',
  join: 'Join',
  dismiss: 'Dismiss',
  notificationTitle: 'Meeting starting',
  notificationBody: (title: string) => `"${title}" is ready to join.`,
};
const T = MEETING_REMINDER_TEXT;

export function MeetingReminder() {
  // members who may not see meetings are not asked for them (a refused list would raise an error toast)
  const meetings = useMeetings(useHasPermission('collaboration.meeting.view')).data;
  const selfId = useMe().data?.id ?? null;
  const activeMeetingId = useAppStore((s) => s.activeMeetingId);
  const [now, setNow] = useState(() => Date.now());
  const [dismissed, setDismissed] = useState<ReadonlySet<string>>(new Set());
  const announced = useRef(new Set<string>());
  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), REMINDER_TICK_MS);
    return () => clearInterval(timer);
  }, []);
  const due = dueMeetings(meetings ?? [], now, { dismissed, activeMeetingId, selfId });
  const dueIds = due.map((m) => m.id).join(',');
  useEffect(() => {
    for (const m of due) {
      if (announced.current.has(m.id)) continue;
      announced.current.add(m.id);
      void playSound(SOUND_URLS.notification);
      void showDesktopNotification(T.notificationTitle, T.notificationBody(m.title));
    }
    // announced once per meeting: the list of due ids is what changes
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [dueIds]);
  if (due.length === 0) return null;
  const dismiss = (id: string) => setDismissed((ids) => new Set([...ids, id]));
  return (
    <div className="pointer-events-none fixed top-4 right-4 z-50 flex w-80 flex-col gap-2">
      {due.map((m) => (
        <div key={m.id} className="pointer-events-auto flex items-center gap-3 rounded-xl border border-border bg-surface-elevated p-3 shadow-lg" data-testid="meeting-reminder">
          <Video aria-hidden className="size-5 shrink-0 text-primary" />
          <div className="flex min-w-0 flex-1 flex-col">
            <span className="truncate font-medium">{m.title}</span>
            <span className="text-xs text-text-secondary">{m.status === 'started' ? T.inProgress : T.now}</span>
          </div>
          <Button
            size="sm"
            onClick={() => {
              dismiss(m.id);
              useAppStore.getState().setActiveView('meeting', { meetingId: m.id });
            }}
          >
            {T.join}
          </Button>
          <Button size="sm" variant="ghost" onClick={() => dismiss(m.id)}>
            {T.dismiss}
          </Button>
        </div>
      ))}
    </div>
  );
}
