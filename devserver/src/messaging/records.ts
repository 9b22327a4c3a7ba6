/** Records of messaging: channels and their messages. */
import { Collection } from '../core/collection.ts';
import type { Store } from '../core/store.ts';

export interface Channel {
  id: string;
  organisationId: string;
  name: string;
  type: 'public' | 'private' | 'direct';
  memberIds: string[];
  moderatorIds?: string[];
  workspaceId?: string | null;
  createdBy?: string;
  createdAt?: string;
  updatedAt?: string;
}

/** A posted message; `seq` orders messages of the server (pages and cursors follow it). */
export interface StoredMessage {
  id: string;
  seq: number;
  channelId: string;
  senderId: string;
  parentMessageId: string | null;
  content: string;
  type: string | null;
  metadata: Record<string, unknown> | null;
  attachmentFileIds: string[];
  reactions: { emoji: string; userId: string }[];
  /** Followers of the thread under this message. */
  threadParticipantIds: string[];
  clientMessageId: string | null;
  pinnedAt: string | null;
  pinnedUntil: string | null;
  editedAt: string | null;
  deletedAt: string | null;
  createdAt: string;
  updatedAt: string;
}

declare module '../core/store.ts' {
  interface Collections {
    channels: Collection<Channel>;
    messages: Collection<StoredMessage>;
  }
}

export function registerCollections(store: Store): void {
  store.add('channels', new Collection<Channel>());
  store.add('messages', new Collection<StoredMessage>());
}
