/** What the document editor draws inside the text: heading numbers, the contents block and pictures. */
import { useEffect, useState } from 'react';
import { Extension } from '@tiptap/core';
import { Plugin, PluginKey } from '@tiptap/pm/state';
import { Decoration, DecorationSet } from '@tiptap/pm/view';
import { NodeViewWrapper, ReactNodeViewRenderer, type NodeViewProps } from '@tiptap/react';
import { getFile } from '../../app/files';
import { clampImageWidth, OfficeImage, TableOfContents, type ImageAlign } from './schema';
import { headingNumbers, outline } from './layout';

export const headingNumbersKey = new PluginKey<boolean>('headingNumbers');

/** Numbers before every heading while the member's switch is on (a local view, nothing is stored). */
export const HeadingNumbers = Extension.create({
  name: 'headingNumbers',
  addProseMirrorPlugins() {
    return [new Plugin<boolean>({
      key: headingNumbersKey,
      state: {
        init: () => false,
        apply: (tr, on) => (tr.getMeta(headingNumbersKey) as boolean | undefined) ?? on,
      },
      props: {
        decorations(state) {
          if (!headingNumbersKey.getState(state)) return null;
          const headings = outline(state.doc);
          const numbers = headingNumbers(headings.map((h) => h.level));
          return DecorationSet.create(state.doc, headings.map((h, i) => Decoration.widget(h.pos + 1, () => {
            const span = document.createElement('span');
            span.className = 'office-heading-number';
            span.contentEditable = 'false';
            span.textContent = `${numbers[i]}\u00a0`;
            return span;
          }, { side: -1, key: `hn-${numbers[i]}` })));
        },
      },
    })];
  },
});

function ContentsView({ editor, selected, deleteNode }: NodeViewProps) {
  const entries = outline(editor.state.doc);
  const go = (pos: number) => {
    editor.chain().focus().setTextSelection(pos + 1).scrollIntoView().run();
  };
  return (
    <NodeViewWrapper className={`office-toc my-2 rounded border border-border p-3 ${selected ? 'ring-2 ring-primary' : ''}`} data-toc="true" contentEditable={false}>
      <div className="mb-1 flex items-center font-semibold">
        <span className="flex-1">Contents</span>
        {selected && editor.isEditable && <button type="button" className="text-xs text-error" title="Remove table of contents" onClick={() => deleteNode()}>Remove</button>}
      </div>
      {entries.length === 0 ? <p className="text-sm text-text-muted">No headings yet — apply Heading 1–6 styles to build the contents.</p> : (
        <ul className="text-sm">
          {entries.map((e) => (
            <li key={e.pos} style={{ paddingLeft: `${(e.level - 1) * 0.9}rem` }}>
              <button type="button" className="text-left hover:underline" onClick={() => go(e.pos)}>{e.text || '(untitled heading)'}</button>
            </li>
          ))}
        </ul>
      )}
    </NodeViewWrapper>
  );
}

const MARGINS: Record<ImageAlign, string> = { left: '0', center: '0 auto', right: '0 0 0 auto' };

/** The address a picture shows: a fresh download address for a stored file, else its own. */
function useImageSource(fileId: string | null, src: string): string | null {
  const [fresh, setFresh] = useState<string | null>(null);
  useEffect(() => {
    if (!fileId) return;
    let live = true;
    getFile(fileId).then((record) => {
      if (live && record.downloadUrl) setFresh(record.downloadUrl);
    }, () => {
      // Keeps showing that it loads, as for a picture that cannot be fetched.
    });
    return () => {
      live = false;
    };
  }, [fileId]);
  return fileId ? fresh : src;
}

function ImageView({ node, updateAttributes, deleteNode, editor, selected }: NodeViewProps) {
  const attrs = node.attrs as { src: string; alt: string | null; fileId: string | null; align: ImageAlign; width: number };
  const source = useImageSource(attrs.fileId, attrs.src);
  const [hover, setHover] = useState(false);
  const width = clampImageWidth(attrs.width);
  const align = attrs.align in MARGINS ? attrs.align : 'left';
  const controls = editor.isEditable && (selected || hover);
  const button = (label: string, onClick: () => void, text = label, disabled = false) => (
    <button type="button" title={label} aria-label={label} disabled={disabled} onClick={onClick} className="rounded bg-surface px-1.5 py-0.5 text-xs shadow disabled:opacity-40">{text}</button>
  );
  return (
    <NodeViewWrapper className="relative my-2" onMouseEnter={() => setHover(true)} onMouseLeave={() => setHover(false)} data-drag-handle>
      <div style={{ width: `${width}%`, margin: MARGINS[align] }} className={selected ? 'ring-2 ring-primary' : ''}>
        {source ? <img src={source} alt={attrs.alt ?? ''} style={{ display: 'block', maxWidth: '100%', height: 'auto', width: '100%' }} draggable={false} />
          : <div className="grid h-24 place-items-center bg-surface-muted text-sm text-text-muted">Loading image…</div>}
      </div>
      {controls && (
        <div className="absolute left-1 top-1 flex flex-wrap gap-1" contentEditable={false}>
          {button('Align left', () => updateAttributes({ align: 'left' }), '⟸')}
          {button('Align center', () => updateAttributes({ align: 'center' }), '⇔')}
          {button('Align right', () => updateAttributes({ align: 'right' }), '⟹')}
          {button('Narrower', () => updateAttributes({ width: clampImageWidth(width - 10) }), '−', width <= 10)}
          <span className="rounded bg-surface px-1.5 py-0.5 text-xs shadow">{width}%</span>
          {button('Wider', () => updateAttributes({ width: clampImageWidth(width + 10) }), '+', width >= 100)}
          {button('Delete image', () => deleteNode(), '✕')}
        </div>
      )}
    </NodeViewWrapper>
  );
}

/** The live editor's versions of the picture and contents nodes, drawn with React. */
export const LiveImage = OfficeImage.extend({ addNodeView: () => ReactNodeViewRenderer(ImageView) });
export const LiveContents = TableOfContents.extend({ addNodeView: () => ReactNodeViewRenderer(ContentsView) });
