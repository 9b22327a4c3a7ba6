import type { FeatureRuntime } from '../app/manifest';
import { driveRealtimeHandlers } from './realtime';

/** The drive at start-up: its realtime handlers. */
export const driveRuntime: FeatureRuntime = { realtime: driveRealtimeHandlers };
