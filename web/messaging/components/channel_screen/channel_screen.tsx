/**
 * The page of the `channel` view: the channel list, the shown channel's header, pinned bar,
 * messages, typing line and composer, the thread panel beside them, and the channel dialogs.
 */
import { useCallback, useMemo, useRef, useState } from 'react';
import { useAppStore } from '../../../app/navigation';
import { usePermissions } from '../../../app/permissions';
import { getUserDisplayName } from '../../../app/lib';
import { useChannels, useMessages } from '../../queries';
import type { CallKind, Channel, Message } from '../../types';
import {
  ConversationPane, ConversationServices, useConversationPeople, usePendingThread, useStartCall, useTypingUsers, useShownChannel,
  type ConversationController,
} from '../conversation';
import { ThreadPanel } from '../threads';
import { channelAbilities } from './channel_abilities';
import { ChannelHeader } from './channel_header';
import { ChannelListColumn } from './channel_list_column';
import { CHANNEL_TEXT as T } from './channel_screen_text';
import { ChannelSettingsDialog } from './channel_settings_dialog';
import { openCreateDialog } from '../../../app/manifest';
import { ParticipantsDialog } from './participants_dialog';

/** The channel shown: the active one unless it is direct or unknown, else the first non-direct one. */
export function shownChannel(channels: readonly Channel[], activeChannelId: string | null): Channel | null {
  const open = channels.filter((channel) => channel.type !== 'direct');
  return open.find((channel) => channel.id === activeChannelId) ?? open[0] ?? null;
}

export function ChannelScreen() {
  return (
    <ConversationServices>
      <ChannelScreenBody />
    </ConversationServices>
  );
}

type OpenDialog = 'settings' | 'participants' | null;

function ChannelScreenBody() {
  const activeChannelId = useAppStore((state) => state.activeChannelId);
  const activeWorkspaceId = useAppStore((state) => state.activeWorkspaceId);
  const channelsQuery = useChannels();
  const channels = useMemo(() => channelsQuery.data ?? [], [channelsQuery.data]);
  const channel = shownChannel(channels, activeChannelId);
  const channelId = channel?.id ?? null;
  const listed = useMemo(() => channels.filter((c) => c.type !== 'direct'), [channels]);

  useShownChannel(channelId);
  const query = useMessages(channelId);
  const { messages } = query;
  const shownList = useMemo(() => (channel ? [channel] : []), [channel]);
  const { viewer, users, organisationMembers } = useConversationPeople(shownList, messages);
  const viewerId = viewer?.id ?? null;
  const { can } = usePermissions();
  const abilities = channelAbilities(can, channel, viewerId);
  const typing = useTypingUsers(channelId, viewerId);
  const calls = useStartCall();
  const controller = useRef<ConversationController | null>(null);
  const [dialog, setDialog] = useState<OpenDialog>(null);
  const [thread, setThread] = useState<{ channelId: string; parent: Message } | null>(null);

  const openThread = useCallback((message: Message) => setThread({ channelId: message.channelId, parent: message }), []);
  const { fetchNextPage } = query;
  const loadOlder = useCallback(() => fetchNextPage(), [fetchNextPage]);
  usePendingThread({
    ready: query.isSuccess,
    channelId,
    messages,
    hasOlder: !!query.hasNextPage,
    fetchingOlder: query.isFetchingNextPage,
    fetchOlder: () => void fetchNextPage(),
    openThread,
  });

  const startCall = (kind: CallKind) => {
    if (!channel) return;
    const name = channel.name || T.channelFallback;
    void calls.start(kind, {
      title: kind === 'video' ? T.videoTitle(name) : T.voiceTitle(name),
      inviteeIds: channel.members.map((member) => member.userId).filter((id) => id !== viewerId),
      channelId: channel.id,
      callerName: getUserDisplayName(viewer),
    });
  };

  const open = (id: string) => useAppStore.getState().setActiveView('channel', { channelId: id });
  const shownThread = thread && thread.channelId === channelId ? thread : null;
  const threadParent = shownThread ? (messages.find((m) => m.id === shownThread.parent.id) ?? shownThread.parent) : null;

  return (
    <div data-testid="channel-screen" className="flex h-full min-h-0 bg-surface">
      <ChannelListColumn
        channels={listed}
        shownId={channelId}
        canCreate={abilities.createChannel}
        onOpen={open}
        onCreate={() => openCreateDialog('channel', channel?.workspaceId ?? null)}
      />
      {channel ? (
        <section aria-label={channel.name} className="relative flex min-w-0 flex-1">
          <div className="flex min-w-0 flex-1 flex-col">
            <ChannelHeader
              channel={channel}
              users={users}
              canCall={abilities.startCall}
              callBusy={calls.busy}
              canSettings={abilities.manage || abilities.deleteChannel}
              onCall={startCall}
              onParticipants={() => setDialog('participants')}
              onDetails={() => useAppStore.getState().toggleRightPanel()}
              onSettings={() => setDialog('settings')}
            />
            <ConversationPane
              key={channel.id}
              channel={channel}
              channels={channels}
              data={{
                messages,
                loading: query.isLoading,
                hasOlder: !!query.hasNextPage,
                loadingOlder: query.isFetchingNextPage,
                loadOlder,
                releaseOlder: query.releaseOlder,
              }}
              viewer={viewer}
              users={users}
              rights={abilities}
              placeholder={T.placeholder(channel.name || null)}
              emptyText={T.empty}
              uploadTarget={{
                resourceType: 'channel',
                resourceId: channel.id,
                ...(channel.workspaceId ? { workspaceId: channel.workspaceId } : {}),
                metadata: { channelName: channel.name },
              }}
              typingUserIds={typing}
              controllerRef={controller}
              onOpenThread={openThread}
              onCallBack={abilities.startCall ? startCall : undefined}
            />
          </div>
          {threadParent && (
            <aside className="absolute inset-0 z-20 flex w-full flex-col border-l border-border bg-surface lg:static lg:w-96 lg:shrink-0">
              <ThreadPanel
                channelId={channel.id}
                parent={threadParent}
                users={users}
                jumpToMessage={(id) => void controller.current?.jumpToMessage(id)}
                close={() => setThread(null)}
              />
            </aside>
          )}
        </section>
      ) : (
        <p className="flex flex-1 items-center justify-center text-sm text-text-muted">{channelsQuery.isLoading ? '' : T.noChannel}</p>
      )}
      {channel && dialog === 'settings' && (
        <ChannelSettingsDialog
          channel={channel}
          members={organisationMembers}
          users={users}
          canManage={abilities.manage}
          canDelete={abilities.deleteChannel}
          close={() => setDialog(null)}
        />
      )}
      {channel && dialog === 'participants' && (
        <ParticipantsDialog
          channel={channel}
          members={organisationMembers}
          users={users}
          viewerId={viewerId}
          canAdd={abilities.addParticipants}
          close={() => setDialog(null)}
        />
      )}
    </div>
  );
}
