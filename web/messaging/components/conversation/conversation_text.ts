/** Texts of the conversation list and its selection mode. */
export const CONVERSATION_TEXT = {
  jumpToLatest: 'Jump to latest message',
  loadOlder: 'Load older messages',
  loading: 'Loading…',
  messages: 'Messages',
  selectMessage: 'Select message',
  cancelSelection: 'Cancel selection',
  selectionCount: (count: number, selectable: number) => `${count} /${selectable} messages selected`,
  selectionOptions: 'Selection options',
  selectAll: 'Select all',
  selectNone: 'Select none',
  forwardTo: 'Forward to',
  includeOriginalSender: 'Include ‘Original sender’ info',
  forwarded: (count: number) => `Forwarded ${count} ${count === 1 ? 'message' : 'messages'}`,
  forwardFailed: "Couldn't forward messages",
  typing: (names: readonly string[]) => `${names.join(', ')} ${names.length === 1 ? 'is' : 'are'} typing…`,
} as const;

/** The distance from the bottom under which the list keeps following new messages. */
export const STICK_TO_BOTTOM_PX = 80;

/** Day, short month and year, e.g. 16 Dec 2026. */
export function dayChipText(iso: string): string {
  const at = new Date(iso);
  if (Number.isNaN(at.getTime())) return '';
  return at.toLocaleDateString(undefined, { day: 'numeric', month: 'short', year: 'numeric' });
}
