/** The small rules of the channel and conversation details. */

export const PINNED_PREVIEW_LENGTH = 80;

/** A pinned message as the About tab lists it: cut to 80 characters with "…", "Attachment" without text. */
export function pinnedPreview(content: string): string {
  const text = content.trim();
  if (!text) return 'Attachment';
  return text.length > PINNED_PREVIEW_LENGTH ? `${text.slice(0, PINNED_PREVIEW_LENGTH)}…` : text;
}

/** Which moderation button the channel owner sees beside a member: none beside the own row or another owner. */
export function moderationAction(viewerRole: string | undefined, viewerId: string | undefined, member: { userId: string; role: string }): 'promote' | 'demote' | null {
  if (viewerRole !== 'owner' || member.userId === viewerId || member.role === 'owner') return null;
  return member.role === 'moderator' ? 'demote' : 'promote';
}
