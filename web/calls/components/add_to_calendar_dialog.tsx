import { useId, useState } from 'react';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from '@zentrova-one/ui';
import type { Meeting } from '../api';
import { DEFAULT_REMINDER_MINUTES, MEETING_REMINDER_OPTIONS } from '../lib/calendar_export';
import { buildMeetingIcs, openMeetingCalendarLink } from '../lib/calendar_files';

const T = {
  title: 'Add to calendar',
  reminder: 'Reminder',
  help: "The reminder is saved into the .ics file; Google Calendar applies your account's default reminder to new events.",
  google: 'Google Calendar',
  download: 'Download .ics',
};

const dateText = (at: Date) => at.toLocaleDateString(undefined, { weekday: 'short', day: 'numeric', month: 'short' });
const timeText = (at: Date) => at.toLocaleTimeString(undefined, { hour: 'numeric', minute: '2-digit' });

export interface AddToCalendarDialogProps {
  meeting: Meeting;
  /** The meetings page's estimate of when it ends, when it has one. */
  endsAt?: Date | null;
  onClose(): void;
}

/** Puts a meeting on an outside calendar: a web calendar's link, or a .ics file with a reminder. */
export function AddToCalendarDialog({ meeting, endsAt, onClose }: AddToCalendarDialogProps) {
  const [reminder, setReminder] = useState<number>(DEFAULT_REMINDER_MINUTES);
  const selectId = useId();
  const start = new Date(meeting.scheduledAt || meeting.startedAt || meeting.createdAt || Date.now());
  const when = `${dateText(start)} · ${timeText(start)}${endsAt ? ` – ${timeText(endsAt)}` : ''}`;

  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <DialogContent className="max-w-md" data-testid="add-to-calendar">
        <DialogHeader>
          <DialogTitle>{T.title}</DialogTitle>
          <DialogDescription>
            <span className="block font-medium text-text">{meeting.title}</span>
            <span className="block">{when}</span>
          </DialogDescription>
        </DialogHeader>
        <div className="flex flex-col gap-2">
          <label htmlFor={selectId} className="text-sm font-medium text-text">
            {T.reminder}
          </label>
          <select
            id={selectId}
            value={reminder}
            onChange={(e) => setReminder(Number(e.target.value))}
            className="rounded-md border border-border bg-surface px-2 py-1.5 text-sm"
          >
            {MEETING_REMINDER_OPTIONS.map((option) => (
              <option key={option.minutes} value={option.minutes}>
                {option.label}
              </option>
            ))}
          </select>
          <p className="text-xs text-text-secondary">{T.help}</p>
        </div>
        <div className="flex justify-end gap-2">
          <Button
            variant="secondary"
            onClick={() => {
              void openMeetingCalendarLink(meeting);
              onClose();
            }}
          >
            {T.google}
          </Button>
          <Button
            onClick={() => {
              void buildMeetingIcs(meeting, reminder);
              onClose();
            }}
          >
            {T.download}
          </Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}
