// The read-only side-by-side diff of two texts of one file.
import { DiffEditor } from '@monaco-editor/react';
import { setUpMonaco } from './monaco_setup';

setUpMonaco();

export function CodeDiffPane({ language, original, modified }: { language: string; original: string; modified: string }) {
  return (
    <DiffEditor
      language={language || 'plaintext'}
      theme="vs-dark"
      original={original}
      modified={modified}
      options={{ readOnly: true, renderSideBySide: true, minimap: { enabled: false }, fontSize: 13, automaticLayout: true, scrollBeyondLastLine: false }}
    />
  );
}

export default CodeDiffPane;
