import type { FeatureRuntime } from '../app/manifest';
import { whiteboardRealtimeHandlers } from './realtime';

/** Whiteboards at start-up: the handlers of the open board's realtime events. */
export const whiteboardRuntime: FeatureRuntime = { realtime: whiteboardRealtimeHandlers };
