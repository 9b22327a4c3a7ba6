/** Texts the composer shows. */
export const COMPOSER_TEXT = {
  placeholder: 'Message',
  hint: 'Enter to send · Shift + Enter for new line · @ to mention · / for commands',
  draftSaved: 'Draft saved',
  slashHeading: 'Slash commands',
  bold: 'Bold',
  italic: 'Italic',
  strikethrough: 'Strikethrough',
  list: 'List',
  emoji: 'Emoji',
  attach: 'Attach file',
  send: 'Send',
  replyingTo: 'Replying to ',
  attachment: 'Attachment',
  cancelReply: 'Cancel reply',
  mentionList: 'Mention a member',
  messageBox: 'Message text',
} as const;

export const COMPOSER_MAX_HEIGHT_PX = 160;

export const SNIPPET_TEXT = {
  open: 'Code snippet',
  title: 'Share a Code Snippet',
  titlePlaceholder: 'Enter title',
  commentPlaceholder: 'Your comments go here...',
  code: 'Code',
  language: 'Language',
  autoDetect: 'Auto-Detect',
  plainText: 'Plain text',
  search: 'Search',
  noMatch: 'No languages match.',
  cancel: 'Cancel',
  share: 'Share',
} as const;
