// Social media engine: its own navigation, the workspace overview and the post lists.
import { Heart } from 'lucide-react';
import { defineFeature } from '../app/manifest';

declare module '../app/manifest' {
  interface ViewParamsByView {
    'social': { socialTab?: string };
  }
}

export const socialFeature = defineFeature({
  id: 'social',
  views: [
    { id: 'social', icon: Heart, access: ['social.access'], page: () => import('./components/social_page') },
  ],
  navigation: [
    { group: 'social', order: 10, view: 'social', label: 'Social', internalOnly: true },
  ],
});
