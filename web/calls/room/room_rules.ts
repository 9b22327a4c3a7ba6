import type { Meeting, MeetingParticipant } from '../api';
import { isGuestUserId } from '../lib/meeting_rules';
import type { RemoteStreamEntry, RoomParticipant } from '../sfu/participants';

/** Who is in the call, who was invited and is not, and the counts the room shows. */

export const COMMON_REACTIONS = ['👍', '❤️', '😂', '😮', '😢', '🎉', '🙏', '🔥'] as const;


export interface Attendance {
  invited: string[];
  joined: string[];
  remoteJoined: RoomParticipant[];
  waiting: string[];
  guestsJoined: MeetingParticipant[];
  joinedCount: number;
  totalCount: number;
}

export function attendance(meeting: Pick<Meeting, 'createdBy' | 'invitees' | 'participants'> | null | undefined, localUserId: string | null, participants: readonly RoomParticipant[]): Attendance {
  const invited = [
    ...new Set(
      [meeting?.createdBy, ...(meeting?.invitees ?? []).map((i) => i.userId), ...(meeting?.participants ?? []).map((p) => p.userId)].filter(
        (id): id is string => !!id && !isGuestUserId(id),
      ),
    ),
  ];
  const remoteJoined = participants.filter((p) => !localUserId || p.userId !== localUserId);
  const joined = [...new Set([...(localUserId ? [localUserId] : []), ...participants.map((p) => p.userId).filter((id): id is string => !!id)])];
  const waiting = invited.filter((id) => !joined.includes(id));
  const guestsJoined = (meeting?.participants ?? []).filter((p) => isGuestUserId(p.userId) && !!p.guestName);
  const joinedCount = joined.length + guestsJoined.length;
  return { invited, joined, remoteJoined, waiting, guestsJoined, joinedCount, totalCount: Math.max(joinedCount, invited.length + guestsJoined.length) };
}

/** Call of type "call" or "voice_call", or an ended meeting, has no invite link. */
export const isLinkable = (meeting: Pick<Meeting, 'status' | 'type'> | null | undefined) =>
  !!meeting && meeting.status !== 'ended' && meeting.type !== 'call' && meeting.type !== 'voice_call';

/** Seconds as MM:SS below an hour, H:MM:SS from an hour on. */
export function callClock(seconds: number): string {
  const s = Math.max(0, Math.floor(seconds));
  const h = Math.floor(s / 3600);
  const m = Math.floor((s % 3600) / 60);
  const rest = String(s % 60).padStart(2, '0');
  return h > 0 ? `${h}:${String(m).padStart(2, '0')}:${rest}` : `${String(m).padStart(2, '0')}:${rest}`;
}

const ordinal = (day: number) => {
  const last2 = day % 100;
  if (last2 >= 11 && last2 <= 13) return 'th';
  return ({ 1: 'st', 2: 'nd', 3: 'rd' } as Record<number, string>)[day % 10] ?? 'th';
};

export const usTime = (at: Date) => at.toLocaleTimeString('en-US', { hour: 'numeric', minute: '2-digit', hour12: true });

/** "December 17th, 2026 | 9:30 AM" from the planned start, else the start, else creation. */
export function headerStamp(meeting: Pick<Meeting, 'scheduledAt' | 'startedAt' | 'createdAt'> | null | undefined): string {
  const text = meeting?.scheduledAt || meeting?.startedAt || meeting?.createdAt;
  const at = text ? new Date(text) : null;
  if (!at || Number.isNaN(at.getTime())) return '';
  const month = at.toLocaleDateString('en-US', { month: 'long' });
  return `${month} ${at.getDate()}${ordinal(at.getDate())}, ${at.getFullYear()} | ${usTime(at)}`;
}

export interface TextPiece {
  text: string;
  href?: string;
}

/** Chat text cut into plain pieces and links ("www." links get "https://"). */
export function linkPieces(text: string): TextPiece[] {
  const pieces: TextPiece[] = [];
  const pattern = /(https?:\/\/|www\.)[^\s<>"'()]+/g;
  let last = 0;
  for (const match of text.matchAll(pattern)) {
    if (match.index > last) pieces.push({ text: text.slice(last, match.index) });
    const url = match[0];
    pieces.push({ text: url, href: url.startsWith('www.') ? `https://${url}` : url });
    last = match.index + url.length;
  }
  if (last < text.length) pieces.push({ text: text.slice(last) });
  return pieces;
}

export const unreadBadge = (count: number) => (count > 99 ? '99+' : String(count));

export interface ModerationEvent {
  targetUserId?: unknown;
  participantId?: unknown;
  media?: unknown;
  enabled?: unknown;
  by?: unknown;
}

/** A moderation event is obeyed only from the meeting's creator (as it says and as the relay reports) and only when it names the member. */
export function acceptsModeration(
  data: ModerationEvent,
  senderUserId: string | undefined,
  meetingCreator: string | undefined,
  me: { userId: string | null; participantId: string | null },
): { media: 'audio' | 'video'; enabled: boolean } | null {
  if (!meetingCreator || data.by !== meetingCreator || senderUserId !== meetingCreator) return null;
  const named = (!!me.userId && data.targetUserId === me.userId) || (!!me.participantId && data.participantId === me.participantId);
  if (!named) return null;
  return { media: data.media === 'video' ? 'video' : 'audio', enabled: data.enabled === true };
}

export interface MediaFlags {
  audioEnabled: boolean;
  videoEnabled: boolean;
  screenSharing: boolean;
}

export const mediaStateOf = (data: Record<string, unknown>): MediaFlags => ({
  audioEnabled: data.audioEnabled === true,
  videoEnabled: data.videoEnabled === true,
  screenSharing: data.screenSharing === true,
});

export type { RemoteStreamEntry };
