import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, StatusBadge } from '@zentrova-one/ui';
import { initials } from '@zentrova-one/kit';
import type { Employee, Payslip } from '../../types';
import { deductionLines, deductionTotal, earningLines, grossOf, netOf, payDays, slipMoney, type PayLine } from '../../lib/pay/payroll';

function Lines({ title, lines, slip }: { title: string; lines: PayLine[]; slip: Payslip }) {
  return (
    <div>
      <h3 className="mb-1 text-sm font-semibold text-text">{title}</h3>
      <dl className="divide-y divide-border text-sm">
        {lines.map((l) => (
          <div key={l.key} className="flex justify-between py-1">
            <dt className="text-text-secondary">{l.label}</dt>
            <dd className="text-text">{slipMoney(l.amount, slip)}</dd>
          </div>
        ))}
      </dl>
    </div>
  );
}

/** One payslip: the employee, the days, the three totals and every line. */
export function PayslipDetailDialog({ slip, employee, name, onClose }: { slip: Payslip | null; employee?: Employee; name: string; onClose: () => void }) {
  const days = slip ? payDays(slip) : { scheduled: null, payable: null };
  const designation = employee?.designation?.title ?? employee?.designation?.name ?? employee?.designationName ?? '';
  return (
    <Dialog open={slip !== null} onOpenChange={(open) => !open && onClose()}>
      <DialogContent className="max-h-[90vh] max-w-lg overflow-y-auto" data-testid="payslip-dialog">
        {slip && (
          <>
            <DialogHeader>
              <DialogTitle>Payslip</DialogTitle>
              <DialogDescription>{name}</DialogDescription>
            </DialogHeader>
            <div className="flex items-center gap-3">
              <span className="flex size-10 items-center justify-center rounded-full bg-primary/15 text-sm font-semibold text-primary">{initials(name)}</span>
              <span className="flex-1 text-sm text-text-secondary">{designation}</span>
              <StatusBadge status={slip.status} />
            </div>
            <div className="grid grid-cols-2 gap-2 text-sm">
              {days.scheduled !== null && <p>Scheduled days: <b>{days.scheduled}</b></p>}
              {days.payable !== null && <p>Payable days: <b>{days.payable}</b></p>}
            </div>
            <dl className="grid grid-cols-3 gap-2 text-sm">
              <div><dt className="text-text-muted">Gross pay</dt><dd className="font-semibold">{slipMoney(grossOf(slip), slip)}</dd></div>
              <div><dt className="text-text-muted">Total deductions</dt><dd className="font-semibold">{slipMoney(deductionTotal(slip), slip)}</dd></div>
              <div><dt className="text-text-muted">Net pay</dt><dd className="font-semibold" data-testid="payslip-net">{slipMoney(netOf(slip), slip)}</dd></div>
            </dl>
            <Lines title="Earnings" lines={earningLines(slip)} slip={slip} />
            <Lines title="Deductions" lines={deductionLines(slip)} slip={slip} />
            <div className="flex justify-end">
              <Button variant="secondary" onClick={onClose}>Close</Button>
            </div>
          </>
        )}
      </DialogContent>
    </Dialog>
  );
}
