import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import * as Y from 'yjs';
import { Awareness } from 'y-protocols/awareness';
import { toastStore } from '@zentrova-one/ui';
import type { OfficeSessionHandle } from '../session';
import type { OfficeComment } from '../types';

const createComment = vi.fn();
vi.mock('../api', () => ({ createOfficeDocumentComment: (...args: unknown[]) => createComment(...args) }));
const { default: DocEditor } = await import('./editor');

function fakeSession(doc = new Y.Doc()): OfficeSessionHandle {
  return {
    doc, provider: { awareness: new Awareness(doc), synced: true, on: () => undefined, off: () => undefined }, awareness: new Awareness(doc), role: 'editor', canWrite: true,
    isConnected: () => true, onStatus: (l: (c: boolean) => void) => { l(true); return () => undefined; }, dispose: () => undefined,
  } as unknown as OfficeSessionHandle;
}

const user = { id: 'u1', name: 'Mike Member', color: '#3182ce' };
afterEach(() => {
  document.body.replaceChildren();
  createComment.mockReset();
});

/** The editor's ProseMirror instance, reached through its DOM node as tiptap links them. */
const editorOf = () => (screen.getByTestId('office-doc-text') as unknown as { editor: import('@tiptap/core').Editor }).editor;

describe('document editor', () => {
  it('shows a read-only member the text and counts but no formatting toolbar', async () => {
    render(<DocEditor session={fakeSession()} user={user} canWrite={false} title="Doc" documentId="d1" />);
    expect(screen.queryByRole('toolbar', { name: 'Formatting' })).toBeNull();
    expect(screen.queryByTitle('Import .docx or .txt (replaces content)')).toBeNull();
    expect(screen.getByTitle('Export as Word document')).toBeTruthy();
    expect(screen.getByTestId('office-doc-status').textContent).toContain('0 words');
  });

  it('anchors a comment on the selection and drops the anchor once the comment is resolved', async () => {
    createComment.mockResolvedValue({ id: 'c1', body: 'Nice', authorId: 'u1', createdAt: '' });
    const onCommentsChanged = vi.fn();
    const { rerender } = render(<DocEditor session={fakeSession()} user={user} canWrite title="Doc" documentId="d1" comments={[]} commentsReady onCommentsChanged={onCommentsChanged} />);
    const editor = editorOf();
    act(() => {
      editor.commands.setContent('<p>Hello wide world!</p>');
    });
    fireEvent.click(screen.getByTitle('Comment on selected text'));
    expect(toastStore.getState().toasts.at(-1)?.message).toBe('Select some text first, then add a comment.');
    act(() => {
      editor.commands.setTextSelection({ from: 1, to: 17 });
    });
    fireEvent.click(screen.getByTitle('Comment on selected text'));
    fireEvent.change(screen.getByLabelText('Write a comment…'), { target: { value: 'Nice' } });
    fireEvent.keyDown(screen.getByLabelText('Write a comment…'), { key: 'Enter' });
    await waitFor(() => expect(onCommentsChanged).toHaveBeenCalled());
    expect(createComment).toHaveBeenCalledWith('d1', { body: 'Nice', anchor: { kind: 'doc', quote: 'Hello wide world', from: 1, to: 17 } });
    expect(screen.getByTestId('office-doc-text').querySelector('[data-comment-id="c1"]')?.textContent).toBe('Hello wide world');

    const open: OfficeComment[] = [{ id: 'c1', body: 'Nice', authorId: 'u1', createdAt: '' }];
    rerender(<DocEditor session={fakeSession()} user={user} canWrite title="Doc" documentId="d1" comments={open} commentsReady onCommentsChanged={onCommentsChanged} />);
    rerender(<DocEditor session={fakeSession()} user={user} canWrite title="Doc" documentId="d1" comments={[{ ...open[0]!, resolvedAt: '2026-12-16' }]} commentsReady onCommentsChanged={onCommentsChanged} />);
    expect(screen.getByTestId('office-doc-text').querySelector('[data-comment-id]')).toBeNull();
  });
});
