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
