import type { PermissionUser } from '@zentrova-one/authorization';
import { buildCsv, dayOf, formatCalendarDate, withinLastDays } from '@zentrova-one/kit';
import type { BadgeVariant } from '@zentrova-one/ui';
import type { Ticket } from '../../hr';

/** The screen's own words. */
export const TICKETS_TEXT = {
  title: 'Tickets',
  listView: 'List view',
  gridView: 'Grid view',
  export: 'Export',
  add: 'Add New Ticket',
  counters: { new: 'New Tickets', open: 'Open Tickets', solved: 'Solved Tickets', pending: 'Pending Tickets' },
  card: 'Ticket Grid',
  priority: 'Priority',
  status: 'Select Status',
  sortBy: 'Sort By : ',
  loading: 'Loading tickets…',
  loadFailed: "Couldn't load tickets — please try again.",
  emptyTitle: 'No tickets yet',
  emptyText: 'Tickets you raise — or tickets assigned to a role you hold — will appear here.',
  updateStatus: (subject: string) => `Update status for ${subject}`,
  updateFailed: 'Failed to update ticket',
  downloadFailed: "Couldn't download attachment",
  nothingToExport: 'No tickets to export yet.',
  fileName: 'tickets.csv',
} as const;

export const PRIORITY_FILTERS = [
  { value: '', label: 'All priorities' },
  { value: 'urgent', label: 'Urgent' },
  { value: 'high', label: 'High' },
  { value: 'medium', label: 'Medium' },
  { value: 'low', label: 'Low' },
] as const;
export const STATUS_CHOICES = [
  { value: 'new', label: 'New' },
  { value: 'open', label: 'Open' },
  { value: 'pending', label: 'Pending' },
  { value: 'solved', label: 'Solved' },
] as const;
export const STATUS_FILTERS = [{ value: '', label: 'All statuses' }, ...STATUS_CHOICES] as const;
export { DATE_FILTERS } from './date_filters';

export interface TicketFilters {
  priority: string;
  status: string;
  days: number;
}
export const NO_TICKET_FILTERS: TicketFilters = { priority: '', status: '', days: 0 };

export function filterTickets(rows: readonly Ticket[], f: TicketFilters, now: number = Date.now()): Ticket[] {
  return rows.filter((t) => (!f.priority || t.priority === f.priority) && (!f.status || t.status === f.status) && (!f.days || withinLastDays(t.createdAt, f.days, now)));
}

/** The four counters, over every ticket the member sees. */
export function ticketCounters(rows: readonly Ticket[]): Record<'new' | 'open' | 'solved' | 'pending', number> {
  const count = (s: string) => rows.filter((t) => t.status === s).length;
  return { new: count('new'), open: count('open'), solved: count('solved'), pending: count('pending') };
}

/** The handling role as shown: its description, else its name, else "—". */
export const roleText = (t: Ticket): string => t.assigneeRole?.description || t.assigneeRole?.name || '—';

/** A super administrator moves every ticket; anyone else only those routed to the role they hold. */
export function mayChangeStatus(user: Pick<PermissionUser, 'isSuperAdmin' | 'roleId'> | null, t: Ticket): boolean {
  if (!user) return false;
  return user.isSuperAdmin || (Boolean(user.roleId) && user.roleId === t.assigneeRoleId);
}

export function priorityLook(priority: string): BadgeVariant {
  return priority === 'urgent' ? 'error' : priority === 'high' ? 'warning' : priority === 'low' ? 'secondary' : 'default';
}

export function statusLook(status: string): BadgeVariant {
  return status === 'solved' ? 'success' : status === 'open' ? 'mention' : status === 'pending' ? 'warning' : 'default';
}

/** "5 Dec": the member's own day of the creation time. */
export const dayMonth = (iso: string): string => formatCalendarDate(dayOf(iso), 'day-month');

/** "<category> · <role> · <day month>" under a list row's subject. */
export const listLine = (t: Ticket): string => `${t.category ?? '—'} · ${roleText(t)} · ${dayMonth(t.createdAt)}`;

const isoTime = (v: string) => {
  const at = new Date(v);
  return Number.isNaN(at.getTime()) ? v : at.toISOString();
};

/** The export: raw values, the role as shown and the ISO creation time, every value quoted. */
export function ticketsCsv(rows: readonly Ticket[]): string {
  return buildCsv(['Subject', 'Category', 'Priority', 'Status', 'Assigned to', 'Created'], rows.map((t) => [t.subject, t.category ?? '', t.priority, t.status, roleText(t), isoTime(t.createdAt)]));
}
