// What the ringing screens and reminders derive: notification texts, the callees' heading, the preview filter, due meetings.
import type { Meeting } from '../api';

export interface IncomingCall {
  meetingId: string;
  callerId: string;
  callerName?: string | null;
  kind: 'audio' | 'video';
  title?: string | null;
  channelId?: string | null;
}

/** A "call.incoming" payload as an incoming call, or null when it names no meeting. */
export function incomingCallOf(payload: unknown): IncomingCall | null {
  const p = (payload ?? {}) as Record<string, unknown>;
  const text = (v: unknown) => (typeof v === 'string' && v !== '' ? v : null);
  const meetingId = text(p.meetingId);
  if (!meetingId) return null;
  return {
    meetingId,
    callerId: text(p.callerId) ?? text(p.userId) ?? '',
    callerName: text(p.callerName),
    kind: p.kind === 'video' ? 'video' : 'audio',
    title: text(p.title),
    channelId: text(p.channelId),
  };
}

export function incomingNotification(call: IncomingCall): { title: string; body: string } {
  return {
    title: `Incoming ${call.kind === 'video' ? 'video' : 'audio'} call`,
    body: `${call.callerName || 'Someone'} is calling${call.title ? ` · ${call.title}` : ''}`,
  };
}

export const declinedNotification = (userName: string | null | undefined) => ({
  title: 'Call declined',
  body: `${userName || 'The participant'} declined the call`,
});

/** The outgoing heading: one name, "Ann and 2 others", else the call's title (or "participants"). */
export function calleeHeading(names: readonly string[], title: string | null | undefined): string {
  if (names.length === 0) return title || 'participants';
  if (names.length === 1) return names[0]!;
  const rest = names.length - 1;
  return `${names[0]} and ${rest} ${rest === 1 ? 'other' : 'others'}`;
}

export type PreviewBackground = 'none' | 'blur';
export type PreviewFilterName = 'none' | 'warm' | 'cool' | 'mono';

const FILTER_PARTS: Record<PreviewFilterName, string> = {
  none: '',
  warm: 'sepia(0.35) saturate(1.2)',
  cool: 'hue-rotate(20deg) saturate(0.95) brightness(1.05)',
  mono: 'grayscale(1)',
};

/** The CSS filter of the preview: background part and filter part, or none when both are empty. */
export function previewFilter(background: PreviewBackground, filter: PreviewFilterName): string {
  return [background === 'blur' ? 'blur(16px)' : '', FILTER_PARTS[filter]].filter(Boolean).join(' ') || 'none';
}

export const REMINDER_TICK_MS = 15_000;
export const REMINDER_WINDOW_MS = 1_800_000;
export const INCOMING_CALL_MS = 30_000;

/**
 * Meetings to remind of now: scheduled ones whose start has come in the last
 * 30 minutes, and started ones the member is not in, except the dismissed and
 * the active call.
 */
export function dueMeetings(
  meetings: readonly Meeting[],
  now: number,
  options: { dismissed: ReadonlySet<string>; activeMeetingId: string | null; selfId: string | null },
): Meeting[] {
  return meetings.filter((m) => {
    if (m.type !== 'meeting' || !m.scheduledAt) return false;
    const at = Date.parse(m.scheduledAt);
    if (Number.isNaN(at) || options.dismissed.has(m.id) || m.id === options.activeMeetingId) return false;
    if (at > now || now - at > REMINDER_WINDOW_MS) return false;
    if (m.status === 'scheduled') return true;
    if (m.status !== 'started') return false;
    return !(m.participants ?? []).some((p) => p.userId === options.selfId && !p.leftAt);
  });
}
