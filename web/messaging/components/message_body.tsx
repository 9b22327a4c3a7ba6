/** A message's text as blocks: paragraphs, lists, quotes, bold heading lines and code block views. */
import { useMemo } from 'react';
import { cn } from '@zentrova-one/ui';
import { parseMessage, type MessageBlock } from '../lib/message_format';
import { CodeBlockView } from './code_block';
import type { OpenExternalUrl } from './format_seams';
import { InlineContent, type InlineContext, type MentionUser } from './inline_content';

export interface MessageBodyProps {
  /** The stored text (mentions as "<@" id ">"). */
  content: string;
  /** The viewer's display name, or none. */
  viewerMentionName?: string | null;
  users: ReadonlyMap<string, MentionUser>;
  viewerId?: string | null;
  /** The viewer's own message: light-on-accent colours. */
  isOwn?: boolean;
  /** Overrides the provider's opener for this message's links. */
  openExternalUrl?: OpenExternalUrl;
  className?: string;
}

const WRAPPING = 'whitespace-pre-wrap [overflow-wrap:anywhere]';

export function MessageBody({
  content,
  viewerMentionName,
  users,
  viewerId,
  isOwn = false,
  openExternalUrl,
  className,
}: MessageBodyProps) {
  const blocks = useMemo(() => parseMessage(content), [content]);
  const context: InlineContext = { users, viewerId, viewerMentionName, isOwn, openExternalUrl };
  return (
    <div className={cn('flex min-w-0 flex-col gap-1 text-sm leading-relaxed', className)}>
      {blocks.map((block, index) => (
        <Block key={index} block={block} context={context} />
      ))}
    </div>
  );
}

function Block({ block, context }: { block: MessageBlock; context: InlineContext }) {
  switch (block.kind) {
    case 'paragraph':
      return (
        <p className={WRAPPING}>
          <InlineContent nodes={block.content} context={context} />
        </p>
      );
    case 'heading':
      return (
        <p className={cn(WRAPPING, 'font-semibold')} data-block="heading">
          <InlineContent nodes={block.content} context={context} />
        </p>
      );
    case 'quote':
      return (
        <blockquote
          className={cn(
            WRAPPING,
            'border-l-[3px] pl-3 italic',
            context.isOwn ? 'border-white/50' : 'border-border text-text-secondary',
          )}
        >
          <InlineContent nodes={block.content} context={context} />
        </blockquote>
      );
    case 'list': {
      const items = block.items.map((item, index) => (
        <li key={index} className={WRAPPING}>
          <InlineContent nodes={item} context={context} />
        </li>
      ));
      return block.ordered ? (
        <ol start={block.start} className="list-decimal pl-6">
          {items}
        </ol>
      ) : (
        <ul className="list-disc pl-6">{items}</ul>
      );
    }
    case 'code':
      return <CodeBlockView {...block.block} />;
  }
}
