/** The post details panel's rules: the copy a duplicate makes, the edit body, the approval thread in order and the zone of a schedule. */
import { isKnownZone } from '@zentrova-one/kit';
import type { ApprovalComment, PostBody, SocialPost } from '../types';
import { typedTimeToIso } from './composer';

/** The copy "Duplicate" creates: a new draft of the newest version, for the same accounts and campaign. */
export function duplicateBody(post: SocialPost): PostBody {
  const v = post.versions[0];
  const base = post.title?.trim() || v?.caption?.trim().slice(0, 50) || 'Post';
  return {
    title: `${base} (copy)`, notes: post.notes ?? undefined, caption: v?.caption ?? '', hashtags: v?.hashtags ?? [], linkUrl: v?.linkUrl ?? undefined,
    mediaAssetIds: v?.mediaAssetIds ?? [], platformVariants: v?.platformVariants ?? {}, accountIds: post.targets.map((t) => t.accountId),
    campaignId: post.campaignId ?? post.campaign?.id ?? undefined,
  };
}

/** "launch, spring  #news" → ["launch", "spring", "news"]: split at spaces and commas, without a leading "#", once each. */
export function splitHashtags(text: string): string[] {
  return [...new Set(text.split(/[\s,]+/).map((t) => t.replace(/^#+/, '')).filter(Boolean))];
}

export interface PostEditForm {
  title: string;
  caption: string;
  hashtags: string;
  linkUrl: string;
  notes: string;
  campaignId: string;
  /** The date-and-time field's text, read in the schedule's zone. */
  scheduleAt: string;
}

/** The zone a post's schedule is read and shown in: its own, else the organisation's, else the device's. */
export function postZone(post: Pick<SocialPost, 'timezone'>, organisationZone: string | null | undefined, deviceZone: string): string {
  if (isKnownZone(post.timezone)) return post.timezone;
  if (isKnownZone(organisationZone)) return organisationZone;
  return deviceZone;
}

/** The update "Save changes" sends: the edited fields with the newest version's media and variants, the targets' accounts, the reviewer, the schedule and the post's zone. */
export function editBody(post: SocialPost, form: PostEditForm, zone: string): PostBody {
  const v = post.versions[0];
  return {
    title: form.title.trim(), notes: form.notes, caption: form.caption, hashtags: splitHashtags(form.hashtags), linkUrl: form.linkUrl.trim(),
    mediaAssetIds: v?.mediaAssetIds ?? [], platformVariants: v?.platformVariants ?? {}, accountIds: post.targets.map((t) => t.accountId),
    campaignId: form.campaignId, reviewerId: post.reviewerId ?? undefined, scheduledAt: typedTimeToIso(form.scheduleAt, zone) ?? undefined, timezone: post.timezone ?? undefined,
  };
}

/** The comments of all the post's approvals, oldest first. */
export function threadOf(post: Pick<SocialPost, 'approvals'>): ApprovalComment[] {
  return post.approvals.flatMap((a) => a.comments).sort((x, y) => x.createdAt.localeCompare(y.createdAt));
}

/** "GMT+5:30" for Kolkata, "GMT" for London in winter: the zone's short offset name at an instant. */
export function zoneOffsetName(zone: string, at: Date = new Date()): string {
  const part = new Intl.DateTimeFormat('en-US', { timeZone: zone, timeZoneName: 'shortOffset' }).formatToParts(at).find((p) => p.type === 'timeZoneName');
  const name = part?.value ?? zone;
  return name === 'GMT+0' ? 'GMT' : name;
}

/** "5 Mar 2026" and "09:00" of an instant in a zone. */
export function dateAndTimeIn(iso: string, zone: string): { date: string; time: string } {
  const d = new Date(iso);
  return {
    date: d.toLocaleDateString('en-GB', { timeZone: zone, day: 'numeric', month: 'short', year: 'numeric' }),
    time: d.toLocaleTimeString('en-GB', { timeZone: zone, hour: '2-digit', minute: '2-digit', hourCycle: 'h23' }),
  };
}
