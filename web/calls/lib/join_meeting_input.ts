// What the join dialog does with a typed link, code or meeting id.
import type { Meeting } from '../api';
import { normaliseJoinCode } from '../api';

export const JOIN_INPUT_TEXT = {
  badLink: 'That meeting link is invalid or has expired.',
  noAccess: "You don't have member access to this meeting.",
  notFound: "Couldn't find a meeting for that code or link.",
};

export interface JoinLookups {
  extractToken(text: string): string | null;
  guestInfo(token: string): Promise<{ meetingId: string }>;
  meeting(id: string): Promise<Meeting>;
  byCode(code: string): Promise<Meeting>;
}

export type JoinOutcome =
  | { kind: 'open'; meeting: Meeting }
  | { kind: 'guest-offer'; token: string; error: string }
  | { kind: 'error'; error: string };

/**
 * A link's token is checked as a guest link first, then opened as a member
 * when the member may; a code is looked up by code; anything else is tried as
 * a meeting id. Every id goes into a request path as one encoded segment.
 */
export async function resolveJoinInput(input: string, lookups: JoinLookups): Promise<JoinOutcome | null> {
  const text = input.trim();
  if (!text) return null;
  const token = lookups.extractToken(text);
  if (token) {
    let info: { meetingId: string };
    try {
      info = await lookups.guestInfo(token);
    } catch {
      return { kind: 'error', error: JOIN_INPUT_TEXT.badLink };
    }
    try {
      return { kind: 'open', meeting: await lookups.meeting(info.meetingId) };
    } catch {
      return { kind: 'guest-offer', token, error: JOIN_INPUT_TEXT.noAccess };
    }
  }
  const code = normaliseJoinCode(text);
  if (code) {
    try {
      return { kind: 'open', meeting: await lookups.byCode(code) };
    } catch {
      // not a code after all: try it as an id
    }
  }
  try {
    return { kind: 'open', meeting: await lookups.meeting(text) };
  } catch {
    return { kind: 'error', error: JOIN_INPUT_TEXT.notFound };
  }
}
