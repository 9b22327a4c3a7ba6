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
    { id: 'meeting', label: 'Meeting', phoneTitle: 'Meeting', icon: Video, access: ['collaboration.meeting.view'], placeholder: true },
    { id: 'voice', label: 'Voice call', phoneTitle: 'Voice call', icon: Video, access: ['collaboration.meeting.view'], placeholder: true },
  ],
  navigation: [
    { group: 'main', order: 50, view: 'meeting', label: 'Meetings' },
  ],
});
