// Calls: meetings and voice rooms (pages to come).
import { Video } from 'lucide-react';
import { defineFeature } from '../app/manifest';

declare module '../app/manifest' {
  interface ViewParamsByView {
    'meeting': { meetingId?: string };
    'voice': { meetingId?: string };
  }
}

export const callsFeature = defineFeature({
  id: 'calls',
  views: [
    { id: 'meeting', phoneTitle: 'Meeting', icon: Video, access: ['collaboration.meeting.view'] },
    { id: 'voice', phoneTitle: 'Voice call', icon: Video, access: ['collaboration.meeting.view'] },
  ],
  navigation: [
    { group: 'main', order: 50, view: 'meeting', label: 'Meetings' },
  ],
  runtime: () => import('./runtime').then((m) => m.callsRuntime),
});
