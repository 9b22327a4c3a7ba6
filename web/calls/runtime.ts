import type { FeatureRuntime } from '../app/manifest';
import { callsRealtimeHandlers } from './ringing/ringing';

/** Calls at start-up: the ring of outgoing calls on every realtime connection. */
export const callsRuntime: FeatureRuntime = { realtime: callsRealtimeHandlers };
