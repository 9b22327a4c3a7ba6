export { DmScreen, shownConversation } from './dm_screen';
export { DM_TEXT, NEW_DM_TEXT } from './dm_screen_text';
export { isSeen, conversationTitle, directConversations, listPresence, newestOwnMessage, type ReadReceipt } from './dm_lines';
