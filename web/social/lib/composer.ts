/** The composer's rules: platforms offered, the caption limit, hashtags, insertion at the cursor and the post body. */
import { instantAt, isKnownZone, type Zone } from '@zentrova-one/kit';
import type { PostBody, SocialAccount, SocialProvider } from '../types';

/** The platforms the composer knows, in the order it shows them. */
export const COMPOSER_PLATFORMS = ['facebook', 'instagram', 'linkedin', 'x', 'youtube', 'tiktok', 'pinterest', 'threads'] as const;

export const COMPOSER_STEPS = ['Content', 'Platforms', 'Media', 'Schedule', 'Review'] as const;

export const POST_KINDS = [
  { id: 'regular', label: 'Regular Post', hint: 'Publish to selected platforms' },
  { id: 'reel', label: 'Reel / Short', hint: 'Optimised for short videos' },
  { id: 'thread', label: 'Thread', hint: 'Create a multi-post sequence' },
] as const;
export type PostKind = (typeof POST_KINDS)[number]['id'];

export const CAPTION_TEMPLATES = [
  { id: 'launch', label: 'Product launch', caption: 'Excited to share {product} — built for teams that want to move faster together.\n\n#Launch #NewRelease' },
  { id: 'tips', label: 'Tips & best practices', caption: '3 ways to get more out of {topic}:\n\n1.\n2.\n3.\n\n#Tips #BestPractices' },
  { id: 'event', label: 'Event promotion', caption: 'Join us at {event} on {date}!\n\nRegister here: {link}\n\n#Event #SaveTheDate' },
] as const;

export const AI_SUGGESTIONS = ['Product launch announcement', 'Tips & best practices', 'Customer success story', 'Event promotion', 'Industry insights', 'Rephrase my content'] as const;
export const REPHRASE_SUGGESTION = 'Rephrase my content';
export const AI_EXAMPLE = 'A product launch announcement for our all-in-one workspace';

export const EMOJI_PALETTE = ['😀', '😍', '🚀', '🎉', '💡', '✅', '🔥', '👏', '🙌', '💪', '✨', '🎯', '📣', '🌟', '🤝', '📈'] as const;

export const MAX_MEDIA = 10;
export const DEFAULT_CAPTION_LIMIT = 3000;

/** A platform is offered when the organisation has an account of it or the service has its application set up. */
export function offeredPlatforms(accounts: readonly Pick<SocialAccount, 'provider'>[], providers: readonly SocialProvider[]): string[] {
  return COMPOSER_PLATFORMS.filter((p) => accounts.some((a) => a.provider === p) || providers.some((x) => x.provider === p && x.configured));
}

/** The smallest limit among the chosen accounts (3,000 for one that gives none), never above 3,000. */
export function captionLimit(accounts: readonly Pick<SocialAccount, 'id' | 'capabilities'>[], chosen: readonly string[]): number {
  let limit = DEFAULT_CAPTION_LIMIT;
  for (const a of accounts) {
    if (!chosen.includes(a.id)) continue;
    const own = a.capabilities?.maxCaptionLength;
    limit = Math.min(limit, own && own > 0 ? own : DEFAULT_CAPTION_LIMIT);
  }
  return limit;
}

/** Every "#" followed by letters, digits or underscores of any script, without the "#", once each, in order. */
export function hashtagsOf(caption: string): string[] {
  const seen = new Set<string>();
  for (const m of caption.matchAll(/#([\p{L}\p{M}\p{N}_]+)/gu)) seen.add(m[1]!);
  return [...seen];
}

/** Clicking a platform chip chooses all its accounts, or, when all are chosen already, none of them. */
export function togglePlatform(chosen: readonly string[], accounts: readonly Pick<SocialAccount, 'id' | 'provider'>[], provider: string): string[] {
  const own = accounts.filter((a) => a.provider === provider).map((a) => a.id);
  if (own.length === 0) return [...chosen];
  const allChosen = own.every((id) => chosen.includes(id));
  return allChosen ? chosen.filter((id) => !own.includes(id)) : [...chosen, ...own.filter((id) => !chosen.includes(id))];
}

/** `insert` put at the selection (replacing it), or at the end when there is no cursor; and where the cursor lands. */
export function insertAt(text: string, selection: { start: number; end: number } | null, insert: string): { text: string; cursor: number } {
  const start = selection ? Math.min(selection.start, text.length) : text.length;
  const end = selection ? Math.min(Math.max(selection.end, start), text.length) : text.length;
  return { text: text.slice(0, start) + insert + text.slice(end), cursor: start + insert.length };
}

/** The first ten of a media choice. */
export const capMedia = (ids: readonly string[]): string[] => ids.slice(0, MAX_MEDIA);

export interface ComposerForm {
  caption: string;
  accountIds: string[];
  mediaAssetIds: string[];
  linkUrl: string;
  campaignId: string;
  title: string;
  notes: string;
}

export const EMPTY_FORM: ComposerForm = { caption: '', accountIds: [], mediaAssetIds: [], linkUrl: '', campaignId: '', title: '', notes: '' };

/** The body the composer saves: the form with the caption's hashtags; empty fields are left out by the API table. */
export function composerBody(form: ComposerForm): PostBody {
  return {
    title: form.title.trim(), notes: form.notes, caption: form.caption, linkUrl: form.linkUrl.trim(), accountIds: form.accountIds,
    mediaAssetIds: capMedia(form.mediaAssetIds), campaignId: form.campaignId, hashtags: hashtagsOf(form.caption),
  };
}

/** The device's own zone name ("Europe/Berlin"). */
export const deviceZoneName = (): string => Intl.DateTimeFormat().resolvedOptions().timeZone || 'UTC';

/**
 * The zone the composer reads typed times in: the organisation's applied zone, else the device's.
 * Both the zone to compute with and the name sent with the schedule.
 */
export function scheduleZone(organisationZone: string | null | undefined): { zone: Zone; name: string } {
  if (isKnownZone(organisationZone)) return { zone: organisationZone, name: organisationZone };
  const device = deviceZoneName();
  return { zone: device, name: device };
}

/** A date-and-time field's text ("2026-03-05T09:00") read in a zone, as an ISO time; null when it is not one. */
export function typedTimeToIso(text: string, zone: Zone): string | null {
  const m = /^(\d{4}-\d{2}-\d{2})T(\d{2}:\d{2})(?::\d{2})?$/.exec(text.trim());
  if (!m) return null;
  try {
    return instantAt(m[1]!, m[2]!, zone).toISOString();
  } catch {
    return null;
  }
}

/** The date-and-time field's text of an ISO time in a zone ("2026-03-05T09:00"). */
export function isoToTyped(iso: string | null | undefined, zone: Zone): string {
  if (!iso) return '';
  const d = new Date(iso);
  if (Number.isNaN(d.getTime())) return '';
  const parts = Object.fromEntries(
    new Intl.DateTimeFormat('en-CA', { timeZone: zone, year: 'numeric', month: '2-digit', day: '2-digit', hour: '2-digit', minute: '2-digit', hourCycle: 'h23' })
      .formatToParts(d)
      .map((p) => [p.type, p.value]),
  );
  return `${parts.year}-${parts.month}-${parts.day}T${parts.hour}:${parts.minute}`;
}

/** The platform the preview shows: the chosen tab, else the first chosen account's, else the first offered, else Facebook. */
export function previewPlatform(tab: string | null, chosen: readonly string[], accounts: readonly Pick<SocialAccount, 'id' | 'provider'>[], offered: readonly string[]): string {
  if (tab) return tab;
  const first = accounts.find((a) => a.id === chosen[0]);
  return first?.provider ?? offered[0] ?? 'facebook';
}

/** The caption cut into plain text and hashtags, for the preview to highlight the tags. */
export function captionPieces(caption: string): Array<{ text: string; tag: boolean }> {
  const out: Array<{ text: string; tag: boolean }> = [];
  let last = 0;
  for (const m of caption.matchAll(/#[\p{L}\p{M}\p{N}_]+/gu)) {
    if (m.index! > last) out.push({ text: caption.slice(last, m.index), tag: false });
    out.push({ text: m[0], tag: true });
    last = m.index! + m[0].length;
  }
  if (last < caption.length) out.push({ text: caption.slice(last), tag: false });
  return out;
}
