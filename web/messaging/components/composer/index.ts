export { Composer, type ComposerProps, type ComposerMember, type ComposerReplyTarget, type ComposerSendResult } from './composer';
export { COMPOSER_TEXT, COMPOSER_MAX_HEIGHT_PX } from './composer_text';
export { draftKeys, memoryDraftStore, type DraftStore } from './draft_store';
export { useComposerSend, type ComposerSendTarget } from './use_composer_send';
export { CodeSnippetDialog, type CodeSnippetDialogProps } from './code_snippet_dialog';
export { SNIPPET_TEXT } from './composer_text';
