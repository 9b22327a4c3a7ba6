import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import * as Y from 'yjs';
import { Awareness } from 'y-protocols/awareness';
import { toastStore } from '@zentrova-one/ui';
import type { OfficeSessionHandle } from '../session';
import type { OfficeComment } from '../types';

const createComment = vi.fn();
vi.mock('../api', () => ({ createOfficeDocumentComment: (...args: unknown[]) => createComment(...args) }));
const exchange = vi.hoisted(() => ({ downloadOfficeFile: vi.fn(), downloadOfficeText: vi.fn(), OfficeImportReport: vi.fn(), preserveSourceFile: vi.fn() }));
vi.mock('../exchange', async (actual) => ({ ...(await actual<typeof import('../exchange')>()), ...exchange }));
const { default: DocEditor } = await import('./editor');
const { publishedOfficeAiEditor } = await import('../ai_assist');

function fakeSession(doc = new Y.Doc()): OfficeSessionHandle {
  return {
    doc, provider: { awareness: new Awareness(doc), synced: true, on: () => undefined, off: () => undefined }, awareness: new Awareness(doc), role: 'editor', canWrite: true,
    access: () => 'write' as const, onAccess: () => () => undefined,
    isConnected: () => true, onStatus: (l: (c: boolean) => void) => { l(true); return () => undefined; }, dispose: () => undefined,
  } as unknown as OfficeSessionHandle;
}

const user = { id: 'u1', name: 'Mike Member', color: '#3182ce' };
afterEach(() => {
  document.body.replaceChildren();
  createComment.mockReset();
  for (const fn of Object.values(exchange)) fn.mockReset();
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

  it.each([
    ['reads the text with line breaks between blocks and no selection', (ai: DocAi) => [ai.selection(), ai.text()], ['', 'Alpha beta\nGamma delta']],
    ['reads a selection across two blocks', (ai: DocAi, e: Editor) => {
      e.commands.setTextSelection({ from: 7, to: 18 });
      return ai.selection();
    }, 'beta\nGamma'],
    ['appends at the end as paragraphs, a < kept as text', (ai: DocAi, e: Editor) => {
      e.commands.setTextSelection(2);
      ai.insertHtml('<p>One &lt; two</p><p>Three</p>', 'end');
      return e.getText({ blockSeparator: '|' });
    }, 'Alpha beta|Gamma delta|One < two|Three'],
    ['replaces the selection at the cursor, one paragraph inline', (ai: DocAi, e: Editor) => {
      e.commands.setTextSelection({ from: 7, to: 11 });
      ai.insertHtml('<p>gamma</p>', 'cursor');
      return e.getText({ blockSeparator: '|' });
    }, 'Alpha gamma|Gamma delta'],
    ['inserts two paragraphs at the cursor as two paragraphs', (ai: DocAi, e: Editor) => {
      e.commands.setTextSelection(11);
      ai.insertHtml('<p>one</p><p>two</p>', 'cursor');
      return e.getText({ blockSeparator: '|' });
    }, 'Alpha betaone|two|Gamma delta'],
  ])('offers itself to the AI panel: %s', (_name, run, expected) => {
    const { unmount } = render(<DocEditor session={fakeSession()} user={user} canWrite title="Doc" documentId="d-ai" />);
    const editor = editorOf();
    act(() => {
      editor.commands.setContent('<p>Alpha beta</p><p>Gamma delta</p>');
    });
    const ai = publishedOfficeAiEditor('d-ai');
    expect(ai?.kind).toBe('doc');
    let got: unknown;
    act(() => {
      got = run(ai as DocAi, editor);
    });
    expect(got).toEqual(expected);
    unmount();
    expect(publishedOfficeAiEditor('d-ai')).toBeUndefined();
  });

  it('puts no AI answer into the document of a member who may only read', () => {
    render(<DocEditor session={fakeSession()} user={user} canWrite={false} title="Doc" documentId="d-ai" />);
    act(() => {
      editorOf().commands.setContent('<p>Kept</p>');
      (publishedOfficeAiEditor('d-ai') as DocAi).insertHtml('<p>More</p>', 'end');
    });
    expect(editorOf().getText()).toBe('Kept');
  });

  it('saves exports under the safe title through the shared download', async () => {
    exchange.downloadOfficeText.mockResolvedValue('x');
    render(<DocEditor session={fakeSession()} user={user} canWrite title="Q3 Report: Sales & Costs" documentId="d1" />);
    act(() => {
      editorOf().commands.setContent('<p>One</p><p>Two</p>');
    });
    fireEvent.click(screen.getByTitle('Export as plain text'));
    fireEvent.click(screen.getByTitle('Export as HTML'));
    expect(exchange.downloadOfficeText.mock.calls[0]).toEqual(['Q3-Report-Sales-Costs.txt', 'One\n\nTwo']);
    expect(exchange.downloadOfficeText.mock.calls[1]?.[0]).toBe('Q3-Report-Sales-Costs.html');
    expect(exchange.downloadOfficeText.mock.calls[1]?.[2]).toBe('text/html');
  });

  it('a .docx import reports its limits and keeps the upload; when keeping fails the content stays as it was', async () => {
    const d = await import('docx');
    const docx = await d.Packer.toBlob(new d.Document({ sections: [{ children: [new d.Paragraph('From Word')] }] }));
    const file = new File([docx], 'in.docx');
    exchange.OfficeImportReport.mockResolvedValue({ unsupported: ['Tracked changes', 'Content controls'] });
    exchange.preserveSourceFile.mockRejectedValueOnce(new Error('Upload failed')).mockResolvedValueOnce('f1');
    render(<DocEditor session={fakeSession()} user={user} canWrite title="Doc" documentId="d1" />);
    act(() => {
      editorOf().commands.setContent('<p>Before</p>');
    });
    const input = document.querySelector('input[accept^=".docx"]') as HTMLInputElement;
    const choose = () => fireEvent.change(input, { target: { files: [file] } });
    const messages = () => toastStore.getState().toasts.map((t) => t.message);

    choose();
    await waitFor(() => expect(messages()).toContain('Upload failed'));
    expect(editorOf().getText()).toBe('Before');

    choose();
    await waitFor(() => expect(messages()).toContain('Imported in.docx'));
    expect(messages()).toContain('Imported with limitations: Tracked changes, Content controls');
    expect(exchange.preserveSourceFile).toHaveBeenLastCalledWith('d1', file, 'docx');
    expect(editorOf().getText()).toBe('From Word');
  });

  const huge = () => Object.defineProperty(new File(['PK'], 'huge.docx'), 'size', { value: 51 * 1024 * 1024 });
  it.each([
    ['a broken .docx fails at the package report', () => new File(['no zip'], 'broken.docx'), 'broken.docx is not a readable .docx file.', 1],
    ['a .docx over the size limit is refused before the package is opened', huge, 'That file is too large to import (the limit is 50 MB).', 0],
  ])('%s and keeps nothing', async (_name, make, message, reports) => {
    exchange.OfficeImportReport.mockRejectedValue(new Error('broken.docx is not a readable .docx file.'));
    render(<DocEditor session={fakeSession()} user={user} canWrite title="Doc" documentId="d1" />);
    fireEvent.change(document.querySelector('input[accept^=".docx"]')!, { target: { files: [make()] } });
    await waitFor(() => expect(toastStore.getState().toasts.map((t) => t.message)).toContain(message));
    expect(exchange.OfficeImportReport).toHaveBeenCalledTimes(reports);
    expect(exchange.preserveSourceFile).not.toHaveBeenCalled();
  });
});

type DocAi = import('../ai_assist').DocAiEditor;
type Editor = import('@tiptap/core').Editor;
