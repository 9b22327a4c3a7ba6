export { RealtimeProvider } from './realtime_provider';
export { RealtimeContext, useRealtime, type RealtimeValue } from './realtime_context';
export { RealtimeConnection, REALTIME_NAMESPACE, type ConnectionEnvironment, type RealtimeHandler, type RealtimeSocket, type SocketFactory } from './connection';
export { REALTIME_URL, unreadEffects } from './connection_environment';
export {
  registerOutbox,
  registerCallMessagePoster,
  postCallMessage,
  type OutboxAccess,
  type CallMessagePoster,
} from './registrations';
export {
  registerRealtimeHandlers,
  registeredRealtimeHandlers,
  bindRealtimeHandlers,
  type RealtimeHandlers,
  type RealtimeHandlerContext,
  type FeatureEventHandler,
  type RealtimeHost,
  type ConnectionPart,
  type CallRinging,
} from './feature_handlers';
export type { CallRingSignal, OutgoingCall, CallMediaKind, UnansweredStatus } from './call_signals';
export { effectivePresence, presenceDotClass, PRESENCE_FRESH_MS } from './presence';
export { syncKeys } from './sync_tags';
export { createSyncRefresher, type SyncRefresher } from './sync_refresh';
export { appendRecord, patchRecord, prependToList, mapRecord, type Pages } from './patches';
