export { LocalCache, cacheKey } from './local_cache';
export { LOCAL_DATABASE_URL, localDatabase, resetLocalDatabase, withLocalDatabase, type LocalDatabase } from './local_database';
export { outbox, OUTBOX_REFUSED_FALLBACK, type Outbox, type OutboxOptions, type OutboxSender } from './outbox';
export { OUTBOX_STORAGE_KEY, type OutboxItem, type OutboxRefusal } from './outbox_store';
export { currentMemberId, memberSource, belongsTo, resetMemberIdentity } from './member_identity';
export { records, type LastingKind, type LastingRecords, type StoredEntry } from './records';
