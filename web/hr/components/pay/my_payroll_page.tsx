import { useMemo, useState, type ReactNode } from 'react';
import { downloadFileToDisk, uploadFile } from '../../../app/files';
import { setActiveView } from '../../../app/navigation';
import { usePermissions } from '../../../app/permissions';
import { Button, EmptyState, ErrorState, ListSkeleton, StatusBadge, toastError } from '@zentrova-one/ui';
import { formatMoney } from '@zentrova-one/kit';
import * as api from '../../api/pay';
import {
  useCreatePayrollTaxDocument, useCreateReimbursement, useMyEmployee, usePayrollPeriods, usePayrollTaxDocuments, usePayslips, useReimbursements,
} from '../../queries';
import { deductionLines, earningLines, grossOf, inWords, netOf, payDays, payslipPdfName, withheld } from '../../lib/pay/payroll';
import {
  datedSlips, financialYear, myPageCurrency, nextPayout, ownPayslips, paymentMatches, payoutDate, shortReference, slipLabel, slipsOfYear,
  slipYears, yearBars, yearTotals, type DatedSlip,
} from '../../lib/pay/my_payroll';
import { Figure, saveDownload, Section } from './pay_common';

type Tab = 'payslips' | 'breakup' | 'tax' | 'reimbursements' | 'history';
const TABS: ReadonlyArray<[Tab, string]> = [['payslips', 'Payslips'], ['breakup', 'Salary Breakup'], ['tax', 'Tax & Investments'], ['reimbursements', 'Reimbursements'], ['history', 'Payment History']];
const TAX_CATEGORIES = [['investment_proof', 'Investment proof'], ['rent_receipt', 'Rent receipt'], ['form_16', 'Form 16'], ['other', 'Other']] as const;
const CLAIM_CATEGORIES = [['travel', 'Travel'], ['meals', 'Meals'], ['internet', 'Internet'], ['medical', 'Medical'], ['other', 'Other']] as const;
const input = 'h-9 rounded-md border border-border bg-surface px-2 text-sm';

/** The member's own payroll: payslips by year, breakup, tax proofs, payroll claims and the payment history. */
export function MyPayrollPage() {
  const { can } = usePermissions();
  const payrollStaff = can('hrms.payroll.manage') || can('hrms.payroll.process') || can('hrms.payroll.export');
  // The page opens with the view's rights: an employee reads their own payslips with `hrms.access`.
  const allowed = can('hrms.payroll.view') || can('hrms.access');
  const me = useMyEmployee();
  const periods = usePayrollPeriods(can('hrms.payroll.view'));
  const employeeId = me.data?.id;
  const slips = usePayslips(employeeId ? { employeeId } : {}, allowed && !me.isPending);
  const [year, setYear] = useState<number | null>(null);
  const [tab, setTab] = useState<Tab>('payslips');
  const [status, setStatus] = useState<string | null>(null);
  const [downloading, setDownloading] = useState<string | null>(null);

  const dated = useMemo(() => datedSlips(ownPayslips(slips.data ?? [], employeeId, payrollStaff), periods.data ?? []), [slips.data, employeeId, payrollStaff, periods.data]);
  if (!allowed) return <EmptyState title="You don't have access to payroll" description="Payroll data is restricted to authorised roles." />;

  const years = slipYears(dated);
  const shownYear = year ?? years[0]!;
  const ofYear = slipsOfYear(dated, shownYear);
  const latest = ofYear[0] ?? dated[0];
  const currency = myPageCurrency(latest?.slip, dated);
  const money = (amount: unknown, own?: string | null) => formatMoney(amount, own || currency);
  const payout = nextPayout(periods.data ?? [], new Date());

  const download = async (d: DatedSlip) => {
    const label = slipLabel(d);
    setDownloading(d.slip.id);
    const outcome = await saveDownload(() => api.downloadPayslipPdf(d.slip.id), payslipPdfName(label), "Couldn't download that payslip. Try again.");
    setDownloading(null);
    // A closed save dialog is the member's own choice: nothing to report.
    if (outcome === 'cancelled') return;
    setStatus(outcome === 'saved' ? `${label} payslip downloaded.` : "Couldn't download that payslip. Try again.");
    setTimeout(() => setStatus(null), 3000);
  };

  const slipTable = (list: readonly DatedSlip[], history: boolean) => (
    <table className="w-full text-left text-sm">
      <thead className="text-xs text-text-secondary uppercase">
        <tr>
          <th className="py-2">{history ? 'Period' : 'Month'}</th>
          {!history && <th>Gross Salary</th>}
          {!history && <th>Deductions</th>}
          <th>{history ? 'Amount' : 'Net Salary'}</th>
          {history && <th>Reference</th>}
          <th>Status</th>
          <th>Actions</th>
        </tr>
      </thead>
      <tbody>
        {list.map((d) => (
          <tr key={d.slip.id} className="border-t border-border" data-testid="my-payslip-row">
            <td className="py-2">{slipLabel(d)}</td>
            {!history && <td>{money(grossOf(d.slip), d.slip.currency)}</td>}
            {!history && <td>{money(withheld(d.slip), d.slip.currency)}</td>}
            <td>{money(netOf(d.slip), d.slip.currency)}</td>
            {history && <td className="font-mono text-xs">{shortReference(d.slip.id)}</td>}
            <td><StatusBadge status={d.slip.status} /></td>
            <td>
              <Button size="sm" variant="secondary" disabled={downloading === d.slip.id} onClick={() => void download(d)}>
                {downloading === d.slip.id ? 'Preparing…' : 'Download'}
              </Button>
            </td>
          </tr>
        ))}
      </tbody>
    </table>
  );

  let body: ReactNode;
  if (slips.isPending || me.isPending) body = <ListSkeleton rows={5} />;
  else if (slips.isError) body = <ErrorState onRetry={() => void slips.refetch()} />;
  else if (tab === 'payslips') body = <PayslipsTab ofYear={ofYear} year={shownYear} money={money} table={slipTable} openTab={setTab} />;
  else if (tab === 'breakup') body = <BreakupTab latest={latest} money={money} />;
  else if (tab === 'tax') body = <TaxTab year={shownYear} ofYear={ofYear} money={money} />;
  else if (tab === 'reimbursements') body = <ReimbursementsTab />;
  else body = <HistoryTab dated={dated} table={slipTable} />;

  const l = latest;
  return (
    <div className="flex flex-col gap-4" data-testid="my-payroll-page">
      <header className="flex flex-wrap items-start justify-between gap-3">
        <div>
          <h1 className="text-2xl font-semibold text-text">My Payroll</h1>
          <p className="text-sm text-text-secondary">View your salary details, payslips, tax information and more</p>
        </div>
        <select aria-label="Year" value={shownYear} onChange={(e) => setYear(Number(e.target.value))} className={input}>
          {years.map((y) => <option key={y} value={y}>{y}</option>)}
        </select>
      </header>
      <div className="grid grid-cols-2 gap-3 lg:grid-cols-4">
        <Figure label="Monthly Gross" value={l ? money(grossOf(l.slip), l.slip.currency) : '—'} note={l ? slipLabel(l) : 'No payslip yet'} />
        <Figure label="Monthly Net (Take Home)" value={l ? money(netOf(l.slip), l.slip.currency) : '—'} note="Credited after payroll is paid" />
        <Figure label="Total Deductions" value={l ? money(withheld(l.slip), l.slip.currency) : '—'} note="Tax, insurance & other deductions" />
        <Figure label="Next Payout" value={payoutDate(payout.date)} note={`In ${payout.days} days`} />
      </div>
      <div role="tablist" className="flex flex-wrap gap-1">
        {TABS.map(([id, label]) => (
          <button key={id} type="button" role="tab" aria-selected={tab === id} onClick={() => setTab(id)} className={`rounded-md px-3 py-1.5 text-sm ${tab === id ? 'bg-primary text-primary-foreground' : 'text-text-secondary hover:bg-surface'}`}>{label}</button>
        ))}
      </div>
      {status && <p role="status" className="text-sm text-text-secondary">{status}</p>}
      {body}
      <p className="text-center text-xs text-text-muted">Your payroll information is securely managed by HRMS.</p>
    </div>
  );
}

type Money = (amount: unknown, own?: string | null) => string;

function PayslipsTab({ ofYear, year, money, table, openTab }: { ofYear: DatedSlip[]; year: number; money: Money; table: (l: readonly DatedSlip[], h: boolean) => ReactNode; openTab: (t: Tab) => void }) {
  const bars = yearBars(ofYear);
  return (
    <div className="grid gap-3 lg:grid-cols-3">
      <Section title="Payslips" subtitle="Download and view your monthly payslips" className="lg:col-span-2">
        {ofYear.length === 0 ? <EmptyState title="No payslips yet" description="Payslips appear here after a payroll run is processed." /> : table(ofYear, false)}
      </Section>
      <Section title="Annual Salary Overview">
        {bars.empty ? (
          <p className="text-sm text-text-muted">No salary data for {year}.</p>
        ) : (
          <div className="flex gap-2">
            <div className="flex h-40 flex-col justify-between text-[10px] text-text-muted">{bars.axis.map((a, i) => <span key={i}>{a}</span>)}</div>
            <div className="flex h-40 flex-1 items-end gap-1">
              {bars.months.map((m, i) => (
                <div key={i} className="flex flex-1 flex-col items-center justify-end gap-0.5" title={`${money(m.gross)} / ${money(m.net)}`}>
                  <div className="flex h-36 w-full items-end justify-center gap-px">
                    <span className="w-1/2 rounded-t bg-primary" style={{ height: `${m.grossPercent}%` }} />
                    <span className="w-1/2 rounded-t bg-success" style={{ height: `${m.netPercent}%` }} />
                  </div>
                  <span className="text-[10px] text-text-muted">{new Date(Date.UTC(2000, i, 1)).toLocaleString('en-US', { month: 'short', timeZone: 'UTC' })}</span>
                </div>
              ))}
            </div>
          </div>
        )}
        <p className="mt-2 flex gap-3 text-xs"><span className="text-primary">■ Gross</span><span className="text-success">■ Net</span></p>
      </Section>
      <Section title="Recent Payments" subtitle="Your latest salary credit details" className="lg:col-span-2" action={<Button size="sm" variant="ghost" onClick={() => openTab('history')}>View All</Button>}>
        {ofYear.length === 0 ? (
          <p className="text-sm text-text-muted">No payments recorded yet.</p>
        ) : (
          <table className="w-full text-left text-sm">
            <thead className="text-xs text-text-secondary uppercase"><tr><th className="py-2">Date</th><th>Amount</th><th>Reference</th><th>Status</th></tr></thead>
            <tbody>
              {ofYear.slice(0, 3).map((d) => (
                <tr key={d.slip.id} className="border-t border-border">
                  <td className="py-2">{(d.period?.endDate || d.slip.createdAt || '').slice(0, 10)}</td>
                  <td>{money(netOf(d.slip), d.slip.currency)}</td>
                  <td className="font-mono text-xs">{shortReference(d.slip.id)}</td>
                  <td><StatusBadge status={d.slip.status} /></td>
                </tr>
              ))}
            </tbody>
          </table>
        )}
      </Section>
      <Section title="Quick Links" subtitle="Common payroll related actions">
        <div className="flex flex-col items-start gap-1">
          <Button variant="ghost" size="sm" onClick={() => openTab('tax')}>Tax &amp; Investments</Button>
          <Button variant="ghost" size="sm" onClick={() => openTab('breakup')}>Salary Breakup</Button>
          <Button variant="ghost" size="sm" onClick={() => openTab('history')}>Payment History</Button>
          <Button variant="ghost" size="sm" onClick={() => setActiveView('help')}>Help &amp; Support</Button>
        </div>
      </Section>
    </div>
  );
}

function BreakupTab({ latest, money }: { latest: DatedSlip | undefined; money: Money }) {
  if (!latest) return <EmptyState title="No salary data" description="Your salary breakup appears once a payslip is generated." />;
  const s = latest.slip;
  const earnings = earningLines(s);
  const deductions = deductionLines(s);
  const days = payDays(s);
  const rows = (lines: ReturnType<typeof earningLines>) => lines.map((l) => (
    <div key={l.key} className="flex justify-between border-b border-border py-1 text-sm"><span className="text-text-secondary">{l.label}</span><span>{money(l.amount, s.currency)}</span></div>
  ));
  return (
    <div className="grid gap-3 lg:grid-cols-2">
      <Section title="Earnings" subtitle="Monthly salary components">
        {earnings.length ? rows(earnings) : <p className="text-sm text-text-muted">No earnings breakdown.</p>}
        <p className="mt-2 flex justify-between font-semibold"><span>Total Gross</span><span>{money(grossOf(s), s.currency)}</span></p>
      </Section>
      <Section title="Deductions" subtitle="Monthly deductions">
        {deductions.length ? rows(deductions) : <p className="text-sm text-text-muted">No deductions recorded.</p>}
        <p className="mt-2 flex justify-between font-semibold"><span>Total Deductions</span><span>{money(withheld(s), s.currency)}</span></p>
      </Section>
      <Section title="Working Days" subtitle="Days counted for this payroll cycle">
        {days.scheduled !== null && <p className="text-sm">Scheduled Days: <b>{days.scheduled}</b></p>}
        {days.payable !== null && <p className="text-sm">Payable Days: <b>{days.payable}</b></p>}
      </Section>
      <Section title="Monthly Take Home">
        <p className="text-2xl font-semibold">{money(netOf(s), s.currency)}</p>
      </Section>
    </div>
  );
}

function TaxTab({ year, ofYear, money }: { year: number; ofYear: DatedSlip[]; money: Money }) {
  const totals = yearTotals(ofYear);
  const docs = usePayrollTaxDocuments();
  const create = useCreatePayrollTaxDocument();
  const [category, setCategory] = useState('investment_proof');
  const [declared, setDeclared] = useState('');
  const [uploading, setUploading] = useState(false);
  const onFile = async (file: File | undefined) => {
    if (!file) return;
    setUploading(true);
    try {
      const uploaded = await uploadFile(file);
      const amount = declared.trim() === '' ? undefined : Number(declared);
      await create.mutateAsync({ financialYear: financialYear(year), category, fileId: uploaded.id, name: file.name, ...(amount !== undefined && Number.isFinite(amount) ? { declaredAmount: amount } : {}) });
      setDeclared('');
    } catch (error) {
      toastError(error);
    } finally {
      setUploading(false);
    }
  };
  return (
    <div className="flex flex-col gap-3">
      <div className="grid grid-cols-2 gap-3 lg:grid-cols-4">
        <Figure label={`Gross Income (${year})`} value={money(totals.gross)} />
        <Figure label={`Deductions (${year})`} value={money(totals.deductions)} />
        <Figure label="Tax Regime" value="—" />
        <Figure label="TDS Paid" value="—" />
      </div>
      <Section title="Tax & Investment Documents" subtitle="Tax declarations and submitted proofs will appear here.">
        <div className="mb-3 flex flex-wrap items-center gap-2">
          <select aria-label="Category" value={category} onChange={(e) => setCategory(e.target.value)} className={input}>
            {TAX_CATEGORIES.map(([v, l]) => <option key={v} value={v}>{l}</option>)}
          </select>
          <input aria-label="Declared amount (optional)" placeholder="Declared amount (optional)" type="number" min={0} value={declared} onChange={(e) => setDeclared(e.target.value)} className={input} />
          <label className="cursor-pointer rounded-md border border-border px-3 py-1.5 text-sm hover:bg-surface">
            {uploading ? 'Uploading…' : 'Upload proof'}
            <input type="file" className="sr-only" disabled={uploading} onChange={(e) => { void onFile(e.target.files?.[0]); e.target.value = ''; }} />
          </label>
        </div>
        {(docs.data ?? []).length === 0 ? (
          <EmptyState title="No tax documents yet" description="Upload tax declarations and investment proofs for payroll review." />
        ) : (
          <ul className="divide-y divide-border">
            {(docs.data ?? []).map((d) => (
              <li key={d.id}>
                <button type="button" className="flex w-full items-center justify-between py-2 text-left text-sm hover:bg-surface" onClick={() => void downloadFileToDisk(d.fileId, d.name).catch((e) => toastError(e))}>
                  <span><span className="block font-medium">{d.name}</span><span className="text-xs text-text-muted">{inWords(d.category)} · {d.financialYear}</span></span>
                  <StatusBadge status={d.status} />
                </button>
              </li>
            ))}
          </ul>
        )}
      </Section>
    </div>
  );
}

function ReimbursementsTab() {
  const claims = useReimbursements();
  const create = useCreateReimbursement();
  const [category, setCategory] = useState('travel');
  const [date, setDate] = useState('');
  const [description, setDescription] = useState('');
  const [amount, setAmount] = useState('');
  const [receipt, setReceipt] = useState<string | null>(null);
  const ready = description.trim() !== '' && amount !== '' && date !== '';
  const submit = async () => {
    try {
      await create.mutateAsync({ category, description: description.trim(), amount: Number(amount), currency: 'INR', expenseDate: date, ...(receipt ? { receiptFileId: receipt } : {}) });
      setDescription('');
      setAmount('');
      setDate('');
      setReceipt(null);
    } catch {
      // The shared error toast reports the failed request; the form keeps its input.
    }
  };
  return (
    <Section title="Reimbursements" subtitle="Submit and track expense claims.">
      <div className="mb-3 flex flex-wrap items-center gap-2">
        <select aria-label="Category" value={category} onChange={(e) => setCategory(e.target.value)} className={input}>
          {CLAIM_CATEGORIES.map(([v, l]) => <option key={v} value={v}>{l}</option>)}
        </select>
        <input aria-label="Date" type="date" value={date} onChange={(e) => setDate(e.target.value)} className={input} />
        <input aria-label="Description" placeholder="Description" value={description} onChange={(e) => setDescription(e.target.value)} className={`${input} w-56`} />
        <input aria-label="Amount (INR)" placeholder="Amount (INR)" type="number" min={0.01} step={0.01} value={amount} onChange={(e) => setAmount(e.target.value)} className={`${input} w-32`} />
        <label className="cursor-pointer rounded-md border border-border px-3 py-1.5 text-sm hover:bg-surface">
          {receipt ? 'Receipt attached' : 'Attach receipt'}
          <input type="file" className="sr-only" onChange={(e) => { const f = e.target.files?.[0]; if (f) void uploadFile(f).then((r) => setReceipt(r.id), (err) => toastError(err)); }} />
        </label>
        <Button disabled={!ready || create.isPending} onClick={() => void submit()}>{create.isPending ? 'Submitting…' : 'Submit claim'}</Button>
      </div>
      {(claims.data ?? []).length === 0 ? (
        <EmptyState title="No reimbursements" description="Your submitted expense claims will appear here." />
      ) : (
        <ul className="divide-y divide-border">
          {(claims.data ?? []).map((c) => (
            <li key={c.id} className="flex items-center justify-between py-2 text-sm">
              <span><span className="block font-medium">{c.description}</span><span className="text-xs text-text-muted">{inWords(c.category)} · {c.expenseDate}</span></span>
              <span className="flex items-center gap-2">{formatMoney(c.amount, c.currency)}<StatusBadge status={c.status} /></span>
            </li>
          ))}
        </ul>
      )}
    </Section>
  );
}

function HistoryTab({ dated, table }: { dated: DatedSlip[]; table: (l: readonly DatedSlip[], h: boolean) => ReactNode }) {
  const [query, setQuery] = useState('');
  const shown = dated.filter((d) => paymentMatches(d, query));
  return (
    <Section title="Payment History" subtitle="Complete record of salary payments.">
      <input aria-label="Search payments" placeholder="Search payments…" value={query} onChange={(e) => setQuery(e.target.value)} className={`${input} mb-3 w-64`} />
      {shown.length === 0 ? <p className="text-sm text-text-muted">{query ? 'No payments match your search.' : 'No payments recorded yet.'}</p> : table(shown, true)}
    </Section>
  );
}
