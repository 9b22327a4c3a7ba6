/** Test helpers: headless document editors bound to shared documents that exchange their updates. */
import * as Y from 'yjs';
import { Editor, type JSONContent } from '@tiptap/core';
import Collaboration from '@tiptap/extension-collaboration';
import { documentExtensions } from './schema';
import { TrackChanges } from './track_changes';

export interface TestClient {
  doc: Y.Doc;
  editor: Editor;
}

/** Two or more clients whose shared documents pass every update to each other at once. */
export function linkedClients(count: number, now: () => number = () => 1_000): TestClient[] {
  const clients: TestClient[] = [];
  for (let i = 0; i < count; i++) {
    const doc = new Y.Doc();
    const editor = new Editor({
      element: document.createElement('div'),
      extensions: [...documentExtensions(), Collaboration.configure({ document: doc, field: 'default' }), TrackChanges.configure({ now })],
    });
    clients.push({ doc, editor });
  }
  for (const a of clients) {
    a.doc.on('update', (update: Uint8Array, origin: unknown) => {
      if (origin === 'peer') return;
      for (const b of clients) if (b !== a) Y.applyUpdate(b.doc, update, 'peer');
    });
  }
  return clients;
}

/** One editor on a shared document, with content. */
export function clientWith(content: JSONContent | string): TestClient {
  const [client] = linkedClients(1);
  client!.editor.commands.setContent(content);
  return client!;
}

/** The positions of the first occurrence of a text in the document. */
export function findText(editor: Editor, text: string): { from: number; to: number } {
  let found: { from: number; to: number } | null = null;
  editor.state.doc.descendants((node, pos) => {
    if (found || !node.isText) return !found;
    const at = node.text!.indexOf(text);
    if (at >= 0) found = { from: pos + at, to: pos + at + text.length };
    return false;
  });
  if (!found) throw new Error(`text not found: ${text}`);
  return found;
}

export const p = (...texts: string[]): JSONContent => ({ type: 'doc', content: texts.map((t) => ({ type: 'paragraph', content: t ? [{ type: 'text', text: t }] : [] })) });
