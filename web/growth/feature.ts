// Growth engine: its own navigation, the company database, people and company pages.
import { TrendingUp } from 'lucide-react';
import { defineFeature } from '../app/manifest';

declare module '../app/manifest' {
  interface ViewParamsByView {
    'growth': { growthTab?: string };
  }
}

export const growthFeature = defineFeature({
  id: 'growth',
  views: [
    { id: 'growth', icon: TrendingUp, access: ['growth.access'], page: () => import('./components/growth_page') },
  ],
  navigation: [
    { group: 'growth', order: 10, view: 'growth', label: 'Growth', internalOnly: true },
  ],
});
