// The composer windows docked at the bottom right of the e-mail page, one per open window.
import { useComposeWindowStore } from '../compose_store';
import type { Mailbox } from '../types';
import { ComposeWindowView } from './compose_window';

export function ComposeDock({ mailboxes }: { mailboxes: Mailbox[] }) {
  const windows = useComposeWindowStore((s) => s.windows);
  if (!windows.length) return null;
  return (
    <div className="pointer-events-none fixed right-4 bottom-0 z-30 flex items-end gap-3">
      {windows.map((w) => (
        <ComposeWindowView key={w.id} window={w} mailbox={mailboxes.find((m) => m.id === w.seed.mailboxId) ?? mailboxes[0]} />
      ))}
    </div>
  );
}
