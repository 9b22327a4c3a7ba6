import type { CodeComment, CodeReviewMarker, CodeSuggestion } from '../types';

/** Threads, filters and editor markers of review comments and suggestions. */

export type CodeReviewFilter = 'open' | 'resolved' | 'all';
export type LineRange = { startLine: number; endLine: number };

export interface CodeThread {
  root: CodeComment;
  replies: CodeComment[];
}

/** "path:12" or "path:12-15". */
export const rangeLabel = (path: string, startLine: number, endLine: number) => `${path}:${startLine}${endLine !== startLine ? `-${endLine}` : ''}`;

/** The threads that pass the filter, those of the active file first, replies filtered too. */
export function codeThreads(comments: readonly CodeComment[], filter: CodeReviewFilter, activePath: string | null): CodeThread[] {
  const passing = comments.filter((c) => filter === 'all' || c.status === filter);
  const ordered = [...passing.filter((c) => c.path === activePath), ...passing.filter((c) => c.path !== activePath)];
  return ordered.filter((c) => !c.parentId).map((root) => ({ root, replies: ordered.filter((c) => c.threadId === root.id) }));
}

export const openSuggestions = (suggestions: readonly CodeSuggestion[], filter: CodeReviewFilter) =>
  filter === 'resolved' ? [] : suggestions.filter((s) => s.status === 'open');

/** Markers of the active file: open root comments at their resolved range (else as stored) and open suggestions. */
export function codeReviewMarkers(
  path: string | null,
  comments: readonly CodeComment[],
  suggestions: readonly CodeSuggestion[],
  resolve: (comment: CodeComment) => LineRange | null,
): CodeReviewMarker[] {
  if (!path) return [];
  const fromComments = comments
    .filter((c) => c.path === path && !c.parentId && c.status === 'open')
    .map((c) => ({ ...(resolve(c) ?? { startLine: c.startLine, endLine: c.endLine }), kind: 'comment' as const }));
  const fromSuggestions = suggestions
    .filter((s) => s.path === path && s.status === 'open')
    .map((s) => ({ startLine: s.startLine, endLine: s.endLine, kind: 'suggestion' as const }));
  return [...fromComments, ...fromSuggestions];
}
