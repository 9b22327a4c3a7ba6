// Messaging: channels, direct messages, saved items and drafts.
import { Hash, MessageSquare } from 'lucide-react';
import { defineFeature, type NoParams } from '../app/manifest';

declare module '../app/manifest' {
  interface ViewParamsByView {
    'channel': { channelId?: string; messageId?: string };
    'dm': { channelId?: string; messageId?: string };
    'saved': NoParams;
    'drafts': NoParams;
  }
}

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
  runtime: () => import('./runtime').then((m) => m.messagingRuntime),
});
