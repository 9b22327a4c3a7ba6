import type { FeatureRuntime } from '../app/manifest';
import { callsRealtimeHandlers } from './realtime';
import { SidebarMeetings } from './components/sidebar_meetings';
import { meetingSearch } from './search/meeting_search';
import { CallOverlaySlot } from './frame/call_overlay_slot';
import { RingingSlot } from './ringing/ringing_slot';

/** Calls at start-up: meetings' live events and the ring of outgoing calls on every realtime connection, its source of the search palette, its sidebar section, and over every page the call frame, the ringing screen and meeting reminders. */
export const callsRuntime: FeatureRuntime = {
  realtime: callsRealtimeHandlers,
  frameOverlays: [CallOverlaySlot, RingingSlot],
  search: [meetingSearch],
  sidebarSections: [{ id: 'meetings', order: 20, permissions: ['collaboration.meeting.view'], component: SidebarMeetings }],
};
