import type { ComponentProps } from 'react';
import * as DialogPrimitive from '@radix-ui/react-dialog';
import { X } from 'lucide-react';
import { cn } from '../cn';

export const DIALOG_TEXT = { close: 'Close' };

/** Modal dialog, controlled by `open` and `onOpenChange`. */
export const Dialog = DialogPrimitive.Root;
export const DialogClose = DialogPrimitive.Close;

const keepOpen = (event: Event) => event.preventDefault();

/**
 * The centred panel: at most 672 px wide and 85 % of the viewport high; it scrolls. A panel that is
 * not `dismissible` has no close button and ignores Escape and clicks outside: a step the member must
 * finish or leave through its own buttons.
 */
export function DialogContent({
  className,
  children,
  dismissible = true,
  ...props
}: ComponentProps<typeof DialogPrimitive.Content> & { dismissible?: boolean }) {
  const locked = dismissible ? {} : { onEscapeKeyDown: keepOpen, onPointerDownOutside: keepOpen, onInteractOutside: keepOpen };
  return (
    <DialogPrimitive.Portal>
      <DialogPrimitive.Overlay className="fixed inset-0 z-50 bg-black/50" />
      <DialogPrimitive.Content
        className={cn(
          'fixed top-1/2 left-1/2 z-50 max-h-[85vh] w-[calc(100%-2rem)] max-w-[672px] -translate-x-1/2 -translate-y-1/2 overflow-y-auto',
          'rounded-lg border border-border bg-surface-elevated p-6 text-text shadow-xl focus:outline-none',
          className,
        )}
        {...locked}
        {...props}
      >
        {children}
        {dismissible && (
          <DialogPrimitive.Close
            aria-label={DIALOG_TEXT.close}
            className="absolute top-4 right-4 rounded p-1 text-text-muted hover:bg-border/60 hover:text-text"
          >
            <X aria-hidden className="size-4" />
          </DialogPrimitive.Close>
        )}
      </DialogPrimitive.Content>
    </DialogPrimitive.Portal>
  );
}

export function DialogHeader({ className, ...props }: ComponentProps<'div'>) {
  return <div className={cn('mb-4 flex flex-col gap-1.5 pr-8', className)} {...props} />;
}

export function DialogTitle({ className, ...props }: ComponentProps<typeof DialogPrimitive.Title>) {
  return <DialogPrimitive.Title className={cn('text-lg font-semibold text-text', className)} {...props} />;
}

export function DialogDescription({ className, ...props }: ComponentProps<typeof DialogPrimitive.Description>) {
  return <DialogPrimitive.Description className={cn('text-sm text-text-secondary', className)} {...props} />;
}
