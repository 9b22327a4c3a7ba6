// The AI assistant: its page, and the confirmation of actions it asks to take.
import { Sparkles } from 'lucide-react';
import { defineFeature, type NoParams } from '../app/manifest';

declare module '../app/manifest' {
  interface ViewParamsByView {
    'ai': NoParams;
  }
}

export const aiFeature = defineFeature({
  id: 'ai',
  views: [
    { id: 'ai', phoneTitle: 'AI', icon: Sparkles, access: [], linkable: true, page: () => import('./components/ai_page').then((m) => ({ default: m.AiPage })) },
  ],
  runtime: () => import('./runtime').then((m) => m.aiRuntime),
  notificationRules: [
    { order: 150, route: (_p, type) => (type === 'ai-summary' ? { view: 'ai' } : null) },
  ],
});
