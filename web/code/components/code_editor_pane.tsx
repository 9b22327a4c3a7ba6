// The editor of one file: Monaco with review markers, comment and suggestion actions, problems and, for a live file, the shared text.
import { useEffect, useRef, useState } from 'react';
import Editor, { type OnMount } from '@monaco-editor/react';
import { MonacoBinding } from 'y-monaco';
import type * as Monaco from 'monaco-editor';
import type { CodeCollabBinding } from '../collab/bindings';
import type { CodePeer, CodeProblem, CodeReviewMarker, CodeSelectionRange } from '../types';
import { setUpMonaco } from './monaco_setup';
import { CODE_EDITOR_TEXT as T } from './texts';

const monaco = setUpMonaco();

export interface CodeEditorPaneProps {
  path: string;
  language: string;
  value?: string;
  readOnly: boolean;
  collab?: { binding: CodeCollabBinding; onPeers(peers: CodePeer[]): void; onStatus(synced: boolean): void };
  markers: CodeReviewMarker[];
  revealLine?: number | null;
  onChange?(text: string): void;
  onSave?(): void;
  onAddComment?(range: CodeSelectionRange): void;
  onSuggest?(range: CodeSelectionRange): void;
  onProblemsChange?(problems: CodeProblem[]): void;
}

function selectionRange(editor: Monaco.editor.IStandaloneCodeEditor): CodeSelectionRange | null {
  const selection = editor.getSelection();
  const model = editor.getModel();
  if (!selection || !model) return null;
  return { startLine: selection.startLineNumber, endLine: selection.endLineNumber, selectedText: model.getValueInRange(selection) };
}

const severityOf = (s: Monaco.MarkerSeverity): CodeProblem['severity'] =>
  s === monaco.MarkerSeverity.Error ? 'error' : s === monaco.MarkerSeverity.Warning ? 'warning' : 'info';

/** The coloured carets and selections of the other members, by their awareness client ids. */
function peerStyles(peers: CodePeer[]): string {
  return peers
    .map(({ clientId, user }) => {
      const color = /^#[0-9a-f]{6}$/i.test(user.color) ? user.color : '#888888';
      return `.yRemoteSelection-${clientId}{background-color:${color}40}.yRemoteSelectionHead-${clientId}{position:absolute;border-left:2px solid ${color};height:100%;box-sizing:border-box}`;
    })
    .join('');
}

export function peersOf(binding: CodeCollabBinding): CodePeer[] {
  const peers: CodePeer[] = [];
  binding.awareness.getStates().forEach((state, clientId) => {
    const user = (state as { user?: CodePeer['user'] }).user;
    if (clientId !== binding.doc.clientID && user) peers.push({ clientId, user });
  });
  return peers;
}

export function CodeEditorPane(props: CodeEditorPaneProps) {
  const editorRef = useRef<Monaco.editor.IStandaloneCodeEditor | null>(null);
  const decorations = useRef<Monaco.editor.IEditorDecorationsCollection | null>(null);
  const latest = useRef(props);
  latest.current = props;
  const [styles, setStyles] = useState('');
  const cleanup = useRef<Array<() => void>>([]);

  const onMount: OnMount = (editor) => {
    editorRef.current = editor;
    decorations.current = editor.createDecorationsCollection([]);
    editor.addCommand(monaco.KeyMod.CtrlCmd | monaco.KeyCode.KeyS, () => latest.current.onSave?.());
    for (const [id, label, order, pick] of [
      ['code.addComment', T.addComment, 1, () => latest.current.onAddComment],
      ['code.suggest', T.suggest, 2, () => latest.current.onSuggest],
    ] as const) {
      const action = editor.addAction({
        id, label, contextMenuGroupId: 'code', contextMenuOrder: order,
        run: (ed) => {
          const range = selectionRange(ed as Monaco.editor.IStandaloneCodeEditor);
          const selection = ed.getSelection();
          if (!range || !selection || selection.isEmpty()) return;
          pick()?.(range);
        },
      });
      cleanup.current.push(() => action.dispose());
    }
    const model = editor.getModel();
    const report = () => {
      if (!model || model.isDisposed()) return;
      latest.current.onProblemsChange?.(monaco.editor.getModelMarkers({ resource: model.uri }).map((m) => ({ severity: severityOf(m.severity), message: m.message, line: m.startLineNumber, column: m.startColumn })));
    };
    report();
    const markers = monaco.editor.onDidChangeMarkers((uris) => {
      if (model && uris.some((u) => u.toString() === model.uri.toString())) report();
    });
    cleanup.current.push(() => markers.dispose());

    const collab = latest.current.collab;
    if (collab && model) {
      const { binding } = collab;
      const monacoBinding = new MonacoBinding(binding.text, model, new Set([editor]), binding.awareness);
      // Awareness changes with every caret move; the page hears only when who is here changes.
      let seen = '';
      const announcePeers = () => {
        const peers = peersOf(binding);
        const signature = JSON.stringify(peers);
        if (signature === seen) return;
        seen = signature;
        setStyles(peerStyles(peers));
        latest.current.collab?.onPeers(peers);
      };
      announcePeers();
      binding.awareness.on('change', announcePeers);
      const onSync = (synced: boolean) => latest.current.collab?.onStatus(synced);
      const onStatusEvent = () => latest.current.collab?.onStatus(binding.provider.synced);
      binding.provider.on('sync', onSync);
      binding.provider.on('status', onStatusEvent);
      cleanup.current.push(() => {
        binding.awareness.off('change', announcePeers);
        binding.provider.off('sync', onSync);
        binding.provider.off('status', onStatusEvent);
        monacoBinding.destroy();
        latest.current.collab?.onPeers([]);
      });
      editor.focus();
    }
  };

  useEffect(() => () => {
    for (const step of cleanup.current.splice(0)) step();
  }, []);

  useEffect(() => {
    decorations.current?.set(
      props.markers.map((m) => ({
        range: new monaco.Range(m.startLine, 1, m.endLine, 1),
        options: {
          isWholeLine: true,
          glyphMarginClassName: m.kind === 'comment' ? 'code-comment-glyph' : 'code-suggestion-glyph',
          className: m.kind === 'comment' ? 'code-comment-line' : 'code-suggestion-line',
        },
      })),
    );
  }, [props.markers]);

  useEffect(() => {
    const editor = editorRef.current;
    if (!editor || !props.revealLine) return;
    editor.revealLineInCenter(props.revealLine);
    editor.setPosition({ lineNumber: props.revealLine, column: 1 });
    editor.focus();
  }, [props.revealLine]);

  return (
    <div className="relative h-full w-full" data-testid="code-editor">
      <style>{`${styles}.code-comment-glyph{width:8px!important;height:8px!important;margin:6px 0 0 6px;border-radius:50%;background:var(--color-primary,#6366f1);cursor:pointer}.code-suggestion-glyph{width:8px!important;height:8px!important;margin:6px 0 0 6px;border-radius:2px;background:var(--color-warning,#d69e2e);cursor:pointer}.code-comment-line{background:#6366f114}.code-suggestion-line{background:#d69e2e14}`}</style>
      <Editor
        path={props.path}
        language={props.language || 'plaintext'}
        theme="vs-dark"
        value={props.collab ? undefined : props.value}
        onChange={props.collab ? undefined : (text) => latest.current.onChange?.(text ?? '')}
        onMount={onMount}
        loading={<div className="p-4 text-sm text-text-muted">{T.loading}</div>}
        options={{
          readOnly: props.readOnly,
          minimap: { enabled: true },
          glyphMargin: true,
          fontSize: 13,
          tabSize: 2,
          automaticLayout: true,
          scrollBeyondLastLine: false,
          wordWrap: 'off',
          renderWhitespace: 'selection',
          padding: { top: 8 },
        }}
      />
    </div>
  );
}

export default CodeEditorPane;
