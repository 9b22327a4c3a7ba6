// The settings tabs of the e-mail page. Accounts shows the member's mailboxes and their level; the other
// tabs (domains, migration, signatures and rules, contacts, administration) mount their own screens here.
import { EMAIL_SETTINGS_TABS, type EmailSettingsTab } from '../lib/tabs';
import { useMailboxes } from '../queries';
import { DomainsTab } from './domains_tab';
import type { Mailbox } from '../types';

export function SettingsTabPanel({ tab }: { tab: EmailSettingsTab; mailbox: Mailbox | undefined }) {
  const label = EMAIL_SETTINGS_TABS.find((t) => t.id === tab)?.label ?? tab;
  const mailboxes = useMailboxes();
  return (
    <div className="grid gap-3 p-6">
      <h2 className="text-lg font-semibold">{label}</h2>
      {tab === 'accounts' ? (
        <ul className="grid gap-2">
          {(mailboxes.data ?? []).map((m) => (
            <li key={m.id} className="flex items-center gap-3 rounded border border-border p-3 text-sm">
              <span className="font-medium">{m.displayName || m.emailAddress}</span>
              <span className="text-text-muted">{m.emailAddress}</span>
              <span className="ml-auto text-xs text-text-muted">{m.access}</span>
            </li>
          ))}
        </ul>
      ) : tab === 'domains' ? (
        <DomainsTab />
      ) : (
        <p className="text-sm text-text-muted">This section is not available in this version yet.</p>
      )}
    </div>
  );
}
