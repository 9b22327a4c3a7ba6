import { useState } from 'react';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from '@zentrova-one/ui';
import { humanizeError } from '../../../app/api';
import { useApplyLeave, useRequestLeaveEncashment } from '../../queries';
import type { LeaveBalance, LeaveType } from '../../types';
import { leaveDayCount, requestedText } from '../../lib/time/leave_logic';
import { Field, inputClass } from './shared';

/** Applies for the viewer's own leave. */
export function ApplyLeaveDialog({ types, balances, onClose }: { types: readonly LeaveType[]; balances: readonly LeaveBalance[]; onClose: () => void }) {
  const [typeId, setTypeId] = useState('');
  const [from, setFrom] = useState('');
  const [to, setTo] = useState('');
  const [reason, setReason] = useState('');
  const apply = useApplyLeave();
  const count = leaveDayCount(from, to);
  const requested = requestedText(from, to);
  const balance = balances.find((b) => b.leaveTypeId === typeId);
  const typeName = types.find((t) => t.id === typeId)?.name;
  const submit = () =>
    apply.mutate({ leaveTypeId: typeId, startDate: from, endDate: to, days: count, ...(reason.trim() ? { reason: reason.trim() } : {}) }, { onSuccess: onClose });
  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>Apply for leave</DialogTitle>
          <DialogDescription>Your request will go to your approver for review.</DialogDescription>
        </DialogHeader>
        <div className="grid gap-3">
          <Field label="Leave type *">
            <select className={inputClass} value={typeId} onChange={(e) => setTypeId(e.target.value)}>
              <option value="">Select…</option>
              {types.map((t) => (
                <option key={t.id} value={t.id}>
                  {t.name}
                </option>
              ))}
            </select>
          </Field>
          <div className="grid grid-cols-2 gap-3">
            <Field label="From *">
              <input type="date" className={inputClass} value={from} onChange={(e) => setFrom(e.target.value)} />
            </Field>
            <Field label="To *">
              <input type="date" className={inputClass} value={to} onChange={(e) => setTo(e.target.value)} />
            </Field>
          </div>
          {requested && <p className={requested.ok ? 'text-sm text-text-secondary' : 'text-sm text-error'}>{requested.text}</p>}
          {balance && (
            <p className="text-sm text-text-secondary">
              You have {balance.remaining} {balance.remaining === 1 ? 'day' : 'days'} of {typeName ?? 'this leave'} remaining.
            </p>
          )}
          <Field label="Reason">
            <textarea className="min-h-16 rounded-md border border-border bg-surface p-2 text-sm" value={reason} onChange={(e) => setReason(e.target.value)} />
          </Field>
          {apply.error && <p className="text-sm text-error">{humanizeError(apply.error, 'Could not submit the request.')}</p>}
          <div className="flex justify-end">
            <Button onClick={submit} disabled={!typeId || count < 1 || apply.isPending}>
              Submit
            </Button>
          </div>
        </div>
      </DialogContent>
    </Dialog>
  );
}

/** Asks HR to pay out unused leave. */
export function EncashDialog({ types, onClose }: { types: readonly LeaveType[]; onClose: () => void }) {
  const [typeId, setTypeId] = useState('');
  const [days, setDays] = useState('');
  const [reason, setReason] = useState('');
  const request = useRequestLeaveEncashment();
  const n = Number(days);
  const offered = types.filter((t) => t.encashable && t.isActive !== false);
  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>Encash leave</DialogTitle>
          <DialogDescription>Convert unused leave balance into a payout — HR will review the request.</DialogDescription>
        </DialogHeader>
        <div className="grid gap-3">
          <Field label="Leave type *">
            <select className={inputClass} value={typeId} onChange={(e) => setTypeId(e.target.value)}>
              <option value="">Select…</option>
              {offered.map((t) => (
                <option key={t.id} value={t.id}>
                  {t.name}
                </option>
              ))}
            </select>
          </Field>
          <Field label="Days *">
            <input type="number" min={0.5} step={0.5} className={inputClass} value={days} onChange={(e) => setDays(e.target.value)} />
          </Field>
          <Field label="Reason">
            <input className={inputClass} placeholder="Optional" value={reason} onChange={(e) => setReason(e.target.value)} />
          </Field>
          {request.error && <p className="text-sm text-error">{humanizeError(request.error, 'Could not submit the encashment.')}</p>}
          <div className="flex justify-end">
            <Button
              disabled={!typeId || !(n > 0) || request.isPending}
              onClick={() => request.mutate({ leaveTypeId: typeId, days: n, ...(reason.trim() ? { reason: reason.trim() } : {}) }, { onSuccess: onClose })}
            >
              Request encashment
            </Button>
          </div>
        </div>
      </DialogContent>
    </Dialog>
  );
}
