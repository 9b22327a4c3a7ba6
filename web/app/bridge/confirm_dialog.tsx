import { useCallback, useRef, useState, type ReactNode } from 'react';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from '@zentrova-one/ui';
import { dialog } from './plugins';
import { isDesktopShell } from './shell';

/**
 * Asking the member to confirm an action. Inside the shell the question is
 * the shell's own dialog (the web view never shows `window.confirm`); in a
 * browser, or when the shell's dialog fails, the UI kit's dialog, which the
 * caller renders where it likes.
 */

export const CONFIRM_DIALOG_TEXT = { confirm: 'Confirm', cancel: 'Cancel' };

export interface ConfirmRequest {
  message: string;
  title?: string;
  confirmLabel?: string;
}

interface Pending extends ConfirmRequest {
  answer(accepted: boolean): void;
}

export function useConfirm(): { confirm(request: ConfirmRequest): Promise<boolean>; dialog: ReactNode } {
  const [pending, setPending] = useState<Pending | null>(null);
  const current = useRef<Pending | null>(null);

  const askInPage = useCallback(
    (request: ConfirmRequest) =>
      new Promise<boolean>((resolve) => {
        current.current?.answer(false);
        const next: Pending = {
          ...request,
          answer: (accepted) => {
            if (current.current === next) current.current = null;
            setPending((shown) => (shown === next ? null : shown));
            resolve(accepted);
          },
        };
        current.current = next;
        setPending(next);
      }),
    [],
  );

  const confirm = useCallback(
    async (request: ConfirmRequest) => {
      if (!isDesktopShell()) return askInPage(request);
      try {
        return await dialog.confirm(request.message, {
          title: request.title,
          kind: 'warning',
          okLabel: request.confirmLabel ?? CONFIRM_DIALOG_TEXT.confirm,
          cancelLabel: CONFIRM_DIALOG_TEXT.cancel,
        });
      } catch {
        return askInPage(request);
      }
    },
    [askInPage],
  );

  const shown = pending && (
    <Dialog open onOpenChange={(open) => !open && pending.answer(false)}>
      <DialogContent className="max-w-md" data-testid="confirm-dialog">
        <DialogHeader>
          {pending.title ? <DialogTitle>{pending.title}</DialogTitle> : <DialogTitle className="sr-only">{pending.confirmLabel ?? CONFIRM_DIALOG_TEXT.confirm}</DialogTitle>}
          <DialogDescription>{pending.message}</DialogDescription>
        </DialogHeader>
        <div className="flex justify-end gap-2">
          <Button variant="ghost" onClick={() => pending.answer(false)}>{CONFIRM_DIALOG_TEXT.cancel}</Button>
          <Button variant="destructive" onClick={() => pending.answer(true)}>{pending.confirmLabel ?? CONFIRM_DIALOG_TEXT.confirm}</Button>
        </div>
      </DialogContent>
    </Dialog>
  );
  return { confirm, dialog: shown };
}
