/**
 * Benchmark page for the document editor (never part of the application build): a 50-page
 * document in an editor view on the page, with changes tracked. `runDocPaintBench(n)` types one
 * word over a selection n times and times each from the start of the transaction to the frame
 * after it was painted (two animation frames), so the view's update and the browser's layout and
 * paint count, not only the model.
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
  let at = 500;
  for (let i = 0; i < count; i++) {
    const pos = (at = (at * 7919) % 40_000) + 10;
    // The edit lands on screen: the view scrolls to it as a member's typing would.
    editor.chain().setTextSelection({ from: pos, to: pos + 3 }).scrollIntoView().run();
    await frame();
    await frame();
    const started = performance.now();
    editor.chain().insertContent('new').run();
    await frame();
    await frame();
    times.push(performance.now() - started);
  }
  times.sort((a, b) => a - b);
  const pick = (q: number) => times[Math.min(times.length - 1, Math.floor(q * times.length))]!;
  return { edits: count, paragraphs: editor.state.doc.childCount, p50: pick(0.5), p95: pick(0.95), max: times[times.length - 1]! };
}

Object.assign(window, { runDocPaintBench });
