import type { User } from '../../../app/api/records';
import type { Channel, Message } from '../../types';

// Stand-in: the forward dialog and the sending sequence replace this file. The signatures are final.

export interface ForwardMessagesDialogProps {
  open: boolean;
  channels: Channel[];
  viewerId: string | null;
  users: ReadonlyMap<string, User>;
  pending: boolean;
  forward(channelIds: string[]): void;
  close(): void;
}

export function ForwardMessagesDialog(_props: ForwardMessagesDialogProps) {
  return null;
}

export interface ForwardRequest {
  /** Recipients in the order they were chosen. */
  channelIds: string[];
  /** Messages in conversation order. */
  messages: Message[];
  includeOriginalSender: boolean;
  viewerId: string | null;
  users: ReadonlyMap<string, User>;
}

/** Sends one copy per recipient and message, one after another; stops at the first failure. */
export async function forwardMessages(_request: ForwardRequest): Promise<{ sent: number }> {
  return { sent: 0 };
}
