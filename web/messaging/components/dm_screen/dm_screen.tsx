/**
 * The page of the `dm` view: direct conversations with presence on the left; the open one with the
 * other person's presence and last-seen time, read receipts, typing, pins, messages and composer.
 */
import { useCallback, useMemo, useRef, useState } from 'react';
import { Info, Phone, Video } from 'lucide-react';
import { Button } from '@zentrova-one/ui';
import { useAppStore } from '../../../app/navigation';
import { usePermissions } from '../../../app/permissions';
import { effectivePresence } from '../../../app/realtime';
import { getUserDisplayName } from '../../../app/lib';
import { useChannels, useMessages } from '../../queries';
import type { CallKind, Channel } from '../../types';
import {
  ConversationPane, ConversationServices, useClock, useConversationPeople, useStartCall, useTypingUsers, useShownChannel, type ConversationController,
} from '../conversation';
import { CHANNEL_PERMISSIONS as P } from '../channel_screen/channel_abilities';
import { shortTime } from '../message_item/message_lines';
import { DmListColumn, PersonAvatar } from './dm_list_column';
import { conversationTitle, directConversations, isSeen, newestOwnMessage, otherMemberIds } from './dm_lines';
import { DM_TEXT as T } from './dm_screen_text';
import { openCreateDialog } from '../../../app/manifest';
import { useReadReceipts } from './use_read_receipts';

/** The open conversation: the active one when it is direct, else the newest. */
export function shownConversation(conversations: readonly Channel[], activeChannelId: string | null): Channel | null {
  return conversations.find((channel) => channel.id === activeChannelId) ?? conversations[0] ?? null;
}

export function DmScreen() {
  return (
    <ConversationServices>
      <DmScreenBody />
    </ConversationServices>
  );
}

function DmScreenBody() {
  const activeChannelId = useAppStore((state) => state.activeChannelId);
  const presence = useAppStore((state) => state.presenceByUser);
  const organisationId = useAppStore((state) => state.organisationId);
  const channelsQuery = useChannels();
  const channels = useMemo(() => channelsQuery.data ?? [], [channelsQuery.data]);
  const conversations = useMemo(() => directConversations(channels), [channels]);
  const channel = shownConversation(conversations, activeChannelId);
  const channelId = channel?.id ?? null;

  useShownChannel(channelId);
  const query = useMessages(channelId);
  const { messages, fetchNextPage } = query;
  const { viewer, users, organisationMembers } = useConversationPeople(conversations, messages);
  const viewerId = viewer?.id ?? null;
  const { can } = usePermissions();
  const now = useClock();
  const typing = useTypingUsers(channelId, viewerId);
  const receipts = useReadReceipts(channelId, messages, viewerId);
  const calls = useStartCall();
  const controller = useRef<ConversationController | null>(null);
  const loadOlder = useCallback(() => fetchNextPage(), [fetchNextPage]);

  const others = channel ? otherMemberIds(channel, viewerId) : [];
  const otherId = others[0] ?? null;
  const other = otherId ? users.get(otherId) : undefined;
  const title = channel ? conversationTitle(channel, viewerId, users) : '';
  const entry = otherId ? presence[otherId] : undefined;
  const status = effectivePresence(entry, now, organisationId);
  const rights = useMemo(
    () => ({
      send: can(P.send),
      upload: can(P.upload),
      edit: can(P.edit),
      deleteOwn: can(P.delete),
      deleteAny: false,
      createTask: can(P.task),
    }),
    [can],
  );

  const seen = isSeen(otherId ? receipts[otherId] : null, newestOwnMessage(messages, viewerId));
  const startCall = (kind: CallKind) => {
    if (!channel) return;
    void calls.start(kind, {
      title: kind === 'video' ? T.videoTitle(title) : T.voiceTitle(title),
      inviteeIds: others,
      channelId: channel.id,
      callerName: getUserDisplayName(viewer),
    });
  };
  const open = (id: string) => useAppStore.getState().setActiveView('dm', { channelId: id });

  return (
    <div data-testid="dm-screen" className="flex h-full min-h-0 bg-surface">
      <DmListColumn
        conversations={conversations}
        shownId={channelId}
        viewerId={viewerId}
        users={users}
        presence={presence}
        organisationId={organisationId}
        now={now}
        onOpen={open}
        onNew={() => openCreateDialog('direct')}
      />
      {channel ? (
        <section aria-label={title} className="flex min-w-0 flex-1 flex-col">
          <header className="flex items-center gap-3 border-b border-border px-4 py-2.5">
            <PersonAvatar name={getUserDisplayName(other)} status={status} />
            <div className="min-w-0 flex-1">
              <h1 className="truncate text-base font-semibold text-text">{title}</h1>
              <p data-testid="dm-status" className="truncate text-xs text-text-muted">
                {typing.length > 0 ? T.typing : (
                  <>
                    <span className="capitalize">{status}</span>
                    {entry && status !== 'online' && T.lastSeen(shortTime(new Date(entry.at).toISOString()))}
                  </>
                )}
              </p>
            </div>
            <Button variant="ghost" size="icon" aria-label={T.startVoiceCall} title={T.startVoiceCall} disabled={calls.busy.audio} onClick={() => startCall('audio')}>
              <Phone aria-hidden />
            </Button>
            <Button variant="ghost" size="icon" aria-label={T.startVideoCall} title={T.startVideoCall} disabled={calls.busy.video} onClick={() => startCall('video')}>
              <Video aria-hidden />
            </Button>
            <Button variant="ghost" size="icon" aria-label={T.details} title={T.details} onClick={() => useAppStore.getState().toggleRightPanel()}>
              <Info aria-hidden />
            </Button>
          </header>
          <ConversationPane
            key={channel.id}
            channel={channel}
            channels={channels}
            data={{ messages, loading: query.isLoading, hasOlder: !!query.hasNextPage, loadingOlder: query.isFetchingNextPage, loadOlder, releaseOlder: query.releaseOlder }}
            viewer={viewer}
            users={users}
            rights={rights}
            placeholder={T.placeholder(channel.name || null)}
            emptyText={T.empty}
            uploadTarget={{ resourceType: 'channel', resourceId: channel.id, metadata: { channelName: channel.name, kind: 'dm' } }}
            typingUserIds={typing}
            controllerRef={controller}
            onCallBack={startCall}
            footer={seen ? <p data-testid="seen" className="px-4 pb-1 text-right text-xs text-text-muted">{T.seen}</p> : null}
          />
        </section>
      ) : (
        <p className="flex flex-1 items-center justify-center text-sm text-text-muted">{channelsQuery.isLoading ? '' : T.noConversations}</p>
      )}
    </div>
  );
}
