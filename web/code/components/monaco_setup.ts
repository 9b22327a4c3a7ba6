// Monaco's language workers, bundled by Vite into the app's own assets, and the editor wrapper pointed
// at this bundled Monaco, so no editor code is fetched from the network.
import * as monaco from 'monaco-editor';
import { loader } from '@monaco-editor/react';
import EditorWorker from 'monaco-editor/editor/editor.worker?worker';
import JsonWorker from 'monaco-editor/language/json/json.worker?worker';
import CssWorker from 'monaco-editor/language/css/css.worker?worker';
import HtmlWorker from 'monaco-editor/language/html/html.worker?worker';
import TsWorker from 'monaco-editor/language/typescript/ts.worker?worker';

/** The worker of a language label. */
export function codeWorkerFor(label: string): Worker {
  if (label === 'json') return new JsonWorker();
  if (label === 'css' || label === 'scss' || label === 'less') return new CssWorker();
  if (label === 'html' || label === 'handlebars' || label === 'razor') return new HtmlWorker();
  if (label === 'typescript' || label === 'javascript') return new TsWorker();
  return new EditorWorker();
}

let done = false;

export function setUpMonaco(): typeof monaco {
  if (!done) {
    (self as unknown as { MonacoEnvironment: { getWorker(id: string, label: string): Worker } }).MonacoEnvironment = { getWorker: (_id, label) => codeWorkerFor(label) };
    loader.config({ monaco });
    done = true;
  }
  return monaco;
}
