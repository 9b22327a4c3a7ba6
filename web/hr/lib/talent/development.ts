/**
 * Development: one-on-ones and feedback. Pure logic — how meetings and feedback are dated, which
 * entries each tab lists, the header figures and the bodies the forms send.
 */
import { EMPTY, fullName, relativeAge, type InstantInput } from '@zentrova-one/kit';
import type { Feedback, FeedbackKind, FeedbackVisibility, OneOnOne, OneOnOneParty } from '../../types';

export const FEEDBACK_KIND_LABELS: Record<FeedbackKind, string> = { praise: 'Recognition', constructive: 'Constructive', request: 'Request' };
export const FEEDBACK_VISIBILITY_LABELS: Record<FeedbackVisibility, string> = { public: 'Public', manager: 'Managers only', private: 'Private to recipient' };
export const RECURRENCE_LABELS = { none: 'One-off', weekly: 'Weekly', biweekly: 'Every 2 weeks', monthly: 'Monthly' } as const;
export const DEFAULT_MINUTES = 30;

const MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];
const pad = (n: number) => String(n).padStart(2, '0');
const toDate = (v: InstantInput) => (v instanceof Date ? v : new Date(v));
const valid = (d: Date) => !Number.isNaN(d.getTime());
/** "hh:mm" on the local clock. */
export const clockTime = (d: Date) => `${pad(d.getHours())}:${pad(d.getMinutes())}`;
const dayKey = (d: Date) => d.getFullYear() * 10000 + d.getMonth() * 100 + d.getDate();

/** "Today, 10:00", "Tomorrow, …", "Yesterday, …" by local calendar day, else "05 Jan 2027, 10:00". */
export function meetingWhen(at: string | null | undefined, now: InstantInput = Date.now()): string {
  const d = new Date(at ?? '');
  if (!at || !valid(d)) return EMPTY;
  const n = toDate(now);
  const day = (offset: number) => dayKey(new Date(n.getFullYear(), n.getMonth(), n.getDate() + offset));
  const key = dayKey(d);
  const time = clockTime(d);
  if (key === day(0)) return `Today, ${time}`;
  if (key === day(1)) return `Tomorrow, ${time}`;
  if (key === day(-1)) return `Yesterday, ${time}`;
  return `${pad(d.getDate())} ${MONTHS[d.getMonth()]} ${d.getFullYear()}, ${time}`;
}

export const minutesOf = (o: Pick<OneOnOne, 'durationMinutes'>) => (o.durationMinutes && o.durationMinutes > 0 ? o.durationMinutes : DEFAULT_MINUTES);

/** "<start> - <end> (<n> min)" on the local clock. */
export function timeRange(o: Pick<OneOnOne, 'scheduledAt' | 'durationMinutes'>): string {
  const start = new Date(o.scheduledAt);
  if (!valid(start)) return EMPTY;
  const n = minutesOf(o);
  return `${clockTime(start)} - ${clockTime(new Date(start.getTime() + n * 60_000))} (${n} min)`;
}

/** An outside meeting link when it is an http(s) address, else null (never opened). */
export function httpLink(link: string | null | undefined): string | null {
  try {
    const url = new URL(String(link ?? '').trim());
    return url.protocol === 'http:' || url.protocol === 'https:' ? url.href : null;
  } catch {
    return null;
  }
}

/** An outside link as shown: without its http(s) scheme, its first 48 characters. */
export const linkLabel = (link: string) => link.replace(/^https?:\/\//i, '').slice(0, 48);

/** The other party of a one-on-one: the manager for its report, the report for anyone else. */
export function otherParty(o: OneOnOne, me: string | null): OneOnOneParty {
  return (me && o.employeeId === me ? o.manager : o.employee) ?? {};
}

export type MeetingTab = 'upcoming' | 'past' | 'mine' | 'team';

/** The entries of a tab, searched by either name and filtered by status: past newest first, the rest oldest first. */
export function meetingsFor(list: readonly OneOnOne[], tab: MeetingTab, me: string | null, search = '', status = 'all'): OneOnOne[] {
  const q = search.trim().toLowerCase();
  const inTab = (o: OneOnOne) => {
    if (tab === 'upcoming') return o.status === 'scheduled';
    if (tab === 'past') return o.status !== 'scheduled';
    if (tab === 'mine') return Boolean(me) && (o.employeeId === me || o.managerEmployeeId === me);
    return Boolean(me) && o.managerEmployeeId === me && o.employeeId !== me;
  };
  const named = (o: OneOnOne) => !q || [fullName(o.manager), fullName(o.employee)].some((n) => n.toLowerCase().includes(q));
  const at = (o: OneOnOne) => new Date(o.scheduledAt).getTime() || 0;
  return list
    .filter((o) => inTab(o) && named(o) && (status === 'all' || o.status === status))
    .sort((a, b) => (tab === 'past' ? at(b) - at(a) : at(a) - at(b)));
}

export interface DevelopmentFigures {
  upcoming: number;
  completedRecently: number;
  openActions: number;
  feedbackGiven: number;
}

export function developmentFigures(meetings: readonly OneOnOne[], feedback: readonly Feedback[], me: string | null, now: InstantInput = Date.now()): DevelopmentFigures {
  const nowMs = toDate(now).getTime();
  const since = nowMs - 30 * 24 * 3_600_000;
  return {
    upcoming: meetings.filter((o) => o.status === 'scheduled').length,
    completedRecently: meetings.filter((o) => {
      const t = new Date(o.scheduledAt).getTime();
      return o.status === 'completed' && t >= since && t <= nowMs;
    }).length,
    openActions: meetings.reduce((n, o) => n + (o.actionItems ?? []).filter((a) => a.status !== 'done').length, 0),
    feedbackGiven: me ? feedback.filter((f) => f.authorEmployeeId === me || f.author?.id === me).length : 0,
  };
}

export type FeedbackTab = 'all' | FeedbackKind;

/** Feedback of a tab and a visibility, searched by recipient, author and message. */
export function feedbackFor(list: readonly Feedback[], tab: FeedbackTab, visibility: 'all' | FeedbackVisibility, search = ''): Feedback[] {
  const q = search.trim().toLowerCase();
  return list.filter((f) => (tab === 'all' || f.kind === tab) && (visibility === 'all' || f.visibility === visibility)
    && (!q || [fullName(f.employee), fullName(f.author), f.message].some((t) => t.toLowerCase().includes(q))));
}

export const authorName = (f: Feedback) => (f.author ? fullName(f.author) || EMPTY : 'Anonymous');
/** "just now", "5m ago", "3h ago", "4d ago", "2w ago", else the date. */
export const feedbackAge = (f: Pick<Feedback, 'createdAt'>, now: InstantInput = Date.now()) => relativeAge(f.createdAt, 'short', { now });

export interface FeedbackForm {
  employeeId: string;
  kind: FeedbackKind;
  visibility: FeedbackVisibility;
  anonymous: boolean;
  message: string;
}
export const emptyFeedbackForm = (): FeedbackForm => ({ employeeId: '', kind: 'praise', visibility: 'public', anonymous: false, message: '' });
export const mayPostAnonymously = (kind: FeedbackKind) => kind === 'constructive' || kind === 'request';
export const canSendFeedback = (f: FeedbackForm) => Boolean(f.employeeId) && f.message.trim().length > 0;

/** The body sent: anonymous only when ticked under a critical kind, so a recognition always names its author. */
export function feedbackBody(f: FeedbackForm) {
  return { employeeId: f.employeeId, kind: f.kind, visibility: f.visibility, isAnonymous: f.anonymous && mayPostAnonymously(f.kind), message: f.message.trim() };
}

export interface ScheduleForm {
  managerEmployeeId: string;
  employeeId: string;
  when: string;
  minutes: string;
  recurrence: keyof typeof RECURRENCE_LABELS;
}
export const emptyScheduleForm = (): ScheduleForm => ({ managerEmployeeId: '', employeeId: '', when: '', minutes: String(DEFAULT_MINUTES), recurrence: 'none' });

/** A local "yyyy-mm-ddThh:mm" as an ISO instant; null when unreadable. */
export function localToIso(value: string): string | null {
  if (!/^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}/.test(value)) return null;
  const d = new Date(value);
  return valid(d) ? d.toISOString() : null;
}
/** An ISO instant as the local "yyyy-mm-ddThh:mm" a date-time field shows. */
export function isoToLocal(iso: string): string {
  const d = new Date(iso);
  if (!valid(d)) return '';
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}T${clockTime(d)}`;
}

const wholeMinutes = (text: string): number | null => {
  const n = Number(text.trim());
  return text.trim() && Number.isFinite(n) && n > 0 ? Math.round(n) : null;
};

/** Schedule needs a report, a manager (chosen, or the member themselves) and a time. */
export function canSchedule(f: ScheduleForm, hasEmployee: boolean): boolean {
  return Boolean(f.employeeId) && (hasEmployee || Boolean(f.managerEmployeeId)) && localToIso(f.when) !== null;
}

/** The body sent: an empty or zero duration is 30 minutes; the manager only when the member has no employee record. */
export function scheduleBody(f: ScheduleForm, hasEmployee: boolean) {
  return {
    ...(hasEmployee ? {} : { managerEmployeeId: f.managerEmployeeId }),
    employeeId: f.employeeId, scheduledAt: localToIso(f.when), durationMinutes: wholeMinutes(f.minutes) ?? DEFAULT_MINUTES, recurrence: f.recurrence,
  };
}

/** The edit body: an empty duration keeps the old one; the link only when no meeting is linked. */
export function editBody(o: OneOnOne, when: string, minutes: string, link: string) {
  return {
    scheduledAt: localToIso(when), durationMinutes: wholeMinutes(minutes) ?? minutesOf(o),
    ...(o.meetingId ? {} : { meetingLink: link.trim() }),
  };
}

/** The action row's assignee choices: the manager (marked) and the report, by first name. */
export function assigneeOptions(o: OneOnOne): Array<{ id: string; label: string }> {
  return [
    { id: o.managerEmployeeId, label: `${o.manager?.firstName ?? EMPTY} (manager)` },
    { id: o.employeeId, label: o.employee?.firstName ?? EMPTY },
  ];
}

/** "<assignee> · due <date> · in tasks", the parts present. */
export function actionLine(a: NonNullable<OneOnOne['actionItems']>[number], formatDate: (d: string) => string): string {
  return [a.assignee ? fullName(a.assignee) : '', a.dueDate ? `due ${formatDate(a.dueDate)}` : '', a.externalTodoId ? 'in tasks' : ''].filter(Boolean).join(' · ');
}
