import type { App } from '../core/app.ts';
import { authenticate, organisationAccess, requirePermission } from '../auth/guard.ts';
import { notFound, type Ctx } from '../core/http.ts';
import { RESTRICTED_CATEGORIES } from '../organisations/roles.ts';
import type { Router } from '../core/router.ts';
import type { Meeting } from './records.ts';
import { Fields } from '../core/validate.ts';

/**
 * Starting a call from a conversation (a video meeting or a voice room with invitees) and reading
 * one meeting for its details. Only what the client's screens need; the meeting itself (media,
 * joining, recording) is not served here, so everyone asked in counts as present and nothing records.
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
    if (!invitees.every((id) => typeof id === 'string' && store.memberships.of(access.organisation.id, id))) {
      f.problem('inviteeIds must name members of the organisation');
    }
    f.check();
    const call = body.call === true;
    const meeting = store.meetings.insert({
      organisationId: access.organisation.id, title,
      participantIds: [access.user.id, ...new Set((invitees as string[]).filter((id) => id !== access.user.id))],
      type: type === 'video' ? (call ? 'call' : 'meeting') : call ? 'voice_call' : 'voice_room',
      createdBy: access.user.id, createdAt: new Date().toISOString(), isRecording: false,
    });
    ctx.res.statusCode = 201;
    return { ...meeting, type, call, hostId: access.user.id };
  };

  router.post('/meetings', create('video'));
  router.post('/meetings/voice-rooms', create('voice'));

  // A guest or external member sees only the meetings they are in; others any of the organisation's.
  router.get('/meetings/:id', async (ctx) => {
    const access = organisationAccess(app, ctx, await authenticate(app, ctx));
    requirePermission(access, 'collaboration.meeting.view');
    const meeting = store.meetings.get(ctx.params.id);
    const restricted = RESTRICTED_CATEGORIES.includes(access.membership.roleCategory);
    if (!meeting || meeting.organisationId !== access.organisation.id || (restricted && !meeting.participantIds.includes(access.user.id))) {
      throw notFound('Meeting not found');
    }
    return meetingRecord(meeting);
  });
}

/** A stored meeting as the client reads it. */
export function meetingRecord(m: Meeting) {
  const createdBy = m.createdBy ?? m.participantIds[0] ?? null;
  return {
    id: m.id, title: m.title, type: m.type ?? 'meeting', status: 'scheduled', createdBy, createdAt: m.createdAt ?? null,
    scheduledAt: null, startedAt: null, isRecording: m.isRecording ?? false,
    invitees: m.participantIds.filter((id) => id !== createdBy).map((userId) => ({ userId })),
    participants: m.participantIds.map((userId) => ({ userId, leftAt: null })),
  };
}
