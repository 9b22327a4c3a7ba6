import type { FeatureRuntime } from '../app/manifest';
import { messagingRealtimeHandlers } from './realtime';
import { channelSearch, memberSearch } from './search/search_sources';
import { startMessaging } from './start';
import { MessagingFrame } from './components/messaging_frame';
import { SidebarChannels, SidebarDirectMessages } from './components/sidebar_conversations';

/**
 * Messaging at start-up: its realtime handlers, its outbox and the call-record poster, its sources
 * of the search palette, the lasting drafts around the workspace and its sections of the sidebar.
 */
export const messagingRuntime: FeatureRuntime = {
  realtime: messagingRealtimeHandlers,
  start: startMessaging,
  search: [channelSearch, memberSearch],
  frameProvider: MessagingFrame,
  sidebarSections: [
    { id: 'channels', order: 1, permissions: ['collaboration.access'], component: SidebarChannels },
    { id: 'direct-messages', order: 2, permissions: ['collaboration.access'], component: SidebarDirectMessages },
  ],
};
