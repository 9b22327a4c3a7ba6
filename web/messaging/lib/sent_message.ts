import type { QueryClient } from '@tanstack/react-query';
import type { Message, SendMessageInput } from '../types';
import { messageKeys, threadKeys } from '../keys';
import { appendMessage } from './message_cache';

/**
 * What a stored send does to the cache: the answer joins its conversation (the
 * thread for a reply) unless realtime already brought it. The channel's list is
 * only marked stale, not refetched: it already holds the message, and
 * refetching would reload every loaded page. A thread is refetched with its
 * followers, and the parent's reply count arrives with the parent's update.
 */
export function applySentMessage(client: QueryClient, input: Pick<SendMessageInput, 'channelId' | 'parentMessageId'>, message: Message): void {
  const parent = input.parentMessageId || message.parentMessageId;
  appendMessage(client, parent ? threadKeys.thread(parent) : messageKeys.channel(input.channelId), message);
  void client.invalidateQueries({ queryKey: messageKeys.channel(input.channelId), refetchType: 'none' });
  if (parent) {
    void client.invalidateQueries({ queryKey: threadKeys.thread(parent) });
    void client.invalidateQueries({ queryKey: threadKeys.participants(parent) });
  }
}
