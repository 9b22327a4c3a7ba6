import type { App } from '../core/app.ts';
import { badRequest, notFound } from '../core/http.ts';
import type { RealtimeHub } from '../core/realtime.ts';
import type { Router } from '../core/router.ts';
import { Fields } from '../core/validate.ts';
import { MEETING_ID_PATTERN, meetingNotFound } from './meeting_access.ts';
import type { LinkClock } from './join_tokens.ts';
import type { AnswerFault, AnswerSide, MediaRelay, Selector } from './media_relay.ts';
import { endMeeting } from './meetings.ts';
import type { SpeechToText } from './speech_to_text.ts';

const RELAY_ACTIONS = new Set(['answer', 'disconnect', 'drop', 'error', 'expire', 'offer']);
const MAX_ANSWER_DELAY_MS = 60_000;

/**
 * Test control of meetings (only with the test control on): end a meeting, drop a member's sockets
 * in its room, make the media relay misbehave, and move the clock of guest links forward.
 */
export interface MeetingControlDeps {
  hub: RealtimeHub;
  relay: MediaRelay;
  speech: SpeechToText;
  linkClock: LinkClock;
}

export function registerMeetingControlRoutes(router: Router, app: App, { hub, relay, speech, linkClock }: MeetingControlDeps): void {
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

  /** Whom a control call names: {email} or {userId} (a member or a guest id), or everyone with {all: true}. */
  const selectorOf = (body: Record<string, unknown>): Selector => {
    if (body.all === true) return () => true;
    const userId = typeof body.email === 'string' ? app.store.users.byEmail(body.email)?.id : typeof body.userId === 'string' ? body.userId : undefined;
    if (!userId) throw notFound('No such user');
    return (who) => who.userId === userId;
  };

  // Closes, from the server side, the sockets of one member ({email} or {userId}) in the meeting's
  // realtime room and on the media relay; the member counts as left unless they come back in time.
  router.post('/__control/meetings/:id/drop', async (ctx) => {
    const meeting = meetingOf(ctx.params.id);
    const body = await ctx.json();
    const select = selectorOf(body);
    const sockets = hub.disconnectInRoom(`meeting:${meeting.id}`, (d) => select({ userId: d.userId, meetingId: meeting.id, name: '', guest: false }));
    return { disconnected: sockets + relay.drop(meeting.id, select) };
  });

  /**
   * What an "answer" fault asks for: {side?: "member" (the member's answers to the relay's offers,
   * the default) | "relay" (the relay's answers to the member's offers), lose?: true, delayMs?: n,
   * times?: n (default 1)}; neither losing nor a delay clears the side's fault.
   */
  const answerFaultOf = (body: Record<string, unknown>): { side: AnswerSide; fault: AnswerFault | null } => {
    const side = body.side ?? 'member';
    if (side !== 'member' && side !== 'relay') throw badRequest('side must be member or relay', 'VALIDATION_FAILED');
    const lose = body.lose ?? false;
    if (typeof lose !== 'boolean') throw badRequest('lose must be a boolean', 'VALIDATION_FAILED');
    const delayMs = body.delayMs ?? 0;
    if (!Number.isInteger(delayMs) || (delayMs as number) < 0 || (delayMs as number) > MAX_ANSWER_DELAY_MS) {
      throw badRequest(`delayMs must be a whole number from 0 to ${MAX_ANSWER_DELAY_MS}`, 'VALIDATION_FAILED');
    }
    const times = body.times ?? 1;
    if (!Number.isInteger(times) || (times as number) < 1 || (times as number) > 100) throw badRequest('times must be a whole number from 1 to 100', 'VALIDATION_FAILED');
    return { side, fault: lose || delayMs ? { lose, delayMs: delayMs as number, times: times as number } : null };
  };

  // The media relay misbehaves on purpose: {action: "answer" | "disconnect" | "drop" | "error" | "expire" | "offer", email | userId | all, message?}.
  router.post('/__control/meetings/:id/relay', async (ctx) => {
    const meeting = meetingOf(ctx.params.id);
    const body = await ctx.json();
    if (!RELAY_ACTIONS.has(body.action as string)) throw badRequest('action must be answer, disconnect, drop, error, expire or offer', 'VALIDATION_FAILED');
    const select = selectorOf(body);
    const message = typeof body.message === 'string' ? body.message.slice(0, 500) : 'The call server reported a problem.';
    switch (body.action) {
      case 'answer': {
        const { side, fault } = answerFaultOf(body);
        return { count: relay.faultAnswers(meeting.id, select, side, fault) };
      }
      case 'disconnect': return { count: relay.sendDisconnect(meeting.id, select) };
      case 'drop': return { count: relay.drop(meeting.id, select) };
      case 'error': return { count: relay.sendError(meeting.id, select, message) };
      case 'expire': return { count: relay.expireConsent(meeting.id, select) };
      default: return { count: relay.sendOffer(meeting.id, select) };
    }
  });

  // Moves the clock that guest links are issued and checked against: {advanceMs} (at most a year)
  // forward from where it is now; a reset puts it back on the wall clock.
  router.post('/__control/meetings/link-clock', async (ctx) => {
    const body = await ctx.json();
    const f = new Fields(body);
    const advanceMs = f.integer('advanceMs', { min: 0, max: 366 * 86_400_000 });
    f.check();
    linkClock.offsetMs += advanceMs;
    return { offsetMs: linkClock.offsetMs };
  });

  router.get('/__control/relay', () => ({ rooms: relay.state() }));

  // The speech-to-text stand-in: {script?: string[] | null, closeAfterChunks?: number | null, refuse?, garbage?}; fields left out stay as they are.
  router.post('/__control/speech-to-text', async (ctx) => {
    const body = await ctx.json();
    const faults = { ...speech.faults };
    if (body.script !== undefined) {
      if (body.script !== null && !(Array.isArray(body.script) && body.script.length <= 100 && body.script.every((l) => typeof l === 'string' && l.trim() && l.length <= 1000))) {
        throw badRequest('script must be a list of non-empty lines, or null', 'VALIDATION_FAILED');
      }
      faults.script = body.script as string[] | null;
    }
    if (body.closeAfterChunks !== undefined) {
      if (body.closeAfterChunks !== null && !(Number.isInteger(body.closeAfterChunks) && (body.closeAfterChunks as number) > 0)) {
        throw badRequest('closeAfterChunks must be a positive whole number, or null', 'VALIDATION_FAILED');
      }
      faults.closeAfterChunks = body.closeAfterChunks as number | null;
    }
    for (const flag of ['refuse', 'garbage'] as const) {
      if (body[flag] === undefined) continue;
      if (typeof body[flag] !== 'boolean') throw badRequest(`${flag} must be a boolean`, 'VALIDATION_FAILED');
      faults[flag] = body[flag] as boolean;
    }
    speech.faults = faults;
    return faults;
  });

  router.get('/__control/speech-to-text', () => ({ faults: speech.faults, sessions: speech.figures() }));
}
