export { MessageItem, type MessageItemProps } from './message_item';
export { MESSAGE_ITEM_TEXT, QUICK_REACTIONS } from './message_item_text';
export {
  authorLabel, decodedText, reactionChips, isSelectable, isCallMessage, editResult, shortTime, type UserMap, type ReactionChip,
} from './message_lines';
