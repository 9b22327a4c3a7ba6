import type { MouseEvent } from 'react';
import { Button } from '@zentrova-one/ui';
import type { User } from '../../../app/api/records';
import { authorLabel } from '../../lib/author_label';
import type { Message } from '../../types';
import { MessageBody } from '../message_body';
import { clickActsByItself } from './thread_rules';
import { THREAD_TEXT as T } from './thread_text';

interface RowPeople {
  viewer: User | null;
  users: ReadonlyMap<string, User>;
}

function Row({ message, viewer, users }: RowPeople & { message: Message }) {
  return (
    <div className="px-4 py-2">
      <div className="flex items-baseline gap-2 text-sm">
        <span className="font-semibold text-text">{authorLabel(message.senderId, viewer?.id, users)}</span>
        <time className="text-xs text-text-muted">{new Date(message.createdAt).toLocaleTimeString([], { hour: '2-digit', minute: '2-digit' })}</time>
      </div>
      <MessageBody content={message.content} users={users} viewerId={viewer?.id} />
    </div>
  );
}

/** The parent message; a click outside its links, buttons, inputs and code jumps to it in the conversation. */
export function ThreadParent({ parent, viewer, users, jumpToMessage }: RowPeople & { parent: Message; jumpToMessage(id: string): void }) {
  const onClick = (event: MouseEvent) => !clickActsByItself(event.target) && jumpToMessage(parent.id);
  return (
    <div data-thread-parent onClick={onClick} className="cursor-pointer border-b border-border hover:bg-border/20">
      <Row message={parent} viewer={viewer} users={users} />
    </div>
  );
}

export interface ThreadRepliesProps extends RowPeople {
  parentId: string;
  replies: readonly Message[];
  canCreateTask: boolean;
  hasOlder: boolean;
  loadingOlder: boolean;
  loadOlder(): Promise<unknown>;
  jumpToMessage(id: string): void;
}

export function ThreadReplies({ replies, viewer, users, hasOlder, loadingOlder, loadOlder }: ThreadRepliesProps) {
  return (
    <div className="min-h-0 flex-1 overflow-y-auto">
      {hasOlder && (
        <div className="flex justify-center py-2">
          <Button variant="ghost" size="sm" disabled={loadingOlder} onClick={() => void loadOlder()}>{loadingOlder ? T.loading : T.loadOlder}</Button>
        </div>
      )}
      {replies.length === 0 && <p className="px-4 py-6 text-center text-sm text-text-muted">{T.noReplies}</p>}
      {replies.map((reply) => <Row key={reply.id} message={reply} viewer={viewer} users={users} />)}
    </div>
  );
}
