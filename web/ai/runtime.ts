import type { FeatureRuntime } from '../app/manifest';
import { AiActionsOverlay } from './components/ai_actions_overlay';

/** The assistant at start-up: the confirmation of its actions over the workspace. */
export const aiRuntime: FeatureRuntime = { frameOverlays: [AiActionsOverlay] };
