// E-mail client (page to come).
import { Mail } from 'lucide-react';
import { defineFeature } from '../app/manifest';

declare module '../app/manifest' {
  interface ViewParamsByView {
    'email': { emailTab?: string };
  }
}

export const emailFeature = defineFeature({
  id: 'email',
  views: [
    { id: 'email', icon: Mail, access: [] },
  ],
  navigation: [
    { group: 'main', order: 20, view: 'email', label: 'Email' },
  ],
});
