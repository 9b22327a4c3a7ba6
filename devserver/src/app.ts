import type { Store } from './store.ts';
import type { TokenSigner } from './jwt.ts';
import type { RateLimiter } from './rate_limit.ts';

export interface ServerConfig {
  /** Access-token lifetime in seconds. */
  accessTtl: number;
  /** Refresh-token (session) lifetime in seconds. */
  sessionTtl: number;
  /** The address presigned upload and download URLs point at. */
  publicUrl: string;
  /** Largest JSON body accepted. */
  bodyLimit: number;
  /** Largest file accepted. */
  uploadLimit: number;
  /** Part size handed out for multipart uploads. */
  partSize: number;
  testControl: boolean;
  /** Failed sign-ins from one address within the window before 429. */
  loginFailureLimit: number;
  loginFailureWindowMs: number;
}

/** How routes reach the realtime hub without knowing socket.io. */
export interface Hub {
  toRoom(room: string, event: string, payload: unknown): void;
  /** One delivery per socket, however many of the rooms it is in. */
  toRooms(rooms: string[], event: string, payload: unknown): void;
  toUser(userId: string, event: string, payload: unknown): void;
  /** `sync` {tag, resourceId} to everyone in the organisation. */
  sync(organisationId: string, tag: string, resourceId?: string): void;
  disconnectSessions(sessionIds: string[]): void;
  /** Takes out of a room the sockets of every member who may no longer be in it. */
  evict(room: string, mayStay: (userId: string) => boolean): void;
}

export interface App {
  store: Store;
  signer: TokenSigner;
  config: ServerConfig;
  hub: Hub;
  loginLimiter: RateLimiter;
}
