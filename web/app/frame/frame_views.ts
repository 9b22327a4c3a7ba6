// The frame's own views: the inbox, the help centre and settings.
import { Bell, Settings } from 'lucide-react';
import { defineFeature, type NoParams } from '../manifest';

declare module '../manifest' {
  interface ViewParamsByView {
    'inbox': NoParams;
    'help': { helpTab?: string };
    'settings': { settingsSection?: string };
  }
}

export const frameViews = defineFeature({
  id: 'frame',
  views: [
    { id: 'inbox', phoneTitle: 'Inbox', icon: Bell, access: [], linkable: true, page: () => import('../notifications').then((m) => ({ default: m.InboxView })) },
    { id: 'help', phoneTitle: 'Help', access: [], page: () => import('./help/help_page').then((m) => ({ default: m.HelpPage })) },
    { id: 'settings', phoneTitle: 'Settings', icon: Settings, access: [], helpModule: 'admin', linkable: true, page: () => import('../settings').then((m) => ({ default: m.SettingsPage })) },
  ],
  notificationRules: [
    { order: 100, route: (p, type) => (type === 'ticket' || p.includes('/tickets/') ? { view: 'help', params: { helpTab: 'tickets' } } : null) },
  ],
});
