// E-mail client: mailboxes, threads, the reader and composer windows.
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
    { id: 'email', icon: Mail, access: [], page: () => import('./components/email_page').then((m) => ({ default: m.EmailPage })) },
  ],
  navigation: [
    { group: 'main', order: 20, view: 'email', label: 'Email' },
  ],
});
