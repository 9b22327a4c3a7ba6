/** Fixed figures of the media relay client; times in milliseconds. */
import { serviceSocketUrl } from '../../app/api';

const env = import.meta.env as Record<string, string | undefined>;

/**
 * The media relay's signalling socket: on the API server the launch names (a development build
 * started for tests), else a setting of the build.
 */
export const SFU_URL = serviceSocketUrl('/media-relay', env.VITE_SFU_URL, 'ws://localhost:3000/media-relay');

/** The STUN server, a setting of the build; the only ICE server. */
export const ICE_SERVERS: RTCIceServer[] = [{ urls: env.VITE_STUN_URL || 'stun:stun.l.google.com:19302' }];

export const SFU_MAX_RECONNECT_ATTEMPTS = 10;
/** The delay before attempt n is entry n − 1; the tenth uses the last. */
export const SFU_RECONNECT_DELAYS_MS = [1000, 2000, 4000, 8000, 15000, 30000, 30000, 30000, 30000] as const;
export const ICE_BATCH_DELAY_MS = 25;
export const OFFER_WATCHDOG_PERIOD_MS = 2000;
export const OFFER_STALE_MS = 5000;
export const STALE_OFFERS_BEFORE_RECONNECT = 4;
export const REMOTE_OFFER_RETRY_MS = 500;
export const REMOTE_OFFER_TRIES = 10;
export const ICE_RESTART_DELAY_MS = 4000;
export const SSL_ROLE_REJOIN_DELAY_MS = 1000;
export const STATS_PERIOD_MS = 5000;
export const ACTIVE_SPEAKER_PERIOD_MS = 1000;
export const ACTIVE_SPEAKER_LEVEL = 0.15;
/** With more other participants than this, every non-speaking camera drops to the smallest layer. */
export const LAYER_CROWD = 6;

export const PEER_CONNECTION_SETTINGS: RTCConfiguration = {
  bundlePolicy: 'max-bundle',
  rtcpMuxPolicy: 'require',
  iceCandidatePoolSize: 2,
};

export function reconnectDelay(attempt: number): number {
  return SFU_RECONNECT_DELAYS_MS[Math.min(attempt, SFU_RECONNECT_DELAYS_MS.length) - 1]!;
}

export const SFU_TEXT = {
  joinFailed: "Couldn't join the call — please try again.",
  connectFailed: "Couldn't connect to the call — check your connection and try again.",
  connectionFailed: 'The call connection failed — please leave and rejoin.',
  reconnecting: (attempt: number) => `Connection lost. Reconnecting... (attempt ${attempt}/${SFU_MAX_RECONNECT_ATTEMPTS})`,
  lost: 'Connection lost. Please check your internet and try again.',
  socketLost: 'The connection to the call was lost.',
  serverProblem: 'The call server reported a problem.',
  serverProblemRejoin: 'The call server reported a problem — please leave and rejoin.',
  ended: 'The meeting has ended or you no longer have access.',
} as const;
