import { apiGetBlob, apiRequest, path, withQuery } from '../app/api';
import type { CursorPage } from '../app/query';
import { callMessageLabel } from './lib/call_label';
import type {
  CallMetadata,
  Channel,
  ChannelType,
  LinkPreviewRecord,
  Message,
  MessageReactions,
  SendMessageInput,
  ThreadParticipants,
} from './types';

/** REST calls of conversations: channels, messages, threads, reactions, pins and link previews. */

export const MESSAGE_PAGE_SIZE = 50;
export const LINK_PREVIEW_IMAGE_LABEL = 'Link preview image';

export const getChannels = () => apiRequest<Channel[]>('/channels');

export const createChannel = (name: string, workspaceId: string | null, type: ChannelType = 'public', memberIds: string[] = []) =>
  apiRequest<Channel>('/channels', { method: 'POST', body: { name, workspaceId, type, memberIds } });

/** `memberIds` are the other members, without the caller. */
export const createDirectChannel = (memberIds: string[]) =>
  apiRequest<Channel>('/channels/direct', { method: 'POST', body: { memberIds } });

export const updateChannel = (channelId: string, body: { name?: string; type?: ChannelType }) =>
  apiRequest<Channel>(path`/channels/${channelId}`, { method: 'PATCH', body });

/** Puts the complete new member list. */
export const replaceChannelMembers = (channelId: string, memberIds: string[]) =>
  apiRequest<Channel>(path`/channels/${channelId}/members`, { method: 'PUT', body: { memberIds } });

export const addChannelMembers = (channelId: string, memberIds: string[]) =>
  apiRequest<Channel>(path`/channels/${channelId}/members`, { method: 'POST', body: { memberIds } });

export const deleteChannel = (channelId: string) => apiRequest<void>(path`/channels/${channelId}`, { method: 'DELETE' });

export const addChannelModerator = (channelId: string, userId: string) =>
  apiRequest<Channel>(path`/channels/${channelId}/moderators`, { method: 'POST', body: { userId } });

export const removeChannelModerator = (channelId: string, userId: string) =>
  apiRequest<Channel>(path`/channels/${channelId}/moderators/${userId}`, { method: 'DELETE' });

/** A page of a channel's messages: the first page is the newest; items oldest first. */
export const getMessages = (channelId: string, cursor?: string, limit = MESSAGE_PAGE_SIZE, query?: string) =>
  apiRequest<CursorPage<Message>>(
    withQuery(path`/channels/${channelId}/messages`, { limit, cursor: cursor || undefined, query: query || undefined }),
  );

export const getThreadMessages = (parentId: string, cursor?: string, limit = MESSAGE_PAGE_SIZE) =>
  apiRequest<CursorPage<Message>>(withQuery(path`/messages/${parentId}/thread`, { limit, cursor: cursor || undefined }));

export const getThreadParticipants = (parentId: string) =>
  apiRequest<ThreadParticipants>(path`/messages/${parentId}/thread/participants`);

export const updateThreadParticipants = (parentId: string, userIds: string[]) =>
  apiRequest<ThreadParticipants>(path`/messages/${parentId}/thread/participants`, { method: 'PUT', body: { userIds } });

/** The body of a send, with absent values left out. */
export function sendMessageBody(input: SendMessageInput): Record<string, unknown> {
  const body: Record<string, unknown> = { channelId: input.channelId, content: input.content };
  if (input.attachmentIds !== undefined) body.attachmentIds = input.attachmentIds;
  if (input.parentMessageId) body.parentMessageId = input.parentMessageId;
  if (input.replyToMessageId) body.replyToMessageId = input.replyToMessageId;
  if (input.clientMessageId) body.clientMessageId = input.clientMessageId;
  return body;
}

/**
 * Posts a message. `clientMessageId` (a UUID the caller keeps across retries) lets
 * the server answer a repeated send with the message it already stored.
 */
export const sendMessage = (
  channelId: string,
  content: string,
  attachmentIds?: string[],
  parentMessageId?: string | null,
  replyToMessageId?: string | null,
  clientMessageId?: string,
) =>
  apiRequest<Message>('/messages', {
    method: 'POST',
    body: sendMessageBody({ channelId, content, attachmentIds, parentMessageId, replyToMessageId, clientMessageId }),
  });

export const sendCallMessage = (channelId: string, metadata: CallMetadata) =>
  apiRequest<Message>('/messages', {
    method: 'POST',
    body: { channelId, content: callMessageLabel(metadata), type: 'call', metadata },
  });

export interface ForwardOptions {
  /** Name the original sender on the copy. */
  includeSender?: boolean;
  senderName?: string;
}

/**
 * Forwards a copy of a message. The server reads the source message itself and
 * writes the "forwarded from" data; what is sent here only names the source.
 */
export function forwardMessage(targetChannelId: string, message: Message, options: ForwardOptions = {}) {
  const forwarded: Record<string, string> = { channelId: message.channelId, messageId: message.id };
  if (options.includeSender) {
    forwarded.senderId = message.senderId;
    if (options.senderName) forwarded.senderName = options.senderName;
  }
  return apiRequest<Message>('/messages', {
    method: 'POST',
    body: {
      channelId: targetChannelId,
      content: message.content,
      attachmentIds: message.attachments.map((attachment) => attachment.fileId),
      metadata: { forwarded },
    },
  });
}

export const updateMessage = (messageId: string, content: string) =>
  apiRequest<Message>(path`/messages/${messageId}`, { method: 'PATCH', body: { content } });

export const deleteMessage = (messageId: string) => apiRequest<void>(path`/messages/${messageId}`, { method: 'DELETE' });

/** Adds the caller's reaction, or removes it when present. */
export const toggleMessageReaction = (messageId: string, emoji: string) =>
  apiRequest<MessageReactions>(path`/messages/${messageId}/reactions`, { method: 'POST', body: { emoji } });

export const getPinnedMessages = (channelId: string) => apiRequest<Message[]>(path`/channels/${channelId}/pinned`);

/** `durationMinutes` left out pins without end. */
export function pinMessage(messageId: string, options: { durationMinutes?: number | null; notify: boolean }) {
  const body: Record<string, unknown> = { notify: options.notify };
  if (options.durationMinutes != null) body.durationMinutes = options.durationMinutes;
  return apiRequest<Message>(path`/messages/${messageId}/pin`, { method: 'POST', body });
}

export const unpinMessage = (messageId: string) => apiRequest<Message>(path`/messages/${messageId}/pin`, { method: 'DELETE' });

export async function getLinkPreview(url: string): Promise<LinkPreviewRecord | null> {
  const answer = await apiRequest<LinkPreviewRecord | null | undefined>(withQuery('/link-preview', { url }));
  return answer ?? null;
}

/** The preview image as a blob, fetched with the session (never loaded from `imageUrl` directly). */
export const fetchLinkPreviewImage = (imageUrl: string) =>
  apiGetBlob(withQuery('/link-preview/image', { url: imageUrl }), LINK_PREVIEW_IMAGE_LABEL);
