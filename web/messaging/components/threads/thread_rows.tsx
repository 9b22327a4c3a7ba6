import { useMemo, type MouseEvent } from 'react';
import type { User } from '../../../app/api';
import type { Message } from '../../types';
import { ConversationList, type ConversationItemProps } from '../conversation/conversation_list';
import { MessageItem } from '../message_item';
import { clickActsByItself } from './thread_rules';
import { THREAD_TEXT as T } from './thread_text';

interface RowPeople {
  viewer: User | null;
  users: ReadonlyMap<string, User>;
}

/** The parent message without its reply button; a click outside its links, buttons, inputs and code jumps to it in the conversation. */
export function ThreadParent({ parent, viewer, users, canCreateTask, jumpToMessage }: RowPeople & { parent: Message; canCreateTask: boolean; jumpToMessage(id: string): void }) {
  const onClick = (event: MouseEvent) => !clickActsByItself(event.target) && jumpToMessage(parent.id);
  return (
    <div data-thread-parent onClick={onClick} className="max-h-[40%] shrink-0 cursor-pointer overflow-y-auto border-b border-border pt-6 hover:bg-border/20">
      <MessageItem message={parent} viewer={viewer} users={users} showReplyButton={false} showThreadCount={false} canCreateTask={canCreateTask} />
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

/** The replies in the shared conversation list: reactions, "Create task" and "Copy message" only. */
export function ThreadReplies({ parentId, replies, viewer, users, canCreateTask, hasOlder, loadingOlder, loadOlder, jumpToMessage }: ThreadRepliesProps) {
  const itemProps: ConversationItemProps = useMemo(
    () => ({ viewer, users, showReplyButton: false, showThreadCount: false, canCreateTask, onJumpToMessage: jumpToMessage }),
    [viewer, users, canCreateTask, jumpToMessage],
  );
  return (
    <ConversationList
      conversationKey={`thread:${parentId}`}
      messages={replies}
      itemProps={itemProps}
      hasOlder={hasOlder}
      loadingOlder={loadingOlder}
      loadOlder={loadOlder}
      emptyText={T.noReplies}
    />
  );
}
