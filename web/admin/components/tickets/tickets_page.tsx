import { useMemo, useState } from 'react';
import { Download, LayoutGrid, List, Paperclip, Plus } from 'lucide-react';
import { humanizeError } from '../../../app/api';
import { downloadFileToDisk, saveBlobToDisk } from '../../../app/files';
import { setActiveView } from '../../../app/navigation';
import { usePermissions } from '../../../app/permissions';
import { Badge, Button, EmptyState, toast, toastError } from '@zentrova-one/ui';
import { ListPage, StatTile, csvBlob, type ListColumn } from '@zentrova-one/kit';
import { useTickets, useUpdateTicketStatus, type Ticket } from '../../../hr';
import {
  DATE_FILTERS, NO_TICKET_FILTERS, PRIORITY_FILTERS, STATUS_CHOICES, STATUS_FILTERS, TICKETS_TEXT as T, dayMonth, filterTickets, listLine, mayChangeStatus,
  priorityLook, roleText, statusLook, ticketCounters, ticketsCsv, type TicketFilters,
} from '../../lib/tickets';

const field = 'h-9 rounded-md border border-border bg-surface px-2 text-sm text-text';

/** A decorative strip of bars under each counter. */
function Bars() {
  return (
    <span aria-hidden className="flex h-5 items-end gap-0.5">
      {[40, 70, 55, 90, 60, 80].map((h, i) => <span key={i} className="w-1 rounded-sm bg-primary/30" style={{ height: `${h}%` }} />)}
    </span>
  );
}

/** Support tickets the member raised or handles: counters, grid or list, status changes and export. */
export function TicketsPage() {
  const { user } = usePermissions();
  const tickets = useTickets();
  const update = useUpdateTicketStatus();
  const [view, setView] = useState<'grid' | 'list'>('grid');
  const [filters, setFilters] = useState<TicketFilters>(NO_TICKET_FILTERS);
  const rows = useMemo(() => tickets.data ?? [], [tickets.data]);
  const shown = useMemo(() => filterTickets(rows, filters), [rows, filters]);
  const counters = ticketCounters(rows);
  const set = (patch: Partial<TicketFilters>) => setFilters((f) => ({ ...f, ...patch }));

  const changeStatus = (t: Ticket, status: string) =>
    update.mutate({ id: t.id, body: { status } }, { onError: () => toast.error(T.updateFailed) });
  const status = (t: Ticket) =>
    mayChangeStatus(user, t) ? (
      <select className={field} aria-label={T.updateStatus(t.subject)} value={t.status} onChange={(e) => changeStatus(t, e.target.value)}>
        {STATUS_CHOICES.map((s) => <option key={s.value} value={s.value}>{s.label}</option>)}
      </select>
    ) : <Badge variant={statusLook(t.status)}>{t.status}</Badge>;
  const exportCsv = () => {
    if (shown.length === 0) {
      toast.info(T.nothingToExport);
      return;
    }
    void saveBlobToDisk(csvBlob(ticketsCsv(shown)), T.fileName).catch((e) => toastError(e));
  };

  const columns: ListColumn<Ticket>[] = [
    { key: 'subject', header: 'Subject', cell: (t) => <div><p className="font-medium">{t.subject}</p><p className="text-xs text-text-secondary">{listLine(t)}</p></div> },
    { key: 'priority', header: T.priority, cell: (t) => <Badge variant={priorityLook(t.priority)} className="capitalize">{t.priority}</Badge> },
    { key: 'status', header: 'Status', cell: status },
  ];

  let body;
  if (tickets.isPending) body = <p className="py-8 text-center text-sm text-text-secondary">{T.loading}</p>;
  else if (tickets.isError) body = <p role="alert" className="py-8 text-center text-sm text-error">{humanizeError(tickets.error, T.loadFailed)}</p>;
  else if (shown.length === 0) body = <EmptyState title={T.emptyTitle} description={T.emptyText} />;
  else if (view === 'list') body = <ListPage rows={shown} columns={columns} rowKey={(t) => t.id} label={T.title} resetKey={filters} empty={null} />;
  else body = (
    <ul className="grid grid-cols-1 gap-3 md:grid-cols-2 xl:grid-cols-3" aria-label={T.title}>
      {shown.map((t) => (
        <li key={t.id} className="flex flex-col gap-2 rounded-lg border border-border bg-surface p-3" data-testid="ticket-card">
          <div className="flex items-start justify-between gap-2">
            <p className="font-medium text-text">{t.subject}</p>
            <Badge variant={priorityLook(t.priority)} className="capitalize">{t.priority}</Badge>
          </div>
          <p className="line-clamp-3 text-sm text-text-secondary">{t.description}</p>
          <p className="text-xs text-text-muted">{t.category ?? '—'} · {roleText(t)}</p>
          {(t.attachments ?? []).length > 0 && (
            <div className="flex flex-wrap gap-1">
              {(t.attachments ?? []).map((a) => (
                <Button key={a.fileId} variant="secondary" size="sm" onClick={() => void downloadFileToDisk(a.fileId, a.name).catch(() => toast.error(T.downloadFailed))}>
                  <Paperclip aria-hidden /> {a.name}
                </Button>
              ))}
            </div>
          )}
          <div className="mt-auto flex items-center justify-between gap-2">
            <span className="text-xs text-text-secondary">{dayMonth(t.createdAt)}</span>
            {status(t)}
          </div>
        </li>
      ))}
    </ul>
  );

  return (
    <div className="flex flex-col gap-4 p-4" data-testid="tickets-page">
      <header className="flex flex-wrap items-center justify-between gap-3">
        <h1 className="text-xl font-semibold text-text">{T.title}</h1>
        <div className="flex flex-wrap gap-2">
          <div role="group" className="flex rounded-md border border-border">
            <Button variant={view === 'list' ? 'default' : 'ghost'} size="sm" aria-pressed={view === 'list'} onClick={() => setView('list')}><List aria-hidden /> {T.listView}</Button>
            <Button variant={view === 'grid' ? 'default' : 'ghost'} size="sm" aria-pressed={view === 'grid'} onClick={() => setView('grid')}><LayoutGrid aria-hidden /> {T.gridView}</Button>
          </div>
          <Button variant="secondary" onClick={exportCsv}><Download aria-hidden /> {T.export}</Button>
          <Button onClick={() => setActiveView('help', { helpTab: 'tickets' })}><Plus aria-hidden /> {T.add}</Button>
        </div>
      </header>
      <div className="grid grid-cols-2 gap-3 md:grid-cols-4">
        {(['new', 'open', 'solved', 'pending'] as const).map((k) => (
          <div key={k} className="relative">
            <StatTile label={T.counters[k]} value={counters[k]} note="—" />
            <span className="absolute right-3 bottom-3"><Bars /></span>
          </div>
        ))}
      </div>
      <section className="rounded-lg border border-border bg-surface-elevated p-4">
        <div className="mb-3 flex flex-wrap items-center justify-between gap-2">
          <h2 className="text-base font-semibold text-text">{T.card}</h2>
          <div className="flex flex-wrap gap-2">
            <select className={field} aria-label={T.priority} value={filters.priority} onChange={(e) => set({ priority: e.target.value })}>
              {PRIORITY_FILTERS.map((p) => <option key={p.value} value={p.value}>{p.label}</option>)}
            </select>
            <select className={field} aria-label={T.status} value={filters.status} onChange={(e) => set({ status: e.target.value })}>
              {STATUS_FILTERS.map((s) => <option key={s.value} value={s.value}>{s.label}</option>)}
            </select>
            <label className="flex items-center gap-1 text-sm text-text-secondary">{T.sortBy}
              <select className={field} value={filters.days} onChange={(e) => set({ days: Number(e.target.value) })}>
                {DATE_FILTERS.map((d) => <option key={d.value} value={d.value}>{d.label}</option>)}
              </select>
            </label>
          </div>
        </div>
        {body}
      </section>
    </div>
  );
}
