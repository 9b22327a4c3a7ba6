// "My Timesheet": the member's week of logged time by project and task, its figures, and the
// dialogs to add an entry, adjust a cell and ask HR to unlock days.
import { useMemo, useState, type ReactNode } from 'react';
import { ChevronLeft, ChevronRight, Lock, Plus } from 'lucide-react';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, ErrorState, ListSkeleton, cn } from '@zentrova-one/ui';
import { ProgressRing, formatCalendarDate, weekday } from '@zentrova-one/kit';
import { ApiError, humanizeError } from '../../../app/api';
import { useCan } from '../../../app/permissions';
import { useProjects, useProjectTasks } from '../../../projects';
import { useCreateTimeEntry, useMyTimesheetAccess, useRequestTimesheetAccess, useTimeEntries, useUpdateTimeEntry } from '../../queries';
import {
  buildWeekGrid, changeText, entryDay, defaultEntryDate, entriesOfDays, entryBody, entryCheck, formatCell, formatHoursMinutes, headerAction, lastUpdated,
  mayAddEntries, recentEntries, rowName, shownWeek, weekFigures, type AccessState, type EntryForm, type GridRow, cellMinutes,
} from '../../lib/self/my_timesheet';
import type { TimeEntry, TimesheetGrant } from '../../types';
import { CheckField, Field, SelectField, TextField } from '../people/fields';

export const MY_TIMESHEET_TEXT = {
  title: 'My Timesheet',
  subtitle: 'Track your work hours, manage tasks, and stay productive.',
  addEntry: 'Add Entry',
  requested: 'Unlock Requested',
  requestUnlock: 'Request to Unlock',
  previousWeek: 'Previous week',
  nextWeek: 'Next week',
  thisWeek: 'This Week',
  jumpToThisWeek: 'Jump to this week',
  emptyOpen: 'No time logged this week — use Add Entry to get started.',
  emptyLocked: 'No time logged this week — entry is locked until HR approves access.',
  loadFailed: "Couldn't load your time entries.",
  saveFailed: "Couldn't save the entry — please try again.",
  requestFailed: "Couldn't send the request — please try again.",
};

const SHORT_WEEKDAYS = ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'];
const LONG_WEEKDAYS = ['Sunday', 'Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday'];
const dateText = (date: string) => formatCalendarDate(date);

export function MyTimesheetPage() {
  const [offset, setOffset] = useState(0);
  const week = useMemo(() => shownWeek(offset), [offset]);
  const manager = useCan('hrms.timesheet.manage');
  const entries = useTimeEntries({ from: week.from, to: week.to });
  const previous = useTimeEntries({ from: week.previousFrom, to: week.from });
  const access = useMyTimesheetAccess();
  const accessState: AccessState = access.isError ? 'failed' : access.data ? 'loaded' : 'loading';
  const grants = access.data?.grants ?? [];
  const requests = access.data?.requests ?? [];
  const [adding, setAdding] = useState(false);
  const [unlocking, setUnlocking] = useState(false);
  const [cell, setCell] = useState<{ row: GridRow; day: number } | null>(null);

  const shown = useMemo(() => entriesOfDays(entries.data ?? [], week.days), [entries.data, week.days]);
  const lastWeekDays = useMemo(() => shownWeek(offset - 1).days, [offset]);
  const lastWeek = useMemo(() => entriesOfDays(previous.data ?? [], lastWeekDays), [previous.data, lastWeekDays]);
  const grid = useMemo(() => buildWeekGrid(shown, week.days), [shown, week.days]);
  const figures = weekFigures(shown, lastWeek, week.days);
  const action = headerAction(manager, accessState, grants, requests, week.days);
  const mayAdd = mayAddEntries(manager, accessState, grants, week.days);
  const skipGrants = manager || accessState === 'failed';
  const cellEntries = (cell && cell.row.cells[cell.day]) || [];

  return (
    <div className="flex h-full flex-col gap-4 overflow-auto p-6" data-tour-id="screen-my-timesheet">
      <div className="flex flex-wrap items-start justify-between gap-3">
        <div>
          <h1 className="text-xl font-semibold text-text">{MY_TIMESHEET_TEXT.title}</h1>
          <p className="text-sm text-text-muted">{MY_TIMESHEET_TEXT.subtitle}</p>
        </div>
        <div className="flex items-center gap-2">
          <Button variant="secondary" size="sm" aria-label={MY_TIMESHEET_TEXT.previousWeek} onClick={() => setOffset((o) => o - 1)}>
            <ChevronLeft className="size-4" />
          </Button>
          <Button variant="secondary" size="sm" onClick={() => setOffset(0)}>
            {`${dateText(week.monday)} – ${dateText(week.sunday)}`}
          </Button>
          <Button variant="secondary" size="sm" aria-label={MY_TIMESHEET_TEXT.nextWeek} onClick={() => setOffset((o) => o + 1)}>
            <ChevronRight className="size-4" />
          </Button>
          {action.kind === 'add' && (
            <Button disabled={action.disabled} onClick={() => setAdding(true)}>
              <Plus className="size-4" /> {MY_TIMESHEET_TEXT.addEntry}
            </Button>
          )}
          {action.kind === 'requested' && (
            <span title={action.tooltip}>
              <Button disabled>
                <Lock className="size-4" /> {MY_TIMESHEET_TEXT.requested}
              </Button>
            </span>
          )}
          {action.kind === 'request' && (
            <Button onClick={() => setUnlocking(true)}>
              <Lock className="size-4" /> {MY_TIMESHEET_TEXT.requestUnlock}
            </Button>
          )}
        </div>
      </div>

      {entries.isError ? (
        <ErrorState message={MY_TIMESHEET_TEXT.loadFailed} onRetry={() => void entries.refetch()} />
      ) : entries.isPending ? (
        <ListSkeleton rows={6} />
      ) : (
        <>
          <div className="grid grid-cols-2 gap-3 lg:grid-cols-4">
            <Tile label="Total Hours" value={formatHoursMinutes(figures.total)} note={figures.change === null ? null : `${changeText(figures.change)} vs last week`} />
            <Tile label="Billable Hours" value={formatHoursMinutes(figures.billable)} note={`${figures.billableShare}% of total`} />
            <Tile label="Non-Billable Hours" value={formatHoursMinutes(figures.nonBillable)} note={`${100 - figures.billableShare}% of total`} />
            <Tile
              label="Days Logged"
              value={`${figures.daysLogged} / ${Math.max(1, figures.expectedDays)}`}
              note={<span className={figures.onTrack ? 'text-success' : 'text-warning'}>{figures.onTrack ? 'On Track' : 'Behind'}</span>}
            />
          </div>

          <div className="grid gap-4 xl:grid-cols-[1fr_18rem]">
            <div className="flex min-w-0 flex-col gap-4">
              <Section title="Timesheet" aside={<Button variant="ghost" size="sm" onClick={() => setOffset(0)}>{offset === 0 ? MY_TIMESHEET_TEXT.thisWeek : MY_TIMESHEET_TEXT.jumpToThisWeek}</Button>}>
                {grid.groups.length === 0 ? (
                  <p className="py-6 text-center text-sm text-text-muted">{mayAdd ? MY_TIMESHEET_TEXT.emptyOpen : MY_TIMESHEET_TEXT.emptyLocked}</p>
                ) : (
                  <WeekTable grid={grid} days={week.days} onCell={(row, day) => setCell({ row, day })} />
                )}
              </Section>
              <Section title="Calendar View">
                <div className="grid gap-2 md:grid-cols-2 lg:grid-cols-4">
                  {week.days.map((day, i) => {
                    const ofDay = shown.filter((e) => entryDay(e) === day);
                    return (
                      <div key={day} className="rounded-md border border-border p-2 text-sm">
                        <div className="flex justify-between font-medium">
                          <span>{`${LONG_WEEKDAYS[weekday(day)]}, ${dateText(day)}`}</span>
                          <span>{formatCell(grid.dayTotals[i] ?? 0)}</span>
                        </div>
                        {ofDay.length === 0 ? (
                          <p className="text-xs text-text-muted">No entries logged.</p>
                        ) : (
                          ofDay.map((e) => (
                            <div key={e.id} className="flex justify-between text-xs">
                              <span>{`${rowName(e)} · ${e.project?.name || 'Ad-hoc'}`}</span>
                              <span>{formatCell(e.minutes)}</span>
                            </div>
                          ))
                        )}
                      </div>
                    );
                  })}
                </div>
              </Section>
            </div>
            <SidePanels entries={shown} figures={figures} />
          </div>
        </>
      )}

      {adding && (
        <AddTimeEntryDialog grants={grants} days={week.days} skipGrants={skipGrants} onClose={() => setAdding(false)} />
      )}
      {unlocking && <TimesheetUnlockDialog monday={week.monday} sunday={week.sunday} onClose={() => setUnlocking(false)} />}
      {cell && cellEntries.length > 0 && (
        <CellDialog title={`${cell.row.name} — ${dateText(week.days[cell.day] ?? '')}`} entries={cellEntries} onClose={() => setCell(null)} />
      )}
    </div>
  );
}

function Tile({ label, value, note }: { label: string; value: ReactNode; note?: ReactNode }) {
  return (
    <div className="rounded-lg border border-border bg-surface-elevated p-3">
      <p className="text-xs text-text-muted">{label}</p>
      <p className="text-lg font-semibold text-text">{value}</p>
      {note && <p className="text-xs text-text-muted">{note}</p>}
    </div>
  );
}

function Section({ title, aside, children }: { title: string; aside?: ReactNode; children: ReactNode }) {
  return (
    <section className="rounded-lg border border-border bg-surface-elevated p-3" aria-label={title}>
      <div className="mb-2 flex items-center justify-between">
        <h2 className="text-sm font-semibold text-text">{title}</h2>
        {aside}
      </div>
      {children}
    </section>
  );
}

function WeekTable({ grid, days, onCell }: { grid: ReturnType<typeof buildWeekGrid>; days: string[]; onCell: (row: GridRow, day: number) => void }) {
  return (
    <div className="overflow-x-auto">
      <table className="w-full text-sm">
        <thead>
          <tr className="text-left text-xs text-text-muted">
            <th className="p-1">Projects / Tasks</th>
            {days.map((d) => (
              <th key={d} className="p-1 text-center">
                <div>{SHORT_WEEKDAYS[weekday(d)]}</div>
                <div>{d.slice(8, 10)}</div>
              </th>
            ))}
            <th className="p-1 text-right">Total</th>
          </tr>
        </thead>
        <tbody>
          {grid.groups.map((group) => [
            <tr key={`g-${group.key}`} className="border-t border-border font-medium">
              <td className="p-1" colSpan={8}>
                <span className="mr-2 inline-block size-2 rounded-full" style={{ background: group.colour }} />
                {group.name} <span className="text-xs text-text-muted">{group.code}</span>
              </td>
              <td className="p-1 text-right">{formatCell(group.total)}</td>
            </tr>,
            ...group.rows.map((row) => (
              <tr key={`r-${group.key}-${row.key}`}>
                <td className="p-1 pl-5">{row.name}</td>
                {row.dayMinutes.map((minutes, day) => (
                  <td key={days[day]} className="p-1 text-center">
                    {(row.cells[day]?.length ?? 0) > 0 ? (
                      <button type="button" className="rounded px-1 hover:bg-surface-hover" onClick={() => onCell(row, day)}>
                        {formatCell(minutes)}
                      </button>
                    ) : (
                      <span className="text-text-muted">-</span>
                    )}
                  </td>
                ))}
                <td className="p-1 text-right">{formatCell(row.total)}</td>
              </tr>
            )),
          ])}
          <tr className="border-t border-border font-semibold">
            <td className="p-1">Daily Total</td>
            {grid.dayTotals.map((m, i) => (
              <td key={days[i]} className="p-1 text-center">{formatCell(m)}</td>
            ))}
            <td className="p-1 text-right">{formatCell(grid.total)}</td>
          </tr>
        </tbody>
      </table>
    </div>
  );
}

function SidePanels({ entries, figures }: { entries: TimeEntry[]; figures: ReturnType<typeof weekFigures> }) {
  const recent = recentEntries(entries);
  const updated = lastUpdated(entries);
  return (
    <div className="flex flex-col gap-4">
      <Section title="Weekly Progress">
        <p className="text-sm">{`${formatHoursMinutes(figures.total)} of 40h`}</p>
        <div className="my-1 h-2 rounded bg-surface-hover" role="progressbar" aria-valuenow={figures.progress} aria-valuemin={0} aria-valuemax={100}>
          <div className="h-2 rounded bg-primary" style={{ width: `${figures.progress}%` }} />
        </div>
        <p className="text-xs text-text-muted">{`${figures.progress}%`}</p>
      </Section>
      <Section title="Time Distribution">
        <div className="flex items-center gap-3">
          <ProgressRing fraction={figures.billableShare / 100} size={64} label="Billable share">
            <span className="text-xs">{`${figures.billableShare}%`}</span>
          </ProgressRing>
          <div className="text-xs">
            <p>{`Billable ${formatHoursMinutes(figures.billable)} (${figures.billableShare}%)`}</p>
            <p>{`Non-Billable ${formatHoursMinutes(figures.nonBillable)} (${100 - figures.billableShare}%)`}</p>
          </div>
        </div>
      </Section>
      <Section title="Recent Entries">
        {recent.length === 0 ? (
          <p className="text-xs text-text-muted">No entries logged this week.</p>
        ) : (
          recent.map((e) => (
            <div key={e.id} className="flex justify-between gap-2 py-0.5 text-xs">
              <span className="truncate">{`${rowName(e)} · ${e.project?.name || 'Ad-hoc'}`}</span>
              <span className="shrink-0">{`${formatCell(e.minutes)} · ${dateText(entryDay(e) ?? '')}`}</span>
            </div>
          ))
        )}
      </Section>
      <Section title="Timesheet Status">
        <p className="text-xs">{figures.daysLogged > 0 ? "This week's timesheet is up to date." : 'No time logged yet this week.'}</p>
        <p className="text-xs text-text-muted">{updated ? `Last updated: ${formatCalendarDate(updated.slice(0, 10))}` : 'Start by adding an entry.'}</p>
      </Section>
    </div>
  );
}

function DialogFrame({ title, description, onClose, children }: { title: string; description: string; onClose: () => void; children: ReactNode }) {
  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>{title}</DialogTitle>
          <DialogDescription>{description}</DialogDescription>
        </DialogHeader>
        {children}
      </DialogContent>
    </Dialog>
  );
}

/** The dialog's own failure line, followed by the server's reason when it gave one (a refused day, a limit). */
const serverText = (error: unknown, fallback: string) => {
  const text = error instanceof ApiError ? humanizeError(error) : '';
  return text ? `${fallback} ${text}` : fallback;
};

export function AddTimeEntryDialog({ grants, days, skipGrants, onClose }: { grants: TimesheetGrant[]; days: string[]; skipGrants: boolean; onClose: () => void }) {
  const [form, setForm] = useState<EntryForm>(() => ({
    projectId: '', taskId: '', label: '', date: defaultEntryDate(grants, days), hours: '', minutes: '', billable: true, description: '',
  }));
  const projects = useProjects();
  const tasks = useProjectTasks(form.projectId || null);
  const create = useCreateTimeEntry();
  const set = (patch: Partial<EntryForm>) => setForm((f) => ({ ...f, ...patch }));
  const check = entryCheck(form, grants, skipGrants);
  const save = () => create.mutate(entryBody(form), { onSuccess: onClose });

  return (
    <DialogFrame title="Add Time Entry" description="Log time against a project, task, or ad-hoc item." onClose={onClose}>
      <div className="flex flex-col gap-3">
        <SelectField
          label="Project"
          value={form.projectId}
          onChange={(projectId) => set({ projectId, taskId: '' })}
          choices={[{ value: '', label: 'Internal / Ad-hoc' }, ...(projects.data ?? []).map((p) => ({ value: p.id, label: p.name }))]}
        />
        {form.projectId && (
          <SelectField
            label="Task"
            value={form.taskId}
            onChange={(taskId) => set({ taskId })}
            choices={[{ value: '', label: '— Custom label instead —' }, ...(tasks.data ?? []).map((t) => ({ value: t.id, label: t.title }))]}
          />
        )}
        {!form.taskId && <TextField label="Label *" value={form.label} placeholder="e.g. Team Meeting" onChange={(label) => set({ label })} />}
        <TextField label="Date *" type="date" value={form.date} onChange={(date) => set({ date })} />
        <div className="grid grid-cols-2 gap-3">
          <TextField label="Hours" type="number" value={form.hours} onChange={(hours) => set({ hours })} />
          <TextField label="Minutes" type="number" value={form.minutes} onChange={(minutes) => set({ minutes })} />
        </div>
        <CheckField label="Billable" checked={form.billable} onChange={(billable) => set({ billable })} />
        <Field label="Description">
          {(id) => (
            <textarea id={id} className="min-h-16 rounded-md border border-border bg-surface-elevated p-2 text-sm" placeholder="What did you work on?" value={form.description} onChange={(e) => set({ description: e.target.value })} />
          )}
        </Field>
        {check.message && <p className="text-sm text-warning">{check.message}</p>}
        {create.isError && <p className="text-sm text-danger" role="alert">{serverText(create.error, MY_TIMESHEET_TEXT.saveFailed)}</p>}
        <div className="flex justify-end gap-2">
          <Button variant="secondary" onClick={onClose}>Cancel</Button>
          <Button disabled={!check.ok || create.isPending} onClick={save}>Save Entry</Button>
        </div>
      </div>
    </DialogFrame>
  );
}

function CellDialog({ title, entries, onClose }: { title: string; entries: TimeEntry[]; onClose: () => void }) {
  return (
    <DialogFrame title={title} description="Adjust or remove the logged time for this cell." onClose={onClose}>
      <div className="flex flex-col gap-3">
        {entries.map((e) => (
          <CellEntry key={e.id} entry={e} />
        ))}
      </div>
    </DialogFrame>
  );
}

function CellEntry({ entry }: { entry: TimeEntry }) {
  const update = useUpdateTimeEntry();
  const [hours, setHours] = useState(() => String(Math.round((entry.minutes / 60) * 100) / 100));
  const minutes = cellMinutes(hours);
  return (
    <div className="flex flex-col gap-2 rounded-md border border-border p-2">
      <div className="text-sm">
        <span className="font-medium">{rowName(entry)}</span> <span className="text-text-muted">{entry.project?.name || 'Ad-hoc'}</span>
      </div>
      <CheckField label="Billable" checked={entry.billable !== false} onChange={(billable) => update.mutate({ id: entry.id, body: { billable } })} />
      <div className="flex items-end gap-2">
        <Field label="Hours" className="flex-1">
          {(id) => (
            <input id={id} type="number" min={0.1} max={24} step={0.5} className="h-9 rounded-md border border-border bg-surface-elevated px-2 text-sm" value={hours} onChange={(ev) => setHours(ev.target.value)} />
          )}
        </Field>
        <Button disabled={minutes === null || update.isPending} onClick={() => minutes !== null && update.mutate({ id: entry.id, body: { minutes } })}>
          Save
        </Button>
      </div>
      {update.isError && <p className={cn('text-xs text-danger')} role="alert">{serverText(update.error, MY_TIMESHEET_TEXT.saveFailed)}</p>}
    </div>
  );
}

export function TimesheetUnlockDialog({ monday, sunday, onClose }: { monday: string; sunday: string; onClose: () => void }) {
  const [fromDate, setFrom] = useState(monday);
  const [toDate, setTo] = useState(sunday);
  const [reason, setReason] = useState('');
  const request = useRequestTimesheetAccess();
  const ok = Boolean(fromDate && toDate && fromDate <= toDate);
  const send = () => request.mutate({ fromDate, toDate, ...(reason.trim() ? { reason: reason.trim() } : {}) }, { onSuccess: onClose });
  return (
    <DialogFrame title="Request to Unlock Time Entry" description="Time entry needs HR approval — ask to unlock a date range." onClose={onClose}>
      <div className="flex flex-col gap-3">
        <div className="grid grid-cols-2 gap-3">
          <TextField label="From *" type="date" value={fromDate} onChange={setFrom} />
          <Field label="To *">
            {(id) => (
              <input id={id} type="date" min={fromDate} className="h-9 rounded-md border border-border bg-surface-elevated px-2 text-sm" value={toDate} onChange={(e) => setTo(e.target.value)} />
            )}
          </Field>
        </div>
        <Field label="Reason">
          {(id) => (
            <textarea id={id} className="min-h-16 rounded-md border border-border bg-surface-elevated p-2 text-sm" placeholder="Why do you need to log time for this period?" value={reason} onChange={(e) => setReason(e.target.value)} />
          )}
        </Field>
        {request.isError && <p className="text-sm text-danger" role="alert">{serverText(request.error, MY_TIMESHEET_TEXT.requestFailed)}</p>}
        <div className="flex justify-end gap-2">
          <Button variant="secondary" onClick={onClose}>Cancel</Button>
          <Button disabled={!ok || request.isPending} onClick={send}>Send Request</Button>
        </div>
      </div>
    </DialogFrame>
  );
}
