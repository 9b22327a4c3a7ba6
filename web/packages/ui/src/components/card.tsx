import type { ComponentProps } from 'react';
import { cn } from '../cn';

/** Bordered panel. */
export function Card({ className, ...props }: ComponentProps<'div'>) {
  return (
    <div
      className={cn('rounded-lg border border-border bg-surface-elevated p-4 text-text shadow-sm', className)}
      {...props}
    />
  );
}

/** Header row: title on the left, actions on the right. */
export function CardHeader({ className, ...props }: ComponentProps<'div'>) {
  return <div className={cn('mb-3 flex items-center justify-between gap-3', className)} {...props} />;
}

export function CardTitle({ className, ...props }: ComponentProps<'h3'>) {
  return <h3 className={cn('text-base leading-tight font-semibold text-text', className)} {...props} />;
}

/** Small secondary text. */
export function CardText({ className, ...props }: ComponentProps<'p'>) {
  return <p className={cn('text-sm text-text-secondary', className)} {...props} />;
}
