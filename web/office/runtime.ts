import type { FeatureRuntime } from '../app/manifest';
import { officeRealtimeHandlers } from './realtime';

/** Office documents at start-up: their realtime handlers. */
export const officeRuntime: FeatureRuntime = { realtime: officeRealtimeHandlers };
