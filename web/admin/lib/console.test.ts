import type { PermissionUser } from '@zentrova-one/authorization';
import {
  activeAdminSection, actorLabel, attentionItems, barsOf, eventParts, eventTypeLabel, formatBytes, meetingsToday, overviewReach, relativeTime, sectionsByGroup,
  type AttentionInput,
} from './console';
import { visibleAdminSections } from './section_catalogue';

const user = (permissions: string[]): PermissionUser => ({
  id: 'u', organisationId: 'o', permissions, dataScopes: [], isSuperAdmin: false, roleName: 'r', roleCategory: 'administrative',
});

describe('the active section', () => {
  it.each([
    ['a stored section still visible', ['admin.audit.view'], 'audit', 'audit'],
    ['a stored section no longer visible falls back to the first', ['hrms.leave.view'], 'audit', 'overview'],
    ['nothing stored', ['hrms.*'], null, 'overview'],
  ])('%s', (_what, permissions, stored, expected) => {
    expect(activeAdminSection(stored, visibleAdminSections(user(permissions)))?.id).toBe(expected);
  });

  it('is none when no section is visible', () => {
    expect(activeAdminSection('overview', [])).toBeNull();
  });

  it('groups the navigation, leaving out empty groups', () => {
    expect(sectionsByGroup(visibleAdminSections(user(['hrms.leave.view']))).map((g) => g.group)).toEqual(['Workspace', 'People Ops']);
  });
});

describe('sizes, ages and event names', () => {
  it.each([
    [0, '0 B'], [Number.NaN, '0 B'], [-5, '0 B'], [undefined, '0 B'], [512, '512 B'], [1536, '1.5 KB'], [5 * 1024 ** 3, '5.0 GB'],
  ])('%s bytes read %s', (bytes, text) => {
    expect(formatBytes(bytes as number)).toBe(text);
  });

  const NOW = Date.parse('2026-03-01T12:00:00Z');
  it.each([
    [30, 'now'], [90, '1m ago'], [59 * 60, '59m ago'], [3 * 3600, '3h ago'],
  ])('%s seconds ago reads %s', (seconds, text) => {
    expect(relativeTime(new Date(NOW - seconds * 1000).toISOString(), NOW)).toBe(text);
  });

  it('older than a day reads the local date', () => {
    const at = new Date(NOW - 3 * 86400_000);
    expect(relativeTime(at.toISOString(), NOW)).toBe(at.toLocaleDateString());
  });

  it.each([
    ['zentrova-one.message.created', 'message', 'created', 'message created'],
    ['zentrova-one.user.signed_in', 'user', 'signed_in', 'user signed in'],
    ['zentrova-one.heartbeat', 'heartbeat', '', 'heartbeat'],
    ['zentrova-one.task.status.changed', 'task', 'status.changed', 'task status changed'],
  ])('%s is module %s, action %s', (type, module, action, label) => {
    expect(eventParts(type)).toEqual({ module, action });
    expect(eventTypeLabel(type)).toBe(label);
  });

  it.each([[null, 'System'], ['u-unknown', 'Someone'], ['u-1', 'Ada Lovelace']])('actor %s reads %s', (id, text) => {
    expect(actorLabel(id, new Map([['u-1', 'Ada Lovelace']]))).toBe(text);
  });
});

describe('the attention list', () => {
  const base: AttentionInput = { hrms: true, interview: true, onboardingInProgress: 0, offboardingOpen: 0, openTickets: 0 };

  it('lists only counts above 0, in order, with plurals', () => {
    const items = attentionItems({ ...base, pendingLeaveRequests: 1, pendingCorrections: 0, offboardingOpen: 2, pendingEvaluations: 3, openTickets: 1 });
    expect(items.map((i) => [i.text, i.detail, i.tone])).toEqual([
      ['1 leave request awaiting approval', 'HRMS · Leave', 'warning'],
      ['2 offboarding cases open', 'HRMS · Offboarding', 'warning'],
      ['3 interview evaluations pending', 'Recruitment · Evaluations', 'warning'],
      ['1 support ticket open', 'Support · Tickets', 'error'],
    ]);
  });

  it('counts pending leave requests when the HR overview gives none', () => {
    expect(attentionItems({ ...base, pendingLeaveFallback: 4 })[0]?.text).toBe('4 leave requests awaiting approval');
  });

  it('leaves out the modules the member may not read', () => {
    const items = attentionItems({ ...base, hrms: false, interview: false, pendingLeaveRequests: 5, pendingEvaluations: 2, openTickets: 2 });
    expect(items.map((i) => i.key)).toEqual(['tickets']);
  });

  it('is empty when nothing is pending', () => {
    expect(attentionItems(base)).toEqual([]);
  });
});

describe('overview figures', () => {
  it('counts live meetings and those on today’s local date', () => {
    const now = new Date(2026, 2, 1, 12, 0);
    const at = (day: number, hour: number) => new Date(2026, 2, day, hour).toISOString();
    const figures = meetingsToday([
      { status: 'started', startedAt: at(28, 9) },
      { status: 'scheduled', scheduledAt: at(1, 23) },
      { status: 'scheduled', scheduledAt: at(2, 0) },
      { status: 'ended', startedAt: at(1, 8) },
    ], now);
    expect(figures).toEqual({ today: 3, live: 1 });
  });

  it('reads module reach from prefixes and patterns', () => {
    const can = (held: string[]) => (p: string) => held.includes(p);
    expect(overviewReach(user(['hrms.leave.view']), can(['hrms.leave.view']))).toEqual({ hrms: true, interview: false, projects: false, audit: false });
    expect(overviewReach(user(['interview.*', 'admin.audit.view']), can(['admin.audit.view']))).toMatchObject({ interview: true, audit: true });
  });

  it('draws bars relative to the largest', () => {
    expect(barsOf([{ label: 'a', value: 4 }, { label: 'b', value: 1 }]).map((b) => b.percent)).toEqual([100, 25]);
    expect(barsOf([{ label: 'a', value: 0 }]).map((b) => b.percent)).toEqual([0]);
  });
});
