/**
 * "Share a Code Snippet": title, language (chosen or guessed), code with line numbers, comment. The
 * fields are emptied only after the send was taken; a refused send keeps the dialog open with them.
 */
import { useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent } from 'react';
import { Button, Dialog, DialogContent, DialogHeader, DialogTitle, Input, cn } from '@zentrova-one/ui';
import { highlightLanguageOf } from '../../lib/code_files';
import { filterSnippetLanguages, snippetLanguageLabel, type SharedSnippet } from '../../lib/code_snippet';
import { guessLanguage } from '../../lib/language_guess';
import { markupToNodes } from '../highlighted_code';
import '../code_theme.css';
import { SNIPPET_TEXT } from './composer_text';

export interface CodeSnippetDialogProps {
  open: boolean;
  onOpenChange(open: boolean): void;
  sending: boolean;
  /** Resolves true when the send was taken (sent or queued). */
  onShare(snippet: SharedSnippet): Promise<boolean>;
}

export function CodeSnippetDialog({ open, onOpenChange, sending, onShare }: CodeSnippetDialogProps) {
  const [title, setTitle] = useState('');
  const [chosen, setChosen] = useState<string | null>(null);
  const [detected, setDetected] = useState('');
  const [code, setCode] = useState('');
  const [comment, setComment] = useState('');
  const [sharing, setSharing] = useState(false);
  const codeArea = useRef<HTMLTextAreaElement>(null);
  const caretAfterTab = useRef<number | null>(null);

  useLayoutEffect(() => {
    if (caretAfterTab.current === null || !codeArea.current) return;
    codeArea.current.setSelectionRange(caretAfterTab.current, caretAfterTab.current);
    caretAfterTab.current = null;
  }, [code]);

  useEffect(() => {
    let current = true;
    guessLanguage(code).then((id) => current && setDetected(id), () => current && setDetected(''));
    return () => void (current = false);
  }, [code]);

  const language = chosen ?? detected;
  const [markup, setMarkup] = useState<string | null>(null);
  useEffect(() => {
    let current = true;
    import('../../lib/highlighter').then(
      ({ highlightToMarkup }) => current && setMarkup(highlightToMarkup(code, highlightLanguageOf(language || 'plaintext'))),
      () => current && setMarkup(null),
    );
    return () => void (current = false);
  }, [code, language]);
  const lineCount = Math.max(1, code.split('\n').length);

  const onCodeKey = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key !== 'Tab') return;
    event.preventDefault();
    const { selectionStart: start, selectionEnd: end } = event.currentTarget;
    caretAfterTab.current = start + 2;
    setCode(code.slice(0, start) + '  ' + code.slice(end));
  };

  const share = async () => {
    setSharing(true);
    try {
      const taken = await onShare({ title: title.trim(), language, code: code.trimEnd(), comment: comment.trim() });
      if (!taken) return;
      setTitle('');
      setChosen(null);
      setCode('');
      setComment('');
      onOpenChange(false);
    } finally {
      setSharing(false);
    }
  };

  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>{SNIPPET_TEXT.title}</DialogTitle>
        </DialogHeader>
        <div className="grid gap-3">
          <div className="flex gap-2">
            <Input aria-label={SNIPPET_TEXT.titlePlaceholder} placeholder={SNIPPET_TEXT.titlePlaceholder} value={title}
              onChange={(e) => setTitle(e.target.value)} className="flex-1" />
            <LanguagePicker chosen={chosen} detected={detected} onChoose={setChosen} />
          </div>
          <div className="flex max-h-72 overflow-auto rounded-md border border-border bg-surface font-mono text-[13px] leading-5">
            <div aria-hidden className="px-2 py-2 text-right text-text-muted select-none">
              {Array.from({ length: lineCount }, (_, i) => <div key={i}>{i + 1}</div>)}
            </div>
            <div className="grid flex-1">
              <pre aria-hidden className="zo-code pointer-events-none col-start-1 row-start-1 m-0 bg-transparent py-2 pr-2 font-mono whitespace-pre text-text">
                {markup === null ? code : markupToNodes(markup)}
                {'\n'}
              </pre>
              <textarea ref={codeArea} aria-label={SNIPPET_TEXT.code} value={code} spellCheck={false} rows={Math.max(6, lineCount)}
                onChange={(e) => setCode(e.target.value)} onKeyDown={onCodeKey}
                className="col-start-1 row-start-1 resize-none overflow-hidden bg-transparent py-2 pr-2 font-mono whitespace-pre text-transparent caret-text outline-none" />
            </div>
          </div>
          <textarea aria-label={SNIPPET_TEXT.commentPlaceholder} placeholder={SNIPPET_TEXT.commentPlaceholder} value={comment}
            onChange={(e) => setComment(e.target.value)} rows={2}
            className="resize-none rounded-md border border-border bg-surface px-3 py-2 text-sm text-text outline-none placeholder:text-text-muted" />
          <div className="flex justify-end gap-2">
            <Button variant="secondary" onClick={() => onOpenChange(false)}>{SNIPPET_TEXT.cancel}</Button>
            <Button disabled={code.trim() === '' || sending || sharing} onClick={share}>{SNIPPET_TEXT.share}</Button>
          </div>
        </div>
      </DialogContent>
    </Dialog>
  );
}

function LanguagePicker({ chosen, detected, onChoose }: { chosen: string | null; detected: string; onChoose(id: string | null): void }) {
  const [open, setOpen] = useState(false);
  const [search, setSearch] = useState('');
  const rows = filterSnippetLanguages(search);
  const shown =
    chosen !== null ? snippetLanguageLabel(chosen) || SNIPPET_TEXT.plainText
    : detected ? `${SNIPPET_TEXT.autoDetect} (${snippetLanguageLabel(detected)})`
    : SNIPPET_TEXT.autoDetect;
  const pick = (id: string | null) => {
    onChoose(id);
    setOpen(false);
    setSearch('');
  };
  return (
    <div className="relative">
      <Button variant="secondary" aria-haspopup="listbox" aria-expanded={open} onClick={() => setOpen(!open)}>{shown}</Button>
      {open && (
        <div className="absolute right-0 z-10 mt-1 w-56 rounded-md border border-border bg-surface-elevated p-1 shadow-lg">
          <Input autoFocus aria-label={SNIPPET_TEXT.search} placeholder={SNIPPET_TEXT.search} value={search}
            onChange={(e) => setSearch(e.target.value)} className="mb-1 h-8" />
          <ul role="listbox" aria-label={SNIPPET_TEXT.language} className="max-h-56 overflow-y-auto text-sm">
            <Row selected={chosen === null} onClick={() => pick(null)}>{SNIPPET_TEXT.autoDetect}</Row>
            {rows.map((l) => (
              <Row key={l.label} selected={chosen === l.id} onClick={() => pick(l.id)}>{l.label}</Row>
            ))}
            {rows.length === 0 && <li className="px-2 py-1 text-text-muted">{SNIPPET_TEXT.noMatch}</li>}
          </ul>
        </div>
      )}
    </div>
  );
}

function Row({ selected, onClick, children }: { selected: boolean; onClick(): void; children: string }) {
  return (
    <li role="option" aria-selected={selected} onClick={onClick}
      className={cn('cursor-pointer rounded px-2 py-1 text-text hover:bg-border/50', selected && 'font-semibold')}>
      {children}
    </li>
  );
}
