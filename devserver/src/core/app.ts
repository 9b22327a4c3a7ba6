import type { CollabRelay } from '../collab/relay.ts';
import type { IncomingMessage, ServerResponse } from 'node:http';
import type { Duplex } from 'node:stream';
import type { Store } from './store.ts';
import type { TokenSigner } from './jwt.ts';
import type { RateLimiter } from './rate_limit.ts';
import type { Router } from './router.ts';
import type { SeedContext } from './seed.ts';
import type { RealtimeHub, SocketHandler } from './realtime.ts';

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
  /**
   * Signs meeting join links and media relay tickets; shared with the test media relay, which
   * verifies the tickets. Made at start unless given; never logged.
   */
  callSecret: string;
  /** How long a member whose media relay socket dropped may take to come back before they count as left. */
  callLeaveGraceMs: number;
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
  /** Whether the member has a socket in their user room. */
  isOnline(userId: string): boolean;
  /** `sync` {tag, resourceId} to everyone in the organisation. */
  sync(organisationId: string, tag: string, resourceId?: string): void;
  disconnectSessions(sessionIds: string[]): void;
  /** Takes out of a room the sockets of every member who may no longer be in it. */
  evict(room: string, mayStay: (userId: string) => boolean): void;
}

export interface App {
  store: Store;
  /** The one relay of every live collaboration room (office documents, code files). */
  collab: CollabRelay;
  signer: TokenSigner;
  config: ServerConfig;
  hub: Hub;
  loginLimiter: RateLimiter;
}

/** Runs before routing; answers true when it has answered the request itself. */
export type Interceptor = (req: IncomingMessage, res: ServerResponse, method: string, path: string) => Promise<boolean>;

/** Takes a WebSocket upgrade of a path it owns and answers true; anything else answers false. */
export type UpgradeHandler = (req: IncomingMessage, socket: Duplex, head: Buffer, path: string) => boolean;

/** What an area gets to register itself with. */
export interface AreaContext {
  app: App;
  router: Router;
  /** The realtime hub itself (the test control reads and closes its sockets). */
  hub: RealtimeHub;
  /** Adds handlers for every new socket of the realtime namespace. */
  onSocket(handler: SocketHandler): void;
  /** Adds a step that runs before routing (the test control's injected faults). */
  intercept(interceptor: Interceptor): void;
  /** Adds a handler of WebSocket upgrades outside the realtime namespace (collaboration sockets). */
  onUpgrade(handler: UpgradeHandler): void;
  /** Adds a step to every reset (state that lives outside the store). */
  onReset(step: () => void): void;
  /** Puts the whole server back to its seed. */
  reset(): Promise<void>;
  /** Adds a step to the server's shutdown. */
  onClose(step: () => Promise<void> | void): void;
}

/**
 * One area of the server (accounts, channels and messages, files, ...): its collections, its part
 * of the seed and its routes and socket handlers. The server is the list of areas in `areas.ts`.
 */
export interface Area {
  name: string;
  /** Adds the area's collections to the store; called once per server. */
  collections?(store: Store): void;
  /** Fills the area's collections from the seed, after the areas before it in the list. */
  seed?(store: Store, seed: SeedContext): void | Promise<void>;
  /** Registers routes and socket handlers. */
  register?(context: AreaContext): void;
}
