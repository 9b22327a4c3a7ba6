import type { Ticket } from '../../hr';
import { attentionItems, type AttentionFacts } from './admin_attention';

const now = Date.parse('2026-12-16T12:00:00Z');
const hoursAgo = (h: number) => new Date(now - h * 3600_000).toISOString();
const ticket = (priority: string, status: string, hours: number): Ticket => ({ id: `${priority}${hours}`, subject: 's', priority, status, createdAt: hoursAgo(hours) });
const none: AttentionFacts = { tickets: [], recentMemberIds: [], assets: [], onboarding: [], unread: 0 };
const titles = (f: Partial<AttentionFacts>) => attentionItems({ ...none, ...f }, now).map((i) => i.title);

describe('needs your attention', () => {
  it.each<[string, Partial<AttentionFacts>, string[]]>([
    ['nothing', {}, []],
    ['a high ticket open 25 hours counts, one of 23 hours does not', { tickets: [ticket('high', 'open', 25), ticket('high', 'open', 23)] }, ['1 critical ticket overdue']],
    ['solved and low tickets do not count', { tickets: [ticket('urgent', 'solved', 48), ticket('low', 'open', 48), ticket('urgent', 'new', 48), ticket('high', 'pending', 30)] }, ['2 critical tickets overdue']],
    [
      'recent members without an asset',
      { recentMemberIds: ['u1', 'u2'], assets: [{ id: 'a', name: 'Laptop', status: 'assigned', currentAssignment: { assigneeUserId: 'u1' } }] },
      ['1 user awaiting asset assignment'],
    ],
    ['pending onboardings', { onboarding: [{ id: 'o', status: 'pending' }, { id: 'p', status: 'pending' }, { id: 'q', status: 'completed' }] }, ['2 onboardings not started']],
    ['assets in maintenance', { assets: [{ id: 'a', name: 'x', status: 'maintenance' }] }, ['1 asset under maintenance']],
    ['unread notifications', { unread: 3 }, ['3 unread notifications']],
  ])('%s', (_name, facts, want) => expect(titles(facts)).toEqual(want));

  it('leads onboarding to the HR onboarding tab', () => {
    expect(attentionItems({ ...none, onboarding: [{ id: 'o', status: 'pending' }] }, now)[0]!.link).toEqual({ view: 'hrms', params: { hrmsTab: 'onboarding' } });
  });
});
