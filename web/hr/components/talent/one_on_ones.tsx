import { useMemo, useState } from 'react';
import { CalendarClock, ExternalLink, Lock, Pencil, Plus, Video } from 'lucide-react';
import { humanizeError } from '../../../app/api';
import { openExternalUrl } from '../../../app/bridge';
import { setActiveView } from '../../../app/navigation';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, EmptyState, StatusBadge, cn, toastError } from '@zentrova-one/ui';
import { EMPTY, formatCalendarDate, fullName, initials } from '@zentrova-one/kit';
import type { Employee, OneOnOne } from '../../types';
import {
  useAddOneOnOneActionItem, useAddOneOnOneAgendaItem, useAddOneOnOneNote, useCancelOneOnOne, useCompleteOneOnOne, useCreateOneOnOne, useToggleOneOnOneAgendaItem,
  useUpdateOneOnOne, useUpdateOneOnOneActionItem,
} from '../../queries';
import {
  RECURRENCE_LABELS, actionLine, httpLink, assigneeOptions, canSchedule, editBody, emptyScheduleForm, isoToLocal, linkLabel, meetingWhen, meetingsFor, minutesOf, otherParty, scheduleBody,
  timeRange, type MeetingTab, type ScheduleForm,
} from '../../lib/talent/development';
import { Field, field } from './cycle_dialogs';

const MEETING_TABS: Array<[MeetingTab, string]> = [['upcoming', 'Upcoming'], ['past', 'Past'], ['mine', 'My Meetings'], ['team', 'Team Meetings']];
const STATUS_TEXT: Record<OneOnOne['status'], string> = { scheduled: 'Upcoming', completed: 'Completed', cancelled: 'Cancelled' };

export function TabButtons<T extends string>({ tabs, value, onChange, label }: { tabs: Array<[T, string]>; value: T; onChange: (v: T) => void; label: string }) {
  return (
    <div role="tablist" aria-label={label} className="flex flex-wrap gap-1 border-b border-border">
      {tabs.map(([id, text]) => (
        <button key={id} type="button" role="tab" aria-selected={value === id} onClick={() => onChange(id)}
          className={cn('px-3 py-1.5 text-sm', value === id ? 'border-b-2 border-primary font-medium text-text' : 'text-text-muted')}>
          {text}
        </button>
      ))}
    </div>
  );
}

const Initials = ({ name }: { name: string }) => (
  <span aria-hidden className="flex size-8 shrink-0 items-center justify-center rounded-full bg-surface-muted text-xs font-medium">{initials(name)}</span>
);

/** Opens a one-on-one's call: the meeting made for it, else its outside link through the system opener. */
export function joinMeeting(o: OneOnOne) {
  if (o.meetingId) setActiveView('meeting', { meetingId: o.meetingId });
  else {
    const link = httpLink(o.meetingLink);
    if (link) void openExternalUrl(link);
  }
}

/** The 1:1 card: tabs, search and status filter, the list and the selected meeting beside it. */
export function OneOnOnesCard({ meetings, me, canManage, people }: { meetings: OneOnOne[]; me: string | null; canManage: boolean; people: Employee[] }) {
  const [tab, setTab] = useState<MeetingTab>('upcoming');
  const [search, setSearch] = useState('');
  const [status, setStatus] = useState('all');
  const [selected, setSelected] = useState<string | null>(null);
  const [scheduling, setScheduling] = useState(false);
  const list = useMemo(() => meetingsFor(meetings, tab, me, search, status), [meetings, tab, me, search, status]);
  const current = list.find((o) => o.id === selected) ?? list[0] ?? null;

  return (
    <section aria-label="1:1 Meetings" className="rounded-lg border border-border p-4">
      <div className="mb-3 flex flex-wrap items-start justify-between gap-2">
        <div>
          <h2 className="font-semibold text-text">1:1 Meetings</h2>
          <p className="text-sm text-text-muted">Regular conversations to align, support and grow.</p>
        </div>
        <div className="flex flex-wrap gap-2">
          <input aria-label="Search by name" placeholder="Search by name…" className={cn(field, 'w-48')} value={search} onChange={(e) => setSearch(e.target.value)} />
          <select aria-label="Status" className={cn(field, 'w-40')} value={status} onChange={(e) => setStatus(e.target.value)}>
            <option value="all">All statuses</option>
            <option value="scheduled">Scheduled</option>
            <option value="completed">Completed</option>
            <option value="cancelled">Cancelled</option>
          </select>
          {canManage && <Button size="sm" onClick={() => setScheduling(true)}><Plus aria-hidden className="size-4" /> Schedule 1:1</Button>}
        </div>
      </div>
      <TabButtons tabs={MEETING_TABS} value={tab} onChange={setTab} label="1:1 lists" />
      <div className="mt-3 grid gap-4 md:grid-cols-[minmax(0,2fr)_minmax(0,3fr)]">
        {list.length === 0 ? (
          <EmptyState title="No 1:1s found" description="Scheduled one-on-ones with agenda, action items, and notes appear here." />
        ) : (
          <ul className="flex flex-col gap-1">
            {list.map((o) => {
              const other = otherParty(o, me);
              return (
                <li key={o.id}>
                  <button type="button" data-testid={`one-on-one-${o.id}`} aria-pressed={current?.id === o.id} onClick={() => setSelected(o.id)}
                    className={cn('flex w-full items-center gap-2 rounded-md p-2 text-left text-sm', current?.id === o.id ? 'bg-surface-muted' : 'hover:bg-surface-muted')}>
                    <Initials name={fullName(other)} />
                    <span className="min-w-0 flex-1">
                      <span className="block truncate font-medium">{fullName(other) || EMPTY}</span>
                      <span className="block truncate text-xs text-text-muted">{other.designation?.title || EMPTY}</span>
                    </span>
                    <span className="text-right text-xs text-text-muted">
                      <span className="block">{meetingWhen(o.scheduledAt)}</span>
                      <span className="block">{minutesOf(o)} min</span>
                    </span>
                  </button>
                </li>
              );
            })}
          </ul>
        )}
        {current ? <MeetingDetail key={current.id} o={current} me={me} /> : (
          <EmptyState title="Select a meeting" description="Pick a 1:1 to see its agenda, action items and notes." />
        )}
      </div>
      <ScheduleDialog open={scheduling} onOpenChange={setScheduling} hasEmployee={Boolean(me)} me={me} people={people} />
    </section>
  );
}

function MeetingDetail({ o, me }: { o: OneOnOne; me: string | null }) {
  const other = otherParty(o, me);
  const [editing, setEditing] = useState(false);
  const cancel = useCancelOneOnOne();
  const complete = useCompleteOneOnOne();
  const start = new Date(o.scheduledAt);
  const longDate = Number.isNaN(start.getTime()) ? EMPTY : start.toLocaleDateString('en-GB', { weekday: 'long', day: 'numeric', month: 'long', year: 'numeric' });
  const onError = (e: unknown) => toastError(e);
  const link = o.meetingId ? null : httpLink(o.meetingLink);
  return (
    <div data-testid="one-on-one-detail" className="flex flex-col gap-4 rounded-md border border-border p-3 text-sm">
      <div className="flex items-start gap-2">
        <Initials name={fullName(other)} />
        <div className="flex-1">
          <div className="font-medium">{fullName(other) || EMPTY}</div>
          <div className="text-xs text-text-muted">{other.designation?.title || EMPTY}</div>
        </div>
        <StatusBadge status={STATUS_TEXT[o.status] ?? o.status} />
      </div>
      <div className="flex flex-col gap-1 text-text-muted">
        <span><CalendarClock aria-hidden className="mr-1 inline size-4" />{longDate}</span>
        <span>{timeRange(o)}</span>
        {o.meetingId ? <span><Video aria-hidden className="mr-1 inline size-4" /> Zentrova meeting linked</span> : link ? (
          <button type="button" className="w-fit text-left text-primary underline" onClick={() => void openExternalUrl(link)}>
            <ExternalLink aria-hidden className="mr-1 inline size-4" />{linkLabel(o.meetingLink ?? link)}
          </button>
        ) : null}
      </div>
      {o.status === 'scheduled' && (
        <div className="flex flex-wrap gap-2">
          {(o.meetingId || link) && <Button size="sm" onClick={() => joinMeeting(o)}><Video aria-hidden className="size-4" /> Join Meeting</Button>}
          <Button size="sm" variant="secondary" onClick={() => setEditing(true)}><Pencil aria-hidden className="size-4" /> Edit</Button>
          <Button size="sm" variant="secondary" disabled={complete.isPending} onClick={() => complete.mutate({ id: o.id }, { onError })}>Complete</Button>
          <Button size="sm" variant="ghost" disabled={cancel.isPending} onClick={() => cancel.mutate(o.id, { onError })}>Cancel</Button>
        </div>
      )}
      {o.summary && <p className="whitespace-pre-wrap">{o.summary}</p>}
      <Agenda o={o} />
      <Actions o={o} />
      <Notes o={o} otherFirstName={other.firstName ?? ''} />
      <EditDialog o={o} open={editing} onOpenChange={setEditing} />
    </div>
  );
}

function Agenda({ o }: { o: OneOnOne }) {
  const items = o.agendaItems ?? [];
  const [text, setText] = useState('');
  const add = useAddOneOnOneAgendaItem();
  const toggle = useToggleOneOnOneAgendaItem();
  return (
    <div>
      <h3 className="mb-1 font-medium">Agenda ({items.length})</h3>
      <ul className="flex flex-col gap-1">
        {items.map((i) => (
          <li key={i.id}>
            <label className="flex items-center gap-2">
              <input type="checkbox" checked={i.isDone} onChange={(e) => toggle.mutate({ itemId: i.id, body: { isDone: e.target.checked } }, { onError: (err) => toastError(err) })} />
              <span className={cn(i.isDone && 'line-through text-text-muted')}>{i.text}</span>
            </label>
          </li>
        ))}
      </ul>
      <div className="mt-2 flex gap-2">
        <input aria-label="Agenda item" placeholder="Add agenda item…" className={field} value={text} onChange={(e) => setText(e.target.value)} />
        <Button size="sm" variant="secondary" disabled={!text.trim() || add.isPending}
          onClick={() => add.mutate({ id: o.id, body: { text: text.trim() } }, { onSuccess: () => setText(''), onError: (e) => toastError(e) })}>
          <Plus aria-hidden className="size-4" /> Add
        </Button>
      </div>
    </div>
  );
}

function Actions({ o }: { o: OneOnOne }) {
  const items = o.actionItems ?? [];
  const [text, setText] = useState('');
  const [assignee, setAssignee] = useState('');
  const [due, setDue] = useState('');
  const add = useAddOneOnOneActionItem();
  const finish = useUpdateOneOnOneActionItem();
  const submit = () => add.mutate({ id: o.id, body: { text: text.trim(), assigneeEmployeeId: assignee, ...(due ? { dueDate: due } : {}) } }, {
    onSuccess: () => {
      setText('');
      setAssignee('');
      setDue('');
    },
    onError: (e) => toastError(e),
  });
  return (
    <div>
      <h3 className="mb-1 font-medium">Action Items ({items.length})</h3>
      <ul className="flex flex-col gap-1">
        {items.map((a) => {
          const line = actionLine(a, (d) => formatCalendarDate(d));
          return (
            <li key={a.id}>
              <label className="flex items-start gap-2">
                <input type="checkbox" className="mt-1" checked={a.status === 'done'} disabled={a.status === 'done'}
                  onChange={() => finish.mutate({ itemId: a.id, body: { status: 'done' } }, { onError: (e) => toastError(e) })} />
                <span>
                  <span className={cn('block', a.status === 'done' && 'line-through text-text-muted')}>{a.text}</span>
                  {line && <span className="block text-xs text-text-muted">{line}</span>}
                </span>
              </label>
            </li>
          );
        })}
      </ul>
      <div className="mt-2 flex flex-wrap gap-2">
        <input aria-label="New action" placeholder="New action…" className={cn(field, 'min-w-40 flex-1')} value={text} onChange={(e) => setText(e.target.value)} />
        <select aria-label="Assignee" className={cn(field, 'w-40')} value={assignee} onChange={(e) => setAssignee(e.target.value)}>
          <option value="">Assignee…</option>
          {assigneeOptions(o).map((p) => <option key={p.id} value={p.id}>{p.label}</option>)}
        </select>
        <input aria-label="Due date" type="date" className={cn(field, 'w-40')} value={due} onChange={(e) => setDue(e.target.value)} />
        <Button size="sm" variant="secondary" disabled={!text.trim() || !assignee || add.isPending} onClick={submit}><Plus aria-hidden className="size-4" /> Add</Button>
      </div>
    </div>
  );
}

function Notes({ o, otherFirstName }: { o: OneOnOne; otherFirstName: string }) {
  const [privateMode, setPrivateMode] = useState(false);
  const [text, setText] = useState('');
  const add = useAddOneOnOneNote();
  const visibility = privateMode ? 'private' : 'shared';
  const notes = (o.notes ?? []).filter((n) => n.visibility === visibility);
  return (
    <div>
      <div className="mb-1 flex items-center justify-between gap-2">
        <h3 className="font-medium">Notes</h3>
        <label className="flex items-center gap-2 text-xs">
          <input type="checkbox" role="switch" checked={privateMode} onChange={(e) => setPrivateMode(e.target.checked)} />
          {privateMode ? <span><Lock aria-hidden className="mr-1 inline size-3" />Private (only me)</span> : `Shared with ${otherFirstName}`}
        </label>
      </div>
      <ul className="flex flex-col gap-1">
        {notes.map((n) => (
          <li key={n.id} className="whitespace-pre-wrap">{n.visibility === 'private' ? '🔒 ' : ''}{n.text} — {n.author?.firstName ?? EMPTY}</li>
        ))}
      </ul>
      <textarea aria-label="Notes" className={cn(field, 'mt-2 h-20 py-1')} value={text} onChange={(e) => setText(e.target.value)}
        placeholder={privateMode ? 'Add notes this 1:1 meeting (only you can see)…' : 'Add notes this 1:1 meeting…'} />
      <div className="mt-1 flex justify-end">
        <Button size="sm" disabled={!text.trim() || add.isPending}
          onClick={() => add.mutate({ id: o.id, body: { text: text.trim(), visibility } }, { onSuccess: () => setText(''), onError: (e) => toastError(e) })}>
          Save Notes
        </Button>
      </div>
    </div>
  );
}

function ScheduleDialog({ open, onOpenChange, hasEmployee, me, people }: { open: boolean; onOpenChange: (v: boolean) => void; hasEmployee: boolean; me: string | null; people: Employee[] }) {
  const [form, setForm] = useState<ScheduleForm>(emptyScheduleForm);
  const [error, setError] = useState<string | null>(null);
  const create = useCreateOneOnOne();
  const set = (patch: Partial<ScheduleForm>) => setForm((f) => ({ ...f, ...patch }));
  const manager = hasEmployee ? me : form.managerEmployeeId;
  const submit = () => {
    setError(null);
    create.mutate(scheduleBody(form, hasEmployee), {
      onSuccess: () => {
        setForm(emptyScheduleForm());
        onOpenChange(false);
      },
      onError: (e) => setError(humanizeError(e)),
    });
  };
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>Schedule 1:1</DialogTitle>
          <DialogDescription>A Zentrova meeting is created for the chosen time and the report is invited and notified.</DialogDescription>
        </DialogHeader>
        <div className="flex flex-col gap-3">
          {!hasEmployee && (
            <Field label="Manager *">
              <select aria-label="Manager" className={field} value={form.managerEmployeeId} onChange={(e) => set({ managerEmployeeId: e.target.value, employeeId: form.employeeId === e.target.value ? '' : form.employeeId })}>
                <option value="">Select…</option>
                {people.map((p) => <option key={p.id} value={p.id}>{fullName(p)}</option>)}
              </select>
            </Field>
          )}
          <Field label="Report *">
            <select aria-label="Report" className={field} value={form.employeeId} onChange={(e) => set({ employeeId: e.target.value })}>
              <option value="">Select…</option>
              {people.filter((p) => p.id !== manager).map((p) => <option key={p.id} value={p.id}>{fullName(p)}</option>)}
            </select>
          </Field>
          <Field label="When *">
            <input aria-label="When" type="datetime-local" className={field} value={form.when} onChange={(e) => set({ when: e.target.value })} />
          </Field>
          <Field label="Minutes">
            <input aria-label="Minutes" type="number" step={15} min={15} className={field} value={form.minutes} onChange={(e) => set({ minutes: e.target.value })} />
          </Field>
          <Field label="Recurrence">
            <select aria-label="Recurrence" className={field} value={form.recurrence} onChange={(e) => set({ recurrence: e.target.value as ScheduleForm['recurrence'] })}>
              {Object.entries(RECURRENCE_LABELS).map(([id, label]) => <option key={id} value={id}>{label}</option>)}
            </select>
          </Field>
          {error && <p role="alert" className="text-sm text-error">{error}</p>}
          <div className="flex justify-end">
            <Button disabled={!canSchedule(form, hasEmployee) || create.isPending} onClick={submit}>Schedule</Button>
          </div>
        </div>
      </DialogContent>
    </Dialog>
  );
}

function EditDialog({ o, open, onOpenChange }: { o: OneOnOne; open: boolean; onOpenChange: (v: boolean) => void }) {
  const [when, setWhen] = useState(() => isoToLocal(o.scheduledAt));
  const [minutes, setMinutes] = useState('');
  const [link, setLink] = useState(o.meetingLink ?? '');
  const [error, setError] = useState<string | null>(null);
  const update = useUpdateOneOnOne();
  const submit = () => {
    setError(null);
    update.mutate({ id: o.id, body: editBody(o, when, minutes, link) }, { onSuccess: () => onOpenChange(false), onError: (e) => setError(humanizeError(e)) });
  };
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>Edit 1:1</DialogTitle>
          <DialogDescription>{o.meetingId ? 'Update the schedule or duration.' : 'Update the schedule, duration or meeting link.'}</DialogDescription>
        </DialogHeader>
        <div className="flex flex-col gap-3">
          <Field label="When *">
            <input aria-label="When" type="datetime-local" className={field} value={when} onChange={(e) => setWhen(e.target.value)} />
          </Field>
          <Field label="Minutes">
            <input aria-label="Minutes" type="number" step={15} min={15} className={field} value={minutes} placeholder={String(minutesOf(o))} onChange={(e) => setMinutes(e.target.value)} />
          </Field>
          {!o.meetingId && (
            <Field label="Meeting link">
              <input aria-label="Meeting link" type="url" className={field} placeholder="https://…" value={link} onChange={(e) => setLink(e.target.value)} />
            </Field>
          )}
          {error && <p role="alert" className="text-sm text-error">{error}</p>}
          <div className="flex justify-end">
            <Button disabled={!when || update.isPending} onClick={submit}>Save</Button>
          </div>
        </div>
      </DialogContent>
    </Dialog>
  );
}
