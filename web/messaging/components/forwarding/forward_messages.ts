import type { User } from '../../../app/api';
import { getUserDisplayName } from '../../../app/lib';
import { forwardMessage } from '../../api';
import type { Message } from '../../types';

export interface ForwardRequest {
  /** Recipients in the order they were chosen. */
  channelIds: string[];
  /** Messages in conversation order. */
  messages: Message[];
  includeOriginalSender: boolean;
  viewerId: string | null;
  users: ReadonlyMap<string, User>;
}

export interface ForwardOutcome {
  /** Copies sent. */
  sent: number;
}

/** The name credited on a copy: the viewer's own for own messages, else the sender's; none when blank. */
function senderNameOf(message: Message, viewerId: string | null, users: ReadonlyMap<string, User>): string | undefined {
  const id = viewerId && message.senderId === viewerId ? viewerId : message.senderId;
  const user = users.get(id);
  const name = user ? getUserDisplayName(user, '').trim() : '';
  return name || undefined;
}

/**
 * Sends one copy per recipient and message, one after another (recipients in the order chosen,
 * messages in conversation order). At the first failure it stops and rejects with the server's
 * error (the copies already sent stay); the caller shows "Forwarded N message(s)" or the error.
 */
export async function forwardMessages(request: ForwardRequest): Promise<ForwardOutcome> {
  const { channelIds, messages, includeOriginalSender, viewerId, users } = request;
  let sent = 0;
  for (const channelId of channelIds) {
    for (const message of messages) {
      const options = includeOriginalSender ? { includeSender: true, senderName: senderNameOf(message, viewerId, users) } : {};
      await forwardMessage(channelId, message, options);
      sent++;
    }
  }
  return { sent };
}
