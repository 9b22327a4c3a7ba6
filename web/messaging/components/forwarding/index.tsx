export { ForwardMessagesDialog, type ForwardMessagesDialogProps } from './forward_messages_dialog';
export { forwardMessages, type ForwardRequest, type ForwardOutcome } from './forward_messages';
export { FORWARD_TEXT } from './forward_text';
