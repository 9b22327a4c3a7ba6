import type { User } from '../../../app/api/records';
import type { Message } from '../../types';

// Stand-in: the threads panel replaces this file. The props are final.

export interface ThreadPanelProps {
  channelId: string;
  parent: Message;
  users: ReadonlyMap<string, User>;
  jumpToMessage(messageId: string): void;
  close(): void;
}

export function ThreadPanel(_props: ThreadPanelProps) {
  return null;
}
