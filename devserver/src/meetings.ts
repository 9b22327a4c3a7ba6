import type { App } from './app.ts';
import { authenticate, organisationAccess, requirePermission } from './guard.ts';
import type { Ctx } from './http.ts';
import type { Router } from './router.ts';
import { Fields } from './validate.ts';

/**
 * Starting a call from a conversation: a video meeting or a voice room with invitees. Only what
 * the conversation screens need; the meeting itself (media, joining) is not served here.
 */
const MAX_INVITEES = 200;

export function registerMeetingRoutes(router: Router, app: App): void {
  const { store } = app;

  const create = (type: 'video' | 'voice') => async (ctx: Ctx) => {
    const access = organisationAccess(app, ctx, await authenticate(app, ctx));
    requirePermission(access, 'collaboration.meeting.create');
    const body = await ctx.json();
    const f = new Fields(body);
    const title = f.text('title', { max: 200 });
    const invitees = body.inviteeIds === undefined ? [] : f.array('inviteeIds', { max: MAX_INVITEES });
    if (!invitees.every((id) => typeof id === 'string' && store.membership(access.organisation.id, id))) {
      f.problem('inviteeIds must name members of the organisation');
    }
    f.check();
    const meeting = store.meetings.insert({
      organisationId: access.organisation.id, title,
      participantIds: [access.user.id, ...new Set((invitees as string[]).filter((id) => id !== access.user.id))],
    });
    ctx.res.statusCode = 201;
    return { ...meeting, type, call: body.call === true, hostId: access.user.id };
  };

  router.post('/meetings', create('video'));
  router.post('/meetings/voice-rooms', create('voice'));
}
