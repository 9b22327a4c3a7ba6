// Folders, settings tabs and the permission test that shows each tab.

export const EMAIL_FOLDERS = [
  { id: 'inbox', label: 'Inbox' },
  { id: 'starred', label: 'Starred' },
  { id: 'snoozed', label: 'Snoozed' },
  { id: 'important', label: 'Important' },
  { id: 'sent', label: 'Sent' },
  { id: 'drafts', label: 'Drafts' },
  { id: 'scheduled', label: 'Scheduled' },
  { id: 'all', label: 'All Mail' },
  { id: 'spam', label: 'Spam' },
  { id: 'trash', label: 'Trash' },
] as const;

export const EMAIL_SETTINGS_TABS = [
  { id: 'accounts', label: 'Accounts', anyOf: null },
  { id: 'domains', label: 'Domains & DNS', anyOf: ['email.domain.view'] },
  { id: 'migration', label: 'Migration', anyOf: ['email.migration.view'] },
  { id: 'settings', label: 'Signatures & Rules', anyOf: null },
  { id: 'contacts', label: 'Contacts', anyOf: null },
  { id: 'admin', label: 'Administration', anyOf: ['email.admin.view', 'email.domain.manage', 'email.migration.view', 'email.audit.view', 'email.delivery.view'] },
] as const;

export type EmailSettingsTab = (typeof EMAIL_SETTINGS_TABS)[number]['id'];
export const isSettingsTab = (id: string | null | undefined): id is EmailSettingsTab => EMAIL_SETTINGS_TABS.some((t) => t.id === id);

/** Granted when the list holds "*", the permission itself, or an entry ending in ".*" whose text before the "*" begins it. */
export function listGrants(held: readonly string[], permission: string): boolean {
  return held.some((entry) => entry === '*' || entry === permission || (entry.endsWith('.*') && permission.startsWith(entry.slice(0, -1))));
}

export function visibleSettingsTabs(held: readonly string[]) {
  return EMAIL_SETTINGS_TABS.filter((tab) => tab.anyOf === null || tab.anyOf.some((p) => listGrants(held, p)));
}

/** The count a folder shows (0 shows none). */
export function folderCount(folder: string, mailbox: { id: string; unread: number } | undefined, unread: Record<string, number>, draftCount: number): number {
  if (!mailbox) return 0;
  if (folder === 'inbox') return mailbox.unread;
  const mapped = unread[`${mailbox.id}:${folder}`] ?? 0;
  return folder === 'drafts' ? draftCount + mapped : mapped;
}
