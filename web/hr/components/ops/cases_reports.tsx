import { BarChart, RingChart } from '@zentrova-one/kit';
import { Button } from '@zentrova-one/ui';
import type { HrCase } from '../../types';
import { CASE_STATUSES, caseTypeLabel, casesByType, recentCaseActivity, statusLabelOf } from '../../lib/ops/cases';

const when = (iso: string) => new Date(iso).toLocaleString([], { dateStyle: 'medium', timeStyle: 'short' });

/** Below the case list, and alone on Reports: cases by type and by status, and the newest activity. */
export function CaseReports({ rows, onViewAll }: { rows: readonly HrCase[]; onViewAll: () => void }) {
  const types = casesByType(rows);
  const activity = recentCaseActivity(rows);
  return (
    <div className="grid gap-3 md:grid-cols-3" data-testid="case-reports">
      <section className="rounded-lg border border-border p-4">
        <h3 className="mb-2 text-sm font-semibold">Cases by Type</h3>
        {types.length === 0 ? <p className="text-sm text-text-muted">No cases yet.</p> : (
          <div className="flex items-center gap-4">
            <RingChart label="Cases by Type" segments={types.map((t) => ({ label: caseTypeLabel(t.type), value: t.count }))} center={<span className="text-center text-xs"><b className="block text-lg">{rows.length}</b>Total Cases</span>} />
            <ul className="text-sm">{types.map((t) => <li key={t.type}>{caseTypeLabel(t.type)} · {t.count} ({t.share}%)</li>)}</ul>
          </div>
        )}
      </section>
      <section className="rounded-lg border border-border p-4">
        <h3 className="mb-2 text-sm font-semibold">Cases by Status</h3>
        <BarChart label="Cases by Status" minPercent={12} zeroPercent={4} bars={CASE_STATUSES.map((s) => ({ label: statusLabelOf(s), value: rows.filter((c) => c.status === s).length }))} />
      </section>
      <section className="rounded-lg border border-border p-4">
        <div className="mb-2 flex items-center justify-between">
          <h3 className="text-sm font-semibold">Recent Activity</h3>
          <Button variant="ghost" size="sm" onClick={onViewAll}>View all</Button>
        </div>
        {activity.length === 0 ? <p className="text-sm text-text-muted">No case activity yet.</p> : (
          <ul className="flex flex-col gap-1 text-sm">{activity.map((a, i) => <li key={i}>{a.text} <span className="block text-xs text-text-muted">{when(a.at)}</span></li>)}</ul>
        )}
      </section>
    </div>
  );
}
