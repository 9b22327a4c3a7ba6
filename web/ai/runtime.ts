import type { FeatureRuntime, SearchSource } from '../app/manifest';
import { AiActionsOverlay } from './components/ai_actions_overlay';

/** The server's AI summaries open the assistant. */
export const aiSummaryResults: SearchSource = {
  id: 'ai-summaries',
  order: 80,
  serverKinds: {
    'ai-summary': { label: 'AI summary', entry: () => ({ view: 'ai' }) },
  },
};

/** The assistant at start-up: the confirmation of its actions over the workspace, the server's AI summaries in the search palette. */
export const aiRuntime: FeatureRuntime = { frameOverlays: [AiActionsOverlay], search: [aiSummaryResults] };
