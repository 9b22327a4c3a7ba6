export const SAVED_TEXT = {
  heading: 'Saved items',
  emptyTitle: 'Nothing saved',
  emptyText: 'Save messages from any channel or conversation using the bookmark action.',
  unknownChannel: 'Unknown channel',
  remove: 'Remove from saved items',
  separator: '·',
};

export const DRAFTS_TEXT = {
  heading: 'Drafts',
  emptyTitle: 'No drafts',
  emptyText: 'Unsent messages are saved here automatically while you type.',
  threadReply: 'Thread reply',
  unknownChannel: 'Unknown channel',
  remove: 'Delete draft',
  separator: '·',
};

/** A stored time as the member's local date and time; "" when it is not a time. */
export function localDateTime(iso: string): string {
  const at = Date.parse(iso);
  return Number.isNaN(at) ? '' : new Date(at).toLocaleString(undefined, { dateStyle: 'medium', timeStyle: 'short' });
}
