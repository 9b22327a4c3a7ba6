import type { Area } from '../core/app.ts';
import { sectionOf } from '../core/seed.ts';
import { meetingSockets } from './call_ring.ts';
import { registerMeetingRoutes } from './meetings.ts';
import { registerCollections } from './records.ts';

interface SeedMeeting {
  id: string;
  organisationId: string;
  title?: string;
  participants?: string[];
}

/** Meetings: starting calls and voice rooms, reading a meeting, the meeting rooms and ringing. */
export const meetingsArea: Area = {
  name: 'meetings',
  collections: registerCollections,
  seed(store, { seed, userId }) {
    for (const m of sectionOf<SeedMeeting>(seed, 'meetings')) {
      store.meetings.insert({ id: m.id, organisationId: m.organisationId, title: m.title ?? '', participantIds: (m.participants ?? []).map(userId) });
    }
  },
  register({ app, router, onSocket }) {
    registerMeetingRoutes(router, app);
    onSocket(meetingSockets(app));
  },
};
