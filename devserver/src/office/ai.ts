import type { App } from '../core/app.ts';
import { forbidden } from '../core/http.ts';
import { authenticate, organisationAccess, requirePermission } from '../auth/guard.ts';
import type { Router } from '../core/router.ts';
import { Fields } from '../core/validate.ts';

const MAX_PROMPT = 8_000;
const MAX_SOURCE = 50_000;
const MAX_SYSTEM = 4_000;

const words = (text: string) => text.split(/\s+/).filter(Boolean);
const sentences = (text: string) => text.split(/(?<=[.!?])\s+|\n+/).map((s) => s.trim()).filter(Boolean);

/**
 * The development server's stand-in for the office assistant: a fixed answer shaped by what was
 * asked, so that every editor action has something to apply. The answer is plain text; the
 * client escapes it wherever it shows or inserts it.
 */
export function cannedOfficeAnswer(prompt: string, sourceText: string, system: string): string {
  const ask = prompt.toLowerCase();
  const source = sourceText.trim();
  if (system.toLowerCase().includes('spreadsheet')) {
    const range = /Selected range ([A-Z]{1,3}\d+(?::[A-Z]{1,3}\d+)?)/.exec(source)?.[1] ?? 'A1:A10';
    if (ask.includes('formula')) return `Here is a formula for that:\n=SUM(${range})`;
    const rows = source.split('\n').slice(1).filter((line) => line.trim()).length;
    return `The range ${range} holds ${rows} row${rows === 1 ? '' : 's'} of values. Totals and patterns stand out best with a SUM or AVERAGE beside it.`;
  }
  if (ask.startsWith('summarize')) {
    const points = sentences(source).slice(0, 3).map((s) => `- ${words(s).slice(0, 12).join(' ')}`);
    return points.length ? points.join('\n') : '- The document is empty so far.';
  }
  if (ask.startsWith('shorten')) return words(source.split('\n').pop() ?? source).slice(0, 6).join(' ') || 'Short and clear';
  if (ask.startsWith('rewrite')) return (source.split('\n').pop() ?? source).replace(/\s+/g, ' ').trim() || 'A clearer sentence.';
  if (ask.startsWith('continue')) return 'The next step follows from here, building on what is already written.';
  return `Here is a suggestion for “${prompt.trim().slice(0, 80)}”:\n\n${source ? words(source).slice(0, 30).join(' ') : 'Start with one clear sentence.'}`;
}

export function registerOfficeAiRoutes(router: Router, app: App): void {
  router.post('/ai/office', async (ctx) => {
    const who = organisationAccess(app, ctx, await authenticate(app, ctx));
    requirePermission(who, 'office.ai.use');
    const policy = who.organisation.aiPolicy;
    if (policy.aiEnabled === false || policy.workspaceAi === false) throw forbidden('AI is turned off for this organisation', 'AI_DISABLED');
    const f = new Fields(await ctx.json());
    const prompt = f.text('prompt', { min: 1, max: MAX_PROMPT });
    const sourceText = f.text('sourceText', { max: MAX_SOURCE, optional: true }) ?? '';
    const system = f.text('system', { max: MAX_SYSTEM, optional: true }) ?? '';
    f.check();
    return { result: cannedOfficeAnswer(prompt, sourceText, system) };
  });
}
