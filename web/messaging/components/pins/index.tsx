export { PinMessageDialog, type PinMessageDialogProps } from './pin_message_dialog';
export { PinnedMessagesBar, type PinnedMessagesBarProps } from './pinned_messages_bar';
export { PIN_DURATIONS, PIN_TEXT } from './pin_text';
