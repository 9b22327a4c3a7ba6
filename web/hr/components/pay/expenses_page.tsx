import { useMemo, useState } from 'react';
import { Plus, Download } from 'lucide-react';
import { humanizeError } from '../../../app/api';
import { saveBlobToDisk, uploadFile } from '../../../app/files';
import { usePermissions } from '../../../app/permissions';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, EmptyState, ErrorState, ListSkeleton, StatusBadge, toastError, useConfirm } from '@zentrova-one/ui';
import { csvBlob, DetailPanel, formatCalendarDate, fullName, ListPage, StatTile, useNotePrompt, type ListColumn } from '@zentrova-one/kit';
import type { ExpenseClaim } from '../../types';
import { useCancelExpenseClaim, useExpenseCategories, useExpenseClaims, usePayExpenseClaim, useReviewExpenseClaim, useSubmitExpenseClaim } from '../../queries';
import { approvalProgress, claimFigures, claimId, claimMatches, claimMoney, claimsCsv, METHOD_LABEL, reviewStep } from '../../lib/pay/expenses';

const field = 'h-9 rounded-md border border-border bg-surface px-2 text-sm';
const STATUSES = ['submitted', 'manager_approved', 'approved', 'rejected', 'paid', 'cancelled'];

/** Expense claims: figures, the list with its filters and export, a claim's detail and the approval queue. */
export function ExpensesPage() {
  const { can } = usePermissions();
  const canManage = can('hrms.expense.manage');
  const canApprove = canManage || can('hrms.expense.approve');
  const claims = useExpenseClaims();
  const [tab, setTab] = useState<'claims' | 'approvals'>('claims');
  const [search, setSearch] = useState('');
  const [status, setStatus] = useState('all');
  const [openId, setOpenId] = useState<string | null>(null);
  const [creating, setCreating] = useState(false);
  const rows = useMemo(() => claims.data ?? [], [claims.data]);
  const filtered = useMemo(() => rows.filter((c) => claimMatches(c, search) && (status === 'all' || c.status === status)), [rows, search, status]);

  if (!can('hrms.expense.view') && !canApprove) {
    return <EmptyState title="You don't have access to expenses" description="Expense claims require the hrms.expense.view permission." />;
  }
  if (claims.isPending) return <ListSkeleton rows={6} />;
  if (claims.isError) return <ErrorState message={humanizeError(claims.error)} onRetry={() => void claims.refetch()} />;

  const open = rows.find((c) => c.id === openId) ?? null;
  const queue = rows.filter((c) => reviewStep(c.status, canApprove, canManage) !== null).sort((a, b) => a.createdAt.localeCompare(b.createdAt));
  const columns: ListColumn<ExpenseClaim>[] = [
    { key: 'id', header: 'ID', cell: (c) => <span className="font-mono text-xs">{claimId(c)}</span> },
    { key: 'employee', header: 'Employee', cell: (c) => fullName(c.employee) || c.employeeId },
    { key: 'category', header: 'Category', cell: (c) => c.category?.name ?? '—' },
    { key: 'title', header: 'Title', cell: (c) => c.title },
    { key: 'amount', header: 'Amount', cell: (c) => claimMoney(c.amount, c.currency) },
    { key: 'date', header: 'Date', cell: (c) => formatCalendarDate(c.expenseDate) },
    { key: 'method', header: 'Reimbursement', cell: (c) => c.reimbursementMethod },
    { key: 'status', header: 'Status', cell: (c) => <StatusBadge status={c.status} /> },
  ];

  return (
    <div className="flex flex-col gap-4" data-testid="expenses-page">
      <header>
        <h1 className="text-2xl font-semibold text-text">Expenses</h1>
        <p className="text-sm text-text-secondary">Manage expense claims, approvals, categories and policies.</p>
        <p className="text-xs text-text-muted">Submit. Approve. Reimburse. Keep teams moving.</p>
      </header>
      <div className="grid grid-cols-2 gap-3 lg:grid-cols-5">
        {claimFigures(rows).map((f) => <StatTile key={f.label} label={f.label} value={f.value} change={f.change} />)}
      </div>
      <div className="flex flex-wrap items-center justify-between gap-2">
        <div role="tablist" className="flex gap-1">
          {(['claims', 'approvals'] as const).map((t) => (
            <button key={t} type="button" role="tab" aria-selected={tab === t} onClick={() => setTab(t)} className={`rounded-md px-3 py-1.5 text-sm ${tab === t ? 'bg-primary text-primary-foreground' : 'text-text-secondary hover:bg-surface'}`}>
              {t === 'claims' ? 'Claims' : 'Approvals'}
            </button>
          ))}
        </div>
        <div className="flex gap-2">
          <Button variant="secondary" disabled={filtered.length === 0} onClick={() => void saveBlobToDisk(csvBlob(claimsCsv(filtered)), 'expense-claims.csv').catch((e) => toastError(e))}><Download aria-hidden className="size-4" /> Export</Button>
          <Button onClick={() => setCreating(true)}><Plus aria-hidden className="size-4" /> New Claim</Button>
        </div>
      </div>
      {tab === 'claims' ? (
        <div className="flex gap-4">
          <div className="min-w-0 flex-1">
            <ListPage
              rows={filtered}
              columns={columns}
              rowKey={(c) => c.id}
              label="Expense Claims"
              perPage={10}
              summary="dash"
              resetKey={[search, status]}
              activeKey={openId}
              onRowClick={(c) => setOpenId(openId === c.id ? null : c.id)}
              toolbar={
                <div className="mb-3 flex flex-wrap gap-2">
                  <input aria-label="Search claims" placeholder="Search claims..." value={search} onChange={(e) => setSearch(e.target.value)} className={`${field} w-64`} />
                  <select aria-label="Status" value={status} onChange={(e) => setStatus(e.target.value)} className={field}>
                    <option value="all">All Statuses</option>
                    {STATUSES.map((s) => <option key={s} value={s}>{s.replace('_', ' ').replace(/\b\w/g, (x) => x.toUpperCase())}</option>)}
                  </select>
                </div>
              }
              empty={rows.length === 0 ? <EmptyState title="No expense claims" description="Submit a claim to get reimbursed through manager and finance review." /> : <p className="py-6 text-center text-sm text-text-muted">No claims match the current filters.</p>}
            />
          </div>
          {open && <ClaimDetail claim={open} canApprove={canApprove} canManage={canManage} onClose={() => setOpenId(null)} />}
        </div>
      ) : !canApprove ? (
        <p className="text-sm text-text-muted">You don&apos;t have expense approval permissions.</p>
      ) : (
        <section aria-label="Approval Queue">
          <h2 className="mb-2 font-semibold">Approval Queue ({queue.length})</h2>
          {queue.length === 0 ? <p className="text-sm text-text-muted">No claims awaiting approval.</p> : (
            <table className="w-full text-left text-sm">
              <thead className="text-xs text-text-secondary uppercase"><tr><th className="py-2">ID</th><th>Employee</th><th>Title</th><th>Amount</th><th>Date</th><th>Step</th><th>Actions</th></tr></thead>
              <tbody>
                {queue.map((c) => (
                  <tr key={c.id} className="border-t border-border" data-testid="expense-queue-row">
                    <td className="py-2 font-mono text-xs">{claimId(c)}</td>
                    <td>{fullName(c.employee)}</td>
                    <td>{c.title}</td>
                    <td>{claimMoney(c.amount, c.currency)}</td>
                    <td>{formatCalendarDate(c.expenseDate)}</td>
                    <td>{reviewStep(c.status, canApprove, canManage) === 'manager' ? 'manager review' : 'finance review'}</td>
                    <td><ReviewButtons claim={c} canApprove={canApprove} canManage={canManage} /></td>
                  </tr>
                ))}
              </tbody>
            </table>
          )}
        </section>
      )}
      {creating && <NewClaimDialog onClose={() => setCreating(false)} />}
    </div>
  );
}

function ReviewButtons({ claim, canApprove, canManage }: { claim: ExpenseClaim; canApprove: boolean; canManage: boolean }) {
  const review = useReviewExpenseClaim();
  const { askNote, dialog } = useNotePrompt();
  const [error, setError] = useState<string | null>(null);
  const step = reviewStep(claim.status, canApprove, canManage);
  if (!step) return null;
  const decide = async (action: 'approved' | 'rejected') => {
    let note: string | null = null;
    if (action === 'rejected') {
      note = await askNote({ label: 'Rejection note' });
      if (note === null) return;
    }
    setError(null);
    try {
      await review.mutateAsync({ id: claim.id, step, body: { action, ...(note?.trim() ? { note: note.trim() } : {}) } });
    } catch (e) {
      setError(humanizeError(e, 'Review failed.'));
    }
  };
  return (
    <span className="flex flex-wrap items-center gap-1">
      <Button size="sm" disabled={review.isPending} onClick={() => void decide('approved')}>Approve</Button>
      <Button size="sm" variant="secondary" disabled={review.isPending} onClick={() => void decide('rejected')}>Reject</Button>
      {error && <span role="alert" className="text-xs text-error">{error}</span>}
      {dialog}
    </span>
  );
}

function ClaimDetail({ claim, canApprove, canManage, onClose }: { claim: ExpenseClaim; canApprove: boolean; canManage: boolean; onClose: () => void }) {
  const me = usePermissions().user?.id;
  const pay = usePayExpenseClaim();
  const cancel = useCancelExpenseClaim();
  const { confirm, dialog } = useConfirm();
  const progress = approvalProgress(claim);
  const own = Boolean(me && claim.employee?.userId === me);
  const details = (
    <div className="flex flex-col gap-3 text-sm">
      <dl className="grid grid-cols-2 gap-1">
        <dt className="text-text-muted">Employee</dt><dd>{fullName(claim.employee) || claim.employeeId}</dd>
        <dt className="text-text-muted">Category</dt><dd>{claim.category?.name ?? 'Uncategorised'}</dd>
        <dt className="text-text-muted">Title</dt><dd>{claim.title}</dd>
        <dt className="text-text-muted">Amount</dt><dd>{claimMoney(claim.amount, claim.currency)}</dd>
        <dt className="text-text-muted">Expense Date</dt><dd>{formatCalendarDate(claim.expenseDate)}</dd>
        <dt className="text-text-muted">Reimbursement</dt><dd>{METHOD_LABEL[claim.reimbursementMethod] ?? claim.reimbursementMethod}</dd>
        <dt className="text-text-muted">Manager</dt><dd>{fullName(claim.manager) || '—'}</dd>
      </dl>
      {claim.description && <p>{claim.description}</p>}
      <div data-testid="expense-progress">
        <p className="mb-1 font-medium">Approval Progress <span className="text-text-muted">{progress.done}/3</span></p>
        <ol className="flex flex-col gap-1">
          {progress.steps.map((s) => (
            <li key={s.label} data-state={s.state} className="flex justify-between">
              <span>{s.label}</span>
              <span className={s.state === 'done' ? 'text-success' : s.state === 'failed' ? 'text-error' : 'text-text-muted'}>
                {s.state === 'done' ? formatCalendarDate(s.at?.slice(0, 10)) : s.state === 'failed' ? 'Rejected' : 'Pending'}
              </span>
            </li>
          ))}
        </ol>
      </div>
      <div className="flex flex-wrap gap-2">
        <ReviewButtons claim={claim} canApprove={canApprove} canManage={canManage} />
        {canManage && claim.status === 'approved' && claim.reimbursementMethod !== 'payroll' && (
          <Button size="sm" variant="secondary" disabled={pay.isPending} onClick={() => pay.mutate({ id: claim.id })}>Mark paid</Button>
        )}
        {own && claim.status === 'submitted' && (
          <Button size="sm" variant="ghost" disabled={cancel.isPending} onClick={async () => { if (await confirm({ message: 'Cancel this claim?' })) cancel.mutate(claim.id); }}>Cancel claim</Button>
        )}
      </div>
      {dialog}
    </div>
  );
  const history = (claim.approvals ?? []).length === 0 ? <p className="text-sm text-text-muted">No approvals recorded yet.</p> : (
    <ul className="text-sm">
      {(claim.approvals ?? []).map((a) => (
        <li key={a.id} className="py-1"><b>{a.step === 'manager' ? 'Manager' : 'Finance'} {a.action}</b> <span className="text-text-muted">· {formatCalendarDate(a.createdAt.slice(0, 10))}{a.note ? ` — ${a.note}` : ''}</span></li>
      ))}
    </ul>
  );
  return (
    <DetailPanel
      title={claimId(claim)}
      status={claim.status}
      onClose={onClose}
      tabs={[{ id: 'details', label: 'Details', content: details }, { id: 'history', label: 'Approval History', content: history }]}
    />
  );
}

function NewClaimDialog({ onClose }: { onClose: () => void }) {
  const categories = useExpenseCategories();
  const submit = useSubmitExpenseClaim();
  const [categoryId, setCategoryId] = useState('');
  const [date, setDate] = useState(new Date().toISOString().slice(0, 10));
  const [title, setTitle] = useState('');
  const [amount, setAmount] = useState('');
  const [method, setMethod] = useState<'manual' | 'payroll'>('manual');
  const [description, setDescription] = useState('');
  const [file, setFile] = useState<File | null>(null);
  const [uploading, setUploading] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const send = async () => {
    setError(null);
    let receiptFileId: string | undefined;
    if (file) {
      setUploading(true);
      try {
        receiptFileId = (await uploadFile(file)).id;
      } catch (e) {
        setError(humanizeError(e, "Couldn't upload the receipt."));
        return;
      } finally {
        setUploading(false);
      }
    }
    try {
      await submit.mutateAsync({
        title: title.trim(), amount: Number(amount), expenseDate: date, reimbursementMethod: method,
        ...(categoryId ? { categoryId } : {}), ...(description.trim() ? { description: description.trim() } : {}), ...(receiptFileId ? { receiptFileId } : {}),
      });
      onClose();
    } catch (e) {
      setError(humanizeError(e, "Couldn't submit the claim."));
    }
  };
  return (
    <Dialog open onOpenChange={(o) => !o && onClose()}>
      <DialogContent className="max-w-md">
        <DialogHeader>
          <DialogTitle>New expense claim</DialogTitle>
          <DialogDescription>Claims go through manager and finance review before payment.</DialogDescription>
        </DialogHeader>
        <label className="flex flex-col gap-1 text-sm">Category
          <select className={field} value={categoryId} onChange={(e) => setCategoryId(e.target.value)}>
            <option value="">Uncategorised</option>
            {(categories.data ?? []).map((c) => <option key={c.id} value={c.id}>{c.name}{c.requiresReceipt ? ' (receipt)' : ''}</option>)}
          </select>
        </label>
        <label className="flex flex-col gap-1 text-sm">Date *<input className={field} type="date" value={date} onChange={(e) => setDate(e.target.value)} /></label>
        <label className="flex flex-col gap-1 text-sm">Title *<input className={field} placeholder="Client dinner, cab to airport…" value={title} onChange={(e) => setTitle(e.target.value)} /></label>
        <label className="flex flex-col gap-1 text-sm">Amount *<input className={field} type="number" min={0} step={0.01} value={amount} onChange={(e) => setAmount(e.target.value)} /></label>
        <label className="flex flex-col gap-1 text-sm">Reimburse via
          <select className={field} value={method} onChange={(e) => setMethod(e.target.value as 'manual' | 'payroll')}>
            <option value="manual">Manual payment</option>
            <option value="payroll">Next payroll run</option>
          </select>
        </label>
        <label className="flex flex-col gap-1 text-sm">Description<textarea className="rounded-md border border-border bg-surface p-2 text-sm" value={description} onChange={(e) => setDescription(e.target.value)} /></label>
        <label className="flex flex-col gap-1 text-sm">Receipt<input type="file" accept="image/*,application/pdf" onChange={(e) => setFile(e.target.files?.[0] ?? null)} /></label>
        {error && <p role="alert" className="text-sm text-error">{error}</p>}
        <div className="flex justify-end gap-2">
          <Button variant="secondary" onClick={onClose}>Cancel</Button>
          <Button disabled={!title.trim() || amount === '' || !date || submit.isPending || uploading} onClick={() => void send()}>{uploading ? 'Uploading…' : 'Submit'}</Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}
