import type { FeatureRuntime } from '../app/manifest';
import { messagingRealtimeHandlers } from './realtime';
import { channelSearch, memberSearch } from './search/search_sources';
import { startMessaging } from './start';
import { MessagingFrame } from './components/messaging_frame';

/**
 * Messaging at start-up: its realtime handlers, its outbox and the call-record poster, its sources
 * of the search palette, and the lasting drafts around the workspace.
 */
export const messagingRuntime: FeatureRuntime = {
  realtime: messagingRealtimeHandlers,
  start: startMessaging,
  search: [channelSearch, memberSearch],
  frameProvider: MessagingFrame,
};
