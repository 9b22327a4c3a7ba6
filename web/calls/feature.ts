// Calls: meetings and voice rooms, ringing, reminders and guest join by link.
import { CalendarPlus, Video } from 'lucide-react';
import { defineFeature, linkSegment } from '../app/manifest';

declare module '../app/manifest' {
  interface ViewParamsByView {
    'meeting': { meetingId?: string };
    'voice': { meetingId?: string };
  }
  interface CreateKinds {
    'meeting': true;
  }
}

const MEETING = linkSegment('meetings');

export const callsFeature = defineFeature({
  id: 'calls',
  views: [
    {
      id: 'meeting',
      phoneTitle: 'Meeting',
      icon: Video,
      access: ['collaboration.meeting.view'],
      page: () => import('./components/meetings_page').then((m) => ({ default: m.MeetingsPage })),
    },
    {
      id: 'voice',
      phoneTitle: 'Voice call',
      icon: Video,
      access: ['collaboration.meeting.view'],
      page: () => import('./frame/voice_view').then((m) => ({ default: m.VoiceView })),
    },
  ],
  navigation: [
    { group: 'main', order: 50, view: 'meeting', label: 'Meetings' },
  ],
  detailsSections: [
    { views: ['meeting', 'voice'], section: () => import('./components/meeting_details').then((m) => ({ default: m.MeetingDetails })) },
  ],
  createActions: [
    { kind: 'meeting', label: 'Schedule meeting', icon: CalendarPlus, permission: 'collaboration.meeting.create', order: 40, dialog: () => import('./components/schedule_meeting_dialog').then((m) => ({ default: m.ScheduleMeetingDialog })) },
  ],
  runtime: () => import('./runtime').then((m) => m.callsRuntime),
  guestScreen: () => import('./guest/guest_call_screen').then((m) => ({ default: m.GuestCallScreen })),
  notificationRules: [
    {
      order: 50,
      route: (p, type) => {
        const id = MEETING.exec(p)?.[1];
        if (!id && type !== 'meeting') return null;
        return { view: 'meeting', params: id ? { meetingId: id } : {} };
      },
    },
  ],
});
