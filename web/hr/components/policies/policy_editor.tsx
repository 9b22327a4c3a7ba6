import { useEffect, useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import {
  AlignCenter, AlignLeft, AlignRight, Bold, Eraser, Italic, Link, List, ListOrdered, Maximize2, Minimize2, Minus, Quote, Redo2, Strikethrough, Table, Underline, Undo2, Unlink,
} from 'lucide-react';
import { downloadFile } from '../../../app/files';
import { Button, cn } from '@zentrova-one/ui';
import { formatCalendarDate } from '@zentrova-one/kit';
import { policyWordCount, serialisePolicy } from '../../lib/policies/content';

export const SWATCHES = ['#17172b', '#b91c1c', '#c2410c', '#a16207', '#15803d', '#1d4ed8', '#6d28d9', '#be185d'];

/** A link target as entered: without http://, https:// or mailto: it gets "https://" in front. */
export const withScheme = (target: string): string => {
  const t = target.trim();
  return /^(https?:\/\/|mailto:)/i.test(t) ? t : `https://${t}`;
};

const TABLE_HTML =
  '<table><tr><th>Column 1</th><th>Column 2</th><th>Column 3</th></tr><tr><td><br></td><td><br></td><td><br></td></tr><tr><td><br></td><td><br></td><td><br></td></tr></table><p><br></p>';

export interface PolicyEditorProps {
  body: string;
  setBody: (body: string) => void;
  title: string;
  effectiveDate: string;
  brand: string;
  /** The organisation's logo file, shown when it is an image. */
  logoFileId?: string | null;
}

/** The organisation's logo as an object address, released when the logo changes or the editor closes. */
function useLogo(fileId: string | null | undefined): string | null {
  const [url, setUrl] = useState<string | null>(null);
  useEffect(() => {
    if (!fileId) return;
    let alive = true;
    let made: string | null = null;
    downloadFile(fileId)
      .then((blob) => {
        if (!alive || !blob.type.startsWith('image/')) return;
        made = URL.createObjectURL(blob);
        setUrl(made);
      })
      .catch(() => undefined);
    return () => {
      alive = false;
      if (made) URL.revokeObjectURL(made);
      setUrl(null);
    };
  }, [fileId]);
  return url;
}

function Tool({ label, onApply, children, pressed }: { label: string; onApply: () => void; children: ReactNode; pressed?: boolean }) {
  return (
    <Button
      type="button"
      variant="ghost"
      size="icon"
      className="size-7"
      aria-label={label}
      title={label}
      aria-pressed={pressed}
      // Keeps the selection in the surface while the toolbar is clicked.
      onMouseDown={(e) => e.preventDefault()}
      onClick={onApply}
    >
      {children}
    </Button>
  );
}

/** The policy body's editor: an editing surface with its toolbar inside a preview of the printed policy. */
export function PolicyEditor({ body, setBody, title, effectiveDate, brand, logoFileId }: PolicyEditorProps) {
  const surface = useRef<HTMLDivElement>(null);
  const saved = useRef<Range | null>(null);
  const [expanded, setExpanded] = useState(false);
  const [linking, setLinking] = useState<string | null>(null);
  const [empty, setEmpty] = useState(!body);
  const logo = useLogo(logoFileId);
  const initial = useRef(body);

  // The initial body is loaded into the surface once; afterwards the surface is the source.
  useLayoutEffect(() => {
    if (surface.current) surface.current.innerHTML = initialHtml(initial.current);
  }, []);

  useEffect(() => {
    const keep = () => {
      const sel = document.getSelection();
      if (sel && sel.rangeCount > 0 && surface.current?.contains(sel.getRangeAt(0).commonAncestorContainer)) saved.current = sel.getRangeAt(0).cloneRange();
    };
    document.addEventListener('selectionchange', keep);
    return () => document.removeEventListener('selectionchange', keep);
  }, []);

  const report = () => {
    if (!surface.current) return;
    const stored = serialisePolicy(surface.current);
    setEmpty(stored === '');
    setBody(stored);
  };

  const restore = () => {
    surface.current?.focus();
    const sel = document.getSelection();
    if (saved.current && sel) {
      sel.removeAllRanges();
      sel.addRange(saved.current);
    }
  };

  const run = (command: string, value?: string) => {
    restore();
    // The browser's editing commands act on the restored selection; the result is read back as the format.
    document.execCommand?.('styleWithCSS', false, 'false');
    document.execCommand?.(command, false, value);
    report();
  };

  const applyLink = () => {
    if (linking?.trim()) run('createLink', withScheme(linking));
    setLinking(null);
  };

  const words = policyWordCount(body);
  return (
    <div className={cn('rounded-lg border border-border bg-surface', expanded && 'fixed inset-4 z-50 overflow-auto bg-background shadow-xl')}>
      <div role="toolbar" aria-label="Formatting" className="flex flex-wrap items-center gap-0.5 border-b border-border p-1">
        <select
          aria-label="Paragraph style"
          className="h-7 rounded border border-border bg-surface px-1 text-xs"
          defaultValue="p"
          onMouseDown={() => restore()}
          onChange={(e) => {
            run('formatBlock', e.target.value);
            e.target.value = 'p';
          }}
        >
          <option value="p">Normal text</option>
          <option value="h2">Section heading</option>
          <option value="h3">Subheading</option>
        </select>
        <Tool label="Bold" onApply={() => run('bold')}><Bold aria-hidden /></Tool>
        <Tool label="Italic" onApply={() => run('italic')}><Italic aria-hidden /></Tool>
        <Tool label="Underline" onApply={() => run('underline')}><Underline aria-hidden /></Tool>
        <Tool label="Strikethrough" onApply={() => run('strikeThrough')}><Strikethrough aria-hidden /></Tool>
        <div role="group" aria-label="Text color" className="flex items-center gap-0.5 px-1">
          {SWATCHES.map((c) => (
            <button key={c} type="button" aria-label={c} className="size-4 rounded-full border border-border" style={{ background: c }} onMouseDown={(e) => e.preventDefault()} onClick={() => run('foreColor', c)} />
          ))}
          <input type="color" aria-label="Custom" className="size-5" onChange={(e) => run('foreColor', e.target.value)} />
        </div>
        <Tool label="Bullet list" onApply={() => run('insertUnorderedList')}><List aria-hidden /></Tool>
        <Tool label="Numbered list" onApply={() => run('insertOrderedList')}><ListOrdered aria-hidden /></Tool>
        <Tool label="Quote" onApply={() => run('formatBlock', 'blockquote')}><Quote aria-hidden /></Tool>
        <Tool label="Divider" onApply={() => run('insertHorizontalRule')}><Minus aria-hidden /></Tool>
        <Tool label="Align left" onApply={() => run('justifyLeft')}><AlignLeft aria-hidden /></Tool>
        <Tool label="Align center" onApply={() => run('justifyCenter')}><AlignCenter aria-hidden /></Tool>
        <Tool label="Align right" onApply={() => run('justifyRight')}><AlignRight aria-hidden /></Tool>
        <Tool label="Insert link" onApply={() => setLinking('')}><Link aria-hidden /></Tool>
        <Tool label="Remove link" onApply={() => run('unlink')}><Unlink aria-hidden /></Tool>
        <Tool label="Insert table" onApply={() => run('insertHTML', TABLE_HTML)}><Table aria-hidden /></Tool>
        <Tool label="Clear formatting" onApply={() => { run('removeFormat'); run('formatBlock', 'p'); }}><Eraser aria-hidden /></Tool>
        <Tool label="Undo" onApply={() => run('undo')}><Undo2 aria-hidden /></Tool>
        <Tool label="Redo" onApply={() => run('redo')}><Redo2 aria-hidden /></Tool>
        <Tool label={expanded ? 'Collapse editor' : 'Expand editor'} onApply={() => setExpanded((x) => !x)}>{expanded ? <Minimize2 aria-hidden /> : <Maximize2 aria-hidden />}</Tool>
      </div>
      {linking !== null && (
        <div className="flex items-center gap-2 border-b border-border p-2">
          <input
            autoFocus
            aria-label="Link URL"
            placeholder="https://example.com/handbook"
            value={linking}
            onChange={(e) => setLinking(e.target.value)}
            onKeyDown={(e) => {
              if (e.key === 'Enter') {
                e.preventDefault();
                applyLink();
              }
            }}
            className="h-8 flex-1 rounded-md border border-border bg-surface px-2 text-sm"
          />
          <Button type="button" size="sm" onClick={applyLink}>Apply</Button>
          <Button type="button" size="sm" variant="ghost" onClick={() => setLinking(null)}>Cancel</Button>
        </div>
      )}
      <div className="mx-auto my-3 max-w-3xl rounded-md border border-border bg-background p-6 shadow-sm">
        <div className="mb-4 flex items-center gap-3 border-b border-border pb-3">
          {logo ? (
            <img src={logo} alt="" className="size-10 rounded object-contain" />
          ) : (
            <span aria-hidden className="flex size-10 items-center justify-center rounded bg-primary/10 text-lg font-semibold text-primary">{brand.charAt(0).toUpperCase()}</span>
          )}
          <div>
            <p className="text-sm font-semibold text-text">{brand}</p>
            <p className="text-xs text-text-secondary">Company Policy</p>
          </div>
        </div>
        <h2 className="text-xl font-semibold text-text">{title.trim() || 'Untitled policy'}</h2>
        <p className="mb-4 text-xs whitespace-pre text-text-secondary">{`Version: 1.0  |  Effective Date: ${effectiveDate ? formatCalendarDate(effectiveDate) : '—'}`}</p>
        <div className="relative">
          {empty && (
            <p aria-hidden className="pointer-events-none absolute top-0 left-0 text-sm whitespace-pre-line text-text-muted">
              {'Write the policy content here.\n\nUse the toolbar for text styles, headings, colors, lists and dividers.'}
            </p>
          )}
          <div
            ref={surface}
            role="textbox"
            aria-multiline="true"
            aria-label="Policy content"
            contentEditable
            suppressContentEditableWarning
            onInput={report}
            onPaste={(e) => {
              const html = e.clipboardData.getData('text/html');
              if (!html) return;
              // Pasted HTML enters the surface only as the stored format: no scripts, handlers or other tags.
              e.preventDefault();
              document.execCommand?.('insertHTML', false, cleanHtml(html));
              report();
            }}
            className={cn('prose-policy min-h-48 text-sm text-text outline-none [&_a]:text-primary [&_a]:underline [&_blockquote]:border-l-4 [&_blockquote]:pl-3 [&_h2]:text-lg [&_h2]:font-semibold [&_h3]:font-semibold [&_ol]:list-decimal [&_ol]:pl-6 [&_td]:border [&_td]:px-2 [&_th]:border [&_th]:px-2 [&_ul]:list-disc [&_ul]:pl-6', expanded && 'min-h-[60vh]')}
          />
        </div>
        <div className="mt-4 flex justify-between border-t border-border pt-2 text-xs text-text-secondary">
          <span>Word count: {words}</span>
          <span>Unsaved draft</span>
        </div>
      </div>
    </div>
  );
}

/** Outside HTML reduced to the stored format, read in an inert document (nothing in it runs or loads). */
export function cleanHtml(html: string): string {
  return serialisePolicy(new DOMParser().parseFromString(html, 'text/html').body);
}

/** What the surface starts with: the stored format as it is, plain text escaped with its line breaks. */
function initialHtml(body: string): string {
  if (!body) return '';
  if (body.includes('<')) return cleanHtml(body);
  return body
    .split('\n')
    .map((line) => `<p>${line.replaceAll('&', '&amp;').replaceAll('<', '&lt;').replaceAll('>', '&gt;') || '<br>'}</p>`)
    .join('');
}
