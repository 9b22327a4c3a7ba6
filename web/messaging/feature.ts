// Messaging: channels, direct messages, saved items and drafts.
import { Hash, MessageSquare, MessageSquarePlus } from 'lucide-react';
import { defineFeature, linkSegment, type NoParams } from '../app/manifest';

declare module '../app/manifest' {
  interface ViewParamsByView {
    'channel': { channelId?: string; messageId?: string };
    'dm': { channelId?: string; messageId?: string };
    'saved': NoParams;
    'drafts': NoParams;
  }
  interface CreateKinds {
    'channel': true;
    'direct': true;
  }
}

const CHANNEL = linkSegment('channels');
const createDialogs = () => import('./components/create/create_dialogs');

export const messagingFeature = defineFeature({
  id: 'messaging',
  views: [
    { id: 'channel', phoneTitle: 'Channel', icon: Hash, access: ['collaboration.access'], page: () => import('./components/channel_screen').then((m) => ({ default: m.ChannelScreen })) },
    { id: 'dm', phoneTitle: 'Messages', icon: MessageSquare, access: ['collaboration.access'], page: () => import('./components/dm_screen').then((m) => ({ default: m.DmScreen })) },
    { id: 'saved', phoneTitle: 'Saved', access: [], linkable: true, page: () => import('./components/saved/saved_items_page').then((m) => ({ default: m.SavedItemsPage })) },
    { id: 'drafts', phoneTitle: 'Drafts', access: [], linkable: true, page: () => import('./components/saved/drafts_page').then((m) => ({ default: m.DraftsPage })) },
  ],
  navigation: [
    { group: 'main', order: 30, view: 'channel', label: 'Channels' },
    { group: 'main', order: 40, view: 'dm', label: 'Messages' },
  ],
  detailsSections: [
    { views: ['channel'], section: () => import('./components/details/channel_details').then((m) => ({ default: m.ChannelDetails })) },
    { views: ['dm'], section: () => import('./components/details/conversation_details').then((m) => ({ default: m.ConversationDetails })) },
  ],
  createActions: [
    { kind: 'direct', label: 'New message', icon: MessageSquarePlus, permission: 'collaboration.message.send', order: 10, dialog: () => createDialogs().then((m) => ({ default: m.CreateDirectDialog })) },
    { kind: 'channel', label: 'Create channel', icon: Hash, permission: 'collaboration.channel.create', order: 20, dialog: () => createDialogs().then((m) => ({ default: m.CreateChannelDialog })) },
  ],
  runtime: () => import('./runtime').then((m) => m.messagingRuntime),
  notificationRules: [
    // A channel link opens the channel, or the conversation when it is a direct one.
    {
      order: 30,
      route: (p, type, facts) => {
        const id = CHANNEL.exec(p)?.[1];
        if (!id) return null;
        const direct = type === 'direct-message' || facts.isDirectChannel(id);
        return { view: direct ? 'dm' : 'channel', params: { channelId: id } };
      },
    },
  ],
});
