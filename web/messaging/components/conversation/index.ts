export {
  ConversationList,
  type ConversationController,
  type ConversationItemProps,
  type ConversationListProps,
  type ConversationSelection,
} from './conversation_list';
export { CONVERSATION_TEXT, STICK_TO_BOTTOM_PX, dayChipText } from './conversation_text';
export { findMessage, JUMP_MAX_PAGE_FETCHES, JUMP_PAGE_WAIT_MS, JUMP_HIGHLIGHT_MS } from './jump_to_message';
export { useForwardSelection, type ForwardSelection } from './use_forward_selection';
export { SelectionBar } from './selection_bar';
export { TypingLine, useTypingUsers, useRealtimeEvent, useOptionalRealtime, ConversationServices, TYPING_ENTRY_MS } from './conversation_realtime';
export { DraftStoreProvider, useDraftStore } from './draft_store_context';
export { ConversationPane, type ConversationPaneProps, type ConversationRights, type ConversationMessages } from './conversation_pane';
export { useConversationPeople, namedUserIds, type ConversationPeople } from './use_conversation_people';
export { useStartCall, type CallRequest } from './use_start_call';
export { usePendingThread, type PendingThreadDeps } from './use_pending_thread';
export { useClock, PRESENCE_CLOCK_MS } from './use_clock';
export { useShownChannel } from './use_shown_channel';
