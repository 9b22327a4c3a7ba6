import type { FeatureRuntime } from '../app/manifest';
import { projectsRealtimeHandlers } from './realtime';

/** Projects at start-up: the invalidations that follow the events of the project rooms. */
export const projectsRuntime: FeatureRuntime = { realtime: projectsRealtimeHandlers };
