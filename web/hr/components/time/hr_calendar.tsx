import { useMemo, useState } from 'react';
import { Badge, Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, EmptyState, ErrorState, Input, Skeleton } from '@zentrova-one/ui';
import { addMonths, LOCAL, MonthGrid, monthLabel, today as todayIn } from '@zentrova-one/kit';
import { humanizeError } from '../../../app/api';
import { usePermissions } from '../../../app/permissions';
import { useCreateHrmsCalendarEvent, useHrmsCalendar } from '../../queries';
import { badgeOf, eventBody, itemsByDay, monthRange, upcomingItems } from '../../lib/time/calendar_logic';
import { Field, inputClass, Section } from './shared';

/** The HR calendar: a month of holidays, leave and events, what is coming up, and new events. */
export function HrCalendarPage() {
  const today = todayIn(LOCAL);
  const [month, setMonth] = useState(today.slice(0, 7));
  const [adding, setAdding] = useState<string | null>(null);
  const [y, m] = month.split('-').map(Number) as [number, number];
  const range = monthRange(y, m);
  const feed = useHrmsCalendar(range);
  const items = useMemo(() => [...(feed.data?.holidays ?? []), ...(feed.data?.events ?? [])], [feed.data]);
  const byDay = useMemo(() => itemsByDay(items), [items]);
  const label = monthLabel(`${month}-01`);
  if (feed.isPending) return <Skeleton className="h-96 w-full" />;
  if (feed.error) return <ErrorState message={humanizeError(feed.error)} onRetry={() => void feed.refetch()} />;
  const upcoming = upcomingItems(items, Date.now());
  const move = (n: number) => setMonth(addMonths(`${month}-01`, n).slice(0, 7));
  return (
    <div className="grid gap-4 lg:grid-cols-[1fr_320px]" data-testid="hr-calendar">
      <Section
        title={label}
        actions={
          <div className="flex gap-1">
            <Button size="sm" variant="secondary" aria-label="Previous month" onClick={() => move(-1)}>‹</Button>
            <Button size="sm" variant="secondary" onClick={() => setMonth(today.slice(0, 7))}>Today</Button>
            <Button size="sm" variant="secondary" aria-label="Next month" onClick={() => move(1)}>›</Button>
            <Button size="sm" onClick={() => setAdding('')}>New event</Button>
          </div>
        }
      >
        <MonthGrid year={y} month={m} itemsByDate={byDay} today={today} onDayClick={(d) => setAdding(d)} label={label} />
      </Section>
      <Section title="Upcoming">
        {upcoming.length === 0 ? (
          <EmptyState title="Nothing coming up" description="No events or holidays in this range." />
        ) : (
          <ul className="grid gap-2 text-sm">
            {upcoming.map((i) => {
              const start = new Date(i.startAt);
              const time = (d: Date) => d.toLocaleTimeString(undefined, { hour: '2-digit', minute: '2-digit' });
              return (
                <li key={i.id} className="flex items-start justify-between gap-2">
                  <div>
                    <p className="font-medium">{i.title}</p>
                    <p className="text-xs text-text-secondary">
                      {start.toLocaleDateString(undefined, { day: 'numeric', month: 'short', year: 'numeric' })}
                      {!i.allDay && ` · ${time(start)}–${time(new Date(i.endAt))}`}
                    </p>
                  </div>
                  <Badge variant="secondary">{badgeOf(i)}</Badge>
                </li>
              );
            })}
          </ul>
        )}
      </Section>
      {adding !== null && <NewEventDialog date={adding} onClose={() => setAdding(null)} />}
    </div>
  );
}

function NewEventDialog({ date, onClose }: { date: string; onClose: () => void }) {
  const { can } = usePermissions();
  const hr = can('hrms.leave.manage');
  const create = useCreateHrmsCalendarEvent();
  const [form, setForm] = useState({ title: '', description: '', date, allDay: true, start: '09:00', end: '10:00', visibility: 'private' as 'private' | 'organisation' });
  const set = <K extends keyof typeof form>(key: K, value: (typeof form)[K]) => setForm((f) => ({ ...f, [key]: value }));
  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>New calendar event</DialogTitle>
          <DialogDescription>{hr ? 'Organisation-wide events appear on everyone\u2019s HR calendar.' : 'This event will be visible only to you.'}</DialogDescription>
        </DialogHeader>
        <div className="grid gap-3">
          <Field label="Title *">
            <Input placeholder="Team outing" value={form.title} onChange={(e) => set('title', e.target.value)} />
          </Field>
          <Field label="Description">
            <Input value={form.description} onChange={(e) => set('description', e.target.value)} />
          </Field>
          <Field label="Date *">
            <input type="date" className={inputClass} value={form.date} onChange={(e) => set('date', e.target.value)} />
          </Field>
          <label className="flex items-center gap-2 text-sm">
            <input type="checkbox" checked={form.allDay} onChange={(e) => set('allDay', e.target.checked)} /> All day
          </label>
          {!form.allDay && (
            <div className="grid grid-cols-2 gap-3">
              <Field label="Start"><input type="time" className={inputClass} value={form.start} onChange={(e) => set('start', e.target.value)} /></Field>
              <Field label="End"><input type="time" className={inputClass} value={form.end} onChange={(e) => set('end', e.target.value)} /></Field>
            </div>
          )}
          {hr && (
            <Field label="Visibility">
              <select className={inputClass} value={form.visibility} onChange={(e) => set('visibility', e.target.value as 'private' | 'organisation')}>
                <option value="private">Only me</option>
                <option value="organisation">Whole organisation</option>
              </select>
            </Field>
          )}
          {create.error && <p className="text-sm text-error">{humanizeError(create.error, 'Couldn\u2019t create the event.')}</p>}
          <div className="flex justify-end">
            <Button disabled={!form.title.trim() || !form.date || create.isPending} onClick={() => create.mutate(eventBody(form, hr), { onSuccess: onClose })}>
              Create
            </Button>
          </div>
        </div>
      </DialogContent>
    </Dialog>
  );
}
