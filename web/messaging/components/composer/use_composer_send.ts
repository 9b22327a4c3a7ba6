import { useCallback } from 'react';
import { useSendOrQueue } from '../../send_queries';

export interface ComposerSendTarget {
  channelId: string;
  parentMessageId?: string | null;
  replyToMessageId?: string | null;
  senderId?: string;
}

/**
 * The composer's send through the app's send path: online now, offline into the outbox. The outcome
 * goes back to the composer, which puts the text back when the send was refused.
 */
export function useComposerSend(target: ComposerSendTarget) {
  const { sendOrQueue, isPending } = useSendOrQueue();
  const { channelId, parentMessageId, replyToMessageId, senderId } = target;
  const send = useCallback(
    (content: string) => sendOrQueue({ channelId, content, parentMessageId, replyToMessageId, senderId }),
    [sendOrQueue, channelId, parentMessageId, replyToMessageId, senderId],
  );
  return { send, sending: isPending };
}
