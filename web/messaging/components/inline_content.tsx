/** The inline elements of a message: code chips, emphasis, links, addresses and mention chips. */
import type { ReactNode } from 'react';
import { avatarDisplayName, cn, type AvatarUser } from '@zentrova-one/ui';
import type { InlineNode } from '../lib/inline_nodes';
import { ExternalLink } from './external_link';
import type { OpenExternalUrl } from './format_seams';

export const MENTION_TEXT = { unknownMember: 'member' };

/** The user fields a mention reads. */
export type MentionUser = AvatarUser;

export interface InlineContext {
  users: ReadonlyMap<string, MentionUser>;
  viewerId: string | null | undefined;
  /** The viewer's display name; a typed "@name" equal to it (ignoring case) is highlighted strongly. */
  viewerMentionName: string | null | undefined;
  /** Own messages sit on the accent colour and use light-on-accent chips and links. */
  isOwn: boolean;
  openExternalUrl?: OpenExternalUrl;
}

const LOOK = {
  other: {
    code: 'bg-border/60 text-text',
    link: 'text-primary underline decoration-primary/40 underline-offset-2 hover:decoration-primary',
    mention: 'bg-mention/12 text-mention',
    mentionViewer: 'bg-mention/30 text-text font-semibold',
  },
  own: {
    code: 'bg-white/20 text-primary-foreground',
    link: 'text-primary-foreground underline decoration-white/60 underline-offset-2 hover:decoration-white',
    mention: 'bg-white/20 text-primary-foreground',
    mentionViewer: 'bg-white/40 text-primary-foreground font-semibold',
  },
};

export function InlineContent({ nodes, context }: { nodes: readonly InlineNode[]; context: InlineContext }) {
  return <>{nodes.map((node, index) => renderNode(node, index, context))}</>;
}

function renderNode(node: InlineNode, key: number, context: InlineContext): ReactNode {
  const look = context.isOwn ? LOOK.own : LOOK.other;
  switch (node.kind) {
    case 'text':
      return node.text;
    case 'code':
      return (
        <code key={key} className={cn('rounded px-1 py-0.5 font-mono text-[0.85em]', look.code)}>
          {node.code}
        </code>
      );
    case 'emphasis': {
      const children = <InlineContent nodes={node.children} context={context} />;
      if (node.style === 'bold') return <strong key={key}>{children}</strong>;
      if (node.style === 'italic') return <em key={key}>{children}</em>;
      if (node.style === 'strike') return <s key={key}>{children}</s>;
      return (
        <strong key={key}>
          <em>{children}</em>
        </strong>
      );
    }
    case 'link':
    case 'url':
      return (
        <ExternalLink
          key={key}
          href={node.url}
          className={cn('break-all', look.link)}
          openExternalUrl={context.openExternalUrl}
        >
          {node.kind === 'link' ? node.label : node.url}
        </ExternalLink>
      );
    case 'mention': {
      const user = context.users.get(node.userId);
      const name = user ? avatarDisplayName(user) : MENTION_TEXT.unknownMember;
      const isViewer = !!context.viewerId && node.userId === context.viewerId;
      return (
        <MentionChip key={key} strong={isViewer} look={look} userId={node.userId}>
          @{name}
        </MentionChip>
      );
    }
    case 'nameMention': {
      const viewerName = context.viewerMentionName?.toLowerCase();
      const isViewer = !!viewerName && node.name.toLowerCase() === viewerName;
      return (
        <MentionChip key={key} strong={isViewer} look={look}>
          @{node.name}
        </MentionChip>
      );
    }
  }
}

function MentionChip({
  children,
  strong,
  look,
  userId,
}: {
  children: ReactNode;
  strong: boolean;
  look: (typeof LOOK)['own'];
  userId?: string;
}) {
  return (
    <span
      data-mention={userId ?? ''}
      data-viewer={strong ? 'true' : undefined}
      className={cn('rounded px-0.5 font-medium', strong ? look.mentionViewer : look.mention)}
    >
      {children}
    </span>
  );
}
