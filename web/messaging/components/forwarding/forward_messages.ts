import { toast, toastError } from '@zentrova-one/ui';
import type { User } from '../../../app/api/records';
import { getUserDisplayName } from '../../../app/lib/display_names';
import { forwardMessage } from '../../api';
import type { Message } from '../../types';
import { FORWARD_TEXT } from './forward_text';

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
  /** Every copy was sent (the selection may end). */
  complete: boolean;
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
 * messages in conversation order); stops at the first failure, keeping the copies already sent.
 * Shows "Forwarded N message(s)" on success, the error otherwise; never throws.
 */
export async function forwardMessages(request: ForwardRequest): Promise<ForwardOutcome> {
  const { channelIds, messages, includeOriginalSender, viewerId, users } = request;
  let sent = 0;
  try {
    for (const channelId of channelIds) {
      for (const message of messages) {
        const options = includeOriginalSender ? { includeSender: true, senderName: senderNameOf(message, viewerId, users) } : {};
        await forwardMessage(channelId, message, options);
        sent++;
      }
    }
  } catch (error) {
    toastError(error, FORWARD_TEXT.failed);
    return { sent, complete: false };
  }
  toast.success(FORWARD_TEXT.forwarded(messages.length));
  return { sent, complete: true };
}
