// Live collaboration's client, shared by every editor that keeps its content in a shared document (office documents, code files).
export { pickCollaboratorColor, collabUser, type CollabUser } from './collaborator';
export { TicketCache } from './tickets';
export {
  followLiveRoom, CLOSE_FORBIDDEN, CLOSE_GONE, CLOSE_TICKET_EXPIRED, MESSAGE_ROOM, READ_ONLY_REASON,
  type LiveAccess, type LiveRoom, type LiveRoomOptions, type ProviderLike as LiveProvider,
} from './live_room';
export { collabBaseUrl } from './base_url';
