import { codeReviewMarkers, codeThreads, openSuggestions, rangeLabel } from './review';
import type { CodeComment, CodeSuggestion } from '../types';

const c = (id: string, path: string, status: 'open' | 'resolved', threadId?: string): CodeComment => ({
  id, path, startLine: 1, endLine: 2, body: id, status, createdBy: 'u', createdAt: '2026-01-01T00:00:00Z', ...(threadId ? { parentId: threadId, threadId } : {}),
});
const s = (id: string, path: string, status = 'open'): CodeSuggestion => ({ id, path, startLine: 4, endLine: 4, proposedText: ' x\n', status, createdBy: 'u', createdAt: '' });

describe('review lists', () => {
  it.each([
    ['a.ts', 12, 12, 'a.ts:12'],
    ['a.ts', 12, 15, 'a.ts:12-15'],
  ])('labels %s %i-%i as %s', (path, start, end, want) => expect(rangeLabel(path, start, end)).toBe(want));

  const comments = [c('r1', 'b.ts', 'open'), c('r2', 'a.ts', 'resolved'), c('x1', 'a.ts', 'open', 'r2'), c('x2', 'b.ts', 'resolved', 'r1'), c('r3', 'a.ts', 'open')];

  it.each([
    ['open', 'a.ts', [['r3', []], ['r1', []]]],
    ['resolved', 'a.ts', [['r2', []]]],
    ['all', 'b.ts', [['r1', ['x2']], ['r2', ['x1']], ['r3', []]]],
  ] as const)('the %s filter with %s active shows its threads, the active file first', (filter, active, want) => {
    expect(codeThreads(comments, filter, active).map((t) => [t.root.id, t.replies.map((r) => r.id)])).toEqual(want);
  });

  it('hides suggestions under the resolved filter and decided ones always', () => {
    const list = [s('s1', 'a.ts'), s('s2', 'a.ts', 'accepted')];
    expect(openSuggestions(list, 'open').map((x) => x.id)).toEqual(['s1']);
    expect(openSuggestions(list, 'resolved')).toEqual([]);
  });

  it('marks open root comments at their resolved range and open suggestions of the active file', () => {
    const markers = codeReviewMarkers('a.ts', comments, [s('s1', 'a.ts'), s('s2', 'b.ts')], (comment) => (comment.id === 'r3' ? { startLine: 7, endLine: 8 } : null));
    expect(markers).toEqual([{ startLine: 7, endLine: 8, kind: 'comment' }, { startLine: 4, endLine: 4, kind: 'suggestion' }]);
  });
});
