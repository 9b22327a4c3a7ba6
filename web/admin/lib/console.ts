import { hasPermissionPrefix, type PermissionUser } from '@zentrova-one/authorization';
import type { AdminSection } from './section_catalogue';

/** The rules behind the admin console's frame and Overview: the active section, sizes, ages, event names, the attention list. */

export const ADMIN_GROUPS = ['Workspace', 'Operations', 'People Ops', 'Intelligence', 'System'] as const;

/** The stored section when the member may see it, else the first visible one (which the caller then stores); null with none visible. */
export function activeAdminSection(stored: string | null | undefined, visible: readonly AdminSection[]): AdminSection | null {
  return visible.find((s) => s.id === stored) ?? visible[0] ?? null;
}

/** The visible sections by navigation group, leaving out groups with none. */
export function sectionsByGroup(visible: readonly AdminSection[]): Array<{ group: string; sections: AdminSection[] }> {
  return ADMIN_GROUPS.map((group) => ({ group, sections: visible.filter((s) => s.group === group) })).filter((g) => g.sections.length > 0);
}

const UNITS = ['B', 'KB', 'MB', 'GB', 'TB'];

/** 0 or anything not a finite positive number reads "0 B"; bytes without decimals, larger units with one. */
export function formatBytes(bytes: number | null | undefined): string {
  if (typeof bytes !== 'number' || !Number.isFinite(bytes) || bytes <= 0) return '0 B';
  let unit = 0;
  let value = bytes;
  while (value >= 1024 && unit < UNITS.length - 1) {
    value /= 1024;
    unit += 1;
  }
  return `${unit === 0 ? Math.round(value) : value.toFixed(1)} ${UNITS[unit]}`;
}

/** "now" under a minute, "5m ago", "3h ago", then the local date. */
export function relativeTime(iso: string, now = Date.now()): string {
  const at = Date.parse(iso);
  if (Number.isNaN(at)) return '';
  const seconds = Math.max(0, (now - at) / 1000);
  if (seconds < 60) return 'now';
  if (seconds < 3600) return `${Math.floor(seconds / 60)}m ago`;
  if (seconds < 86400) return `${Math.floor(seconds / 3600)}h ago`;
  return new Date(at).toLocaleDateString();
}

const EVENT_PREFIX = 'zentrova-one.';

/** Module and action of an event type: after the prefix, up to the first dot and the rest (empty without a dot). */
export function eventParts(eventType: string): { module: string; action: string } {
  const rest = eventType.startsWith(EVENT_PREFIX) ? eventType.slice(EVENT_PREFIX.length) : eventType;
  const dot = rest.indexOf('.');
  return dot < 0 ? { module: rest, action: '' } : { module: rest.slice(0, dot), action: rest.slice(dot + 1) };
}

/** The event type without its prefix, dots and underscores as blanks. */
export function eventTypeLabel(eventType: string): string {
  const rest = eventType.startsWith(EVENT_PREFIX) ? eventType.slice(EVENT_PREFIX.length) : eventType;
  return rest.replace(/[._]/g, ' ');
}

/** "System" without an actor, "Someone" when the actor is not known, else their name. */
export function actorLabel(actorId: string | null | undefined, names: ReadonlyMap<string, string>): string {
  if (!actorId) return 'System';
  return names.get(actorId) || 'Someone';
}

/** Which module figures the member may read on the Overview. */
export function overviewReach(user: PermissionUser | null | undefined, can: (permission: string) => boolean) {
  const hrms = Boolean(user && (user.isSuperAdmin || hasPermissionPrefix(user, 'hrms.')));
  const interview = Boolean(user && (user.isSuperAdmin || hasPermissionPrefix(user, 'interview.')));
  const projects = can('collaboration.access') || can('collaboration.project.view');
  return { hrms, interview, projects, audit: can('admin.audit.view') };
}

const ENDED_ONBOARDING = new Set(['completed', 'cancelled']);
const ENDED_OFFBOARDING = new Set(['completed', 'cancelled', 'alumni']);

export const onboardingInProgress = (items: readonly { status: string }[] | undefined) => (items ?? []).filter((i) => !ENDED_ONBOARDING.has(i.status)).length;
export const offboardingOpen = (items: readonly { status: string }[] | undefined) => (items ?? []).filter((i) => !ENDED_OFFBOARDING.has(i.status)).length;
export const openTickets = (items: readonly { status: string }[] | undefined) => (items ?? []).filter((t) => t.status !== 'solved').length;
export const activeProjects = (items: readonly { status: string; archivedAt?: string | null; isTemplate?: boolean }[] | undefined) =>
  (items ?? []).filter((p) => !p.archivedAt && p.status !== 'archived').length;

const sameLocalDay = (iso: string | null | undefined, now: Date) => {
  if (!iso) return false;
  const d = new Date(iso);
  return !Number.isNaN(d.getTime()) && d.getFullYear() === now.getFullYear() && d.getMonth() === now.getMonth() && d.getDate() === now.getDate();
};

/** Meetings live now (started) or scheduled or started on today's local date, and how many are live. */
export function meetingsToday(meetings: readonly { status: string; scheduledAt?: string | null; startedAt?: string | null }[] | undefined, now = new Date()) {
  const list = meetings ?? [];
  const live = list.filter((m) => m.status === 'started').length;
  const today = list.filter((m) => m.status === 'started' || sameLocalDay(m.scheduledAt, now) || sameLocalDay(m.startedAt, now)).length;
  return { today, live };
}

export type AttentionTone = 'warning' | 'info' | 'error';
export type AttentionTarget = { view: 'hrms'; hrmsTab: string } | { view: 'interview'; interviewTab: string } | { view: 'tickets' };

export interface AttentionItem {
  key: string;
  count: number;
  /** The noun, made plural when the count is not 1, then the phrase: "2 leave requests awaiting approval". */
  text: string;
  detail: string;
  tone: AttentionTone;
  target: AttentionTarget;
}

export interface AttentionInput {
  hrms: boolean;
  interview: boolean;
  pendingLeaveRequests?: number;
  pendingLeaveFallback?: number;
  pendingCorrections?: number;
  onboardingInProgress: number;
  offboardingOpen: number;
  pendingEvaluations?: number;
  upcomingInterviews?: number;
  openTickets: number;
}

const plural = (count: number, noun: string) => (count === 1 ? noun : `${noun}s`);

/** The "Needs your attention" list: each item only when its count is above 0, in a fixed order. */
export function attentionItems(input: AttentionInput): AttentionItem[] {
  const rows: Array<[boolean, string, number, string, string, string, AttentionTone, AttentionTarget]> = [
    [input.hrms, 'leave', input.pendingLeaveRequests ?? input.pendingLeaveFallback ?? 0, 'leave request', 'awaiting approval', 'HRMS · Leave', 'warning', { view: 'hrms', hrmsTab: 'leave' }],
    [input.hrms, 'corrections', input.pendingCorrections ?? 0, 'attendance correction', 'to review', 'HRMS · Attendance', 'warning', { view: 'hrms', hrmsTab: 'attendance' }],
    [input.hrms, 'onboarding', input.onboardingInProgress, 'onboarding', 'in progress', 'HRMS · Onboarding', 'info', { view: 'hrms', hrmsTab: 'onboarding' }],
    [input.hrms, 'offboarding', input.offboardingOpen, 'offboarding case', 'open', 'HRMS · Offboarding', 'warning', { view: 'hrms', hrmsTab: 'offboarding' }],
    [input.interview, 'evaluations', input.pendingEvaluations ?? 0, 'interview evaluation', 'pending', 'Recruitment · Evaluations', 'warning', { view: 'interview', interviewTab: 'evaluations' }],
    [input.interview, 'interviews', input.upcomingInterviews ?? 0, 'interview', 'scheduled', 'Recruitment · Sessions', 'info', { view: 'interview', interviewTab: 'sessions' }],
    [true, 'tickets', input.openTickets, 'support ticket', 'open', 'Support · Tickets', 'error', { view: 'tickets' }],
  ];
  return rows
    .filter(([shown, , count]) => shown && count > 0)
    .map(([, key, count, noun, phrase, detail, tone, target]) => ({ key, count, text: `${count} ${plural(count, noun)} ${phrase}`, detail, tone, target }));
}

/** Bars relative to the largest value (0 for all when every value is 0). */
export function barsOf(entries: ReadonlyArray<{ label: string; value: number }>): Array<{ label: string; value: number; percent: number }> {
  const largest = Math.max(0, ...entries.map((e) => e.value));
  return entries.map((e) => ({ ...e, percent: largest > 0 ? Math.round((e.value / largest) * 100) : 0 }));
}
