import { CircleAlert, RotateCw } from 'lucide-react';
import { cn } from '../cn';
import { Button } from './button';

export const ERROR_STATE_TEXT = {
  title: 'Something went wrong',
  defaultMessage: 'Check your connection and try again.',
  retry: 'Retry',
};

export interface ErrorStateProps {
  message?: string | null;
  onRetry?: () => void;
  className?: string;
}

/** A failed load: what went wrong and, when it can be tried again, "Retry". */
export function ErrorState({ message, onRetry, className }: ErrorStateProps) {
  return (
    <div role="alert" className={cn('flex flex-col items-center justify-center gap-2 px-6 py-10 text-center', className)}>
      <div className="mb-1 flex size-12 items-center justify-center rounded-full bg-error/10 text-error">
        <CircleAlert aria-hidden className="size-6" />
      </div>
      <h3 className="text-base font-semibold text-text">{ERROR_STATE_TEXT.title}</h3>
      <p className="max-w-sm text-sm text-text-secondary">{message || ERROR_STATE_TEXT.defaultMessage}</p>
      {onRetry && (
        <Button variant="secondary" size="sm" className="mt-2" onClick={onRetry}>
          <RotateCw aria-hidden />
          {ERROR_STATE_TEXT.retry}
        </Button>
      )}
    </div>
  );
}
