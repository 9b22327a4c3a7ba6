import type { FeatureRuntime } from '../app/manifest';
import { callsRealtimeHandlers } from './ringing/ringing';
import { meetingSearch } from './search/meeting_search';

/** Calls at start-up: the ring of outgoing calls on every realtime connection, and its source of the search palette. */
export const callsRuntime: FeatureRuntime = { realtime: callsRealtimeHandlers, search: [meetingSearch] };
