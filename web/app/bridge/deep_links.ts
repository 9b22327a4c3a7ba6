import type { ViewParams } from '../navigation';
import { extractMeetingJoinToken } from './meeting_join_token';

/**
 * The nine deep-link forms of the scheme `zentrova-one://`, as pure parsing:
 * a link becomes one action, or null when it matches no form. Ids are
 * URL-decoded and must then be plain ids (letters, digits, "_" and "-"), so a
 * link can never carry "..", "/" or a query into a request path.
 */

export type DeepLinkAction =
  | { kind: 'guest'; token: string }
  | { kind: 'view'; view: string; params: ViewParams }
  | { kind: 'hrms-integrations'; status: string | null; reason: string | null }
  | { kind: 'email-connect'; connect: string | null }
  | { kind: 'social-connect'; status: string | null; reason: string | null; connect: string | null };

const SEGMENT = '([^/?#\\s]+)';
const ID = /^[A-Za-z0-9_-]{1,128}$/;

/** A link segment as an id, or null when it does not decode to a plain id. */
export function linkId(segment: string): string | null {
  let decoded: string;
  try {
    decoded = decodeURIComponent(segment);
  } catch {
    return null;
  }
  return ID.test(decoded) ? decoded : null;
}

type RecordForm = readonly [RegExp, string, readonly (keyof ViewParams)[]];

const RECORD_FORMS: readonly RecordForm[] = [
  [new RegExp(`zentrova-one://code/${SEGMENT}`), 'code-workspace', ['codeWorkspaceId']],
  [new RegExp(`zentrova-one://channel/${SEGMENT}/message/${SEGMENT}`), 'channel', ['channelId', 'messageId']],
  [new RegExp(`zentrova-one://project/${SEGMENT}/task/${SEGMENT}`), 'project', ['projectId', 'taskId']],
  [new RegExp(`zentrova-one://project/${SEGMENT}/qa/${SEGMENT}`), 'qa', ['projectId', 'qaBugId']],
  [new RegExp(`zentrova-one://canvas/${SEGMENT}/comment/${SEGMENT}`), 'canvas-board', ['canvasId', 'commentId']],
];

const QUERY_FORMS = {
  hrms: 'zentrova-one://hrms/integrations',
  email: 'zentrova-one://email/connect',
  social: 'zentrova-one://social/connect',
} as const;

/** The query after a matched prefix: a leading "?" or "#" dropped, read as URL parameters. */
function queryAfter(url: string, prefix: string): URLSearchParams | null {
  const at = url.indexOf(prefix);
  if (at === -1) return null;
  return new URLSearchParams(url.slice(at + prefix.length).replace(/^[?#]/, ''));
}

type RecordMatch = { matched: false } | { matched: true; action: DeepLinkAction | null };

function recordForm(url: string, [pattern, view, keys]: RecordForm): RecordMatch {
  const match = pattern.exec(url);
  if (!match) return { matched: false };
  const params: ViewParams = {};
  for (const [i, key] of keys.entries()) {
    const id = linkId(match[i + 1]!);
    // a form that matched with a hostile id is refused outright, not tried as another form
    if (id === null) return { matched: true, action: null };
    params[key] = id;
  }
  return { matched: true, action: { kind: 'view', view, params } };
}

/** What one deep link asks for, testing the forms in order; null when none matches. */
export function routeDeepLink(url: string): DeepLinkAction | null {
  const token = extractMeetingJoinToken(url);
  if (token) return { kind: 'guest', token };
  for (const form of RECORD_FORMS) {
    const result = recordForm(url, form);
    if (result.matched) return result.action;
  }
  const hrms = queryAfter(url, QUERY_FORMS.hrms);
  if (hrms) return { kind: 'hrms-integrations', status: hrms.get('status'), reason: hrms.get('reason') };
  const email = queryAfter(url, QUERY_FORMS.email);
  if (email) return { kind: 'email-connect', connect: email.get('connect') };
  const social = queryAfter(url, QUERY_FORMS.social);
  if (social) {
    return {
      kind: 'social-connect',
      status: social.get('status'),
      reason: social.get('reason'),
      connect: social.get('connect'),
    };
  }
  return null;
}
