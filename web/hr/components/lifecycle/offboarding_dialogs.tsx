import { useEffect, useMemo, useState } from 'react';
import { humanizeError } from '../../../app/api';
import { useAppStore } from '../../../app/navigation';
import { usePermissions } from '../../../app/permissions';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from '@zentrova-one/ui';
import { fullName } from '@zentrova-one/kit';
import { useCreateOffboardingCase, useEmployees, useOffboardingCases, useResignOffboarding } from '../../queries';
import { EXIT_TYPE_LABEL, exitTermsBody, initiateChoices, noticeEndDate } from '../../lib/lifecycle/offboarding';

const field = 'h-9 rounded-md border border-border bg-surface px-2 text-sm';
const area = 'min-h-20 rounded-md border border-border bg-surface p-2 text-sm';

/**
 * The notice days and the last working day: the day follows the notice (today plus the days)
 * until the member types a day of their own, which then stays.
 */
function useNoticeTerms() {
  const [notice, setNotice] = useState('30');
  const [typed, setTyped] = useState<string | null>(null);
  return { notice, setNotice, lastDay: typed ?? noticeEndDate(notice), setLastDay: setTyped };
}

/**
 * Arriving with an employee (the employee detail's offboarding action): HR gets the initiate dialog
 * with that employee chosen, once; `clear` navigates to the same place without the employee.
 */
export function useInitiateEntry(canManage: boolean, clear: () => void) {
  const employeeId = useAppStore((s) => s.activeEmployeeId);
  const [preselected, setPreselected] = useState<string | null>(null);
  const [initiating, setInitiating] = useState(false);
  useEffect(() => {
    if (!employeeId || !canManage) return;
    setPreselected(employeeId);
    clear();
  }, [employeeId, canManage, clear]);
  return {
    open: initiating || preselected !== null,
    preselected,
    start: () => setInitiating(true),
    onOpenChange: (next: boolean) => {
      if (next) return;
      setInitiating(false);
      setPreselected(null);
    },
  };
}

interface DialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
}

/** HR starts an exit checklist; each opening starts from empty fields. */
export function InitiateOffboardingDialog({ open, onOpenChange, preselectedEmployeeId = null }: DialogProps & { preselectedEmployeeId?: string | null }) {
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>Initiate offboarding</DialogTitle>
          <DialogDescription>Start an exit checklist for a departing employee.</DialogDescription>
        </DialogHeader>
        {open && <InitiateForm preselected={preselectedEmployeeId} onDone={() => onOpenChange(false)} />}
      </DialogContent>
    </Dialog>
  );
}

function InitiateForm({ preselected, onDone }: { preselected: string | null; onDone: () => void }) {
  const { can } = usePermissions();
  const create = useCreateOffboardingCase();
  const employees = useEmployees({}, can('hrms.employee.view'));
  const cases = useOffboardingCases();
  const choices = useMemo(() => initiateChoices(employees.data ?? [], cases.data ?? [], preselected), [employees.data, cases.data, preselected]);
  const [employeeId, setEmployeeId] = useState(preselected ?? '');
  const [type, setType] = useState(preselected ? 'termination' : 'resignation');
  const [reason, setReason] = useState('');
  const terms = useNoticeTerms();
  const submit = () =>
    create.mutate({ employeeId, type, ...exitTermsBody(reason, terms.notice, terms.lastDay) }, { onSuccess: onDone });
  return (
    <div className="flex flex-col gap-3">
      <label className="flex flex-col gap-1 text-sm">Employee *
        <select className={field} value={employeeId} onChange={(e) => setEmployeeId(e.target.value)}>
          <option value="">Select…</option>
          {choices.map((e) => <option key={e.id} value={e.id}>{fullName(e)}</option>)}
        </select>
      </label>
      <label className="flex flex-col gap-1 text-sm">Type
        <select className={field} value={type} onChange={(e) => setType(e.target.value)}>
          {Object.entries(EXIT_TYPE_LABEL).map(([v, l]) => <option key={v} value={v}>{l}</option>)}
        </select>
      </label>
      <label className="flex flex-col gap-1 text-sm">Reason
        <textarea className={area} value={reason} onChange={(e) => setReason(e.target.value)} />
      </label>
      <NoticeFields terms={terms} lastDayLabel="Last working date" />
      {create.isError && <p role="alert" className="text-sm text-error">{humanizeError(create.error, "Couldn't start the offboarding — please try again.")}</p>}
      <Button disabled={!employeeId || create.isPending} onClick={submit}>Initiate</Button>
    </div>
  );
}

function NoticeFields({ terms, lastDayLabel }: { terms: ReturnType<typeof useNoticeTerms>; lastDayLabel: string }) {
  return (
    <div className="grid grid-cols-2 gap-3">
      <label className="flex flex-col gap-1 text-sm">Notice period (days)
        <input className={field} type="number" min={0} value={terms.notice} onChange={(e) => terms.setNotice(e.target.value)} />
      </label>
      <label className="flex flex-col gap-1 text-sm">{lastDayLabel}
        <input className={field} type="date" value={terms.lastDay} onChange={(e) => terms.setLastDay(e.target.value)} />
      </label>
    </div>
  );
}

/** An employee's own resignation; closing the dialog forgets what was typed. */
export function ResignationDialog({ open, onOpenChange }: DialogProps) {
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>Submit resignation</DialogTitle>
          <DialogDescription>This starts your exit workflow and notifies your manager and HR.</DialogDescription>
        </DialogHeader>
        {open && <ResignForm onDone={() => onOpenChange(false)} />}
      </DialogContent>
    </Dialog>
  );
}

function ResignForm({ onDone }: { onDone: () => void }) {
  const resign = useResignOffboarding();
  const [reason, setReason] = useState('');
  const terms = useNoticeTerms();
  const submit = () => resign.mutate(exitTermsBody(reason, terms.notice, terms.lastDay), { onSuccess: onDone });
  return (
    <div className="flex flex-col gap-3">
      <label className="flex flex-col gap-1 text-sm">Reason
        <textarea className={area} placeholder="Optional" value={reason} onChange={(e) => setReason(e.target.value)} />
      </label>
      <NoticeFields terms={terms} lastDayLabel="Preferred last working date" />
      {resign.isError && <p role="alert" className="text-sm text-error">{humanizeError(resign.error, "Couldn't submit your resignation — please try again.")}</p>}
      <Button disabled={resign.isPending} onClick={submit}>Submit resignation</Button>
    </div>
  );
}
