import { useCallback, useEffect, useMemo, useRef } from 'react';
import { useInfiniteQuery, useMutation, useQuery, useQueryClient, type QueryClient } from '@tanstack/react-query';
import { flattenCursorPages, nextPageCursor, useActiveOrganisation, type CursorPage } from '../app/query';
import * as api from './api';
import { channelKeys, linkPreviewKeys, messageKeys, pinnedKeys, threadKeys } from './keys';
import { applySentMessage } from './lib/sent_message';
import { hasOvergrownNewestPage, patchMessage, withNewestPageOnly, type MessagePages } from './lib/message_cache';
import { useChannelRooms } from './realtime_context';
import type { Channel, Message, SendMessageInput } from './types';

/** Hooks of conversations: channels, message pages, threads, pins, link previews and their writes. */

const TEN_SECONDS = 10_000;

function useOrganisationKey() {
  const { id } = useActiveOrganisation();
  return { org: id ?? 'none', enabled: id !== null };
}

export function useChannels() {
  const { org, enabled } = useOrganisationKey();
  return useQuery({ queryKey: channelKeys.list(org), queryFn: api.getChannels, enabled, staleTime: 60_000, retry: 2 });
}

/**
 * A channel's messages, oldest to newest over the loaded pages; joins the channel's realtime room while shown.
 * `releaseOlder` is for the list while it follows the newest message: once live messages have grown the
 * newest page past its limit, the conversation is cut back to a fresh newest page (older pages come back by
 * cursor when scrolled to), unless the list has stopped following by the time the page is in.
 */
export function useMessages(channelId: string | null | undefined, query?: string) {
  const rooms = useChannelRooms();
  const connected = rooms?.connected ?? false;
  useEffect(() => {
    if (!channelId || !rooms || !connected) return;
    rooms.joinRealtimeChannel(channelId);
    return () => rooms.leaveRealtimeChannel(channelId);
  }, [channelId, rooms, connected]);

  const result = useInfiniteQuery({
    queryKey: query ? messageKeys.search(channelId ?? '', query) : messageKeys.channel(channelId ?? ''),
    queryFn: ({ pageParam }) => api.getMessages(channelId!, pageParam, api.MESSAGE_PAGE_SIZE, query),
    initialPageParam: undefined as string | undefined,
    getNextPageParam: (last: CursorPage<Message>) => nextPageCursor(last),
    enabled: !!channelId,
    staleTime: TEN_SECONDS,
    retry: 2,
  });
  const messages = useMemo(() => flattenCursorPages(result.data), [result.data]);

  const client = useQueryClient();
  const releasing = useRef(false);
  const releaseOlder = useCallback(
    async (stillFollowing: () => boolean) => {
      if (!channelId || query || releasing.current) return;
      const key = messageKeys.channel(channelId);
      const idle = () => client.isFetching({ queryKey: key, exact: true }) === 0;
      if (!hasOvergrownNewestPage(client.getQueryData<MessagePages>(key)) || !idle()) return;
      releasing.current = true;
      try {
        const fresh = await api.getMessages(channelId);
        if (stillFollowing() && idle()) client.setQueryData<MessagePages>(key, (data) => withNewestPageOnly(data, fresh));
      } catch {
        // The pages stay as they are; the next message tries again.
      } finally {
        releasing.current = false;
      }
    },
    [client, channelId, query],
  );
  return { ...result, messages, releaseOlder };
}

export function useThreadMessages(parentId: string | null | undefined) {
  const result = useInfiniteQuery({
    queryKey: threadKeys.thread(parentId ?? ''),
    queryFn: ({ pageParam }) => api.getThreadMessages(parentId!, pageParam),
    initialPageParam: undefined as string | undefined,
    getNextPageParam: (last: CursorPage<Message>) => nextPageCursor(last),
    enabled: !!parentId,
    staleTime: TEN_SECONDS,
    retry: 2,
  });
  const messages = useMemo(() => flattenCursorPages(result.data), [result.data]);
  return { ...result, messages };
}

export function useThreadParticipants(parentId: string | null | undefined) {
  return useQuery({
    queryKey: threadKeys.participants(parentId ?? ''),
    queryFn: () => api.getThreadParticipants(parentId!),
    enabled: !!parentId,
    staleTime: TEN_SECONDS,
    retry: 2,
  });
}

export function usePinnedMessages(channelId: string | null | undefined) {
  return useQuery({
    queryKey: pinnedKeys.channel(channelId ?? ''),
    queryFn: () => api.getPinnedMessages(channelId!),
    enabled: !!channelId,
    staleTime: 30_000,
    retry: 2,
  });
}

export function useLinkPreview(url: string | null | undefined) {
  return useQuery({
    queryKey: linkPreviewKeys.url(url ?? ''),
    queryFn: () => api.getLinkPreview(url!),
    enabled: !!url,
    staleTime: 3_600_000,
    retry: 1,
  });
}

/** Puts a new channel first in the list unless it is there, then refreshes the list. */
export function putChannelFirst(client: QueryClient, org: string, channel: Channel): void {
  client.setQueryData<Channel[]>(channelKeys.list(org), (list) =>
    !list ? [channel] : list.some((c) => c.id === channel.id) ? list : [channel, ...list],
  );
  void client.invalidateQueries({ queryKey: channelKeys.list(org) });
}

export function useCreateChannel() {
  const client = useQueryClient();
  const { org } = useOrganisationKey();
  return useMutation({
    mutationFn: (input: { name: string; workspaceId: string | null; type?: Channel['type']; memberIds?: string[] }) =>
      api.createChannel(input.name, input.workspaceId, input.type, input.memberIds),
    onSuccess: (channel) => putChannelFirst(client, org, channel),
  });
}

export function useCreateDirectChannel() {
  const client = useQueryClient();
  const { org } = useOrganisationKey();
  return useMutation({
    mutationFn: (memberIds: string[]) => api.createDirectChannel(memberIds),
    onSuccess: (channel) => putChannelFirst(client, org, channel),
  });
}

/** A channel write whose only cache effect is a fresh channel list. */
function useChannelWrite<TInput, TAnswer>(call: (input: TInput) => Promise<TAnswer>) {
  const client = useQueryClient();
  const { org } = useOrganisationKey();
  return useMutation({ mutationFn: call, onSuccess: () => client.invalidateQueries({ queryKey: channelKeys.list(org) }) });
}

export const useUpdateChannel = () =>
  useChannelWrite((input: { channelId: string; body: { name?: string; type?: Channel['type'] } }) => api.updateChannel(input.channelId, input.body));
export const useReplaceChannelMembers = () =>
  useChannelWrite((input: { channelId: string; memberIds: string[] }) => api.replaceChannelMembers(input.channelId, input.memberIds));
export const useAddChannelMembers = () =>
  useChannelWrite((input: { channelId: string; memberIds: string[] }) => api.addChannelMembers(input.channelId, input.memberIds));
export const useDeleteChannel = () => useChannelWrite((channelId: string) => api.deleteChannel(channelId));
export const useAddChannelModerator = () =>
  useChannelWrite((input: { channelId: string; userId: string }) => api.addChannelModerator(input.channelId, input.userId));
export const useRemoveChannelModerator = () =>
  useChannelWrite((input: { channelId: string; userId: string }) => api.removeChannelModerator(input.channelId, input.userId));

const sendInput = (input: SendMessageInput) =>
  api.sendMessage(input.channelId, input.content, input.attachmentIds, input.parentMessageId, input.replyToMessageId, input.clientMessageId);

export function useSendMessage() {
  const client = useQueryClient();
  return useMutation({ mutationFn: sendInput, onSuccess: (message, input) => applySentMessage(client, input, message) });
}

export function useUpdateMessage(channelId: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (input: { messageId: string; content: string }) => api.updateMessage(input.messageId, input.content),
    onSuccess: () => client.invalidateQueries({ queryKey: messageKeys.channel(channelId) }),
  });
}

export function useDeleteMessage(channelId: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (messageId: string) => api.deleteMessage(messageId),
    onSuccess: () => client.invalidateQueries({ queryKey: messageKeys.channel(channelId) }),
  });
}

export function useToggleMessageReaction() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (input: { messageId: string; emoji: string }) => api.toggleMessageReaction(input.messageId, input.emoji),
    onSuccess: (answer) => {
      patchMessage(client, messageKeys.channel(answer.channelId), answer.id, (message) => ({ ...message, reactions: answer.reactions }));
      void client.invalidateQueries({ queryKey: threadKeys.all() });
    },
  });
}

function usePinWrite<TInput>(call: (input: TInput) => Promise<Message>) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: call,
    onSuccess: (message) => {
      void client.invalidateQueries({ queryKey: pinnedKeys.channel(message.channelId) });
      void client.invalidateQueries({ queryKey: messageKeys.channel(message.channelId) });
    },
  });
}

export const usePinMessage = () =>
  usePinWrite((input: { messageId: string; durationMinutes?: number | null; notify: boolean }) =>
    api.pinMessage(input.messageId, { durationMinutes: input.durationMinutes, notify: input.notify }),
  );
export const useUnpinMessage = () => usePinWrite((messageId: string) => api.unpinMessage(messageId));

export function useUpdateThreadParticipants() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (input: { parentId: string; userIds: string[] }) => api.updateThreadParticipants(input.parentId, input.userIds),
    onSuccess: (answer, input) => {
      client.setQueryData(threadKeys.participants(input.parentId), answer);
      void client.invalidateQueries({ queryKey: messageKeys.all() });
    },
  });
}
