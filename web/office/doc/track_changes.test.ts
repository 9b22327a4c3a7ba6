// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { yUndoPluginKey } from '@tiptap/y-tiptap';
import { currentChange, pendingChanges, pendingLabel, resolveChanges, stepChange } from './track_changes';
import { findText, linkedClients, p, type TestClient } from './test_editors';

let clients: TestClient[] = [];
afterEach(() => {
  for (const c of clients) c.editor.destroy();
  clients = [];
});

/** Two members on one document; the first writes with tracking on. */
function setup(text = 'the old word') {
  clients = linkedClients(2);
  const [a, b] = clients as [TestClient, TestClient];
  a.editor.commands.setContent(p(text));
  a.editor.commands.setTrackAuthor({ name: 'Olivia', id: 'u-olivia' });
  a.editor.commands.setTrackChanges(true);
  return { a, b };
}

/** Replaces a word the way typing over a selection does. */
function replaceWord({ editor }: TestClient, word: string, by: string) {
  const { from, to } = findText(editor, word);
  editor.chain().setTextSelection({ from, to }).insertContent(by).run();
}

const marked = ({ editor }: TestClient, kind: 'trackInsertion' | 'trackDeletion') => {
  const out: string[] = [];
  editor.state.doc.descendants((node) => {
    if (node.isText && node.marks.some((m) => m.type.name === kind)) out.push(node.text!);
  });
  return out.join('|');
};

describe('tracked changes', () => {
  it('keeps a replaced word struck through and marks the new one, on both members', () => {
    const { a, b } = setup();
    replaceWord(a, 'old', 'new');
    for (const client of [a, b]) {
      expect(client.editor.getText()).toBe('the oldnew word');
      expect(marked(client, 'trackDeletion')).toBe('old');
      expect(marked(client, 'trackInsertion')).toBe('new');
    }
    const changes = pendingChanges(b.editor.state.doc);
    expect(changes.map((c) => [c.kind, c.author, c.authorId])).toEqual([['deletion', 'Olivia', 'u-olivia'], ['insertion', 'Olivia', 'u-olivia']]);
  });

  it.each([
    ['reject all restores the text before the edit', false, 'the old word'],
    ['accept all keeps the new text without marks', true, 'the new word'],
  ])('%s (done by the other member)', (_name, accept, expected) => {
    const { a, b } = setup();
    replaceWord(a, 'old', 'new');
    b.editor.view.dispatch(resolveChanges(b.editor.state, pendingChanges(b.editor.state.doc), accept)!);
    for (const client of [a, b]) {
      expect(client.editor.getText()).toBe(expected);
      expect(pendingChanges(client.editor.state.doc)).toEqual([]);
    }
  });

  it('accepting only the deletion removes the struck text and leaves the insertion pending', () => {
    const { a, b } = setup();
    replaceWord(a, 'old', 'new');
    const deletion = pendingChanges(b.editor.state.doc).filter((c) => c.kind === 'deletion');
    b.editor.view.dispatch(resolveChanges(b.editor.state, deletion, true)!);
    expect(a.editor.getText()).toBe('the new word');
    expect(pendingChanges(a.editor.state.doc).map((c) => c.kind)).toEqual(['insertion']);
  });

  it('keeps deleted text struck through, with the caret before it after a backward delete', () => {
    const { a, b } = setup();
    const { from, to } = findText(a.editor, 'old ');
    a.editor.commands.setTextSelection(to);
    for (let i = 0; i < 4; i++) a.editor.commands.joinBackward() || a.editor.commands.deleteRange({ from: a.editor.state.selection.from - 1, to: a.editor.state.selection.from });
    expect(b.editor.getText()).toBe('the old word');
    expect(marked(b, 'trackDeletion')).toBe('old ');
    expect(a.editor.state.selection.from).toBe(from);
  });

  it('does not track the other member, nor edits arriving from them', () => {
    const { a, b } = setup();
    b.editor.commands.insertContentAt(findText(b.editor, 'word').to, ' more');
    expect(a.editor.getText()).toBe('the old word more');
    expect(pendingChanges(a.editor.state.doc)).toEqual([]);
  });

  it('deleting text the member inserted under tracking removes it for good', () => {
    const { a } = setup();
    a.editor.commands.insertContentAt(findText(a.editor, 'word').to, ' extra');
    const { from, to } = findText(a.editor, ' extra');
    a.editor.commands.deleteRange({ from, to });
    expect(a.editor.getText()).toBe('the old word');
    expect(pendingChanges(a.editor.state.doc)).toEqual([]);
  });

  it('undo takes back the edit together with its marks', () => {
    const { a, b } = setup();
    // The binding's undo merges edits closer than its capture time; a stop keeps the set-up apart.
    yUndoPluginKey.getState(a.editor.state)!.undoManager.stopCapturing();
    replaceWord(a, 'old', 'new');
    a.editor.commands.undo();
    for (const client of [a, b]) {
      expect(client.editor.getText()).toBe('the old word');
      expect(pendingChanges(client.editor.state.doc)).toEqual([]);
    }
  });

  it('merges touching marks of one author and picks the current change', () => {
    const { a } = setup('abc');
    a.editor.commands.insertContentAt(4, 'x');
    a.editor.commands.insertContentAt(5, 'y');
    const changes = pendingChanges(a.editor.state.doc);
    expect(changes).toHaveLength(1);
    expect(pendingLabel(changes.length)).toBe('1 pending change');
    expect(pendingLabel(2)).toBe('2 pending changes');
    expect(currentChange(changes, 1, null)).toBe(changes[0]);
    expect(stepChange(changes, changes[0]!, 1)).toBe(changes[0]);
  });
});
