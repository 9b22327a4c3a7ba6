import { useEffect, useId, useState } from 'react';
import { Button, Dialog, DialogContent, DialogHeader, DialogTitle } from '@zentrova-one/ui';
import type { User } from '../../../app/api';
import { authorLabel, plainText } from '../../lib/author_label';
import type { Message } from '../../types';
import { PIN_DURATIONS, PIN_TEXT } from './pin_text';

export interface PinMessageDialogProps {
  message: Message | null;
  users: ReadonlyMap<string, User>;
  viewerId: string | null;
  pending: boolean;
  /** `durationMinutes` is left out for "Forever". */
  confirm(options: { durationMinutes?: number; notify: boolean }): void;
  close(): void;
}

/** "Pin message": for how long, and whether the participants hear of it. */
export function PinMessageDialog({ message, users, viewerId, pending, confirm, close }: PinMessageDialogProps) {
  const [durationIndex, setDurationIndex] = useState(0);
  const [notify, setNotify] = useState(false);
  const timeId = useId();
  useEffect(() => {
    setDurationIndex(0);
    setNotify(false);
  }, [message?.id]);

  const text = message ? plainText(message.content, users).trim() : '';
  const pin = () => {
    const minutes = PIN_DURATIONS[durationIndex]?.minutes;
    confirm(minutes === undefined ? { notify } : { durationMinutes: minutes, notify });
  };

  return (
    <Dialog open={message !== null} onOpenChange={(open) => !open && close()}>
      <DialogContent className="max-w-md">
        <DialogHeader>
          <DialogTitle>{PIN_TEXT.dialogTitle}</DialogTitle>
        </DialogHeader>
        {message && (
          <div className="grid gap-4">
            <blockquote className="rounded-md border border-border bg-surface px-3 py-2 text-sm">
              <div className="font-semibold text-text">{authorLabel(message.senderId, viewerId, users)}</div>
              <div className="line-clamp-3 whitespace-pre-wrap text-text-secondary">{text || PIN_TEXT.attachment}</div>
            </blockquote>
            <label htmlFor={timeId} className="grid gap-1 text-sm font-medium text-text">
              {PIN_TEXT.time}
              <select id={timeId} value={durationIndex} onChange={(e) => setDurationIndex(Number(e.target.value))}
                className="h-9 rounded-md border border-border bg-surface px-2 text-sm text-text">
                {PIN_DURATIONS.map((d, i) => <option key={d.label} value={i}>{d.label}</option>)}
              </select>
            </label>
            <label className="flex items-center gap-2 text-sm text-text">
              <input type="checkbox" checked={notify} onChange={(e) => setNotify(e.target.checked)} className="size-4 accent-primary" />
              {PIN_TEXT.notify}
            </label>
            <div className="flex justify-end gap-2">
              <Button variant="secondary" onClick={close}>{PIN_TEXT.cancel}</Button>
              <Button disabled={pending} onClick={pin}>{PIN_TEXT.pin}</Button>
            </div>
          </div>
        )}
      </DialogContent>
    </Dialog>
  );
}
