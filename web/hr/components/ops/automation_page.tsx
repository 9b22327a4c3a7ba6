import { useState } from 'react';
import { ChevronDown, ChevronRight, Plus, Trash2, X } from 'lucide-react';
import { humanizeError } from '../../../app/api';
import { usePermissions } from '../../../app/permissions';
import { Badge, Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, EmptyState, statusBadgeLook } from '@zentrova-one/ui';
import { ListPage, type ListColumn } from '@zentrova-one/kit';
import type { AutomationRule } from '../../types';
import { useAutomationRules, useAutomationRuns, useCreateAutomationRule, useDeleteAutomationRule, useUpdateAutomationRule } from '../../queries';
import {
  ACTION_TYPE_OPTIONS, CUSTOM_SUBJECT, EVENT_SUBJECTS, RECIPIENT_OPTIONS, actionsText, newAction, newRuleForm, ruleBody, type ActionForm, type RuleForm,
} from '../../lib/ops/automation';

const field = 'h-9 rounded-md border border-border bg-surface px-2 text-sm text-text';
const when = (iso: string) => new Date(iso).toLocaleString([], { dateStyle: 'medium', timeStyle: 'short' });

/** HR automation rules: the list with each rule's recent runs, switching, deleting and the new-rule dialog. */
export function AutomationRulesPage() {
  const { can } = usePermissions();
  const view = can('hrms.automation.view');
  const manage = can('hrms.automation.manage');
  const rules = useAutomationRules(view);
  const update = useUpdateAutomationRule();
  const remove = useDeleteAutomationRule();
  const [open, setOpen] = useState<string | null>(null);
  const [creating, setCreating] = useState(false);
  if (!view) return <EmptyState title="You don't have access to automation" description="Automation rules require the hrms.automation.view permission." />;
  const rows = rules.data ?? [];

  const columns: ListColumn<AutomationRule>[] = [
    {
      key: 'expand', header: <span className="sr-only">Runs</span>, className: 'w-8', cell: (r) => (
        <Button variant="ghost" size="icon" className="size-7" aria-expanded={open === r.id} aria-label={`Runs of ${r.name}`} onClick={() => setOpen((id) => (id === r.id ? null : r.id))}>
          {open === r.id ? <ChevronDown aria-hidden /> : <ChevronRight aria-hidden />}
        </Button>
      ),
    },
    { key: 'name', header: 'Name', cell: (r) => <div><p className="font-medium">{r.name}</p>{open === r.id && <RunList ruleId={r.id} />}</div> },
    { key: 'event', header: 'Event', cell: (r) => <span className="font-mono text-xs">{r.eventType}</span> },
    { key: 'actions', header: 'Actions', cell: actionsText },
    { key: 'runs', header: 'Runs', cell: (r) => r._count?.runs ?? 0 },
    { key: 'status', header: 'Status', cell: (r) => { const s = r.isActive ? 'active' : 'inactive'; return <Badge variant={statusBadgeLook(s).variant}>{s}</Badge>; } },
    ...(manage ? [{
      key: 'do', header: <span className="sr-only">Rule actions</span>, cell: (r: AutomationRule) => (
        <div className="flex gap-1">
          <Button variant="secondary" size="sm" onClick={() => update.mutate({ id: r.id, body: { isActive: !r.isActive } })}>{r.isActive ? 'Deactivate' : 'Activate'}</Button>
          <Button variant="ghost" size="icon" className="size-8" aria-label={`Delete ${r.name}`} onClick={() => remove.mutate(r.id)}><Trash2 aria-hidden /></Button>
        </div>
      ),
    }] : []),
  ];

  return (
    <div className="flex flex-col gap-3" data-testid="automation-page">
      <header className="flex items-center justify-between gap-2">
        <h2 className="text-lg font-semibold">Automation rules ({rows.length})</h2>
        {manage && <Button onClick={() => setCreating(true)}><Plus aria-hidden /> New rule</Button>}
      </header>
      <ListPage
        rows={rows}
        columns={columns}
        rowKey={(r) => r.id}
        label="Automation rules"
        loading={rules.isPending}
        error={rules.isError ? { message: humanizeError(rules.error), onRetry: () => void rules.refetch() } : null}
        empty={<EmptyState title="No automation rules" description="Rules run actions — notifications and tasks — when matching HRMS events arrive." />}
      />
      {(update.isError || remove.isError) && <p role="alert" className="text-sm text-error">{humanizeError(update.error ?? remove.error)}</p>}
      {creating && <NewRuleDialog onClose={() => setCreating(false)} />}
    </div>
  );
}

function RunList({ ruleId }: { ruleId: string }) {
  const runs = useAutomationRuns({ ruleId });
  const shown = (runs.data ?? []).slice(0, 10);
  if (runs.isPending) return <p className="mt-2 text-xs text-text-muted">…</p>;
  if (shown.length === 0) return <p className="mt-2 text-xs text-text-muted">This rule hasn't fired yet.</p>;
  return (
    <ul className="mt-2 flex flex-col gap-1 text-xs" aria-label="Recent runs">
      {shown.map((run) => (
        <li key={run.id} className="flex flex-wrap items-center gap-2">
          <Badge variant={statusBadgeLook(run.status).variant}>{run.status}</Badge>
          <span className="font-mono">{run.eventType}</span>
          <span className="text-text-muted">{when(run.createdAt)}</span>
          {run.detail && <span className="text-text-secondary">{run.detail}</span>}
        </li>
      ))}
    </ul>
  );
}

function NewRuleDialog({ onClose }: { onClose: () => void }) {
  const create = useCreateAutomationRule();
  const [form, setForm] = useState<RuleForm>(newRuleForm());
  const [problem, setProblem] = useState<string | null>(null);
  const setAction = (i: number, patch: Partial<ActionForm>) => setForm((f) => ({ ...f, actions: f.actions.map((a, j) => (j === i ? { ...a, ...patch } : a)) }));
  const submit = () => {
    const made = ruleBody(form);
    if ('error' in made) {
      setProblem(made.error);
      return;
    }
    setProblem(null);
    create.mutate(made.body, { onSuccess: onClose });
  };
  return (
    <Dialog open onOpenChange={(o) => !o && onClose()}>
      <DialogContent className="max-w-2xl">
        <DialogHeader>
          <DialogTitle>New automation rule</DialogTitle>
          <DialogDescription>When the event matches, run the actions. {'{{path}}'} placeholders interpolate payload fields (e.g. {'{{payload.employeeName}}'}).</DialogDescription>
        </DialogHeader>
        <form className="flex flex-col gap-3" onSubmit={(e) => { e.preventDefault(); if (form.name.trim()) submit(); }}>
          <label className="flex flex-col gap-1 text-sm">Rule name
            <input className={field} value={form.name} onChange={(e) => setForm({ ...form, name: e.target.value })} />
          </label>
          <label className="flex flex-col gap-1 text-sm">When this event arrives
            <select className={field} value={form.subject} onChange={(e) => setForm({ ...form, subject: e.target.value })}>
              {EVENT_SUBJECTS.map((s) => <option key={s} value={s}>{s}</option>)}
              <option value={CUSTOM_SUBJECT}>Custom subject…</option>
            </select>
          </label>
          {form.subject === CUSTOM_SUBJECT && (
            <input className={field} aria-label="Custom subject" placeholder="zentrova-one.hrms.*" value={form.customSubject} onChange={(e) => setForm({ ...form, customSubject: e.target.value })} />
          )}
          <label className="flex flex-col gap-1 text-sm">Conditions (optional JSON)
            <textarea className="min-h-16 rounded-md border border-border bg-surface p-2 font-mono text-xs" placeholder='[{"path":"payload.type","op":"eq","value":"resignation"}]' value={form.conditions} onChange={(e) => setForm({ ...form, conditions: e.target.value })} />
          </label>
          <fieldset className="flex flex-col gap-2">
            <legend className="text-sm font-medium">Actions</legend>
            {form.actions.map((a, i) => (
              <div key={i} className="grid grid-cols-2 gap-2 rounded-md border border-border p-2" data-testid="rule-action">
                <select className={field} aria-label="Action type" value={a.type} onChange={(e) => setAction(i, { type: e.target.value })}>
                  {ACTION_TYPE_OPTIONS.map((o) => <option key={o.value} value={o.value}>{o.label}</option>)}
                </select>
                <select className={field} aria-label="Recipient" value={a.recipient} onChange={(e) => setAction(i, { recipient: e.target.value })}>
                  {RECIPIENT_OPTIONS.map((o) => <option key={o.value} value={o.value}>{o.label}</option>)}
                </select>
                {a.recipient === 'role' && <input className={field} aria-label="Role name" placeholder="Role name" value={a.roleName} onChange={(e) => setAction(i, { roleName: e.target.value })} />}
                {a.recipient === 'employee' && <input className={field} aria-label="Employee ID" placeholder="Employee ID" value={a.employeeId} onChange={(e) => setAction(i, { employeeId: e.target.value })} />}
                <input className={`${field} col-span-2`} aria-label="Title" placeholder="Title" value={a.title} onChange={(e) => setAction(i, { title: e.target.value })} />
                {a.type === 'notify' && <input className={`${field} col-span-2`} aria-label="Body (optional)" placeholder="Body (optional)" value={a.body} onChange={(e) => setAction(i, { body: e.target.value })} />}
                {form.actions.length > 1 && (
                  <Button type="button" variant="ghost" size="sm" className="col-span-2 justify-self-end" onClick={() => setForm((f) => ({ ...f, actions: f.actions.filter((_, j) => j !== i) }))}><X aria-hidden /> Remove action</Button>
                )}
              </div>
            ))}
            <Button type="button" variant="secondary" size="sm" className="self-start" onClick={() => setForm((f) => ({ ...f, actions: [...f.actions, newAction()] }))}><Plus aria-hidden /> Add action</Button>
          </fieldset>
          {(problem || create.isError) && <p role="alert" className="text-sm text-error">{problem ?? humanizeError(create.error)}</p>}
          <div className="flex justify-end gap-2">
            <Button type="button" variant="secondary" onClick={onClose}>Cancel</Button>
            <Button type="submit" disabled={!form.name.trim() || create.isPending}>{create.isPending ? 'Creating…' : 'Create rule'}</Button>
          </div>
        </form>
      </DialogContent>
    </Dialog>
  );
}
