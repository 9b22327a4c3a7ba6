import type { Area } from '../core/app.ts';
import { sectionOf } from '../core/seed.ts';
import { CallPresence } from './call_presence.ts';
import { meetingSockets } from './call_ring.ts';
import { registerGuestRoutes } from './guests.ts';
import { LinkClock } from './join_tokens.ts';
import { registerMeetingChatRoutes } from './meeting_chat.ts';
import { registerMeetingControlRoutes } from './meeting_control.ts';
import { onMeetingEnded } from './meeting_hooks.ts';
import { MediaRelay, RELAY_PATH } from './media_relay.ts';
import { registerMeetingAiRoutes } from './meeting_ai.ts';
import { SPEECH_TO_TEXT_PATH, SpeechToText } from './speech_to_text.ts';
import { registerMeetingRoutes } from './meetings.ts';
import { registerCollections } from './records.ts';

interface SeedMeeting {
  id: string;
  organisationId: string;
  title?: string;
  /** The first is the host; the others are invited. */
  participants?: string[];
  joinCode?: string;
}

const HOUR = 3_600_000;

/** Meetings: meetings, calls and voice rooms, their chat and live events, guests by link, the meeting rooms and ringing. */
export const meetingsArea: Area = {
  name: 'meetings',
  collections: registerCollections,
  seed(store, { seed, userId }) {
    sectionOf<SeedMeeting>(seed, 'meetings').forEach((m, i) => {
      const [host, ...invitees] = (m.participants ?? []).map(userId);
      store.meetings.insert({
        id: m.id, organisationId: m.organisationId, title: m.title ?? '', type: 'meeting', status: 'scheduled', createdBy: host,
        joinCode: m.joinCode ?? `WEEKLY${i + 2}`, inviteeIds: invitees, participants: [], isRecording: false,
        createdAt: new Date(Date.now() - 24 * HOUR).toISOString(), scheduledAt: new Date(Date.now() + (i + 1) * 2 * HOUR).toISOString(),
        durationMinutes: 30, screenSharing: [], raisedHands: [],
      });
    });
  },
  register({ app, router, hub, onSocket, onUpgrade, onReset, onClose }) {
    const presence = new CallPresence(app, hub);
    const linkClock = new LinkClock();
    onReset(() => (linkClock.offsetMs = 0));
    const relay = new MediaRelay(app, presence, linkClock);
    onUpgrade((req, socket, head, path) => path === RELAY_PATH && (relay.upgrade(req, socket, head), true));
    onMeetingEnded(app, (meetingId) => relay.meetingEnded(meetingId));
    onReset(() => void relay.closeAll());
    onClose(() => relay.closeAll());
    const speech = new SpeechToText();
    onUpgrade((req, socket, head, path) => path === SPEECH_TO_TEXT_PATH && (speech.upgrade(req, socket, head), true));
    onReset(() => speech.reset());
    onClose(() => speech.reset());
    registerMeetingAiRoutes(router, app, speech);
    registerMeetingRoutes(router, app, linkClock);
    registerMeetingChatRoutes(router, app);
    registerGuestRoutes(router, app, linkClock);
    if (app.config.testControl) registerMeetingControlRoutes(router, app, { hub, relay, speech, linkClock });
    onSocket(meetingSockets(app, presence));
  },
};
