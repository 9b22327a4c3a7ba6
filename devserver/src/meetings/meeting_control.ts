import type { App } from '../core/app.ts';
import { badRequest, notFound } from '../core/http.ts';
import type { RealtimeHub } from '../core/realtime.ts';
import type { Router } from '../core/router.ts';
import { MEETING_ID_PATTERN, meetingNotFound } from './meeting_access.ts';
import { endMeeting } from './meetings.ts';

/** Test control of meetings (only with the test control on): end a meeting, drop a member's sockets in its room. */
export function registerMeetingControlRoutes(router: Router, app: App, hub: RealtimeHub): void {
  const meetingOf = (id: string) => {
    if (!MEETING_ID_PATTERN.test(id)) throw badRequest('Invalid meeting id', 'INVALID_MEETING_ID');
    const meeting = app.store.meetings.get(id);
    if (!meeting) throw meetingNotFound();
    return meeting;
  };

  // Ends the meeting as its host would; `reason` defaults to "ended".
  router.post('/__control/meetings/:id/end', async (ctx) => {
    const meeting = meetingOf(ctx.params.id);
    const body = await ctx.json();
    const reason = typeof body.reason === 'string' && /^[a-z_]{1,40}$/.test(body.reason) ? body.reason : 'ended';
    if (meeting.status !== 'ended') endMeeting(app, meeting, reason);
    return undefined;
  });

  // Closes, from the server side, the sockets of one member ({email} or {userId}) that are in the meeting's room.
  router.post('/__control/meetings/:id/drop', async (ctx) => {
    const meeting = meetingOf(ctx.params.id);
    const body = await ctx.json();
    const user = typeof body.email === 'string' ? app.store.users.byEmail(body.email) : typeof body.userId === 'string' ? app.store.users.get(body.userId) : undefined;
    if (!user) throw notFound('No such user');
    return { disconnected: hub.disconnectInRoom(`meeting:${meeting.id}`, (d) => d.userId === user.id) };
  });
}
