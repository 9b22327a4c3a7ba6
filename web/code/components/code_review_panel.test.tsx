import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { CodeReviewPanel, type CodeReviewPanelProps } from './code_review_panel';
import type { CodeComment, CodeSuggestion } from '../types';

const comment = (over: Partial<CodeComment>): CodeComment => ({
  id: 'c1', path: 'a.ts', startLine: 2, endLine: 3, body: 'Why?', status: 'open', createdBy: 'u1', createdAt: '2026-01-01T00:00:00Z', ...over,
});
const suggestion: CodeSuggestion = { id: 's1', path: 'a.ts', startLine: 12, endLine: 15, proposedText: 'x', originalText: 'y', status: 'open', createdBy: 'u2', createdAt: '' };

function setup(over: Partial<CodeReviewPanelProps> = {}) {
  const props: CodeReviewPanelProps = {
    comments: [], suggestions: [], activePath: 'a.ts', userId: 'u1', canDecide: true, pending: null,
    onClearPending: vi.fn(), onReveal: vi.fn(), resolve: () => null, anchorsFor: () => null, nameOf: (id) => `name of ${id}`,
    createComment: vi.fn(async () => undefined), updateComment: vi.fn(), deleteComment: vi.fn(),
    createSuggestion: vi.fn(async () => undefined), acceptSuggestion: vi.fn(), rejectSuggestion: vi.fn(), creating: false,
    ...over,
  };
  render(<CodeReviewPanel {...props} />);
  return props;
}

describe('CodeReviewPanel', () => {
  it('sends a comment trimmed with the anchors of a live file, and closes the composer', async () => {
    const props = setup({
      pending: { mode: 'comment', path: 'a.ts', range: { startLine: 12, endLine: 12, selectedText: 'x' } },
      anchorsFor: () => ({ anchorStart: 'AA', anchorEnd: 'BB' }),
    });
    expect(screen.getByText('Comment on a.ts:12')).toBeTruthy();
    await userEvent.type(screen.getByPlaceholderText('Leave a comment…'), '  looks odd  ');
    await userEvent.click(screen.getByRole('button', { name: 'Comment' }));
    expect(props.createComment).toHaveBeenCalledWith({ path: 'a.ts', startLine: 12, endLine: 12, body: 'looks odd', anchorStart: 'AA', anchorEnd: 'BB' });
    expect(props.onClearPending).toHaveBeenCalled();
  });

  it('sends a suggestion exactly as typed, with the selected text as the original', async () => {
    const props = setup({ pending: { mode: 'suggestion', path: 'a.ts', range: { startLine: 12, endLine: 15, selectedText: 'old' } } });
    expect(screen.getByText('Suggest change to a.ts:12-15')).toBeTruthy();
    const box = screen.getByPlaceholderText('Proposed replacement…');
    await userEvent.type(box, '  new{Enter}');
    await userEvent.click(screen.getByRole('button', { name: 'Suggest' }));
    expect(props.createSuggestion).toHaveBeenCalledWith({ path: 'a.ts', startLine: 12, endLine: 15, proposedText: '  new\n', originalText: 'old' });
  });

  it('keeps the send button off while the text is blank', async () => {
    setup({ pending: { mode: 'comment', path: 'a.ts', range: { startLine: 1, endLine: 1, selectedText: '' } } });
    await userEvent.type(screen.getByPlaceholderText('Leave a comment…'), '   ');
    expect((screen.getByRole('button', { name: 'Comment' }) as HTMLButtonElement).disabled).toBe(true);
  });

  it.each([
    [true, 1],
    [false, 0],
  ])('with canDecide %s offers Accept %i time(s)', (canDecide, count) => {
    setup({ suggestions: [suggestion], canDecide });
    expect(screen.queryAllByRole('button', { name: 'Accept' })).toHaveLength(count);
    expect(screen.getByRole('button', { name: 'a.ts:12-15' })).toBeTruthy();
  });

  it('shows a thread at its resolved line and hides suggestions under the resolved filter', async () => {
    setup({ comments: [comment({})], suggestions: [suggestion], resolve: () => ({ startLine: 7, endLine: 8 }) });
    expect(screen.getByRole('button', { name: 'a.ts:7' })).toBeTruthy();
    await userEvent.click(screen.getByRole('button', { name: 'resolved' }));
    expect(screen.queryByText('Suggestions')).toBeNull();
    expect(screen.getByText('Nothing here.')).toBeTruthy();
  });

  it('says how to start when no thread is open', () => {
    setup();
    expect(screen.getByText('No open threads. Select lines in the editor to comment.')).toBeTruthy();
  });
});
