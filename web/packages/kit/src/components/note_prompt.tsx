import { useCallback, useId, useRef, useState, type ReactNode } from 'react';
import { Button, CONFIRM_DIALOG_TEXT, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from '@zentrova-one/ui';

/**
 * Asking for an optional note before an action ("Rejection note", "Reason"), answered
 * asynchronously: the typed note (possibly empty) on OK, null on Cancel. A cancelled prompt runs
 * nothing: the member who presses Cancel meant not to act.
 */

export interface NoteRequest {
  /** The field's label, also the dialog's title unless `title` is given. */
  label: string;
  title?: string;
  message?: string;
  placeholder?: string;
  confirmLabel?: string;
  /** The text the field starts with (empty by default). */
  initial?: string;
}

interface Pending extends NoteRequest {
  answer(note: string | null): void;
}

export function useNotePrompt(): { askNote(request: NoteRequest): Promise<string | null>; dialog: ReactNode } {
  const [pending, setPending] = useState<Pending | null>(null);
  const current = useRef<Pending | null>(null);
  const [note, setNote] = useState('');
  const fieldId = useId();

  const askNote = useCallback(
    (request: NoteRequest) =>
      new Promise<string | null>((resolve) => {
        current.current?.answer(null);
        const next: Pending = {
          ...request,
          answer: (value) => {
            if (current.current === next) current.current = null;
            setPending((shown) => (shown === next ? null : shown));
            resolve(value);
          },
        };
        current.current = next;
        setNote(request.initial ?? '');
        setPending(next);
      }),
    [],
  );

  const dialog = pending && (
    <Dialog open onOpenChange={(open) => !open && pending.answer(null)}>
      <DialogContent className="max-w-md" data-testid="note-prompt">
        <DialogHeader>
          <DialogTitle>{pending.title ?? pending.label}</DialogTitle>
          {pending.message ? <DialogDescription>{pending.message}</DialogDescription> : <DialogDescription className="sr-only">{pending.label}</DialogDescription>}
        </DialogHeader>
        <form
          className="flex flex-col gap-3"
          onSubmit={(e) => {
            e.preventDefault();
            pending.answer(note);
          }}
        >
          <label htmlFor={fieldId} className="text-sm font-medium text-text">
            {pending.label}
          </label>
          <textarea
            id={fieldId}
            value={note}
            placeholder={pending.placeholder}
            onChange={(e) => setNote(e.target.value)}
            rows={3}
            className="w-full rounded-md border border-border bg-surface px-3 py-2 text-sm text-text focus:outline-none focus:ring-2 focus:ring-primary"
          />
          <div className="flex justify-end gap-2">
            <Button type="button" variant="ghost" onClick={() => pending.answer(null)}>
              {CONFIRM_DIALOG_TEXT.cancel}
            </Button>
            <Button type="submit">{pending.confirmLabel ?? CONFIRM_DIALOG_TEXT.confirm}</Button>
          </div>
        </form>
      </DialogContent>
    </Dialog>
  );
  return { askNote, dialog };
}
