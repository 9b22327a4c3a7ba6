import type { FeatureRuntime } from '../app/manifest';
import { driveRealtimeHandlers } from './realtime';
import { fileResults } from './search/file_results';

/** The drive at start-up: its realtime handlers and the server's file results of the search palette. */
export const driveRuntime: FeatureRuntime = { realtime: driveRealtimeHandlers, search: [fileResults] };
