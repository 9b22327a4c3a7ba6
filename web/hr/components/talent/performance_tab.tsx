import { useMemo, useState, type ReactNode } from 'react';
import { Plus, Star, Users } from 'lucide-react';
import { humanizeError } from '../../../app/api';
import { usePermissions } from '../../../app/permissions';
import { useMe } from '../../../app/query';
import { Badge, Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, EmptyState, ErrorState, ListSkeleton, StatusBadge, cn, toast, toastError, useConfirm } from '@zentrova-one/ui';
import { EMPTY, formatCalendarDate, fullName } from '@zentrova-one/kit';
import type { Competency, Employee, Goal, PerformanceReview, Pip, PipObjective, ReviewCycle } from '../../types';
import {
  useAcknowledgePerformanceReview, useClosePip, useCompetencies, useCreateCompetency, useCreateGoal, useCreatePip, useDeclinePeerReview, useEmployees, useGoals,
  useMyEmployee, useNominatePeerReviewers, usePerformanceReviews, usePips, useRecommendOnReview, useReviewCycles, useUpdateCompetency, useUpdateGoal,
  useUpdateGoalKeyResult, useUpdatePerformanceReview, useUpdatePip, useUpdateReviewCycle,
} from '../../queries';
import {
  GOAL_STATUS_LABELS, REVIEW_CRITERIA, clampProgress, cyclePeriod, emptyReviewForm, linesOf, mayAcknowledge, mayRecommend, maySubmitReview, objectivesDone, parseKeyResults, personName,
  ratingText, recommendBody, reviewBody, reviewType, tabCycleActions, type Me, type Recommendation, type ReviewForm,
} from '../../lib/talent/performance';
import { AssignReviewDialog, Field, NewCycleDialog, field } from './cycle_dialogs';

function Card({ title, action, children }: { title: string; action?: ReactNode; children: ReactNode }) {
  return (
    <section aria-label={title} className="rounded-lg border border-border p-4">
      <div className="mb-3 flex items-center justify-between gap-2">
        <h2 className="font-semibold text-text">{title}</h2>
        {action && <div className="flex gap-2">{action}</div>}
      </div>
      {children}
    </section>
  );
}

const th = 'px-2 py-1.5 text-left text-xs font-medium text-text-muted';
const td = 'px-2 py-2 align-middle';

/** The performance tab: cycles, reviews, goals, improvement plans and competencies. */
export function PerformanceTab() {
  const { can } = usePermissions();
  const manager = can('hrms.performance.manage');
  const viewer = can('hrms.performance.view');
  const cycles = useReviewCycles(viewer);
  const reviews = usePerformanceReviews({}, viewer);
  const awaiting = usePerformanceReviews({ pendingMyReview: true }, viewer);
  const me = useMe();
  const myEmployee = useMyEmployee();
  const employees = useEmployees({}, viewer);
  const [dialog, setDialog] = useState<null | 'cycle' | 'assign' | 'nominate'>(null);
  const [submitting, setSubmitting] = useState<PerformanceReview | null>(null);
  const [recommending, setRecommending] = useState<PerformanceReview | null>(null);
  const updateCycle = useUpdateReviewCycle();
  const acknowledge = useAcknowledgePerformanceReview();
  const decline = useDeclinePeerReview();
  const { confirm, dialog: confirmDialog } = useConfirm();
  const who: Me = { userId: me.data?.id ?? null, employeeId: myEmployee.data?.id ?? null };
  const people = useMemo(() => (employees.data ?? []) as Employee[], [employees.data]);

  if (!viewer) {
    return <EmptyState title="You don't have access to performance" description="Performance reviews require the hrms.performance.view permission." />;
  }
  if (reviews.isPending && cycles.isPending) return <ListSkeleton rows={6} />;
  if (reviews.isError) return <ErrorState message={humanizeError(reviews.error)} onRetry={() => void reviews.refetch()} />;

  const allCycles = cycles.data ?? [];
  const cycleAction = async (c: ReviewCycle, action: 'Activate' | 'Close') => {
    if (action === 'Close' && !(await confirm({ message: `Close cycle "${c.name}"?` }))) return;
    updateCycle.mutate({ id: c.id, body: { status: action === 'Activate' ? 'active' : 'closed' } }, { onError: (e) => toastError(e) });
  };
  const askDecline = async (r: PerformanceReview) => {
    if (await confirm({ message: `Decline the peer review for ${personName(r.employee)}?` })) decline.mutate(r.id, { onError: (e) => toastError(e) });
  };

  return (
    <div className="flex flex-col gap-4" data-testid="performance-tab">
      <Card title="Review cycles" action={manager && <Button size="sm" onClick={() => setDialog('cycle')}><Plus aria-hidden className="size-4" /> New cycle</Button>}>
        {cycles.isPending ? <ListSkeleton rows={2} /> : allCycles.length === 0 ? <p className="text-sm text-text-muted">No review cycles yet.</p> : (
          <table className="w-full text-sm">
            <thead><tr><th className={th}>Name</th><th className={th}>Period</th><th className={th}>Status</th><th className={th}><span className="sr-only">Actions</span></th></tr></thead>
            <tbody>
              {allCycles.map((c) => (
                <tr key={c.id} className="border-t border-border">
                  <td className={cn(td, 'font-medium')}>{c.name}</td>
                  <td className={td}>{cyclePeriod(c)}</td>
                  <td className={td}><StatusBadge status={c.status} /></td>
                  <td className={cn(td, 'text-right')}>
                    {manager && tabCycleActions(c.status).filter((a) => c.status !== 'archived').map((a) => (
                      <Button key={a} size="sm" variant="secondary" onClick={() => void cycleAction(c, a)}>{a}</Button>
                    ))}
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
        )}
      </Card>

      {(awaiting.data ?? []).length > 0 && (
        <Card title="Peer reviews awaiting you">
          <ul className="flex flex-col gap-2">
            {(awaiting.data ?? []).map((r) => (
              <li key={r.id} className="flex items-center justify-between gap-2 text-sm">
                <span>{`${personName(r.employee)} · ${r.cycle?.name ?? EMPTY}`}</span>
                <span className="flex gap-2">
                  <Button size="sm" variant="ghost" onClick={() => void askDecline(r)}>Decline</Button>
                  <Button size="sm" onClick={() => setSubmitting(r)}>Submit review</Button>
                </span>
              </li>
            ))}
          </ul>
        </Card>
      )}

      <Card
        title="Reviews"
        action={manager && (
          <>
            <Button size="sm" variant="secondary" onClick={() => setDialog('nominate')}><Users aria-hidden className="size-4" /> Nominate 360</Button>
            <Button size="sm" onClick={() => setDialog('assign')}><Plus aria-hidden className="size-4" /> Assign review</Button>
          </>
        )}
      >
        {(reviews.data ?? []).length === 0 ? (
          <EmptyState title="No reviews" description="Reviews appear once a cycle is created and reviews are assigned." />
        ) : (
          <table className="w-full text-sm">
            <thead><tr>{['Employee', 'Type', 'Cycle', 'Rating', 'Status'].map((h) => <th key={h} className={th}>{h}</th>)}<th className={th}><span className="sr-only">Actions</span></th></tr></thead>
            <tbody>
              {(reviews.data ?? []).map((r) => (
                <tr key={r.id} className="border-t border-border" data-testid={`review-${r.id}`}>
                  <td className={td}>
                    <span className="font-medium">{personName(r.employee)}</span>
                    {reviewType(r) === 'peer' && <span className="block text-xs text-text-muted">{`by ${personName(r.reviewerEmployee)}`}</span>}
                  </td>
                  <td className={td}>{reviewType(r)}</td>
                  <td className={td}>{r.cycle?.name ?? EMPTY}</td>
                  <td className={td}>{r.overallRating ? <span className="inline-flex items-center gap-1"><Star aria-hidden className="size-3.5 fill-amber-400 text-amber-400" />{ratingText(r.overallRating)}</span> : EMPTY}</td>
                  <td className={td}><StatusBadge status={r.status} />{r.recommendation && <span className="ml-1 text-xs text-text-secondary">{`→ ${r.recommendation}`}</span>}</td>
                  <td className={cn(td, 'flex justify-end gap-2')}>
                    {maySubmitReview(r, who, manager) && <Button size="sm" onClick={() => setSubmitting(r)}>Submit review</Button>}
                    {mayAcknowledge(r, who) && <Button size="sm" variant="secondary" onClick={() => acknowledge.mutate(r.id, { onError: (e) => toastError(e) })}>Acknowledge</Button>}
                    {mayRecommend(r, manager, who) && <Button size="sm" variant="secondary" onClick={() => setRecommending(r)}>Recommend</Button>}
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
        )}
      </Card>

      <GoalsCard manager={manager} cycles={allCycles} employees={people} />
      <PipsCard manager={manager} employees={people} />
      <CompetenciesCard manager={manager} />

      <NewCycleDialog open={dialog === 'cycle'} onOpenChange={(o) => setDialog(o ? 'cycle' : null)} />
      <AssignReviewDialog open={dialog === 'assign'} onOpenChange={(o) => setDialog(o ? 'assign' : null)} cycles={allCycles} employees={people} withType />
      <NominateDialog open={dialog === 'nominate'} onOpenChange={(o) => setDialog(o ? 'nominate' : null)} cycles={allCycles} employees={people} />
      {submitting && <SubmitReviewDialog review={submitting} onClose={() => setSubmitting(null)} />}
      {recommending && <RecommendDialog review={recommending} onClose={() => setRecommending(null)} />}
      {confirmDialog}
    </div>
  );
}

function Stars({ label, value, onChange }: { label: string; value: number | null | undefined; onChange: (n: number) => void }) {
  return (
    <div className="flex items-center justify-between gap-2 text-sm">
      <span className="font-medium">{label}</span>
      <span role="group" aria-label={label} className="flex gap-0.5">
        {[1, 2, 3, 4, 5].map((n) => (
          <button key={n} type="button" aria-label={`${n} of 5`} aria-pressed={(value ?? 0) >= n} onClick={() => onChange(n)} className="p-0.5">
            <Star aria-hidden className={cn('size-5', (value ?? 0) >= n ? 'fill-amber-400 text-amber-400' : 'text-text-muted')} />
          </button>
        ))}
      </span>
    </div>
  );
}

function SubmitReviewDialog({ review, onClose }: { review: PerformanceReview; onClose: () => void }) {
  const submit = useUpdatePerformanceReview();
  const [form, setForm] = useState<ReviewForm>(emptyReviewForm);
  const send = () => submit.mutate({ id: review.id, body: reviewBody(form) }, { onSuccess: () => { toast.success('Review submitted'); onClose(); }, onError: (e) => toastError(e) });
  const area = (key: 'strengths' | 'improvements' | 'comments', label: string) => (
    <Field label={label}><textarea className={cn(field, 'h-16 py-1')} value={form[key]} onChange={(e) => setForm({ ...form, [key]: e.target.value })} /></Field>
  );
  return (
    <Dialog open onOpenChange={(o) => !o && onClose()}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>Submit review</DialogTitle>
          <DialogDescription>{`Review for ${personName(review.employee)} · ${review.cycle?.name ?? EMPTY}`}</DialogDescription>
        </DialogHeader>
        <div className="flex flex-col gap-2">
          <Stars label="Overall rating" value={form.overallRating} onChange={(n) => setForm({ ...form, overallRating: n })} />
          {REVIEW_CRITERIA.map((c) => <Stars key={c} label={c} value={form.ratings[c]} onChange={(n) => setForm({ ...form, ratings: { ...form.ratings, [c]: n } })} />)}
          {area('strengths', 'Strengths')}
          {area('improvements', 'Areas for improvement')}
          {area('comments', 'Comments')}
          <div className="flex justify-end"><Button disabled={submit.isPending} onClick={send}>Submit review</Button></div>
        </div>
      </DialogContent>
    </Dialog>
  );
}

function RecommendDialog({ review, onClose }: { review: PerformanceReview; onClose: () => void }) {
  const recommend = useRecommendOnReview();
  const [form, setForm] = useState({ recommendation: '' as Recommendation | '', ctc: '', effectiveDate: '', objectives: '', note: '' });
  const [error, setError] = useState<string | null>(null);
  const made = recommendBody(form);
  const send = () => {
    if (!made.ok) return setError(made.error);
    setError(null);
    recommend.mutate({ id: review.id, body: made.body }, { onSuccess: () => { toast.success('Recommendation recorded'); onClose(); }, onError: (e) => setError(humanizeError(e)) });
  };
  const pay = form.recommendation === 'increment' || form.recommendation === 'promotion';
  return (
    <Dialog open onOpenChange={(o) => !o && onClose()}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>Recommend action</DialogTitle>
          <DialogDescription>{`${personName(review.employee)} · ${review.cycle?.name ?? EMPTY}`}</DialogDescription>
        </DialogHeader>
        <div className="flex flex-col gap-3">
          <Field label="Recommendation *">
            <select aria-label="Recommendation" className={field} value={form.recommendation} onChange={(e) => setForm({ ...form, recommendation: e.target.value as Recommendation })}>
              <option value="">Select…</option>
              <option value="increment">Increment</option>
              <option value="promotion">Promotion</option>
              <option value="pip">Performance improvement plan</option>
            </select>
          </Field>
          {pay && (
            <div className="grid grid-cols-2 gap-3">
              <Field label="Proposed CTC *"><input type="number" min={1} className={field} placeholder="1200000" value={form.ctc} onChange={(e) => setForm({ ...form, ctc: e.target.value })} /></Field>
              <Field label="Effective date"><input type="date" className={field} value={form.effectiveDate} onChange={(e) => setForm({ ...form, effectiveDate: e.target.value })} /></Field>
            </div>
          )}
          {form.recommendation === 'pip' && (
            <Field label="PIP objectives * (one per line)"><textarea className={cn(field, 'h-20 py-1')} value={form.objectives} onChange={(e) => setForm({ ...form, objectives: e.target.value })} /></Field>
          )}
          <Field label="Note"><textarea className={cn(field, 'h-16 py-1')} value={form.note} onChange={(e) => setForm({ ...form, note: e.target.value })} /></Field>
          {error && <p role="alert" className="text-sm text-error">{error}</p>}
          <div className="flex justify-end"><Button disabled={!made.ok || recommend.isPending} onClick={send}>Recommend</Button></div>
        </div>
      </DialogContent>
    </Dialog>
  );
}

function NominateDialog({ open, onOpenChange, cycles, employees }: { open: boolean; onOpenChange: (o: boolean) => void; cycles: readonly ReviewCycle[]; employees: readonly Employee[] }) {
  const nominate = useNominatePeerReviewers();
  const [employeeId, setEmployee] = useState('');
  const [cycleId, setCycle] = useState('');
  const [picked, setPicked] = useState<string[]>([]);
  const [error, setError] = useState<string | null>(null);
  const send = (reviewerEmployeeIds: string[]) => {
    setError(null);
    nominate.mutate({ employeeId, cycleId: cycleId || undefined, reviewerEmployeeIds }, {
      onSuccess: () => { toast.success('Peer reviews requested'); setEmployee(''); setPicked([]); onOpenChange(false); },
      onError: (e) => setError(humanizeError(e)),
    });
  };
  const chosen = picked.filter((id) => id !== employeeId);
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>Nominate 360 reviewers</DialogTitle>
          <DialogDescription>Request peer reviews for an employee — each nominee gets a pending review.</DialogDescription>
        </DialogHeader>
        <div className="flex flex-col gap-3">
          <Field label="Employee *">
            <select aria-label="Employee" className={field} value={employeeId} onChange={(e) => setEmployee(e.target.value)}>
              <option value="">Select…</option>
              {employees.map((e) => <option key={e.id} value={e.id}>{fullName(e)}</option>)}
            </select>
          </Field>
          <Field label="Cycle">
            <select aria-label="Cycle" className={field} value={cycleId} onChange={(e) => setCycle(e.target.value)}>
              <option value="">None</option>
              {cycles.filter((c) => c.status !== 'archived').map((c) => <option key={c.id} value={c.id}>{c.name}</option>)}
            </select>
          </Field>
          <fieldset className="flex max-h-48 flex-col gap-1 overflow-auto text-sm">
            <legend className="mb-1 font-medium">Reviewers *</legend>
            {employees.filter((e) => e.id !== employeeId).map((e) => (
              <label key={e.id} className="flex items-center gap-2">
                <input type="checkbox" checked={picked.includes(e.id)} onChange={(ev) => setPicked(ev.target.checked ? [...picked, e.id] : picked.filter((x) => x !== e.id))} />
                {fullName(e)}
              </label>
            ))}
          </fieldset>
          {error && <p role="alert" className="text-sm text-error">{error}</p>}
          <div className="flex justify-end">
            <Button disabled={!employeeId || chosen.length === 0 || nominate.isPending} onClick={() => send(chosen)}>{`Nominate (${chosen.length})`}</Button>
          </div>
        </div>
      </DialogContent>
    </Dialog>
  );
}

// ---- goals ----

function GoalsCard({ manager, cycles, employees }: { manager: boolean; cycles: readonly ReviewCycle[]; employees: readonly Employee[] }) {
  const goals = useGoals();
  const [creating, setCreating] = useState(false);
  return (
    <Card title="Goals" action={<Button size="sm" onClick={() => setCreating(true)}><Plus aria-hidden className="size-4" /> New goal</Button>}>
      {goals.isPending ? <ListSkeleton rows={2} /> : goals.isError ? <ErrorState message={humanizeError(goals.error)} onRetry={() => void goals.refetch()} /> : (goals.data ?? []).length === 0 ? (
        <EmptyState title="No goals" description="Create a goal to track progress through the review cycle." />
      ) : (
        <ul className="flex flex-col gap-3">{(goals.data ?? []).map((g) => <GoalItem key={g.id} goal={g} />)}</ul>
      )}
      {creating && <NewGoalDialog onClose={() => setCreating(false)} manager={manager} cycles={cycles} employees={employees} />}
    </Card>
  );
}

function Bar({ value }: { value: number }) {
  return <span className="block h-1.5 w-full overflow-hidden rounded-full bg-border"><span className="block h-full bg-primary" style={{ width: `${value}%` }} /></span>;
}

/** A number field sent when left, and only when its value changed. */
function NumberOnLeave({ label, value, onCommit }: { label: string; value: number; onCommit: (n: number) => void }) {
  const [text, setText] = useState(String(value));
  return (
    <input
      aria-label={label} type="number" className={cn(field, 'w-24')} value={text} onChange={(e) => setText(e.target.value)}
      onBlur={() => {
        const n = Number(text);
        if (text.trim() !== '' && Number.isFinite(n) && n !== value) onCommit(n);
      }}
    />
  );
}

function GoalItem({ goal }: { goal: Goal }) {
  const update = useUpdateGoal();
  const updateKr = useUpdateGoalKeyResult();
  const progress = clampProgress(goal.progress);
  const [slider, setSlider] = useState(progress);
  const onError = (e: unknown) => toastError(e);
  return (
    <li className="rounded-md border border-border p-3 text-sm" data-testid={`goal-${goal.id}`}>
      <div className="flex flex-wrap items-center gap-2">
        <span className="font-medium">{goal.title}</span>
        {goal.kind !== 'goal' && <Badge variant="secondary">{goal.kind}</Badge>}
        <StatusBadge status={goal.status} />
      </div>
      <div className="my-2 flex items-center gap-2"><Bar value={progress} /><span className="text-xs">{`${progress}%`}</span></div>
      <p className="text-xs text-text-muted">
        {personName(goal.employee)}
        {goal.targetDate && ` · due ${formatCalendarDate(goal.targetDate)}`}
        {goal.kind === 'kpi' && ` · ${goal.currentValue ?? 0}/${goal.targetValue ?? EMPTY} ${goal.metric ?? ''}`}
      </p>
      <div className="mt-2 flex flex-wrap items-center gap-3">
        <label className="flex items-center gap-2 text-xs">Progress
          <input type="range" min={0} max={100} value={slider} onChange={(e) => { setSlider(Number(e.target.value)); update.mutate({ id: goal.id, body: { progress: Number(e.target.value) } }, { onError }); }} />
        </label>
        <select aria-label="Status" className={cn(field, 'w-32')} value={goal.status} onChange={(e) => update.mutate({ id: goal.id, body: { status: e.target.value } }, { onError })}>
          {Object.entries(GOAL_STATUS_LABELS).map(([v, l]) => <option key={v} value={v}>{l}</option>)}
        </select>
        {goal.kind === 'kpi' && (
          <label className="flex items-center gap-2 text-xs">Current
            <NumberOnLeave label="Current" value={goal.currentValue ?? 0} onCommit={(n) => update.mutate({ id: goal.id, body: { currentValue: n } }, { onError })} />
          </label>
        )}
      </div>
      {(goal.keyResults ?? []).length > 0 && (
        <ul className="mt-2 flex flex-col gap-2">
          {(goal.keyResults ?? []).map((k) => (
            <li key={k.id} className="flex flex-col gap-1">
              <span className="text-xs">{`${k.title} · ${k.currentValue ?? 0}/${k.targetValue ?? EMPTY}${k.unit ? ` ${k.unit}` : ''}`}</span>
              <div className="flex items-center gap-2">
                <Bar value={clampProgress(k.progress)} />
                {k.targetValue != null && <NumberOnLeave label="Current value" value={k.currentValue ?? 0} onCommit={(n) => updateKr.mutate({ id: k.id, body: { currentValue: n } }, { onError })} />}
              </div>
            </li>
          ))}
        </ul>
      )}
    </li>
  );
}

function NewGoalDialog({ onClose, manager, cycles, employees }: { onClose: () => void; manager: boolean; cycles: readonly ReviewCycle[]; employees: readonly Employee[] }) {
  const create = useCreateGoal();
  const [f, setF] = useState({ employeeId: '', kind: 'goal' as Goal['kind'], cycleId: '', title: '', description: '', metric: '', target: '', keyResults: '', targetDate: '' });
  const [error, setError] = useState<string | null>(null);
  const ready = f.title.trim() && (f.kind !== 'kpi' || (f.metric.trim() && f.target.trim()));
  const send = () => {
    setError(null);
    const body: Record<string, unknown> = { kind: f.kind, title: f.title.trim() };
    if (f.employeeId) body.employeeId = f.employeeId;
    if (f.cycleId) body.cycleId = f.cycleId;
    if (f.description.trim()) body.description = f.description.trim();
    if (f.targetDate) body.targetDate = f.targetDate;
    if (f.kind === 'kpi') Object.assign(body, { metric: f.metric.trim(), targetValue: Number(f.target) });
    if (f.kind === 'okr') body.keyResults = parseKeyResults(f.keyResults);
    create.mutate(body, { onSuccess: () => { toast.success('Goal created'); onClose(); }, onError: (e) => setError(humanizeError(e)) });
  };
  return (
    <Dialog open onOpenChange={(o) => !o && onClose()}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>New goal</DialogTitle>
          <DialogDescription>Set a goal, OKR, or KPI for yourself or a team member.</DialogDescription>
        </DialogHeader>
        <div className="flex flex-col gap-3">
          {manager && (
            <Field label="Employee">
              <select aria-label="Employee" className={field} value={f.employeeId} onChange={(e) => setF({ ...f, employeeId: e.target.value })}>
                <option value="">Myself</option>
                {employees.map((e) => <option key={e.id} value={e.id}>{fullName(e)}</option>)}
              </select>
            </Field>
          )}
          <div className="grid grid-cols-2 gap-3">
            <Field label="Kind">
              <select aria-label="Kind" className={field} value={f.kind} onChange={(e) => setF({ ...f, kind: e.target.value as Goal['kind'] })}>
                <option value="goal">Goal</option><option value="okr">OKR</option><option value="kpi">KPI</option>
              </select>
            </Field>
            <Field label="Cycle">
              <select aria-label="Cycle" className={field} value={f.cycleId} onChange={(e) => setF({ ...f, cycleId: e.target.value })}>
                <option value="">None</option>
                {cycles.filter((c) => c.status !== 'archived').map((c) => <option key={c.id} value={c.id}>{c.name}</option>)}
              </select>
            </Field>
          </div>
          <Field label="Title *"><input className={field} value={f.title} onChange={(e) => setF({ ...f, title: e.target.value })} /></Field>
          <Field label="Description"><textarea className={cn(field, 'h-16 py-1')} value={f.description} onChange={(e) => setF({ ...f, description: e.target.value })} /></Field>
          {f.kind === 'kpi' && (
            <div className="grid grid-cols-2 gap-3">
              <Field label="Metric *"><input className={field} placeholder="Release cadence" value={f.metric} onChange={(e) => setF({ ...f, metric: e.target.value })} /></Field>
              <Field label="Target *"><input type="number" className={field} value={f.target} onChange={(e) => setF({ ...f, target: e.target.value })} /></Field>
            </div>
          )}
          {f.kind === 'okr' && (
            <Field label={'Key results (one per line, "title | target | unit")'}><textarea className={cn(field, 'h-20 py-1')} value={f.keyResults} onChange={(e) => setF({ ...f, keyResults: e.target.value })} /></Field>
          )}
          <Field label="Target date"><input type="date" className={field} value={f.targetDate} onChange={(e) => setF({ ...f, targetDate: e.target.value })} /></Field>
          {error && <p role="alert" className="text-sm text-error">{error}</p>}
          <div className="flex justify-end"><Button disabled={!ready || create.isPending} onClick={send}>Create goal</Button></div>
        </div>
      </DialogContent>
    </Dialog>
  );
}

// ---- improvement plans ----

function PipsCard({ manager, employees }: { manager: boolean; employees: readonly Employee[] }) {
  const pips = usePips();
  const close = useClosePip();
  const { confirm, dialog } = useConfirm();
  const [creating, setCreating] = useState(false);
  const [editing, setEditing] = useState<Pip | null>(null);
  const terminate = async (p: Pip) => {
    if (await confirm({ message: 'Terminate this improvement plan?' })) close.mutate({ id: p.id, body: { status: 'terminated', note: '' } }, { onError: (e) => toastError(e) });
  };
  return (
    <Card title="Improvement plans" action={manager && <Button size="sm" onClick={() => setCreating(true)}><Plus aria-hidden className="size-4" /> New plan</Button>}>
      {pips.isPending ? <ListSkeleton rows={2} /> : (pips.data ?? []).length === 0 ? <p className="text-sm text-text-muted">No improvement plans.</p> : (
        <table className="w-full text-sm">
          <thead><tr>{['Employee', 'Objectives', 'Status'].map((h) => <th key={h} className={th}>{h}</th>)}<th className={th}><span className="sr-only">Actions</span></th></tr></thead>
          <tbody>
            {(pips.data ?? []).map((p) => (
              <tr key={p.id} className="border-t border-border">
                <td className={td}>{personName(p.employee)}</td>
                <td className={td}>{objectivesDone(p.objectives)}</td>
                <td className={td}><StatusBadge status={p.status} /></td>
                <td className={cn(td, 'flex justify-end gap-2')}>
                  {manager && p.status === 'active' && (
                    <>
                      <Button size="sm" variant="ghost" onClick={() => setEditing(p)}>Edit</Button>
                      <Button size="sm" variant="secondary" onClick={() => close.mutate({ id: p.id, body: { status: 'completed', note: '' } }, { onError: (e) => toastError(e) })}>Complete</Button>
                      <Button size="sm" variant="destructive" onClick={() => void terminate(p)}>Terminate</Button>
                    </>
                  )}
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
      {creating && <NewPipDialog employees={employees} onClose={() => setCreating(false)} />}
      {editing && <EditPipDialog pip={editing} onClose={() => setEditing(null)} />}
      {dialog}
    </Card>
  );
}

function NewPipDialog({ employees, onClose }: { employees: readonly Employee[]; onClose: () => void }) {
  const create = useCreatePip();
  const [f, setF] = useState({ employeeId: '', endDate: '', objectives: '', notes: '' });
  const [error, setError] = useState<string | null>(null);
  const objectives = linesOf(f.objectives).map((title) => ({ title }));
  const send = () => {
    setError(null);
    create.mutate({ employeeId: f.employeeId, endDate: f.endDate || undefined, objectives, notes: f.notes.trim() || undefined }, {
      onSuccess: () => { toast.success('Improvement plan started'); onClose(); },
      onError: (e) => setError(humanizeError(e)),
    });
  };
  return (
    <Dialog open onOpenChange={(o) => !o && onClose()}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>New improvement plan</DialogTitle>
          <DialogDescription>Start a performance improvement plan for an employee.</DialogDescription>
        </DialogHeader>
        <div className="flex flex-col gap-3">
          <Field label="Employee *">
            <select aria-label="Employee" className={field} value={f.employeeId} onChange={(e) => setF({ ...f, employeeId: e.target.value })}>
              <option value="">Select…</option>
              {employees.map((e) => <option key={e.id} value={e.id}>{fullName(e)}</option>)}
            </select>
          </Field>
          <Field label="Review by"><input type="date" className={field} value={f.endDate} onChange={(e) => setF({ ...f, endDate: e.target.value })} /></Field>
          <Field label="Objectives * (one per line)"><textarea className={cn(field, 'h-20 py-1')} value={f.objectives} onChange={(e) => setF({ ...f, objectives: e.target.value })} /></Field>
          <Field label="Notes"><textarea className={cn(field, 'h-16 py-1')} value={f.notes} onChange={(e) => setF({ ...f, notes: e.target.value })} /></Field>
          {error && <p role="alert" className="text-sm text-error">{error}</p>}
          <div className="flex justify-end"><Button disabled={!f.employeeId || objectives.length === 0 || create.isPending} onClick={send}>Start plan</Button></div>
        </div>
      </DialogContent>
    </Dialog>
  );
}

const OBJECTIVE_STATUSES: Array<[PipObjective['status'], string]> = [['pending', 'pending'], ['in_progress', 'in progress'], ['done', 'done'], ['missed', 'missed']];

function EditPipDialog({ pip, onClose }: { pip: Pip; onClose: () => void }) {
  const update = useUpdatePip();
  const [endDate, setEnd] = useState(pip.endDate ?? '');
  const [notes, setNotes] = useState(pip.notes ?? '');
  const [rows, setRows] = useState<PipObjective[]>(pip.objectives.map((o) => ({ ...o })));
  const kept = rows.filter((r) => r.title.trim()).map((r) => ({ title: r.title.trim(), dueDate: r.dueDate || undefined, status: r.status }));
  const set = (i: number, patch: Partial<PipObjective>) => setRows(rows.map((r, j) => (j === i ? { ...r, ...patch } : r)));
  const send = () => update.mutate({ id: pip.id, body: { endDate: endDate || undefined, notes: notes.trim() || undefined, objectives: kept } }, {
    onSuccess: () => { toast.success('Improvement plan saved'); onClose(); },
    onError: (e) => toastError(e),
  });
  return (
    <Dialog open onOpenChange={(o) => !o && onClose()}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>Edit improvement plan</DialogTitle>
          <DialogDescription>{`Update objectives and the review date for ${personName(pip.employee)}.`}</DialogDescription>
        </DialogHeader>
        <div className="flex flex-col gap-3">
          <Field label="Review by"><input type="date" className={field} value={endDate} onChange={(e) => setEnd(e.target.value)} /></Field>
          <div className="flex flex-col gap-2">
            <span className="text-sm font-medium">Objectives</span>
            {rows.map((r, i) => (
              <div key={i} className="flex gap-2">
                <input aria-label="Objective" placeholder="Objective" className={field} value={r.title} onChange={(e) => set(i, { title: e.target.value })} />
                <input aria-label="Due date" type="date" className={cn(field, 'w-36')} value={r.dueDate ?? ''} onChange={(e) => set(i, { dueDate: e.target.value })} />
                <select aria-label="Objective status" className={cn(field, 'w-32')} value={r.status} onChange={(e) => set(i, { status: e.target.value as PipObjective['status'] })}>
                  {OBJECTIVE_STATUSES.map(([v, l]) => <option key={v} value={v}>{l}</option>)}
                </select>
                <Button size="sm" variant="ghost" onClick={() => setRows(rows.filter((_, j) => j !== i))}>Remove</Button>
              </div>
            ))}
            <Button size="sm" variant="secondary" onClick={() => setRows([...rows, { title: '', dueDate: null, status: 'pending' }])}><Plus aria-hidden className="size-4" /> Add</Button>
          </div>
          <Field label="Notes"><textarea className={cn(field, 'h-16 py-1')} value={notes} onChange={(e) => setNotes(e.target.value)} /></Field>
          <div className="flex justify-end"><Button disabled={kept.length === 0 || update.isPending} onClick={send}>Save</Button></div>
        </div>
      </DialogContent>
    </Dialog>
  );
}

// ---- competencies ----

function CompetenciesCard({ manager }: { manager: boolean }) {
  const competencies = useCompetencies();
  const create = useCreateCompetency();
  const [name, setName] = useState('');
  const [editing, setEditing] = useState<Competency | null>(null);
  const add = () => create.mutate({ name: name.trim() }, { onSuccess: () => setName(''), onError: (e) => toastError(e) });
  const list = competencies.data ?? [];
  return (
    <Card title="Competencies">
      {list.length === 0 ? <p className="text-sm text-text-muted">No competencies defined yet.</p> : (
        <ul className="flex flex-wrap gap-2">
          {list.map((c) => {
            const text = c.category ? `${c.name} · ${c.category}` : c.name;
            const look = cn('rounded-full border border-border px-3 py-1 text-sm', !c.isActive && 'line-through opacity-50');
            return (
              <li key={c.id}>
                {manager ? <button type="button" className={cn(look, 'hover:bg-surface')} onClick={() => setEditing(c)}>{text}</button> : <span className={look}>{text}</span>}
              </li>
            );
          })}
        </ul>
      )}
      {manager && (
        <div className="mt-3 flex gap-2">
          <input aria-label="New competency" placeholder="New competency (e.g. System design)" className={field} value={name} onChange={(e) => setName(e.target.value)} />
          <Button disabled={!name.trim() || create.isPending} onClick={add}>Add</Button>
        </div>
      )}
      {editing && <EditCompetencyDialog competency={editing} onClose={() => setEditing(null)} />}
    </Card>
  );
}

function EditCompetencyDialog({ competency, onClose }: { competency: Competency; onClose: () => void }) {
  const update = useUpdateCompetency();
  const [f, setF] = useState({ name: competency.name, category: competency.category ?? '', description: competency.description ?? '', isActive: competency.isActive });
  const send = () => update.mutate({ id: competency.id, body: { name: f.name.trim(), category: f.category.trim() || undefined, description: f.description.trim() || undefined, isActive: f.isActive } }, {
    onSuccess: onClose, onError: (e) => toastError(e),
  });
  return (
    <Dialog open onOpenChange={(o) => !o && onClose()}>
      <DialogContent>
        <DialogHeader><DialogTitle>Edit competency</DialogTitle><DialogDescription>{competency.name}</DialogDescription></DialogHeader>
        <div className="flex flex-col gap-3">
          <Field label="Name *"><input className={field} value={f.name} onChange={(e) => setF({ ...f, name: e.target.value })} /></Field>
          <Field label="Category"><input className={field} value={f.category} onChange={(e) => setF({ ...f, category: e.target.value })} /></Field>
          <Field label="Description"><textarea className={cn(field, 'h-16 py-1')} value={f.description} onChange={(e) => setF({ ...f, description: e.target.value })} /></Field>
          <label className="flex items-center gap-2 text-sm"><input type="checkbox" checked={f.isActive} onChange={(e) => setF({ ...f, isActive: e.target.checked })} /> Active</label>
          <div className="flex justify-end"><Button disabled={!f.name.trim() || update.isPending} onClick={send}>Save</Button></div>
        </div>
      </DialogContent>
    </Dialog>
  );
}
