export { LocalCache, cacheKey } from './local_cache';
export { LOCAL_DATABASE_URL, localDatabase, resetLocalDatabase, withLocalDatabase, type LocalDatabase } from './local_database';
export {
  enqueueOfflineMessage,
  countOfflineMessages,
  listOfflineMessages,
  listRefusedMessages,
  retryRefusedMessage,
  discardRefusedMessage,
  flushOutbox,
  setOutboxSender,
  setOutboxRefusalReporter,
  offlineOutboxAccess,
  outboxRequestBody,
  type OutboxSender,
} from './offline_outbox';
export { OUTBOX_STORAGE_KEY, type OutboxItem, type OutboxPayload, type OutboxRefusal } from './outbox_store';
