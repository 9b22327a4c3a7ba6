/**
 * A fenced code block: file name header, copy and download buttons, line numbers and highlighting.
 * This module pulls in the highlighter and is loaded lazily through ./code_block.
 */
import { useEffect, useMemo, useRef, useState } from 'react';
import { Check, Copy, Download, FileCode } from 'lucide-react';
import { Button, cn } from '@zentrova-one/ui';
import { codeFileName, highlightLanguageOf } from '../lib/code_files';
import type { CodeBlock } from '../lib/fences';
import { highlightToMarkup } from '../lib/highlighter';
import { useMessageFormatSeams } from './format_seams';
import { markupToNodes } from './highlighted_code';
import { CODE_BLOCK_TEXT, COLLAPSED_LINE_COUNT, COPIED_NOTICE_MS } from './code_block_text';
import './code_theme.css';

const DOWNLOAD_TYPE = 'text/plain;charset=utf-8';

export default function CodeBlockView({ code, language, title }: CodeBlock) {
  const { saveBlobToDisk, copyToClipboard } = useMessageFormatSeams();
  const [expanded, setExpanded] = useState(false);
  const [copied, setCopied] = useState(false);
  const copiedTimer = useRef<ReturnType<typeof setTimeout>>(undefined);
  useEffect(() => () => clearTimeout(copiedTimer.current), []);

  const fileName = codeFileName(title, language);
  const lines = useMemo(() => code.split('\n'), [code]);
  const collapsible = lines.length > COLLAPSED_LINE_COUNT;
  const shownLines = collapsible && !expanded ? lines.slice(0, COLLAPSED_LINE_COUNT) : lines;
  const shownCode = shownLines.join('\n');
  const highlighted = useMemo(() => {
    const markup = highlightToMarkup(shownCode, highlightLanguageOf(language));
    return markup === null ? shownCode : markupToNodes(markup);
  }, [shownCode, language]);

  const copy = async () => {
    try {
      await copyToClipboard(code);
    } catch {
      return;
    }
    setCopied(true);
    clearTimeout(copiedTimer.current);
    copiedTimer.current = setTimeout(() => setCopied(false), COPIED_NOTICE_MS);
  };

  return (
    <figure className="my-1 min-w-0 overflow-hidden rounded-lg border border-border bg-surface-elevated text-text not-italic">
      <figcaption className="flex items-center gap-2 border-b border-border bg-surface px-3 py-1.5">
        <FileCode className="size-4 shrink-0 text-text-muted" aria-hidden />
        <span className="min-w-0 flex-1 truncate font-mono text-xs text-text-secondary">{fileName}</span>
        <Button variant="ghost" size="sm" className="h-7 px-2" onClick={() => void copy()}>
          {copied ? <Check aria-hidden /> : <Copy aria-hidden />}
          {copied ? CODE_BLOCK_TEXT.copied : CODE_BLOCK_TEXT.copy}
        </Button>
        <Button
          variant="ghost"
          size="sm"
          className="h-7 px-2"
          aria-label={`${CODE_BLOCK_TEXT.download} ${fileName}`}
          onClick={() => saveBlobToDisk(new Blob([code], { type: DOWNLOAD_TYPE }), fileName)}
        >
          <Download aria-hidden />
          {CODE_BLOCK_TEXT.download}
        </Button>
      </figcaption>
      <div className="flex font-mono text-xs leading-5">
        <div
          aria-hidden
          className="shrink-0 select-none border-r border-border bg-surface px-2 py-2 text-right text-text-muted"
        >
          {shownLines.map((_, index) => (
            <div key={index}>{index + 1}</div>
          ))}
        </div>
        <pre className="zo-code min-w-0 flex-1 overflow-x-auto px-3 py-2">
          <code>{highlighted}</code>
        </pre>
      </div>
      {collapsible && (
        <div className="border-t border-border bg-surface px-3 py-1">
          <button
            type="button"
            className={cn('cursor-pointer text-xs font-medium text-primary hover:underline')}
            onClick={() => setExpanded((value) => !value)}
          >
            {expanded ? CODE_BLOCK_TEXT.showLess : CODE_BLOCK_TEXT.showAll(lines.length)}
          </button>
        </div>
      )}
    </figure>
  );
}
