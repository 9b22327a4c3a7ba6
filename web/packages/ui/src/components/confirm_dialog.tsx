import { useCallback, useRef, useState, type ReactNode } from 'react';
import { uiKitSettings } from '../ui_kit_settings';
import { Button } from './button';
import { Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from './dialog';

/**
 * Asking the member to confirm an action, answered asynchronously. Where the app has a native
 * question (the desktop shell's dialog, handed over as `nativeConfirm` through `configureUiKit`) it
 * asks there; otherwise, or when the native question fails, the kit's own dialog, which the caller
 * renders where it likes. Never `window.confirm`: the shell's web view does not show it.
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
      try {
        const asked = uiKitSettings.nativeConfirm?.({
          ...request,
          confirmLabel: request.confirmLabel ?? CONFIRM_DIALOG_TEXT.confirm,
          cancelLabel: CONFIRM_DIALOG_TEXT.cancel,
        });
        if (!asked) return askInPage(request);
        return await asked;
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
