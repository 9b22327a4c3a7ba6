/** Texts of the notification screens. */
export const NOTIFICATION_TEXT = {
  close: 'Close',
  cardsRegion: 'New notifications',
  inbox: 'Inbox',
  markAllRead: 'Mark all read',
  allStates: 'All states',
  unread: 'Unread',
  loading: 'Loading…',
  empty: 'No notifications',
  emptyDetail: "You're all caught up.",
} as const;

export const INBOX_FILTERS = [
  { id: 'all', label: 'All', types: null },
  { id: 'messages', label: 'Messages', types: ['message', 'direct-message'] },
  { id: 'tasks', label: 'Tasks', types: ['task'] },
  { id: 'meetings', label: 'Meetings', types: ['meeting'] },
  { id: 'approvals', label: 'Approvals', types: ['approval'] },
] as const;
