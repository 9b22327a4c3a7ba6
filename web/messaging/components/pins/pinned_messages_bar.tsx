import { useState } from 'react';
import { Pin } from 'lucide-react';
import type { User } from '../../../app/api';
import { authorLabel, plainText } from '../../lib/author_label';
import type { Message } from '../../types';
import { PIN_TEXT } from './pin_text';

export interface PinnedMessagesBarProps {
  pinned: Message[];
  users: ReadonlyMap<string, User>;
  viewerId: string | null;
  select(message: Message): void;
}

/** Over the conversation: one pin at a time; with several, a counter moves to the next, wrapping. */
export function PinnedMessagesBar({ pinned, users, viewerId, select }: PinnedMessagesBarProps) {
  const [index, setIndex] = useState(0);
  if (pinned.length === 0) return null;
  const at = index % pinned.length;
  const message = pinned[at]!;
  const text = plainText(message.content, users).replace(/\s+/g, ' ').trim();
  return (
    <div className="flex items-center gap-2 border-b border-border bg-surface px-4 py-1.5 text-sm">
      <button type="button" aria-label={PIN_TEXT.jump} onClick={() => select(message)}
        className="flex min-w-0 flex-1 items-center gap-2 rounded px-1 py-0.5 text-left hover:bg-border/50">
        <Pin aria-hidden className="size-4 shrink-0 text-primary" />
        <span className="shrink-0 font-semibold text-text">{authorLabel(message.senderId, viewerId, users)}</span>
        <span className="text-text-muted">{PIN_TEXT.separator}</span>
        <span className="truncate text-text-secondary">{text || PIN_TEXT.attachment}</span>
      </button>
      {pinned.length > 1 && (
        <button type="button" aria-label={PIN_TEXT.next} onClick={() => setIndex(at + 1)}
          className="shrink-0 rounded px-2 py-0.5 text-xs font-medium text-text-secondary tabular-nums hover:bg-border/50">
          {`${at + 1}/${pinned.length}`}
        </button>
      )}
    </div>
  );
}
