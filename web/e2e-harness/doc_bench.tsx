/**
 * Benchmark page for the document editor (never part of the application build): a 50-page
 * document in an editor view on the page, with changes tracked. `runDocPaintBench(n)` types one
 * word over a selection n times and times each two ways: to the end of the view's DOM update with
 * its layout forced, and to the frame after it was painted (two animation frames, so the frame
 * timing of the browser is part of that figure), so the view and the browser count, not only the model.
 */
import * as Y from 'yjs';
import { Editor } from '@tiptap/core';
import Collaboration from '@tiptap/extension-collaboration';
import '../app/styles.css';
import '../office/doc/editor.css';
import { documentExtensions } from '../office/doc/schema';
import { TrackChanges } from '../office/doc/track_changes';

const words = 'the quick brown fox jumps over the lazy dog and keeps running through the long field until evening comes back home again tonight'.split(' ');
const root = document.getElementById('root')!;
root.className = 'mx-auto max-w-3xl p-8';
const element = document.createElement('div');
root.append(element);
const doc = new Y.Doc();
const editor = new Editor({ element, editorProps: { attributes: { class: 'office-doc-content' } }, extensions: [...documentExtensions(), Collaboration.configure({ document: doc, field: 'default' }), TrackChanges] });
editor.commands.setContent({ type: 'doc', content: Array.from({ length: 1000 }, (_, i) => ({ type: 'paragraph', content: [{ type: 'text', text: `${i} ${words.slice(0, 24).join(' ')}` }] })) });
editor.commands.setTrackAuthor({ name: 'Bench', id: 'bench' });
editor.commands.setTrackChanges(true);

const frame = () => new Promise<void>((resolve) => requestAnimationFrame(() => resolve()));

async function runDocPaintBench(count: number) {
  const times: number[] = [];
  const layouts: number[] = [];
  let at = 500;
  for (let i = 0; i < count; i++) {
    const pos = (at = (at * 7919) % 40_000) + 10;
    // The edit lands on screen: the view scrolls to it as a member's typing would.
    editor.chain().setTextSelection({ from: pos, to: pos + 3 }).scrollIntoView().run();
    await frame();
    await frame();
    const started = performance.now();
    editor.chain().insertContent('new').run();
    // The view's DOM update and the layout it needs, forced at once (the frame waits below add
    // the browser's frame timing on top).
    void root.offsetHeight;
    layouts.push(performance.now() - started);
    await frame();
    await frame();
    times.push(performance.now() - started);
  }
  const pick = (list: number[], q: number) => [...list].sort((a, b) => a - b)[Math.min(list.length - 1, Math.floor(q * list.length))]!;
  return {
    edits: count, paragraphs: editor.state.doc.childCount,
    layoutP50: pick(layouts, 0.5), layoutP95: pick(layouts, 0.95), frameP50: pick(times, 0.5), frameP95: pick(times, 0.95), frameMax: pick(times, 1),
  };
}

Object.assign(window, { runDocPaintBench });
