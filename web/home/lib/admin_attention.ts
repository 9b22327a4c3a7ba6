import type { Asset, OnboardingInstance, Ticket } from '../../hr';
import type { HomeLink } from './links';

const DAY_MS = 86_400_000;

export interface AttentionItem {
  key: string;
  title: string;
  note: string;
  link: HomeLink;
}

/** "1 critical ticket", "2 critical tickets": the count and the noun, with an "s" for more than one. */
const counted = (n: number, words: string) => (n === 1 ? `${n} ${words}` : `${n} ${words.replace(/(\w+)(\W*)$/, '$1s$2')}`);

export interface AttentionFacts {
  tickets: readonly Ticket[];
  /** User ids of members who joined within the range. */
  recentMemberIds: readonly string[];
  assets: readonly Asset[];
  onboarding: readonly OnboardingInstance[];
  unread: number;
}

/** What needs the administrator's attention, each leading to its view. */
export function attentionItems(f: AttentionFacts, now = Date.now()): AttentionItem[] {
  const items: AttentionItem[] = [];
  const critical = f.tickets.filter(
    (t) => (t.priority === 'urgent' || t.priority === 'high') && t.status !== 'solved' && now - new Date(t.createdAt).getTime() > DAY_MS,
  ).length;
  if (critical > 0) items.push({ key: 'tickets', title: `${counted(critical, 'critical ticket')} overdue`, note: 'Response due > 24 hrs', link: { view: 'tickets' } });
  const assigned = new Set(f.assets.map((a) => a.currentAssignment?.assigneeUserId).filter(Boolean));
  const waiting = f.recentMemberIds.filter((id) => !assigned.has(id)).length;
  if (waiting > 0) items.push({ key: 'assets-waiting', title: `${counted(waiting, 'user')} awaiting asset assignment`, note: 'Joined recently', link: { view: 'assets' } });
  const notStarted = f.onboarding.filter((o) => o.status === 'pending').length;
  if (notStarted > 0)
    items.push({ key: 'onboarding', title: `${counted(notStarted, 'onboarding')} not started`, note: 'Awaiting provisioning', link: { view: 'hrms', params: { hrmsTab: 'onboarding' } } });
  const maintenance = f.assets.filter((a) => a.status === 'maintenance').length;
  if (maintenance > 0) items.push({ key: 'maintenance', title: `${counted(maintenance, 'asset')} under maintenance`, note: 'Currently unavailable', link: { view: 'assets' } });
  if (f.unread > 0) items.push({ key: 'unread', title: `${counted(f.unread, 'unread notification')}`, note: 'In your inbox', link: { view: 'inbox' } });
  return items;
}
