import { useMemo, useState } from 'react';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, EmptyState, ErrorState, Input, Skeleton, StatusBadge, cn, useConfirm } from '@zentrova-one/ui';
import { addDays, buildCsv, CSV_TYPE, DetailPanel, fullName, initials, LOCAL, mondayOf, monthLabel, StatTile, today as todayIn } from '@zentrova-one/kit';
import { humanizeError } from '../../../app/api';
import { saveBlobToDisk } from '../../../app/files';
import { usePermissions } from '../../../app/permissions';
import { useAssignShift, useCreateShift, useDeleteShift, useEmployees, useShift, useShifts, useUnassignShift, useUpdateShift } from '../../queries';
import type { Employee, Shift, ShiftAssignment } from '../../types';
import {
  assignmentStatus, clock12, deleteQuestion, filterShifts, offChoices, offDays, offFull, offLabel, schedulePreview, shiftSpan, shiftTimeline, SHORT_DAYS, weekSchedule, workHours,
  type ShiftStatusFilter,
} from '../../lib/time/shift_logic';
import { Choice, Field, inputClass, Section } from './shared';

/** Shifts: definitions, assignments and an employee's week. */
export function ShiftsPage() {
  const { can } = usePermissions();
  const manage = can('hrms.shift.manage');
  const shifts = useShifts({ includeInactive: true }, can('hrms.shift.view') || manage);
  const employees = useEmployees({});
  const [creating, setCreating] = useState(false);
  const [editing, setEditing] = useState<Shift | null>(null);
  const [assigning, setAssigning] = useState<Shift | null>(null);
  const [search, setSearch] = useState('');
  const [status, setStatus] = useState<ShiftStatusFilter>('all');
  const [off, setOff] = useState('all');
  const [picked, setPicked] = useState<ReadonlySet<string>>(new Set());
  const [focused, setFocused] = useState<string | null>(null);
  const remove = useDeleteShift();
  const { confirm, dialog } = useConfirm();
  const today = todayIn(LOCAL);
  const all = useMemo(() => shifts.data ?? [], [shifts.data]);
  const assignments = useMemo(() => all.flatMap((s) => (s.assignments ?? []).map((a) => ({ ...a, shift: s }))), [all]);
  if (!can('hrms.shift.view') && !manage) return <EmptyState title="You don't have access to shifts" description="Shift schedules require the hrms.shift.view permission." />;
  if (shifts.isPending) return <Skeleton className="h-64 w-full" />;
  if (shifts.error) return <ErrorState message={humanizeError(shifts.error)} onRetry={() => void shifts.refetch()} />;
  const listed = filterShifts(all, search, status, off);
  const shown = listed.find((s) => s.id === focused) ?? listed[0];
  const togglePick = (id: string) => setPicked((p) => {
    const next = new Set(p);
    if (next.has(id)) next.delete(id);
    else next.add(id);
    return next;
  });
  const deletePicked = async () => {
    if (!(await confirm({ message: deleteQuestion(picked.size), confirmLabel: 'Delete' }))) return;
    for (const id of picked) await remove.mutateAsync(id).catch(() => undefined);
    setPicked(new Set());
  };
  const assigned = new Set(assignments.map((a) => a.employeeId));
  const staff = (employees.data ?? []).filter((e) => e.status !== 'terminated');
  const exportCsv = () => {
    const csv = buildCsv(['Name', 'Code', 'Start', 'End', 'Break (mins)', 'Grace (mins)', 'Weekly Off', 'Employees', 'Status'], listed.map((s) => [
      s.name, s.code ?? '', s.startTime, s.endTime, s.breakMinutes ?? 60, s.graceMinutes ?? 15, offLabel(offDays(s)), (s.assignments ?? []).length, s.isActive === false ? 'Inactive' : 'Active',
    ]));
    void saveBlobToDisk(new Blob([csv], { type: CSV_TYPE }), 'shifts.csv');
  };
  return (
    <div className="flex flex-col gap-4" data-testid="shifts-page">
      <div className="flex flex-wrap items-center justify-between gap-2">
        <div>
          <h1 className="text-xl font-semibold">Shifts</h1>
          <p className="text-sm text-text-secondary">Define work schedules, assign shifts to employees and manage shift rotations.</p>
          <p className="text-xs text-text-muted">Right shifts. Happier teams. Better productivity.</p>
        </div>
        <div className="flex gap-2">
          <Button variant="secondary" onClick={exportCsv}>Export</Button>
          {manage && <Button onClick={() => setCreating(true)}>New Shift</Button>}
        </div>
      </div>
      <div className="grid gap-3 sm:grid-cols-2 xl:grid-cols-4">
        <StatTile label="Total Shifts" value={all.length} />
        <StatTile label="Employees Assigned" value={assigned.size} />
        <StatTile label="Unassigned Employees" value={Math.max(0, staff.length - assigned.size)} />
        <StatTile label="Upcoming Shift Changes" value={assignments.filter((a) => a.effectiveFrom > today).length} />
      </div>
      {dialog}
      <Section
        title="Shift Definitions"
        actions={
          <div className="flex flex-wrap items-center gap-2">
            <Input className="h-8 w-48" placeholder="Search shifts..." aria-label="Search shifts" value={search} onChange={(e) => setSearch(e.target.value)} />
            <Choice label="Status" hideLabel value={status} options={[['all', 'All Statuses'], ['active', 'Active'], ['inactive', 'Inactive']]} onChange={setStatus} />
            <Choice label="Weekly off" hideLabel value={off} options={[['all', 'All Weekly Offs'], ...offChoices(all).map((o) => [o, o] as const)]} onChange={setOff} />
          </div>
        }
      >
        {manage && picked.size > 0 && (
          <div className="mb-2 flex items-center gap-2 text-sm" data-testid="bulk-bar">
            <span>{picked.size} selected</span>
            <Button size="sm" variant="destructive" disabled={remove.isPending} onClick={() => void deletePicked()}>Delete selected</Button>
            <Button size="sm" variant="ghost" onClick={() => setPicked(new Set())}>Clear</Button>
          </div>
        )}
        {remove.error && <p className="mb-2 text-sm text-error" role="alert">{humanizeError(remove.error)}</p>}
        {listed.length === 0 ? (
          <EmptyState title="No shifts configured" description="Create shift schedules to drive late-arrival tracking and weekly-off leave calculations." />
        ) : (
          <table className="w-full text-left text-sm">
            <thead className="text-text-muted"><tr>{['', 'Name', 'Code', 'Start Time', 'End Time', 'Break (mins)', 'Grace (mins)', 'Weekly Off', 'Employees', 'Status', 'Work Hours', ''].map((h) => <th key={h} className="py-2">{h}</th>)}</tr></thead>
            <tbody>
              {listed.map((s) => (
                <tr key={s.id} className={cn('cursor-pointer border-t border-border', shown?.id === s.id && 'bg-surface')} data-testid="shift-row" onClick={() => setFocused(s.id)}>
                  <td className="py-2" onClick={(e) => e.stopPropagation()}>
                    <input type="checkbox" aria-label={`Select ${s.name}`} checked={picked.has(s.id)} onChange={() => togglePick(s.id)} />
                  </td>
                  <td className="py-2">{s.name}</td>
                  <td>{s.code || '—'}</td>
                  <td>{s.startTime}</td>
                  <td>{s.endTime}</td>
                  <td>{s.breakMinutes ?? 60}</td>
                  <td>{s.graceMinutes ?? 15}</td>
                  <td>{offLabel(offDays(s))}</td>
                  <td>{(s.assignments ?? []).length}</td>
                  <td><StatusBadge status={s.isActive === false ? 'inactive' : 'active'} /></td>
                  <td>{workHours(s)}</td>
                  <td className="text-right" onClick={(e) => e.stopPropagation()}>
                    <ShiftActions shift={s} manage={manage} onView={() => setFocused(s.id)} onEdit={() => setEditing(s)} onAssign={() => setAssigning(s)} />
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
        )}
      </Section>
      {shown && <ShiftDetail key={shown.id} shift={shown} employees={employees.data ?? []} today={today} manage={manage} onEdit={() => setEditing(shown)} onClose={() => setFocused(null)} />}
      <AssignmentsList assignments={assignments} employees={employees.data ?? []} today={today} manage={manage} />
      <EmployeeSchedule employees={employees.data ?? []} assignments={assignments} shifts={all} />
      {creating && <ShiftDialog onClose={() => setCreating(false)} />}
      {editing && <ShiftDialog shift={editing} onClose={() => setEditing(null)} />}
      {assigning && <AssignDialog shift={assigning} employees={employees.data ?? []} onClose={() => setAssigning(null)} />}
    </div>
  );
}

function ShiftActions({ shift, manage, onView, onEdit, onAssign }: { shift: Shift; manage: boolean; onView: () => void; onEdit: () => void; onAssign: () => void }) {
  const remove = useDeleteShift();
  const { confirm, dialog } = useConfirm();
  return (
    <span className="inline-flex gap-1">
      {dialog}
      <Button size="sm" variant="ghost" onClick={onView}>View details</Button>
      {manage && (
        <>
          <Button size="sm" variant="ghost" onClick={onEdit}>Edit shift</Button>
          <Button size="sm" variant="ghost" onClick={onAssign}>Assign employees</Button>
          <Button size="sm" variant="ghost" onClick={() => void confirm({ message: `Delete shift ${shift.name}?`, confirmLabel: 'Delete' }).then((ok) => ok && remove.mutate(shift.id))}>Delete shift</Button>
        </>
      )}
    </span>
  );
}

interface DetailProps {
  shift: Shift;
  employees: Employee[];
  today: string;
  manage: boolean;
  onEdit: () => void;
  onClose: () => void;
}

/** The chosen shift: its details with the timeline, its assignments and its week. */
function ShiftDetail({ shift, employees, today, manage, onEdit, onClose }: DetailProps) {
  const detail = useShift(shift.id);
  const unassign = useUnassignShift();
  const s = detail.data ?? shift;
  const assignments = s.assignments ?? shift.assignments ?? [];
  const byId = new Map(employees.map((e) => [e.id, e]));
  const { start, span } = shiftSpan(s);
  const timeline = shiftTimeline(s);
  const row = (label: string, value: string) => (
    <div key={label} className="contents"><dt className="text-text-secondary">{label}</dt><dd>{value}</dd></div>
  );
  return (
    <DetailPanel
      className="max-w-none"
      title={s.name}
      status={s.isActive === false ? 'inactive' : 'active'}
      actions={manage ? <Button size="sm" variant="secondary" onClick={onEdit}>Edit</Button> : undefined}
      onClose={onClose}
      tabs={[
        {
          id: 'details',
          label: 'Details',
          content: (
            <div className="flex flex-col gap-4 text-sm" data-testid="shift-details">
              <dl className="grid grid-cols-[10rem_1fr] gap-x-3 gap-y-1">
                {row('Name', s.name)}
                {row('Code', s.code || '—')}
                {row('Start Time', clock12(start))}
                {row('End Time', clock12(start + span))}
                {row('Break Duration', `${s.breakMinutes ?? 60} minutes`)}
                {row('Grace Period', `${s.graceMinutes ?? 15} minutes`)}
                {row('Weekly Off', offFull(offDays(s)))}
                {row('Work Hours', workHours(s))}
              </dl>
              <div>
                <h3 className="mb-2 text-xs font-semibold text-text-secondary">Shift Timing (Timeline)</h3>
                <div className="relative h-3 rounded-full bg-success/40" aria-hidden>
                  <span className="absolute inset-y-0 rounded-full bg-warning" style={{ left: `${timeline.breakPercent[0]}%`, width: `${timeline.breakPercent[1] - timeline.breakPercent[0]}%` }} />
                </div>
                <ol className="mt-1 flex justify-between text-xs text-text-secondary">
                  {timeline.markers.map((m, i) => <li key={i}><span className="block font-medium text-text">{m.label}</span>{m.at}</li>)}
                </ol>
                <p className="mt-2 text-xs text-text-secondary">{timeline.text}</p>
              </div>
            </div>
          ),
        },
        {
          id: 'assignments',
          label: `Assignments (${assignments.length})`,
          content: assignments.length === 0 ? (
            <p className="text-sm text-text-muted">No employees assigned to this shift.</p>
          ) : (
            <ul className="flex flex-col divide-y divide-border text-sm">
              {assignments.map((a) => {
                const e = byId.get(a.employeeId);
                const name = fullName(a.employee ?? e) || a.employeeId;
                return (
                  <li key={a.id} className="flex items-center gap-2 py-2">
                    <span className="inline-flex size-8 items-center justify-center rounded-full bg-surface text-xs">{initials(name)}</span>
                    <span className="flex-1">
                      <span className="block font-medium">{name}</span>
                      <span className="block text-xs text-text-secondary">{e?.department?.name ?? e?.departmentName ?? '—'} · {a.effectiveFrom} → {a.effectiveTo || 'ongoing'}</span>
                    </span>
                    <StatusBadge status={assignmentStatus(a, today)} />
                    {manage && <Button size="sm" variant="ghost" onClick={() => unassign.mutate({ assignmentId: a.id })}>Remove assignment</Button>}
                  </li>
                );
              })}
            </ul>
          ),
        },
        {
          id: 'preview',
          label: 'Schedule Preview',
          content: (
            <ul className="grid gap-1 text-sm">
              {schedulePreview(s).map((d) => (
                <li key={d.day} className="flex justify-between rounded-md bg-surface px-3 py-1.5"><span>{d.day}</span><span className={d.off ? 'text-text-muted' : ''}>{d.text}</span></li>
              ))}
            </ul>
          ),
        },
      ]}
    />
  );
}

function AssignmentsList({ assignments, employees, today, manage }: { assignments: ShiftAssignment[]; employees: Employee[]; today: string; manage: boolean }) {
  const unassign = useUnassignShift();
  const byId = new Map(employees.map((e) => [e.id, e]));
  const rows = [...assignments].sort((a, b) => b.effectiveFrom.localeCompare(a.effectiveFrom));
  return (
    <Section title="Assignments">
      {rows.length === 0 ? <EmptyState title="No shift assignments" description="Assign employees to a shift so attendance follows their schedule." /> : (
        <table className="w-full text-left text-sm">
          <thead className="text-text-muted"><tr>{['Employee', 'Department', 'Shift', 'Effective From', 'Effective To', 'Status', ''].map((h) => <th key={h} className="py-2">{h}</th>)}</tr></thead>
          <tbody>
            {rows.map((a) => {
              const e = byId.get(a.employeeId);
              return (
                <tr key={a.id} className="border-t border-border" data-testid="assignment-row">
                  <td className="py-2">{fullName(a.employee ?? e) || a.employeeId}</td>
                  <td>{e?.department?.name ?? e?.departmentName ?? '—'}</td>
                  <td>{a.shift?.name}</td>
                  <td>{a.effectiveFrom}</td>
                  <td>{a.effectiveTo || '—'}</td>
                  <td><StatusBadge status={assignmentStatus(a, today)} /></td>
                  <td className="text-right">{manage && <Button size="sm" variant="ghost" onClick={() => unassign.mutate({ assignmentId: a.id })}>Remove assignment</Button>}</td>
                </tr>
              );
            })}
          </tbody>
        </table>
      )}
    </Section>
  );
}

function EmployeeSchedule({ employees, assignments, shifts }: { employees: Employee[]; assignments: ShiftAssignment[]; shifts: Shift[] }) {
  const first = employees.find((e) => assignments.some((a) => a.employeeId === e.id)) ?? employees[0];
  const [chosen, setChosen] = useState<string | null>(null);
  const [monday, setMonday] = useState(mondayOf(todayIn(LOCAL)));
  const employeeId = chosen ?? first?.id ?? '';
  const own = assignments.filter((a) => a.employeeId === employeeId);
  const week = weekSchedule(own, new Map(shifts.map((s) => [s.id, s])), monday);
  const label = monthLabel(monday);
  return (
    <Section
      title="Employee Schedule"
      testId="employee-schedule"
      actions={
        <div className="flex items-center gap-2">
          <select aria-label="Employee" className={inputClass} value={employeeId} onChange={(e) => setChosen(e.target.value)}>
            <option value="">Select employee…</option>
            {employees.map((e) => <option key={e.id} value={e.id}>{fullName(e) || e.id}{e.employeeNumber ? ` (${e.employeeNumber})` : ''}</option>)}
          </select>
          <Button size="sm" variant="secondary" aria-label="Previous week" onClick={() => setMonday(addDays(monday, -7))}>‹</Button>
          <span className="text-sm">{label}</span>
          <Button size="sm" variant="secondary" aria-label="Next week" onClick={() => setMonday(addDays(monday, 7))}>›</Button>
        </div>
      }
    >
      {!employeeId ? <p className="text-sm text-text-muted">Pick an employee to see their weekly schedule.</p> : (
        <div className="grid grid-cols-7 gap-2 text-center text-xs">
          {week.map((c, i) => (
            <div key={c.day} className="rounded-md border border-border p-2" data-testid="schedule-day">
              <p className="font-medium">{SHORT_DAYS[(i + 1) % 7]} {c.day.slice(8)}</p>
              <p className={c.off ? 'text-text-muted' : ''}>{c.text}</p>
            </div>
          ))}
        </div>
      )}
    </Section>
  );
}

function ShiftDialog({ shift, onClose }: { shift?: Shift; onClose: () => void }) {
  const create = useCreateShift();
  const update = useUpdateShift();
  const save = shift ? update : create;
  const [f, setF] = useState(() => shift
    ? { name: shift.name, code: shift.code ?? '', start: shift.startTime, end: shift.endTime, grace: String(shift.graceMinutes ?? 15), brk: String(shift.breakMinutes ?? 60), off: offDays(shift) }
    : { name: '', code: '', start: '09:30', end: '18:00', grace: '15', brk: '60', off: [0, 6] });
  const num = (v: string) => (Number.isFinite(Number(v)) && v.trim() !== '' ? Math.max(0, Math.round(Number(v))) : 0);
  const toggle = (d: number) => setF({ ...f, off: f.off.includes(d) ? f.off.filter((x) => x !== d) : [...f.off, d] });
  return (
    <Dialog open onOpenChange={(o) => !o && onClose()}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>{shift ? 'Edit shift' : 'New shift'}</DialogTitle>
          <DialogDescription>Work schedule used for late arrival and leave working-day calculations.</DialogDescription>
        </DialogHeader>
        <div className="grid grid-cols-2 gap-3">
          <Field label="Name *"><Input placeholder="General shift" value={f.name} onChange={(e) => setF({ ...f, name: e.target.value })} /></Field>
          <Field label="Code"><Input value={f.code} onChange={(e) => setF({ ...f, code: e.target.value })} /></Field>
          <Field label="Start *"><input type="time" className={inputClass} value={f.start} onChange={(e) => setF({ ...f, start: e.target.value })} /></Field>
          <Field label="End *"><input type="time" className={inputClass} value={f.end} onChange={(e) => setF({ ...f, end: e.target.value })} /></Field>
          <Field label="Grace (min)"><input type="number" className={inputClass} value={f.grace} onChange={(e) => setF({ ...f, grace: e.target.value })} /></Field>
          <Field label="Break (min)"><input type="number" className={inputClass} value={f.brk} onChange={(e) => setF({ ...f, brk: e.target.value })} /></Field>
        </div>
        <div className="flex flex-wrap gap-1" role="group" aria-label="Weekly off">
          {SHORT_DAYS.map((d, i) => <Button key={d} size="sm" variant={f.off.includes(i) ? 'default' : 'secondary'} aria-pressed={f.off.includes(i)} onClick={() => toggle(i)}>{d}</Button>)}
        </div>
        {save.error && <p className="text-sm text-error">{humanizeError(save.error, 'Couldn\u2019t save the shift.')}</p>}
        <div className="flex justify-end">
          <Button
            disabled={!f.name.trim() || !f.start || !f.end || save.isPending}
            onClick={() => {
              const body = {
                name: f.name.trim(), ...(f.code.trim() ? { code: f.code.trim() } : {}), startTime: f.start, endTime: f.end, graceMinutes: num(f.grace), breakMinutes: num(f.brk), weeklyOff: [...f.off].sort((a, b) => a - b),
              };
              if (shift) update.mutate({ id: shift.id, body }, { onSuccess: onClose });
              else create.mutate(body, { onSuccess: onClose });
            }}
          >
            {shift ? 'Save' : 'Create'}
          </Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}

function AssignDialog({ shift, employees, onClose }: { shift: Shift; employees: Employee[]; onClose: () => void }) {
  const assign = useAssignShift();
  const [employeeId, setEmployeeId] = useState('');
  const [from, setFrom] = useState('');
  const [to, setTo] = useState('');
  return (
    <Dialog open onOpenChange={(o) => !o && onClose()}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>Assign {shift.name}</DialogTitle>
          <DialogDescription>The employee's attendance will be checked against this schedule.</DialogDescription>
        </DialogHeader>
        <Field label="Employee *">
          <select className={inputClass} value={employeeId} onChange={(e) => setEmployeeId(e.target.value)}>
            <option value="">Select…</option>
            {employees.map((e) => <option key={e.id} value={e.id}>{fullName(e) || e.id}</option>)}
          </select>
        </Field>
        <Field label="Effective from *"><input type="date" className={inputClass} value={from} onChange={(e) => setFrom(e.target.value)} /></Field>
        <Field label="Effective to"><input type="date" className={inputClass} value={to} onChange={(e) => setTo(e.target.value)} /></Field>
        {assign.error && <p className="text-sm text-error">{humanizeError(assign.error)}</p>}
        <div className="flex justify-end">
          <Button disabled={!employeeId || !from || assign.isPending} onClick={() => assign.mutate({ shiftId: shift.id, body: { employeeId, effectiveFrom: from, ...(to ? { effectiveTo: to } : {}) } }, { onSuccess: onClose })}>Assign</Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}
