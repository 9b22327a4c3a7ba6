// Code workspaces: the feature definition and what other features may use.
export { codeFeature } from './feature';
export { codeKeys } from './keys';
export type { CodeWorkspace, CodeComment, CodeSuggestion, CodeFileEntry } from './types';
