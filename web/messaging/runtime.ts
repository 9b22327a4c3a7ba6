import type { FeatureRuntime } from '../app/manifest';
import { messagingRealtimeHandlers } from './realtime';
import { startMessaging } from './start';

/** Messaging at start-up: its realtime handlers, its outbox and the call-record poster. */
export const messagingRuntime: FeatureRuntime = { realtime: messagingRealtimeHandlers, start: startMessaging };
