// Messaging: the message text format (mentions, parser, renderer, preview, code blocks, link cards).
export { encodeMentions, decodeMentions, type MentionCandidate } from './lib/mentions';
export { parseMessage, type MessageBlock } from './lib/message_format';
export { parseInline } from './lib/inline_parser';
export { inlineSource, type InlineNode, type EmphasisStyle } from './lib/inline_nodes';
export type { TextBlock } from './lib/blocks';
export type { CodeBlock } from './lib/fences';
export { codeFileName, codeFileExtension, HIGHLIGHT_LANGUAGES } from './lib/code_files';
export { firstLinkUrl, linkCardUrl, isWebUrl, type LinkCardMessage } from './lib/link_url';
export { guessLanguage } from './lib/language_guess';

export { MessageBody, type MessageBodyProps } from './components/message_body';
export { CreateTaskFromMessageDialog, type TaskSource } from './components/tasks/create_task_from_message_dialog';
export { MessagePreview, previewNodes, type MessagePreviewProps } from './components/message_preview';
export { CodeBlockView } from './components/code_block';
export { CODE_BLOCK_TEXT, COLLAPSED_LINE_COUNT, COPIED_NOTICE_MS } from './components/code_block_text';
export { LinkPreviewCard, type LinkPreview, type LinkPreviewCardProps } from './components/link_preview_card';
export { ExternalLink, type ExternalLinkProps } from './components/external_link';
export { MENTION_TEXT, type MentionUser } from './components/inline_content';
export {
  MessageFormatProvider,
  type MessageFormatSeams,
  type OpenExternalUrl,
  type SaveBlobToDisk,
  type CopyToClipboard,
} from './components/format_seams';

// Conversations: records, REST calls, query keys, hooks, cache patches, live updates and offline sending.
export type * from './types';
export * as messagingApi from './api';
export {
  getChannels,
  createChannel,
  createDirectChannel,
  sendMessage,
  sendCallMessage,
  forwardMessage,
  getMessages,
  fetchLinkPreviewImage,
  MESSAGE_PAGE_SIZE,
} from './api';
export { callMessageLabel } from './lib/call_label';
export { channelKeys, messageKeys, threadKeys, pinnedKeys, linkPreviewKeys } from './keys';
export * from './queries';
export { useSendOrQueue, sendStoredMessage, type UseSendOrQueueOptions } from './send_queries';
export {
  appendMessage,
  appendPendingMessage,
  replaceMessage,
  patchMessage,
  markMessageDeleted,
  withAppended,
  withServerCopy,
  localIdOf,
  withReplaced,
  isNewerCopy,
  type MessagePages,
} from './lib/message_cache';
export { applySentMessage } from './lib/sent_message';
export {
  sendOrQueue,
  pendingMessage,
  SEND_FAILED_MESSAGE,
  type SendOrQueueInput,
  type SendOrQueueDeps,
  type SendOutcome,
} from './lib/send_or_queue';
export type { MessageOutbox, QueuedMessagePayload } from './lib/outbox_port';
export { localOutbox } from './local_outbox';
export { useStartCall, type CallRequest } from './components/conversation/use_start_call';
export {
  messagingRealtimeHandlers,
  onChannelEvent,
  onMessageCreated,
  onMessageUpdated,
  onMessageDeleted,
  onReactionUpdated,
  CHANNEL_EVENTS,
} from './realtime';
export { startMessaging } from './start';
export { MessagingServicesProvider, useMessagingServices, type ChannelRooms, type MessagingServices } from './realtime_context';

// The composer under every conversation and thread.
export * from './components/composer';
export { SLASH_COMMANDS, COMPOSER_EMOJI, MENTION_LIST_LIMIT, type SlashCommand } from './lib/composer_edits';
export { TypingSignal, TYPING_IDLE_MS, type TypingSink } from './lib/typing_signal';
export { SNIPPET_LANGUAGES, snippetMessage, type SharedSnippet, type SnippetLanguage } from './lib/code_snippet';
export { messagingFeature } from './feature';
