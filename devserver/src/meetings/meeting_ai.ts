/** The two AI calls of meetings: a token for the speech-to-text socket, and a canned summary. */
import type { App } from '../core/app.ts';
import { authenticate, organisationAccess } from '../auth/guard.ts';
import { forbidden } from '../core/http.ts';
import type { Router } from '../core/router.ts';
import { Fields } from '../core/validate.ts';
import type { SpeechToText } from './speech_to_text.ts';

const SUMMARY_LENGTH = 280;

export function registerMeetingAiRoutes(router: Router, app: App, speech: SpeechToText): void {
  // Transcription sends meeting audio to an outside service: the organisation must allow all three.
  router.post('/ai/scribe-token', async (ctx) => {
    const access = organisationAccess(app, ctx, await authenticate(app, ctx));
    const policy = access.organisation.aiPolicy;
    if (policy.aiEnabled === false || policy.externalProcessingAllowed === false || policy.meetingTranscription === false) {
      throw forbidden('Meeting transcription is turned off for this organisation', 'AI_DISABLED');
    }
    return { token: speech.mint(access.user.id) };
  });

  // A canned summary: the start of the source text, so tests can tell what was sent.
  router.post('/ai/summarize', async (ctx) => {
    const access = organisationAccess(app, ctx, await authenticate(app, ctx));
    if (access.organisation.aiPolicy.aiEnabled === false) throw forbidden('AI is turned off for this organisation', 'AI_DISABLED');
    const f = new Fields(await ctx.json());
    f.text('prompt', { max: 5000, optional: true });
    const source = f.text('sourceText', { max: 200_000, optional: true }).trim().replace(/\s+/g, ' ');
    f.check();
    if (!source) return { result: 'There is nothing to summarise yet.' };
    return { result: `Summary: ${source.length > SUMMARY_LENGTH ? `${source.slice(0, SUMMARY_LENGTH)}…` : source}` };
  });
}
