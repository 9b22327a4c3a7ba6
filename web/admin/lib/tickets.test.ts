import type { Ticket } from '../../hr';
import { filterTickets, listLine, mayChangeStatus, roleText, ticketCounters, ticketsCsv, NO_TICKET_FILTERS } from './tickets';

const NOW = Date.parse('2026-12-18T10:00:00Z');
const ticket = (over: Partial<Ticket>): Ticket => ({
  id: 't', subject: 'VPN', description: 'Drops', category: 'Technical issue', priority: 'high', status: 'new', assigneeRoleId: 'role-hr_admin',
  assigneeRole: { name: 'hr_admin', description: 'HR administrator' }, createdAt: '2026-12-15T09:00:00Z', ...over,
});

describe('who changes a ticket’s status', () => {
  it.each([
    ['a super administrator, any role', { isSuperAdmin: true, roleId: 'role-owner' }, true],
    ['a holder of the ticket’s role', { isSuperAdmin: false, roleId: 'role-hr_admin' }, true],
    ['a holder of another role', { isSuperAdmin: false, roleId: 'role-member' }, false],
    ['a member whose role is unknown', { isSuperAdmin: false }, false],
  ])('%s', (_name, user, expected) => {
    expect(mayChangeStatus(user, ticket({}))).toBe(expected);
  });
  it('nobody signed in changes nothing, nor does a role-less member on a role-less ticket', () => {
    expect(mayChangeStatus(null, ticket({}))).toBe(false);
    expect(mayChangeStatus({ isSuperAdmin: false }, ticket({ assigneeRoleId: undefined }))).toBe(false);
  });
});

describe('ticket lists', () => {
  const rows = [
    ticket({ id: 'a', status: 'new', priority: 'urgent' }),
    ticket({ id: 'b', status: 'open', createdAt: '2026-08-01T09:00:00Z' }),
    ticket({ id: 'c', status: 'solved', priority: 'low' }),
    ticket({ id: 'd', status: 'pending' }),
    ticket({ id: 'e', status: 'pending' }),
  ];
  it.each([
    ['priority', { priority: 'urgent' }, ['a']],
    ['status', { status: 'pending' }, ['d', 'e']],
    ['last 30 days', { days: 30 }, ['a', 'c', 'd', 'e']],
    ['both, hiding everything', { priority: 'low', status: 'new' }, []],
  ])('filters by %s', (_name, f, ids) => {
    expect(filterTickets(rows, { ...NO_TICKET_FILTERS, ...f }, NOW).map((t) => t.id)).toEqual(ids);
  });
  it('counts over every ticket', () => {
    expect(ticketCounters(rows)).toEqual({ new: 1, open: 1, solved: 1, pending: 2 });
  });
  it('names the role by description, else name, else "—"', () => {
    expect(roleText(ticket({}))).toBe('HR administrator');
    expect(roleText(ticket({ assigneeRole: { name: 'hr_admin', description: null } }))).toBe('hr_admin');
    expect(roleText(ticket({ assigneeRole: null }))).toBe('—');
    expect(listLine(ticket({}))).toBe('Technical issue · HR administrator · 15 Dec');
  });
  it('exports raw values, the role as shown and the ISO time, every value quoted with inner quotes doubled', () => {
    expect(ticketsCsv([ticket({ subject: 'Say "hi", please' })])).toBe(
      '"Subject","Category","Priority","Status","Assigned to","Created"\n"Say ""hi"", please","Technical issue","high","new","HR administrator","2026-12-15T09:00:00.000Z"',
    );
  });
});
