export const FORWARD_TEXT = {
  dialogTitle: 'Forward messages to',
  search: 'Search recipients',
  recipients: 'Select recipients',
  none: 'No recipients found.',
  members: ' members',
  directMessage: 'Direct message',
  cancel: 'Cancel',
  forward: 'Forward',
  failed: "Couldn't forward messages",
  forwarded: (count: number) => `Forwarded ${count} ${count === 1 ? 'message' : 'messages'}`,
};
