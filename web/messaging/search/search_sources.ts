import { useMemo } from 'react';
import { toastError } from '@zentrova-one/ui';
import { useMemberDirectory } from '../../app/members';
import type { SearchFindings, SearchSource, ServerResultKinds } from '../../app/manifest';
import { useAppStore } from '../../app/navigation';
import { createDirectChannel } from '../api';
import { useWorkspaceChannels } from '../lib/workspace_channels';
import { channelEntries, directChannelWith, memberEntries } from './palette_entries';

export const MESSAGING_SEARCH_TEXT = { directFailed: "Couldn't open the conversation." };

/** The server's messages and channels open the channel (a message, the one it was posted in). */
export const CHANNEL_RESULT_KINDS: ServerResultKinds = {
  message: { label: 'Message', entry: (r) => ({ view: 'channel', params: { channelId: r.metadata?.channelId ?? r.resourceId } }) },
  channel: { label: 'Channel', entry: (r) => ({ view: 'channel', params: { channelId: r.resourceId } }) },
};

/** The server's members open a direct conversation with them (`openMember`). */
export const MEMBER_RESULT_KINDS: ServerResultKinds = {
  user: { label: 'Member', entry: (r) => ({ view: 'members', userId: r.resourceId }) },
};

/** The channels and conversations of the active workspace. */
export const channelSearch: SearchSource = {
  id: 'channels',
  order: 10,
  serverKinds: CHANNEL_RESULT_KINDS,
  useFindings() {
    const { channels, nameOf } = useWorkspaceChannels();
    return useMemo<SearchFindings>(() => ({ entries: channelEntries(channels, nameOf) }), [channels, nameOf]);
  },
};

/**
 * The organisation's members, also the author filter's choices. Choosing one
 * opens the one-to-one conversation with them, made first when there is none.
 */
export const memberSearch: SearchSource = {
  id: 'members',
  order: 50,
  serverKinds: MEMBER_RESULT_KINDS,
  useFindings({ user }) {
    const directory = useMemberDirectory();
    const { channels } = useWorkspaceChannels();
    const ownUserId = user?.id;
    return useMemo<SearchFindings>(
      () => ({
        entries: memberEntries(directory.options),
        authors: directory.options.map((o) => ({ id: o.userId, name: o.name })),
        async openMember(userId) {
          try {
            const channel = directChannelWith(channels, ownUserId, userId) ?? (await createDirectChannel([userId]));
            useAppStore.getState().setActiveView('dm', { channelId: channel.id });
          } catch (error) {
            toastError(error, MESSAGING_SEARCH_TEXT.directFailed);
          }
        },
      }),
      [directory.options, channels, ownUserId],
    );
  },
};
