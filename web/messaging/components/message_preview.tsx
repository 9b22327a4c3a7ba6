/**
 * The composer's live preview: the inline rules over the whole typed text, drawn so that every
 * character keeps its place. Markers stay in the text but are transparent; nothing changes the width
 * of a glyph run (bold is a thin text stroke, chips have no padding), so the preview lines up
 * character for character with the text area above it.
 */
import type { ReactNode } from 'react';
import { cn } from '@zentrova-one/ui';
import type { InlineNode } from '../lib/inline_nodes';
import { parseInline } from '../lib/inline_parser';

const MARKER = 'text-transparent';
const BOLD_STROKE = { WebkitTextStroke: '0.45px currentColor' } as const;
const CHIP = 'rounded-sm bg-mention/15 text-mention';
const LINK = 'text-primary underline';

export interface MessagePreviewProps {
  text: string;
  className?: string;
}

export function MessagePreview({ text, className }: MessagePreviewProps) {
  return (
    <div className={cn('whitespace-pre-wrap [overflow-wrap:anywhere]', className)} data-preview>
      {previewNodes(parseInline(text))}
    </div>
  );
}

/** Inline elements for the preview overlay, for composers that draw their own container. */
export function previewNodes(nodes: readonly InlineNode[]): ReactNode[] {
  return nodes.map((node, key) => {
    switch (node.kind) {
      case 'text':
        return node.text;
      case 'code':
        return (
          <span key={key} className="rounded-sm bg-border/70">
            <Marker text={node.marker} />
            {node.code}
            <Marker text={node.marker} />
          </span>
        );
      case 'emphasis':
        return (
          <span key={key}>
            <Marker text={node.marker} />
            <span
              className={cn(
                (node.style === 'italic' || node.style === 'boldItalic') && 'italic',
                node.style === 'strike' && 'line-through',
              )}
              style={node.style === 'bold' || node.style === 'boldItalic' ? BOLD_STROKE : undefined}
            >
              {previewNodes(node.children)}
            </span>
            <Marker text={node.marker} />
          </span>
        );
      case 'link':
        return (
          <span key={key}>
            <Marker text="[" />
            <span className={LINK}>{node.label}</span>
            <Marker text={`](${node.url})`} />
          </span>
        );
      case 'url':
        return (
          <span key={key} className={LINK}>
            {node.url}
          </span>
        );
      case 'mention':
        return (
          <span key={key} className={CHIP}>
            {`<@${node.userId}>`}
          </span>
        );
      case 'nameMention':
        return (
          <span key={key} className={CHIP}>
            @{node.name}
          </span>
        );
    }
  });
}

function Marker({ text }: { text: string }) {
  return <span className={MARKER}>{text}</span>;
}
