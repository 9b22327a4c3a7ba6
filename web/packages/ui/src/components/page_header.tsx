import type { ReactNode } from 'react';
import { cn } from '../cn';

export interface PageHeaderProps {
  title: ReactNode;
  /** Actions shown on the right of the title. */
  children?: ReactNode;
  className?: string;
}

/** Page title row with its actions. */
export function PageHeader({ title, children, className }: PageHeaderProps) {
  return (
    <div className={cn('mb-4 flex flex-wrap items-center justify-between gap-3', className)}>
      <h1 className="text-xl font-semibold text-text">{title}</h1>
      {children && <div className="flex items-center gap-2">{children}</div>}
    </div>
  );
}
