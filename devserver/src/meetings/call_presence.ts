/**
 * Who is still in a call: a member counts as present while they have a media relay connection or a
 * realtime socket in the meeting's room. When the last of them drops, the member counts as left
 * (\`leftAt\`, "meeting.participant.left") unless one comes back within the grace period.
 */
import type { App } from '../core/app.ts';
import type { RealtimeHub } from '../core/realtime.ts';
import { leaveParticipant } from './meetings.ts';

export class CallPresence {
  private readonly timers = new Set<NodeJS.Timeout>();
  /** Whether the member still has a relay connection in the meeting; set by the area. */
  onRelay: (meetingId: string, userId: string) => boolean = () => false;

  constructor(private readonly app: App, private readonly hub: RealtimeHub) {}

  /** One of the member's connections to the meeting closed. */
  dropped(meetingId: string, userId: string): void {
    const timer = setTimeout(() => {
      this.timers.delete(timer);
      if (this.hub.hasUserInRoom(`meeting:${meetingId}`, userId) || this.onRelay(meetingId, userId)) return;
      const meeting = this.app.store.meetings.get(meetingId);
      if (meeting) leaveParticipant(this.app, meeting, userId);
    }, this.app.config.callLeaveGraceMs);
    this.timers.add(timer);
  }

  clear(): void {
    for (const timer of this.timers) clearTimeout(timer);
    this.timers.clear();
  }
}
