export {
  clearAccessToken,
  getAccessToken,
  getValidAccessToken,
  hasStoredSession,
  readRefreshToken,
  refreshAccessToken,
  setOnSessionCleared,
  storeSessionTokens,
  subscribeSession,
  type SessionEvent,
  type TokenSet,
} from './session';
export { logout } from './logout';
export {
  ACTIVE_ORGANISATION_KEY,
  activeOrganisationKey,
  getActiveOrganisation,
  setActiveOrganisation,
  subscribeActiveOrganisation,
} from './active_organisation';
export { decodeTokenPayload, tokenIdentity } from './jwt';
export { realtimeAuth, sessionIdentity, isTokenRejection } from './realtime_handoff';
