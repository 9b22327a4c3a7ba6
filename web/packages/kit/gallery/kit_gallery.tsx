/**
 * A page for looking at the list-page kit (development only: open /kit-gallery.html on the dev
 * server, ?theme=dark for the dark set). `node packages/kit/gallery/screenshot.mjs` takes pictures.
 */
import { StrictMode, useMemo, useState } from 'react';
import { createRoot } from 'react-dom/client';
import { EmptyState, FilterDropdown, Input, Toaster } from '@zentrova-one/ui';
import {
  ActivityList,
  BarChart,
  ChartLegend,
  DetailPanel,
  LineChart,
  ListPage,
  MonthGrid,
  ProgressRing,
  RingChart,
  StatTile,
  StatusActions,
  expenseClaimId,
  filterRows,
  formatCalendarDate,
  formatCompact,
  formatMoney,
  formatTotals,
  periodChange,
  searchRowsOnce,
  sortRowsOnce,
  spaced,
  totalsByCurrency,
  whenChosen,
  type StatusAction,
} from '../src';
import '../../../app/styles.css';

const params = new URLSearchParams(location.search);
document.documentElement.classList.toggle('dark', params.get('theme') === 'dark');

interface Claim {
  id: string;
  employee: string;
  category: string;
  title: string;
  amount: number;
  currency: string;
  expenseDate: string;
  status: string;
  createdAt: string;
}

const STATUSES = ['submitted', 'manager_approved', 'approved', 'paid', 'rejected'];
const CLAIMS: Claim[] = Array.from({ length: 57 }, (_, i) => ({
  id: `c1a${(i * 7919).toString(16)}`,
  employee: ['Asha Rao', 'Bala Krishnan', 'Chen Li', 'Divya Menon', 'Emeka Obi'][i % 5]!,
  category: ['Travel', 'Meals', 'Internet', 'Medical'][i % 4]!,
  title: ['Client dinner', 'Cab to airport', 'Broadband, March', 'Clinic visit'][i % 4]!,
  amount: 450 + ((i * 1375) % 24000),
  currency: i % 9 === 0 ? 'USD' : 'INR',
  expenseDate: `2026-0${(i % 3) + 1}-${String((i % 27) + 1).padStart(2, '0')}`,
  status: STATUSES[i % STATUSES.length]!,
  createdAt: `2026-0${(i % 3) + 1}-${String((i % 27) + 1).padStart(2, '0')}T09:30:00Z`,
}));

const ACTIONS: StatusAction[] = [
  { action: 'approve', label: 'Approve', from: ['submitted', 'manager_approved'], to: 'approved' },
  { action: 'reject', label: 'Reject', from: ['submitted', 'manager_approved'], to: 'rejected', note: { label: 'Rejection note' }, tone: 'destructive' },
  { action: 'pay', label: 'Mark paid', from: ['approved'], to: 'paid' },
];

function Gallery() {
  const [query, setQuery] = useState('');
  const [status, setStatus] = useState('all');
  const [selected, setSelected] = useState<Set<string>>(new Set());
  const [open, setOpen] = useState<string | null>(CLAIMS[0]!.id);
  const rows = useMemo(
    () =>
      filterRows(
        searchRowsOnce(sortRowsOnce(CLAIMS, 'createdAt', (c) => c.createdAt, 'desc'), 'claims', query, (c) => [c.employee, c.title, c.category, expenseClaimId(c)]),
        [whenChosen<Claim, string>(status, (c, v) => c.status === v)],
      ),
    [query, status],
  );
  const claim = CLAIMS.find((c) => c.id === open);
  const totals = totalsByCurrency(CLAIMS.filter((c) => c.status !== 'rejected'), (c) => c.amount, (c) => c.currency);

  return (
    <div className="min-h-screen bg-surface p-6 text-text">
      <h1 className="mb-4 text-xl font-semibold">Expense Claims</h1>
      <div className="mb-4 grid grid-cols-4 gap-3">
        <StatTile label="Total Claims" value={CLAIMS.length} change={periodChange(12, 8)} />
        <StatTile label="Pending Approval" value={14} change={periodChange(7, 8)} />
        <StatTile label="Total Claimed" value={formatTotals(totals, { fractionDigits: 0 })} change={periodChange(3, 0, 'hundred-when-new')} />
        <StatTile label="Open Positions" value={3} change={periodChange(3, 0, 'count-when-new')} />
      </div>
      <div className="mb-4 grid grid-cols-3 gap-3">
        <div className="flex items-center gap-4 rounded-lg border border-border bg-surface-elevated p-4">
          <RingChart
            label="Expense by Category"
            segments={[
              { label: 'Travel', value: 42000 },
              { label: 'Meals', value: 18500 },
              { label: 'Internet', value: 9000 },
              { label: 'Medical', value: 4000 },
            ]}
            center={
              <>
                <span className="text-sm font-semibold">{formatCompact(73500, 'INR')}</span>
                <span className="text-[10px] text-text-muted">Total this quarter</span>
              </>
            }
          />
          <ChartLegend
            items={[
              { label: 'Travel', text: `57% · ${formatMoney(42000, 'INR', { fractionDigits: 0 })}` },
              { label: 'Meals', text: `25% · ${formatMoney(18500, 'INR', { fractionDigits: 0 })}` },
              { label: 'Internet', text: `12% · ${formatMoney(9000, 'INR', { fractionDigits: 0 })}` },
              { label: 'Medical', text: `5% · ${formatMoney(4000, 'INR', { fractionDigits: 0 })}` },
            ]}
          />
        </div>
        <div className="rounded-lg border border-border bg-surface-elevated p-4">
          <BarChart
            label="Monthly Trend"
            minPercent={6}
            bars={['Oct', 'Nov', 'Dec', 'Jan', 'Feb', 'Mar'].map((m, i) => ({ label: m, value: [12000, 0, 8400, 23000, 15500, 19800][i]!, valueLabel: formatCompact([12000, 0, 8400, 23000, 15500, 19800][i]!), highlight: i === 5 }))}
          />
        </div>
        <div className="flex items-center gap-4 rounded-lg border border-border bg-surface-elevated p-4">
          <ProgressRing label="Available Leaves" fraction={0.65}>
            65%
          </ProgressRing>
          <div className="flex-1">
            <LineChart label="Headcount" points={['Q1', 'Q2', 'Q3', 'Q4'].map((q, i) => ({ label: q, value: [42, 47, 45, 53][i]! }))} height={100} />
          </div>
        </div>
      </div>
      <ListPage
        label="Expense Claims"
        rows={rows}
        rowKey={(c) => c.id}
        resetKey={[query, status]}
        summary="dash"
        perPageOptions={[10, 25, 50]}
        selection={{ selected, onChange: setSelected }}
        activeKey={open}
        onRowClick={(c) => setOpen((o) => (o === c.id ? null : c.id))}
        toolbar={
          <div className="mb-3 flex gap-2">
            <Input aria-label="Search" placeholder="Search claims…" value={query} onChange={(e) => setQuery(e.target.value)} className="max-w-64" />
            <FilterDropdown label="Status" value={status} onChange={setStatus} options={[{ value: 'all', label: 'All Statuses' }, ...STATUSES.map((s) => ({ value: s, label: spaced(s) }))]} />
          </div>
        }
        empty={<EmptyState title="No claims match the current filters." />}
        columns={[
          { key: 'id', header: 'ID', cell: (c) => <span className="font-mono text-xs">{expenseClaimId(c)}</span> },
          { key: 'employee', header: 'Employee', cell: (c) => c.employee },
          { key: 'title', header: 'Title', cell: (c) => c.title },
          { key: 'amount', header: 'Amount', cell: (c) => formatMoney(c.amount, c.currency, { fractionDigits: 0 }) },
          { key: 'date', header: 'Date', cell: (c) => formatCalendarDate(c.expenseDate) },
          { key: 'status', header: 'Status', cell: (c) => spaced(c.status) },
        ]}
        aside={
          claim && (
            <DetailPanel
              title={expenseClaimId(claim)}
              status={claim.status}
              onClose={() => setOpen(null)}
              tabs={[
                {
                  id: 'details',
                  label: 'Details',
                  content: (
                    <div className="flex flex-col gap-3 text-sm">
                      <p>
                        {claim.title} · {formatMoney(claim.amount, claim.currency)}
                      </p>
                      <StatusActions table={ACTIONS} status={claim.status} onAction={() => undefined} />
                    </div>
                  ),
                },
                { id: 'history', label: 'Approval History', content: <p className="text-sm text-text-muted">No approval activity yet.</p> },
                {
                  id: 'activity',
                  label: 'Activity',
                  content: (
                    <ActivityList
                      emptyText="No activity recorded."
                      entries={[
                        { title: 'Claim submitted', at: claim.createdAt },
                        { title: 'Manager approved', at: '2026-03-04T11:15:00Z', detail: 'Divya Menon — within policy', tone: 'success' },
                      ]}
                    />
                  ),
                },
              ]}
            />
          )
        }
      />
      <h2 className="mt-6 mb-2 text-lg font-semibold">April 2026</h2>
      <MonthGrid
        label="April 2026"
        year={2026}
        month={4}
        today="2026-04-08"
        itemsByDate={new Map([
          ['2026-04-08', ['Team outing', 'Ugadi', 'Asha on leave', 'Sprint review', 'Payroll cut-off'].map((t) => ({ id: t, title: t }))],
          ['2026-04-14', [{ id: 'a', title: 'Ambedkar Jayanti' }]],
        ])}
      />
      <Toaster />
    </div>
  );
}

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <Gallery />
  </StrictMode>,
);
