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
  resetSessionMemory,
  type TokenSet,
} from './session';
export {
  tokenVault,
  setTokenVault,
  ACCESS_TOKEN_ACCOUNT,
  REFRESH_TOKEN_ACCOUNT,
  type TokenVault,
} from './token_vault';
export {
  ACTIVE_ORGANISATION_KEY,
  activeOrganisationKey,
  getActiveOrganisation,
  setActiveOrganisation,
  subscribeActiveOrganisation,
} from './active_organisation';
export { decodeTokenPayload, tokenIdentity } from './jwt';
export { realtimeAuth, sessionIdentity, isTokenRejection } from './realtime_handoff';
