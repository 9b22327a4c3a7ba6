import type { FeatureRuntime } from '../app/manifest';
import { callsRealtimeHandlers } from './realtime';
import { SidebarMeetings } from './components/sidebar_meetings';
import { meetingSearch } from './search/meeting_search';

/** Calls at start-up: meetings' live events and the ring of outgoing calls on every realtime connection, its source of the search palette and its sidebar section. */
export const callsRuntime: FeatureRuntime = {
  realtime: callsRealtimeHandlers,
  search: [meetingSearch],
  sidebarSections: [{ id: 'meetings', order: 20, permissions: ['collaboration.meeting.view'], component: SidebarMeetings }],
};
