import type { FeatureRuntime } from '../app/manifest';
import { callsRealtimeHandlers } from './realtime';

/** Calls at start-up: meetings' live events and the ring of outgoing calls on every realtime connection. */
export const callsRuntime: FeatureRuntime = { realtime: callsRealtimeHandlers };
