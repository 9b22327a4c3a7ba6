import { useMemo, useState, type ReactNode } from 'react';
import { Download, Eye, History, MoreHorizontal, Pencil, Send } from 'lucide-react';
import { humanizeError } from '../../../app/api';
import { saveBlobToDisk } from '../../../app/files';
import { usePermissions } from '../../../app/permissions';
import {
  Badge, Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger, EmptyState, Input,
  cn, toast, toastError,
} from '@zentrova-one/ui';
import { RingChart, formatCalendarDate, today } from '@zentrova-one/kit';
import * as policyApi from '../../api/policies';
import { useAddPolicyVersion, useAssignPolicy, useEmployees, useRemindPolicyAssignment, useUpdatePolicyStatus } from '../../queries';
import {
  assignmentStatusLabel, assignmentsCsv, auditLog, classOf, currentVersion, daysUntil, detailRing, employeeName, fileSize, isOpen, policyDescription, reminderAge, signatureOf,
  signedFileName, transactionId, versionLabel, versionNumber, workflowAction, type Policy, type PolicyAssignment,
} from '../../lib/policies/admin';
import { bodyFromPlainText } from '../../lib/policies/content';
import { EmployeePicker, saveCsv, usePolicyOrganisation } from './policy_common';
import { PolicyContent } from './policy_content';

const when = (iso: string | null | undefined) =>
  iso ? new Date(iso).toLocaleString('en-GB', { day: '2-digit', month: 'short', year: 'numeric', hour: 'numeric', minute: '2-digit', hour12: true }) : '—';
const RING_COLOURS = { signed: '#15803d', pending: '#d97706', overdue: '#b91c1c' };

type Tab = 'overview' | 'assignments' | 'signed' | 'pending' | 'overdue' | 'reminders' | 'audit';
type Panel = null | 'edit' | 'history' | 'assign' | 'publish';

/** Base64 to bytes. */
export const decodeBase64 = (b64: string): Uint8Array => Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));

export interface PolicyDetailProps {
  policy: Policy | null;
  assignments: readonly PolicyAssignment[];
  audience: (p: Policy) => string;
  onClose: () => void;
  /** Opens the publish step when the dialog opens (a publish without a due date from the list). */
  startWithPublish?: boolean;
}

export function PolicyDetailDialog({ policy, assignments, audience, onClose, startWithPublish }: PolicyDetailProps) {
  return (
    <Dialog open={policy !== null} onOpenChange={(o) => !o && onClose()}>
      <DialogContent className="max-h-[92vh] max-w-5xl overflow-y-auto">
        {policy && <PolicyDetail key={policy.id} policy={policy} assignments={assignments.filter((a) => a.policy?.id === policy.id)} audience={audience} startWithPublish={startWithPublish} />}
      </DialogContent>
    </Dialog>
  );
}

function PolicyDetail({ policy, assignments, audience, startWithPublish }: { policy: Policy; assignments: PolicyAssignment[]; audience: (p: Policy) => string; startWithPublish?: boolean }) {
  const { can } = usePermissions();
  const manager = can('hrms.policy.manage');
  const { zone } = usePolicyOrganisation();
  const [tab, setTab] = useState<Tab>('overview');
  const [panel, setPanel] = useState<Panel>(startWithPublish ? 'publish' : null);
  const [error, setError] = useState<string | null>(null);
  const status = useUpdatePolicyStatus();
  const current = currentVersion(policy);
  const n = versionNumber(policy);
  const ring = detailRing(assignments);
  const action = workflowAction(policy.status);
  const signed = assignments.filter((a) => classOf(a.status) === 'signed');
  const pending = assignments.filter((a) => classOf(a.status) === 'pending');
  const overdue = assignments.filter((a) => classOf(a.status) === 'overdue');
  const reminded = assignments.filter((a) => (a.reminderCount ?? 0) > 0 || isOpen(a));

  const runAction = () => {
    if (!action) return;
    if (action.next === 'published') {
      setPanel('publish');
      return;
    }
    setError(null);
    status.mutate(
      { id: policy.id, body: { status: action.next, ...(policy.signatureDueDate ? { signatureDueDate: policy.signatureDueDate.slice(0, 10) } : {}) } },
      { onError: (e) => toastError(e) },
    );
  };
  const exportAssignments = () => {
    const { name, text } = assignmentsCsv(policy, assignments);
    void saveCsv(text, name).catch((e) => toastError(e));
  };

  const tabs: Array<[Tab, string]> = [
    ['overview', 'Overview'], ['assignments', `Assignments (${assignments.length})`], ['signed', `Signed by Employee (${signed.length})`], ['pending', `Pending (${pending.length})`],
    ['overdue', `Overdue (${overdue.length})`], ['reminders', 'Reminders'], ['audit', 'Audit Log'],
  ];

  return (
    <div className="space-y-4">
      <DialogHeader>
        <div className="flex flex-wrap items-start justify-between gap-2">
          <div>
            <DialogTitle>
              {policy.title} <span className="text-sm font-normal text-text-secondary">{versionLabel(n)}</span>
            </DialogTitle>
            <DialogDescription>{policyDescription(policy)}</DialogDescription>
          </div>
          {manager && (
            <div className="flex gap-1">
              <Button size="sm" variant="secondary" disabled={policy.status === 'archived'} onClick={() => setPanel(panel === 'edit' ? null : 'edit')}><Pencil aria-hidden /> Edit</Button>
              <Button size="sm" variant="secondary" onClick={() => setPanel(panel === 'history' ? null : 'history')}><History aria-hidden /> Version History</Button>
              <DropdownMenu>
                <DropdownMenuTrigger asChild>
                  <Button size="sm" variant="secondary"><MoreHorizontal aria-hidden /> More</Button>
                </DropdownMenuTrigger>
                <DropdownMenuContent align="end">
                  {action && <DropdownMenuItem onSelect={runAction}>{action.label}</DropdownMenuItem>}
                  {policy.audience === 'assigned' && policy.status !== 'archived' && <DropdownMenuItem onSelect={() => setPanel('assign')}>Assign employees</DropdownMenuItem>}
                  <DropdownMenuItem onSelect={exportAssignments}>Export assignments CSV</DropdownMenuItem>
                </DropdownMenuContent>
              </DropdownMenu>
            </div>
          )}
        </div>
      </DialogHeader>

      <div className="grid gap-4 rounded-lg border border-border p-4 sm:grid-cols-[1fr_auto]">
        <dl className="grid grid-cols-2 gap-3 text-sm">
          <Fact label="Category">{policy.category || 'General'}</Fact>
          <Fact label="Effective Date">{formatCalendarDate(current?.effectiveDate)}</Fact>
          <Fact label="Signature Due Date">{formatCalendarDate(policy.signatureDueDate)}</Fact>
          <Fact label="Assigned To">{`${assignments.length} ${assignments.length === 1 ? 'Employee' : 'Employees'}`}</Fact>
        </dl>
        <div className="flex flex-col items-center gap-1">
          <RingChart
            size={96}
            thickness={10}
            label="Signature progress"
            segments={[{ label: 'Signed', value: ring.signed, color: RING_COLOURS.signed }, { label: 'Pending', value: ring.pending, color: RING_COLOURS.pending }, { label: 'Overdue', value: ring.overdue, color: RING_COLOURS.overdue }]}
            center={<span className="text-sm font-semibold">{ring.percent}% Signed</span>}
          />
          <span className="text-xs text-text-secondary">Audience: {audience(policy)}</span>
        </div>
      </div>

      {panel === 'edit' && <EditPanel policy={policy} onDone={() => setPanel(null)} onError={setError} />}
      {panel === 'history' && <HistoryPanel policy={policy} />}
      {panel === 'assign' && <AssignPanel policy={policy} onDone={() => setPanel(null)} onError={setError} />}
      {panel === 'publish' && <PublishPanel policy={policy} audience={audience(policy)} onDone={() => setPanel(null)} onError={setError} />}
      {error && <p role="alert" className="text-sm text-error">{error}</p>}

      <div role="tablist" aria-label="Policy sections" className="flex flex-wrap gap-1 border-b border-border">
        {tabs.map(([id, label]) => (
          <button key={id} role="tab" aria-selected={tab === id} className={cn('-mb-px border-b-2 px-3 py-2 text-sm', tab === id ? 'border-primary font-medium text-text' : 'border-transparent text-text-secondary')} onClick={() => setTab(id)}>
            {label}
          </button>
        ))}
      </div>
      <div role="tabpanel">
        {tab === 'overview' && (current?.body ? <PolicyContent body={current.body} /> : <p className="text-sm text-text-secondary">No policy content.</p>)}
        {tab === 'assignments' && <AssignmentTable rows={assignments} kind="all" empty={['No assignments', 'Publish the policy to assign it to the audience.']} zone={zone} />}
        {tab === 'signed' && <SignedTab rows={signed} />}
        {tab === 'pending' && <AssignmentTable rows={pending} kind="due" empty={['Nothing pending', 'Every assigned employee has signed.']} zone={zone} />}
        {tab === 'overdue' && <AssignmentTable rows={overdue} kind="overdue" empty={['No overdue signatures', 'No employee is past their signature due date.']} zone={zone} />}
        {tab === 'reminders' && <RemindersTab rows={reminded} />}
        {tab === 'audit' && <AuditTab rows={assignments} />}
      </div>
    </div>
  );
}

const Fact = ({ label, children }: { label: string; children: ReactNode }) => (
  <div>
    <dt className="text-xs text-text-secondary">{label}</dt>
    <dd className="font-medium text-text">{children}</dd>
  </div>
);

function EditPanel({ policy, onDone, onError }: { policy: Policy; onDone: () => void; onError: (m: string | null) => void }) {
  const add = useAddPolicyVersion();
  const [text, setText] = useState('');
  const [date, setDate] = useState(() => today());
  const next = (currentVersion(policy)?.version ?? 0) + 1;
  return (
    <section className="space-y-2 rounded-lg border border-border p-3" aria-label="Edit policy">
      <h3 className="text-sm font-semibold">{`Edit policy — creates version ${next}.0 and returns it to review`}</h3>
      <textarea aria-label="Updated policy body" placeholder="Updated policy body…" className="min-h-32 w-full rounded-md border border-border bg-surface p-2 text-sm" value={text} onChange={(e) => setText(e.target.value)} />
      <div className="flex items-center gap-2">
        <Input type="date" aria-label="Effective date" className="w-44" value={date} onChange={(e) => setDate(e.target.value)} />
        <Button
          size="sm"
          disabled={!text.trim() || add.isPending}
          onClick={() => {
            onError(null);
            // Text holding "<" is sent escaped in the rich format so it is not read as tags.
            add.mutate(
              { id: policy.id, body: { body: bodyFromPlainText(text), ...(date ? { effectiveDate: date } : {}) } },
              {
                onSuccess: () => {
                  toast.success('New version saved — policy returned to review.');
                  onDone();
                },
                onError: (e) => onError(humanizeError(e)),
              },
            );
          }}
        >
          {`Save v${next}.0`}
        </Button>
      </div>
    </section>
  );
}

function HistoryPanel({ policy }: { policy: Policy }) {
  return (
    <section className="space-y-2 rounded-lg border border-border p-3" aria-label="Version history">
      <h3 className="text-sm font-semibold">Version history</h3>
      <ul className="space-y-1 text-sm">
        {(policy.versions ?? []).map((v) => (
          <li key={v.id} className="flex items-center gap-2">
            <span className="font-medium">{versionLabel(v.version)}</span>
            <span className="text-text-secondary">{`Effective ${formatCalendarDate(v.effectiveDate)} · created ${formatCalendarDate(v.createdAt)}`}</span>
            {v.published && <Badge variant="success">Published</Badge>}
          </li>
        ))}
      </ul>
    </section>
  );
}

function AssignPanel({ policy, onDone, onError }: { policy: Policy; onDone: () => void; onError: (m: string | null) => void }) {
  const employees = useEmployees({ status: 'active' });
  const assign = useAssignPolicy();
  const [ids, setIds] = useState<string[]>([]);
  const [due, setDue] = useState(policy.signatureDueDate?.slice(0, 10) ?? '');
  return (
    <section className="space-y-2 rounded-lg border border-border p-3" aria-label="Assign employees">
      <h3 className="text-sm font-semibold">Assign employees</h3>
      <EmployeePicker employees={employees.data ?? []} selected={ids} onChange={setIds} />
      <div className="flex items-center gap-2">
        <Input type="date" aria-label="Due date" className="w-44" value={due} onChange={(e) => setDue(e.target.value)} />
        <Button
          size="sm"
          disabled={ids.length === 0 || assign.isPending}
          onClick={() => {
            onError(null);
            assign.mutate(
              { id: policy.id, body: { employeeIds: ids, ...(due ? { dueDate: due } : {}) } },
              { onSuccess: () => { toast.success('Employees assigned.'); onDone(); }, onError: (e) => onError(humanizeError(e)) },
            );
          }}
        >
          Assign
        </Button>
      </div>
    </section>
  );
}

function PublishPanel({ policy, audience, onDone, onError }: { policy: Policy; audience: string; onDone: () => void; onError: (m: string | null) => void }) {
  const status = useUpdatePolicyStatus();
  const [due, setDue] = useState(policy.signatureDueDate?.slice(0, 10) ?? '');
  return (
    <section className="space-y-2 rounded-lg border border-border p-3" aria-label="Publish policy">
      <h3 className="text-sm font-semibold">{`Publish “${policy.title}”`}</h3>
      <p className="text-sm text-text-secondary">{`Publishing assigns the policy to ${audience.toLowerCase()} and starts the signature deadline.`}</p>
      <label className="flex items-center gap-2 text-sm">
        <span>Signature Due Date *</span>
        <Input type="date" className="w-44" value={due} onChange={(e) => setDue(e.target.value)} />
      </label>
      <Button
        size="sm"
        disabled={!due || status.isPending}
        onClick={() => {
          onError(null);
          status.mutate(
            { id: policy.id, body: { status: 'published', signatureDueDate: due } },
            { onSuccess: () => { toast.success('Policy published.'); onDone(); }, onError: (e) => onError(humanizeError(e)) },
          );
        }}
      >
        <Send aria-hidden /> Publish
      </Button>
    </section>
  );
}

const employeeCell = (a: PolicyAssignment) => (
  <div>
    <p className="font-medium">{employeeName(a)}</p>
    <p className="text-xs text-text-secondary">{a.employee?.workEmail ?? ''}</p>
  </div>
);
const employeeId = (a: PolicyAssignment) => a.employee?.employeeNumber || (a.employee?.id ?? '').slice(0, 8);
const statusBadge = (a: PolicyAssignment) => {
  const k = classOf(a.status);
  return <Badge variant={k === 'signed' ? 'success' : k === 'overdue' ? 'error' : k === 'withdrawn' ? 'default' : 'warning'}>{assignmentStatusLabel(a.status)}</Badge>;
};

function Empty({ text }: { text: readonly [string, string] }) {
  return <EmptyState title={text[0]} description={text[1]} />;
}

function RemindButton({ a }: { a: PolicyAssignment }) {
  const remind = useRemindPolicyAssignment();
  return (
    <Button
      size="sm"
      variant="ghost"
      disabled={remind.isPending}
      onClick={(e) => {
        e.stopPropagation();
        remind.mutate(a.id, { onSuccess: () => toast.success(`Reminder sent to ${employeeName(a)}.`), onError: (err) => toastError(err) });
      }}
    >
      <Send aria-hidden /> Remind
    </Button>
  );
}

async function downloadSigned(a: PolicyAssignment) {
  const doc = await policyApi.getPolicySignedDocument(a.id);
  const bytes = decodeBase64(String(doc.document ?? ''));
  await saveBlobToDisk(new Blob([bytes as BlobPart], { type: 'application/pdf' }), signedFileName(a));
  return bytes.length;
}

function AssignmentTable({ rows, kind, empty, zone }: { rows: readonly PolicyAssignment[]; kind: 'all' | 'due' | 'overdue'; empty: readonly [string, string]; zone: string }) {
  if (rows.length === 0) return <Empty text={empty} />;
  return (
    <table className="w-full text-left text-sm" aria-label="Assignments">
      <thead className="text-xs text-text-secondary uppercase">
        <tr>
          <th className="px-2 py-1">Employee</th>
          <th className="px-2 py-1">Employee ID</th>
          <th className="px-2 py-1">Department</th>
          <th className="px-2 py-1">{kind === 'all' ? 'Assigned' : 'Due Date'}</th>
          <th className="px-2 py-1">Status</th>
          <th className="px-2 py-1">Actions</th>
        </tr>
      </thead>
      <tbody>
        {rows.map((a) => {
          const late = (daysUntil(a.dueDate, zone) ?? 0) < 0;
          return (
            <tr key={a.id} className="border-t border-border">
              <td className="px-2 py-1">{employeeCell(a)}</td>
              <td className="px-2 py-1">{employeeId(a)}</td>
              <td className="px-2 py-1">{a.employee?.department?.name ?? '—'}</td>
              <td className={cn('px-2 py-1', kind === 'overdue' && late && 'text-error')}>{kind === 'all' ? formatCalendarDate(a.assignedAt) : formatCalendarDate(a.dueDate)}</td>
              <td className="px-2 py-1">{statusBadge(a)}</td>
              <td className="px-2 py-1">
                {classOf(a.status) === 'signed' ? (
                  <Button size="sm" variant="ghost" aria-label="Download signed PDF" onClick={() => void downloadSigned(a).catch((e) => toastError(e))}><Download aria-hidden /></Button>
                ) : classOf(a.status) !== 'withdrawn' ? (
                  <RemindButton a={a} />
                ) : null}
              </td>
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}

function SignedTab({ rows }: { rows: readonly PolicyAssignment[] }) {
  const [chosen, setChosen] = useState<string | null>(null);
  const [size, setSize] = useState<number | null>(null);
  const [error, setError] = useState<string | null>(null);
  const selected = rows.find((a) => a.id === chosen) ?? rows[0];
  if (!selected) return <Empty text={['No signatures yet', 'Signed employees will appear here with their signed document and transaction reference.']} />;
  const sig = signatureOf(selected);
  const method = sig?.signatureMethod === 'draw' ? ' (drawn)' : sig?.signatureMethod === 'upload' ? ' (uploaded)' : '';
  const download = () => {
    setError(null);
    downloadSigned(selected).then(setSize, (e) => setError(humanizeError(e)));
  };
  return (
    <div className="grid gap-4 lg:grid-cols-[1fr_20rem]">
      <table className="w-full text-left text-sm" aria-label="Signed assignments">
        <thead className="text-xs text-text-secondary uppercase">
          <tr>
            <th className="px-2 py-1">Employee</th>
            <th className="px-2 py-1">Employee ID</th>
            <th className="px-2 py-1">Department</th>
            <th className="px-2 py-1">Signed Date &amp; Time</th>
            <th className="px-2 py-1">Transaction ID</th>
            <th className="px-2 py-1">Status</th>
            <th className="px-2 py-1">Actions</th>
          </tr>
        </thead>
        <tbody>
          {rows.map((a) => (
            <tr key={a.id} className={cn('cursor-pointer border-t border-border', a.id === selected.id && 'bg-primary/5')} onClick={() => { setChosen(a.id); setSize(null); setError(null); }}>
              <td className="px-2 py-1">{employeeCell(a)}</td>
              <td className="px-2 py-1">{employeeId(a)}</td>
              <td className="px-2 py-1">{a.employee?.department?.name ?? '—'}</td>
              <td className="px-2 py-1">{when(a.signedAt)}</td>
              <td className="px-2 py-1 font-mono text-xs">{transactionId(a)}</td>
              <td className="px-2 py-1">{statusBadge(a)}</td>
              <td className="px-2 py-1">
                <Button size="sm" variant="ghost" aria-label="View signature details" onClick={(e) => { e.stopPropagation(); setChosen(a.id); }}><Eye aria-hidden /></Button>
                <Button size="sm" variant="ghost" aria-label="Download signed PDF" onClick={(e) => { e.stopPropagation(); void downloadSigned(a).catch((err) => toastError(err)); }}><Download aria-hidden /></Button>
              </td>
            </tr>
          ))}
        </tbody>
      </table>
      <section aria-label="Signature Details" className="space-y-2 rounded-lg border border-border p-3 text-sm">
        <h3 className="font-semibold">Signature Details</h3>
        <p className="font-medium">{employeeName(selected)}</p>
        <p className="text-xs text-text-secondary">{[selected.employee?.employeeNumber, selected.employee?.department?.name].filter(Boolean).join(' · ')}</p>
        <dl className="grid grid-cols-2 gap-2">
          <Fact label="Assigned Date">{formatCalendarDate(selected.assignedAt)}</Fact>
          <Fact label="Signature Due Date">{formatCalendarDate(selected.dueDate)}</Fact>
          <Fact label="Signed Date & Time">{when(selected.signedAt)}</Fact>
          <Fact label="Transaction ID">{transactionId(selected)}</Fact>
        </dl>
        <div>
          <p className="text-xs text-text-secondary">Signed Document</p>
          <p className="font-medium">{signedFileName(selected)}</p>
          <p className="text-xs text-text-secondary">PDF{size !== null ? ` · ${fileSize(size)}` : ''}</p>
          <Button size="sm" variant="secondary" className="mt-1" onClick={download}><Download aria-hidden /> Download signed document</Button>
        </div>
        {error && <p role="alert" className="text-error">{error}</p>}
        <div>
          <p className="text-xs text-text-secondary">{`Electronic Signature${method}`}</p>
          <p className="font-[cursive] text-xl">{sig?.signerName ?? employeeName(selected)}</p>
          <p className="text-xs text-text-secondary">Signed on {when(selected.signedAt ?? sig?.signedAt)}</p>
        </div>
      </section>
    </div>
  );
}

function RemindersTab({ rows }: { rows: readonly PolicyAssignment[] }) {
  if (rows.length === 0) return <Empty text={['No reminders sent', 'A reminder goes out when each policy is assigned; HR can nudge employees anytime with Remind.']} />;
  return (
    <table className="w-full text-left text-sm" aria-label="Reminders">
      <thead className="text-xs text-text-secondary uppercase">
        <tr>
          <th className="px-2 py-1">Employee</th>
          <th className="px-2 py-1">Due Date</th>
          <th className="px-2 py-1">Last Reminder</th>
          <th className="px-2 py-1">Reminders Sent</th>
          <th className="px-2 py-1">Status</th>
          <th className="px-2 py-1"><span className="sr-only">Actions</span></th>
        </tr>
      </thead>
      <tbody>
        {rows.map((a) => (
          <tr key={a.id} className="border-t border-border">
            <td className="px-2 py-1">{employeeCell(a)}</td>
            <td className="px-2 py-1">{formatCalendarDate(a.dueDate)}</td>
            <td className="px-2 py-1">{reminderAge(a.lastReminderAt)}</td>
            <td className="px-2 py-1">{a.reminderCount ?? 0}</td>
            <td className="px-2 py-1">{statusBadge(a)}</td>
            <td className="px-2 py-1">{isOpen(a) && <RemindButton a={a} />}</td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}

function AuditTab({ rows }: { rows: readonly PolicyAssignment[] }) {
  const entries = useMemo(() => auditLog(rows), [rows]);
  if (entries.length === 0) return <Empty text={['No activity yet', 'Assignment, view and signature events will appear here.']} />;
  return (
    <ol className="space-y-2 text-sm" aria-label="Audit Log">
      {entries.map((e, i) => (
        <li key={i} className="flex justify-between gap-2 border-b border-border pb-1">
          <span>{e.text}</span>
          <span className="text-xs text-text-secondary">{when(e.at)}</span>
        </li>
      ))}
    </ol>
  );
}
