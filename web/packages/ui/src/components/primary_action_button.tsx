import type { ComponentType } from 'react';
import { Button } from './button';

export interface PrimaryActionButtonProps {
  icon?: ComponentType<{ className?: string }>;
  label: string;
  onClick?: () => void;
  disabled?: boolean;
}

/** The page's main action: a primary button with an icon. */
export function PrimaryActionButton({ icon: Icon, label, onClick, disabled }: PrimaryActionButtonProps) {
  return (
    <Button onClick={onClick} disabled={disabled}>
      {Icon && <Icon aria-hidden className="size-4" />}
      {label}
    </Button>
  );
}
