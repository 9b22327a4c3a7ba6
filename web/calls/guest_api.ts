import { API_BASE_URL, encodePathSegment, guestRequest } from '../app/api';
import type { MeetingMessage } from './api';

/**
 * The meetings service of guests, who join by link without signing in. Every
 * path carries the join token; the calls that act in the room also carry the
 * guest ticket's token as a bearer.
 */

/** A guest's ticket to the media relay room. */
export interface GuestRoomTicket {
  roomId: string;
  displayName: string;
  userId: string;
  token: string;
  title: string;
  type: string;
  /** The host's user id: only the host's moderation is obeyed. */
  hostUserId?: string | null;
}

export interface GuestMeetingInfo {
  meetingId: string;
  title: string;
  type: string;
  status: string;
  scheduledAt?: string | null;
  durationMinutes?: number | null;
}

const base = (joinToken: string) => `/meetings/public/join/${encodePathSegment(joinToken)}`;
const bearer = (guestToken: string) => ({ Authorization: `Bearer ${guestToken}` });

export const getGuestMeetingInfo = (joinToken: string) => guestRequest<GuestMeetingInfo>(base(joinToken));

export const joinMeetingAsGuest = (joinToken: string, guest: { name: string; email: string }) =>
  guestRequest<GuestRoomTicket>(base(joinToken), { method: 'POST', body: { name: guest.name, email: guest.email } });

/** A fresh ticket for the same guest, asked with the current (possibly expired) one while the link holds. */
export const renewGuestTicket = (joinToken: string, guestToken: string) =>
  guestRequest<GuestRoomTicket>(`${base(joinToken)}/ticket`, { method: 'POST', headers: bearer(guestToken) });

export const getGuestMeetingMessages = (joinToken: string) => guestRequest<{ items: MeetingMessage[] }>(`${base(joinToken)}/messages`);

export const createGuestMeetingMessage = (joinToken: string, guestToken: string, message: { content: string; replyToId?: string | null }) =>
  guestRequest<MeetingMessage>(`${base(joinToken)}/messages`, {
    method: 'POST',
    headers: bearer(guestToken),
    body: { content: message.content, replyToId: message.replyToId ?? null },
  });

export function uploadGuestMeetingAttachment(
  joinToken: string,
  guestToken: string,
  upload: { file: File | Blob; content?: string; replyToId?: string | null },
): Promise<MeetingMessage> {
  const form = new FormData();
  form.append('file', upload.file);
  form.append('content', upload.content ?? '');
  if (upload.replyToId) form.append('replyToId', upload.replyToId);
  return guestRequest<MeetingMessage>(`${base(joinToken)}/attachments`, { method: 'POST', headers: bearer(guestToken), body: form });
}

export const reactToGuestMeetingMessage = (joinToken: string, guestToken: string, messageId: string, emoji: string) =>
  guestRequest<{ reactions: MeetingMessage['reactions'] }>(`${base(joinToken)}/messages/${encodePathSegment(messageId)}/reactions`, {
    method: 'POST',
    headers: bearer(guestToken),
    body: { emoji },
  });

export const updateGuestMeetingMessage = (joinToken: string, guestToken: string, messageId: string, content: string) =>
  guestRequest<void>(`${base(joinToken)}/messages/${encodePathSegment(messageId)}`, {
    method: 'PATCH',
    headers: bearer(guestToken),
    body: { content },
  });

export const deleteGuestMeetingMessage = (joinToken: string, guestToken: string, messageId: string) =>
  guestRequest<void>(`${base(joinToken)}/messages/${encodePathSegment(messageId)}`, { method: 'DELETE', headers: bearer(guestToken) });

/** The address of a file of the guest chat; opened in the system browser, without a header. */
export const guestMeetingFileUrl = (joinToken: string, fileId: string) =>
  `${API_BASE_URL}${base(joinToken)}/files/${encodePathSegment(fileId)}`;

/**
 * The meeting id a join token names: its first part read as base64url. Null
 * when that part does not decode (guest join then goes the guest way only).
 */
export function joinTokenMeetingId(joinToken: string): string | null {
  const first = joinToken.split('.')[0] ?? '';
  const b64 = first.replace(/-/g, '+').replace(/_/g, '/');
  if (b64 === '' || !/^[A-Za-z0-9+/]*={0,2}$/.test(b64) || b64.length % 4 === 1) return null;
  try {
    const binary = atob(b64.padEnd(b64.length + ((4 - (b64.length % 4)) % 4), '='));
    const bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
    const id = new TextDecoder('utf-8', { fatal: true }).decode(bytes);
    return id === '' ? null : id;
  } catch {
    return null;
  }
}
