import { ArrowLeft } from 'lucide-react';
import { Button } from '@zentrova-one/ui';

export const GUEST_PLACEHOLDER_TEXT = {
  title: 'Join a meeting as a guest',
  withToken: 'Meeting link',
  withoutToken: 'Paste your meeting link to join.',
  unavailable: 'Joining meetings as a guest is not available in this version yet.',
  back: 'Back',
};
const T = GUEST_PLACEHOLDER_TEXT;

/** Stands where the guest call screen will open: the link's token and the way back. */
export function GuestCallPlaceholder({ token, onLeave }: { token: string; onLeave(): void }) {
  return (
    <main data-testid="guest-call" className="flex min-h-screen items-center justify-center bg-surface p-6">
      <div className="flex w-full max-w-md flex-col gap-4 rounded-2xl border border-border bg-surface-elevated p-8 shadow-lg">
        <h1 className="text-xl font-semibold text-text">{T.title}</h1>
        {token ? (
          <p className="text-sm text-text-secondary">
            {T.withToken}: <code data-testid="guest-token" className="font-mono text-xs break-all text-text">{token}</code>
          </p>
        ) : (
          <p className="text-sm text-text-secondary">{T.withoutToken}</p>
        )}
        <p className="text-sm text-text-muted">{T.unavailable}</p>
        <Button variant="secondary" className="self-start" onClick={onLeave}>
          <ArrowLeft aria-hidden />
          {T.back}
        </Button>
      </div>
    </main>
  );
}
