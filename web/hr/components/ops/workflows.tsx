import { useState } from 'react';
import { ArrowRight, Pencil, Plus, Trash2 } from 'lucide-react';
import { humanizeError } from '../../../app/api';
import { Badge, Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, EmptyState } from '@zentrova-one/ui';
import type { ApprovalStep, ApprovalWorkflow } from '../../types';
import { useCreateApprovalWorkflow, useDeleteApprovalWorkflow, useUpdateApprovalWorkflow } from '../../queries';
import { entityTypeLabel, entityTypesOf, readConditions, stepsBody } from '../../lib/ops/approvals';

const field = 'h-9 rounded-md border border-border bg-surface px-2 text-sm';
const approverText = (s: ApprovalStep) => (s.approverKind === 'manager' ? 'Direct Manager' : s.approverKind === 'role' ? s.approverRef || 'Role' : 'Specific employee');

/** The workflow definitions: a side list of request types, the first workflow of the chosen type, its steps and settings. */
export function ApprovalWorkflowList({ workflows, manage }: { workflows: readonly ApprovalWorkflow[]; manage: boolean }) {
  const types = entityTypesOf(workflows.map((w) => w.entityType));
  const [type, setType] = useState(types[0]!);
  const [editing, setEditing] = useState<null | { workflow?: ApprovalWorkflow }>(null);
  const update = useUpdateApprovalWorkflow();
  const remove = useDeleteApprovalWorkflow();
  const ofType = workflows.filter((w) => w.entityType === type);
  const w = ofType[0];
  const pending = w?._count?.instances ?? 0;
  const failure = update.error ?? remove.error;
  return (
    <section className="rounded-lg border border-border p-4" data-testid="approval-workflows">
      <div className="mb-3 flex items-start justify-between gap-2">
        <div>
          <h3 className="font-semibold">Approval Workflows</h3>
          <p className="text-sm text-text-secondary">Configure multi-step approval workflows for different HR processes.</p>
        </div>
        {manage && <Button size="sm" onClick={() => setEditing({})}><Plus aria-hidden /> Create Workflow</Button>}
      </div>
      <div className="flex gap-4">
        <ul className="flex w-48 shrink-0 flex-col gap-1 text-sm">
          {types.map((t) => (
            <li key={t}>
              <button type="button" aria-pressed={t === type} onClick={() => setType(t)} className={`flex w-full justify-between rounded-md px-2 py-1 ${t === type ? 'bg-surface font-medium' : 'text-text-secondary'}`}>
                <span>{entityTypeLabel(t)}s</span>
                <span>{workflows.filter((x) => x.entityType === t).length}</span>
              </button>
            </li>
          ))}
        </ul>
        <div className="min-w-0 flex-1 text-sm">
          {!w ? (
            <EmptyState
              title={`No ${entityTypeLabel(type).toLowerCase()} workflow`}
              description={manage ? 'Create a workflow so matching requests route through ordered approver steps.' : 'No workflow is configured for this request type.'}
            />
          ) : (
            <div className="flex flex-col gap-3">
              <div className="flex flex-wrap items-center gap-2">
                <span className="font-medium">{w.name}</span>
                <Badge variant={w.isActive ? 'success' : 'secondary'}>{w.isActive ? 'Active' : 'Inactive'}</Badge>
                {manage && (
                  <span className="ml-auto flex gap-1" aria-label="Workflow actions">
                    <Button variant="ghost" size="sm" onClick={() => setEditing({ workflow: w })}><Pencil aria-hidden /> Edit</Button>
                    <Button variant="ghost" size="sm" onClick={() => update.mutate({ id: w.id, body: { isActive: !w.isActive } })}>{w.isActive ? 'Deactivate' : 'Activate'}</Button>
                    <Button variant="ghost" size="sm" disabled={pending > 0} onClick={() => remove.mutate(w.id)}><Trash2 aria-hidden /> Delete</Button>
                  </span>
                )}
              </div>
              <p className="text-text-secondary">
                {`${w.steps.length} approval step(s) · ${(w.conditions ?? []).length ? 'Applies when conditions match' : 'Applies to all employees'}`}
              </p>
              <p className="flex flex-wrap items-center gap-1">
                {w.steps.map((s, i) => (
                  <span key={s.id ?? i} className="flex items-center gap-1">
                    {i > 0 && <ArrowRight className="size-3" aria-hidden />}
                    <span className="rounded-md border border-border px-2 py-0.5">{s.label} <span className="text-text-secondary">· {approverText(s)}</span></span>
                  </span>
                ))}
                {manage && <Button variant="ghost" size="sm" onClick={() => setEditing({ workflow: w })}><Plus aria-hidden /> Add Step</Button>}
              </p>
              <dl className="grid grid-cols-[auto_1fr] gap-x-3 gap-y-1">
                <dt className="text-text-secondary">Applies To</dt><dd>{(w.conditions ?? []).length ? 'Matching conditions' : 'All employees'}</dd>
                <dt className="text-text-secondary">Steps</dt><dd>{w.steps.length}</dd>
                <dt className="text-text-secondary">Pending Requests</dt><dd>{pending}</dd>
                <dt className="text-text-secondary">Conditions</dt><dd>{(w.conditions ?? []).length ? `${(w.conditions ?? []).length} rule(s)` : '—'}</dd>
                <dt className="text-text-secondary">Status</dt><dd>{w.isActive ? 'Active' : 'Inactive'}</dd>
                <dt className="text-text-secondary">Entity Type</dt><dd>{entityTypeLabel(w.entityType)}</dd>
              </dl>
              {ofType.length > 1 && <p className="text-xs text-text-muted">{`+ ${ofType.length - 1} more workflow(s) for ${entityTypeLabel(type).toLowerCase()}s — the first match runs.`}</p>}
            </div>
          )}
          {failure ? <p role="alert" className="mt-2 text-error">{humanizeError(failure)}</p> : null}
        </div>
      </div>
      {editing && <ApprovalWorkflowDialog workflow={editing.workflow} entityType={type} onClose={() => setEditing(null)} />}
    </section>
  );
}

/** Creating or editing a workflow: name, type, description, ordered steps and the conditions as JSON. */
export function ApprovalWorkflowDialog({ workflow, entityType, onClose }: { workflow?: ApprovalWorkflow; entityType: string; onClose: () => void }) {
  const create = useCreateApprovalWorkflow();
  const update = useUpdateApprovalWorkflow();
  const [name, setName] = useState(workflow?.name ?? '');
  const [type, setType] = useState(workflow?.entityType ?? entityType);
  const [description, setDescription] = useState(workflow?.description ?? '');
  const [steps, setSteps] = useState<ApprovalStep[]>(workflow?.steps.map((s) => ({ ...s })) ?? [{ label: 'Manager', approverKind: 'manager' }]);
  const [conditions, setConditions] = useState(workflow?.conditions?.length ? JSON.stringify(workflow.conditions, null, 1) : '');
  const [error, setError] = useState<string | null>(null);
  const running = create.isPending || update.isPending;
  const setStep = (i: number, patch: Partial<ApprovalStep>) => setSteps((all) => all.map((s, n) => (n === i ? { ...s, ...patch } : s)));
  const save = () => {
    const read = readConditions(conditions);
    if (!read.ok) return setError(read.error);
    setError(null);
    const body = { name: name.trim(), description: description.trim(), steps: stepsBody(steps), ...(read.conditions !== undefined ? { conditions: read.conditions } : {}) };
    const done = { onSuccess: onClose, onError: (e: unknown) => setError(humanizeError(e)) };
    if (workflow) update.mutate({ id: workflow.id, body }, done);
    else create.mutate({ ...body, entityType: type }, done);
  };
  return (
    <Dialog open onOpenChange={(o) => !o && onClose()}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>{workflow ? 'Edit approval workflow' : 'New approval workflow'}</DialogTitle>
          <DialogDescription>Runs when a matching request is submitted. Steps run in order.</DialogDescription>
        </DialogHeader>
        <div className="flex flex-col gap-3 text-sm">
          <label className="flex flex-col gap-1">Workflow name<input className={field} value={name} onChange={(e) => setName(e.target.value)} /></label>
          <label className="flex flex-col gap-1">Entity type
            <select className={field} value={type} disabled={Boolean(workflow)} onChange={(e) => setType(e.target.value)}>
              {entityTypesOf([type]).map((t) => <option key={t} value={t}>{entityTypeLabel(t)}</option>)}
            </select>
          </label>
          <label className="flex flex-col gap-1">Description (optional)<input className={field} value={description} onChange={(e) => setDescription(e.target.value)} /></label>
          <fieldset className="flex flex-col gap-2">
            <legend className="font-medium">Steps</legend>
            {steps.map((s, i) => (
              <div key={i} className="flex flex-wrap items-center gap-2">
                <input className={field} aria-label={`Step ${i + 1} label`} placeholder={`Step ${i + 1} label`} value={s.label} onChange={(e) => setStep(i, { label: e.target.value })} />
                <select className={field} aria-label={`Step ${i + 1} approver`} value={s.approverKind} onChange={(e) => setStep(i, { approverKind: e.target.value as ApprovalStep['approverKind'] })}>
                  <option value="manager">Requester&apos;s manager</option>
                  <option value="employee">Specific employee</option>
                  <option value="role">Role</option>
                </select>
                {s.approverKind !== 'manager' && (
                  <input className={field} placeholder={s.approverKind === 'employee' ? 'Employee ID' : 'Role name'} aria-label={s.approverKind === 'employee' ? 'Employee ID' : 'Role name'} value={s.approverRef ?? ''} onChange={(e) => setStep(i, { approverRef: e.target.value })} />
                )}
                {steps.length > 1 && <Button variant="ghost" size="sm" aria-label={`Remove step ${i + 1}`} onClick={() => setSteps((all) => all.filter((_, n) => n !== i))}><Trash2 aria-hidden /></Button>}
              </div>
            ))}
            <Button variant="ghost" size="sm" onClick={() => setSteps((all) => [...all, { label: '', approverKind: 'role', approverRef: '' }])}><Plus aria-hidden /> Add step</Button>
          </fieldset>
          <label className="flex flex-col gap-1">Conditions (optional JSON — only requests matching all conditions use this workflow)
            <textarea className="min-h-20 rounded-md border border-border bg-surface p-2 font-mono text-xs" placeholder='[{"path":"entity.amount","op":"gt","value":50000}]' value={conditions} onChange={(e) => setConditions(e.target.value)} />
          </label>
          {error && <p role="alert" className="text-error">{error}</p>}
          <Button disabled={!name.trim() || running} onClick={save}>{running ? 'Saving…' : workflow ? 'Save workflow' : 'Create workflow'}</Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}
