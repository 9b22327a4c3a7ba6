import { useId, useState } from 'react';
import { humanizeError } from '../../../app/api';
import { usePermissions } from '../../../app/permissions';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, Input, toast, toastError } from '@zentrova-one/ui';
import { today } from '@zentrova-one/kit';
import { useAssignPolicy, useCreatePolicy, useDepartments, useEmployees, useUpdatePolicyStatus } from '../../queries';
import { canPublish, createBody } from '../../lib/policies/admin';
import { EmployeePicker, usePolicyOrganisation } from './policy_common';
import { PolicyEditor } from './policy_editor';

const field = 'h-9 w-full rounded-md border border-border bg-surface px-2 text-sm';

/** The dialog that writes a new policy and saves it as a draft or publishes and assigns it. */
export function CreatePolicyDialog({ open, onOpenChange, categories }: { open: boolean; onOpenChange: (open: boolean) => void; categories: readonly string[] }) {
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent className="max-h-[92vh] max-w-5xl overflow-y-auto">
        <DialogHeader>
          <DialogTitle>Create New Policy</DialogTitle>
          <DialogDescription>Write, format and publish a company policy for employees to read, acknowledge and electronically sign.</DialogDescription>
        </DialogHeader>
        {open && <CreatePolicyForm categories={categories} onDone={() => onOpenChange(false)} />}
      </DialogContent>
    </Dialog>
  );
}

function CreatePolicyForm({ categories, onDone }: { categories: readonly string[]; onDone: () => void }) {
  const { can } = usePermissions();
  const ids = useId();
  const org = usePolicyOrganisation();
  const departments = useDepartments();
  const employees = useEmployees({ status: 'active' });
  const create = useCreatePolicy();
  const assign = useAssignPolicy();
  const status = useUpdatePolicyStatus();
  const [title, setTitle] = useState('');
  const [body, setBody] = useState('');
  const [statement, setStatement] = useState('');
  const [category, setCategory] = useState('');
  const [audience, setAudience] = useState('all');
  const [departmentId, setDepartmentId] = useState('');
  const [effectiveDate, setEffectiveDate] = useState(() => today());
  const [dueDate, setDueDate] = useState('');
  const [employeeIds, setEmployeeIds] = useState<string[]>([]);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const publishable = can('hrms.policy.manage') && canPublish({ title, category, dueDate, audience, departmentId, employeeIds });

  const save = async (publish: boolean) => {
    setBusy(true);
    setError(null);
    try {
      const created = (await create.mutateAsync(createBody({ title, category, body, acknowledgementText: statement, audience, departmentId, effectiveDate, dueDate }))) as { id: string };
      if (audience === 'assigned' && employeeIds.length > 0) await assign.mutateAsync({ id: created.id, body: { employeeIds, ...(dueDate ? { dueDate } : {}) } });
      if (publish) await status.mutateAsync({ id: created.id, body: { status: 'published', signatureDueDate: dueDate } });
      toast.success(publish ? 'Policy published and assigned.' : 'Draft saved.');
      onDone();
    } catch (e) {
      const message = humanizeError(e);
      setError(message);
      toastError(e);
    } finally {
      setBusy(false);
    }
  };

  return (
    <div className="grid gap-4 lg:grid-cols-[1fr_18rem]">
      <div className="space-y-4">
        <label className="block space-y-1 text-sm">
          <span className="font-medium">Policy Title *</span>
          <Input placeholder="e.g. Code of Conduct and Ethics Policy" value={title} onChange={(e) => setTitle(e.target.value)} />
        </label>
        <div className="space-y-1 text-sm">
          <span className="font-medium">Policy Content *</span>
          <PolicyEditor body={body} setBody={setBody} title={title} effectiveDate={effectiveDate} brand={org.brand} logoFileId={org.logoFileId} />
        </div>
        <label className="block space-y-1 text-sm">
          <span className="font-medium">Employee Acknowledgement</span>
          <textarea
            className="min-h-20 w-full rounded-md border border-border bg-surface p-2 text-sm"
            placeholder={'I acknowledge that I have received and read this policy…\n\nLeave blank to use the default acknowledgement statement.'}
            value={statement}
            onChange={(e) => setStatement(e.target.value)}
          />
          <span className="block text-xs text-text-secondary">Custom statement employees must agree to when acknowledging this policy. It is also printed on the signed PDF. Leave blank for the default text.</span>
        </label>
      </div>
      <div className="space-y-3 text-sm">
        <h3 className="font-semibold">Policy Settings</h3>
        <label className="block space-y-1">
          <span>Category *</span>
          <Input list={`${ids}-categories`} value={category} onChange={(e) => setCategory(e.target.value)} />
          <datalist id={`${ids}-categories`}>{categories.map((c) => <option key={c} value={c} />)}</datalist>
        </label>
        <label className="block space-y-1">
          <span>Audience *</span>
          <select className={field} value={audience} onChange={(e) => setAudience(e.target.value)}>
            <option value="all">All Employees</option>
            <option value="department">Department</option>
            <option value="assigned">Selected employees</option>
          </select>
        </label>
        {audience === 'department' && (
          <label className="block space-y-1">
            <span>Department *</span>
            <select className={field} value={departmentId} onChange={(e) => setDepartmentId(e.target.value)}>
              <option value="">Select department…</option>
              {(departments.data ?? []).map((d) => <option key={d.id} value={d.id}>{String(d.name ?? '')}</option>)}
            </select>
          </label>
        )}
        <label className="block space-y-1">
          <span>Version *</span>
          <Input value="v1.0" readOnly />
        </label>
        <label className="block space-y-1">
          <span>Effective Date *</span>
          <Input type="date" value={effectiveDate} onChange={(e) => setEffectiveDate(e.target.value)} />
        </label>
        <label className="block space-y-1">
          <span>Signature Due Date *</span>
          <Input type="date" value={dueDate} onChange={(e) => setDueDate(e.target.value)} />
          <span className="block text-xs text-text-secondary">Employees must review, acknowledge and electronically sign by this date.</span>
        </label>
        {audience === 'assigned' && (
          <div className="space-y-1">
            <span>Assign employees *</span>
            <EmployeePicker employees={employees.data ?? []} selected={employeeIds} onChange={setEmployeeIds} />
          </div>
        )}
        <div className="space-y-2 rounded-md border border-border p-3">
          <h3 className="font-semibold">Reminder Settings</h3>
          <label className="flex items-start justify-between gap-2">
            <span>
              <span className="block font-medium">Notify employees when the policy is assigned</span>
              <span className="block text-xs text-text-secondary">Employees are notified once when assigned; HR can send follow-up reminders anytime.</span>
            </span>
            <input type="checkbox" role="switch" checked disabled readOnly aria-label="Notify employees when the policy is assigned" />
          </label>
          <p className="text-xs text-text-secondary">This policy will be visible to all assigned employees in Company Policy, where they can read, acknowledge and electronically sign.</p>
        </div>
        {error && <p role="alert" className="text-sm text-error">{error}</p>}
        <div className="flex flex-col gap-2">
          <span title={title.trim() ? undefined : 'Enter a title first'}>
            <Button className="w-full" variant="secondary" disabled={busy || !title.trim()} onClick={() => void save(false)}>Save as Draft</Button>
          </span>
          <span title={publishable ? undefined : 'Title, signature due date and a valid audience are required'}>
            <Button className="w-full" disabled={busy || !publishable} onClick={() => void save(true)}>Publish &amp; Assign</Button>
          </span>
        </div>
      </div>
    </div>
  );
}
