import { useEffect, useState } from 'react';
import type { FileRecord } from '../../api';
import { downloadFile } from '../../files';
import { convertDocument, type ConvertedDocument } from '../lib/convert_document';
import { documentFormat, MAX_CONVERTED_BYTES } from '../lib/preview_kind';
import { PREVIEW_TEXT } from '../texts';
import { PreviewTable } from './preview_table';
import './document_style.css';

type RenderState = { step: 'loading' } | { step: 'done'; document: ConvertedDocument } | { step: 'fallback'; failed: boolean };

export function textPreviewOf(file: FileRecord): string | null {
  const text = (file.metadata as { textPreview?: unknown } | undefined)?.textPreview;
  return typeof text === 'string' && text.trim() !== '' ? text : null;
}

/** The extracted text, else the note that there is nothing to show. */
export function ExtractedText({ file, failed = false }: { file: FileRecord; failed?: boolean }) {
  const text = textPreviewOf(file);
  if (text) return <pre className="max-h-[60vh] overflow-auto rounded-md bg-surface p-3 text-xs whitespace-pre-wrap text-text">{text}</pre>;
  return <p className="py-6 text-center text-sm text-text-secondary">{failed ? PREVIEW_TEXT.documentFailed : PREVIEW_TEXT.documentEmpty}</p>;
}

/**
 * Word documents, spreadsheets, delimited text and HTML converted in the
 * client; the extracted text for plain text, files over 50 MiB (never
 * downloaded) and every failure.
 */
export function DocumentRenderer({ file }: { file: FileRecord }) {
  const format = documentFormat(file);
  const target = format !== 'text' && file.size <= MAX_CONVERTED_BYTES ? format : null;
  const [state, setState] = useState<RenderState>({ step: 'loading' });

  useEffect(() => {
    if (target === null) return;
    let cancelled = false;
    setState({ step: 'loading' });
    downloadFile(file.id)
      .then((blob) => convertDocument(target, blob, file.originalName))
      .then(
        (document) => {
          if (cancelled) return;
          const empty = document.kind === 'html' ? document.html.trim() === '' : document.table.header.length === 0;
          setState(empty ? { step: 'fallback', failed: false } : { step: 'done', document });
        },
        () => !cancelled && setState({ step: 'fallback', failed: true }),
      );
    return () => {
      cancelled = true;
    };
  }, [file.id, file.originalName, target]);

  if (target === null) return <ExtractedText file={file} />;
  if (state.step === 'loading') return <PreviewSpinner />;
  if (state.step === 'fallback') return <ExtractedText file={file} failed={state.failed && !textPreviewOf(file)} />;
  const { document } = state;
  if (document.kind === 'table') return <PreviewTable table={document.table} note={document.note} />;
  return (
    <div className="max-h-[65vh] overflow-auto rounded-md border border-border bg-white p-6 shadow-sm">
      {/* sanitised by sanitizeHtml before it gets here */}
      <div className="fdp-doc" data-testid="document-html" dangerouslySetInnerHTML={{ __html: document.html }} />
    </div>
  );
}

export function PreviewSpinner() {
  return (
    <div className="flex justify-center py-10" role="status" aria-label={PREVIEW_TEXT.loading}>
      <span className="size-6 animate-spin rounded-full border-2 border-border border-t-primary" />
    </div>
  );
}
