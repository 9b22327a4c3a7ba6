// The e-mail query keys (all begin with "email": a `sync` tag "email.…" invalidates every one) and how often each refreshes.

export const emailKeys = {
  all: ['email'] as const,
  mailboxes: () => ['email', 'mailboxes'] as const,
  unread: () => ['email', 'unread'] as const,
  labels: (mailboxId?: string) => (mailboxId === undefined ? (['email', 'labels'] as const) : (['email', 'labels', mailboxId] as const)),
  threadsAll: () => ['email', 'threads'] as const,
  threads: (mailboxId: string, folder: string, labelId: string | null, search: string) => ['email', 'threads', mailboxId, folder, labelId, search] as const,
  draftRowsAll: () => ['email', 'draft-rows'] as const,
  draftRows: (folder: string, mailboxId: string) => ['email', 'draft-rows', folder, mailboxId] as const,
  draftsAll: () => ['email', 'drafts'] as const,
  drafts: (mailboxId: string) => ['email', 'drafts', mailboxId] as const,
  thread: (threadId: string) => ['email', 'thread', threadId] as const,
  markRead: (threadId: string, unreadIds: readonly string[]) => ['email', 'markRead', threadId, unreadIds.join(',')] as const,
  templates: (mailboxId: string) => ['email', 'templates', mailboxId] as const,
  providers: () => ['email', 'providers'] as const,
  connections: () => ['email', 'connections'] as const,
  domains: () => ['email', 'domains'] as const,
  migrations: () => ['email', 'migrations'] as const,
  grants: (mailboxId: string) => ['email', 'grants', mailboxId] as const,
  signatures: (mailboxId: string) => ['email', 'signatures', mailboxId] as const,
  rules: (mailboxId: string) => ['email', 'rules', mailboxId] as const,
  frequentContacts: () => ['email', 'contacts', 'frequent'] as const,
  admin: (part: 'overview' | 'mailboxes' | 'storage' | 'deliveries' | 'audit') => ['email', 'admin', part] as const,
};

/** How often each kind of data is fetched again while shown, in milliseconds. */
export const EMAIL_REFRESH_MS = {
  mailboxes: 60_000,
  unread: 30_000,
  threadPages: 30_000,
  openThread: 30_000,
  migrations: 15_000,
  adminDeliveries: 20_000,
} as const;
