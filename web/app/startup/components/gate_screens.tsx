import type { ReactNode } from 'react';
import { Loader2 } from 'lucide-react';
import { Button } from '@zentrova-one/ui';

/** The centred spinner a gate shows while it waits. */
export function GateSpinner() {
  return (
    <div role="status" aria-label="Loading" className="flex h-screen items-center justify-center bg-surface text-primary">
      <Loader2 aria-hidden className="size-8 animate-spin" />
    </div>
  );
}

export interface GateMessageProps {
  title: string;
  text: string;
  actions?: ReactNode;
  testId?: string;
}

/** A gate's full-screen message (errors, nothing selected) with its buttons. */
export function GateMessage({ title, text, actions, testId }: GateMessageProps) {
  return (
    <div data-testid={testId} className="flex h-screen items-center justify-center bg-surface p-6">
      <div role="alert" className="flex max-w-md flex-col items-center gap-3 rounded-2xl border border-border bg-surface-elevated p-8 text-center shadow-lg">
        <h1 className="text-lg font-semibold text-text">{title}</h1>
        <p className="text-sm text-text-secondary">{text}</p>
        {actions && <div className="mt-2 flex gap-2">{actions}</div>}
      </div>
    </div>
  );
}

export function GateButton(props: { label: string; onClick(): void; variant?: 'default' | 'secondary' }) {
  return (
    <Button variant={props.variant ?? 'default'} onClick={props.onClick}>
      {props.label}
    </Button>
  );
}
