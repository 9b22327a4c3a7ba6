// The employee import: a CSV file read and checked here, a preview with warnings, one request, and the per-row results.
import { useEffect, useMemo, useState } from 'react';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from '@zentrova-one/ui';
import { humanizeError } from '../../../app/api';
import { useDepartments, useDesignations, useEmployees, useImportEmployees } from '../../queries';
import { checkImport, IMPORT_TEXT, importLookups, readCsv, type CheckedImport } from '../../lib/people/import_file';
import type { ImportResult, ImportRowResult } from '../../types';
import { CheckField } from './fields';

export const IMPORT_DIALOG_TEXT = {
  title: 'Import employees',
  description:
    'Add existing staff from a CSV file. Expected columns: firstName, lastName, workEmail, personalEmail, phone, department, designation, managerEmail, joiningDate, employmentType, gender, employeeNumber, address, emergencyContact, emergencyPhone.',
  choose: 'Choose CSV file',
  chooseAnother: 'Choose another file',
  ready: (n: number) => `${n} employees ready to import.`,
  more: (k: number) => `…and ${k} more`,
  missingName: 'missing name',
  invite: 'Create login accounts and email credentials',
  onboarding: 'Start onboarding checklist for imported staff',
  onboardingNote: '(leave off for existing employees)',
  submit: (n: number) => `Import ${n} employees`,
  importing: 'Importing…',
  created: (created: number, invited: number | null) => `${created} employees created${invited === null ? '' : `, ${invited} invited`}.`,
  failedRows: 'Rows that failed:',
  inviteFailed: 'Created, but invite failed:',
  failed: 'The import failed.',
  cancel: 'Cancel',
  close: 'Close',
};

const PREVIEW_ROWS = 50;
const SHOWN_WARNINGS = 20;
const resultLine = (r: ImportRowResult) => `Row ${r.row}${r.name ? ` (${r.name})` : ''} — ${r.error}`;

export function EmployeeImportDialog({ open, onOpenChange }: { open: boolean; onOpenChange: (open: boolean) => void }) {
  const departments = useDepartments(open);
  const designations = useDesignations(open);
  const employees = useEmployees({}, open);
  const importing = useImportEmployees();
  // The file's cells; the check runs again when the lookups arrive, so a file chosen early maps like one chosen late.
  const [cells, setCells] = useState<string[][] | null>(null);
  const [unreadable, setUnreadable] = useState(false);
  const [invite, setInvite] = useState(false);
  const [onboarding, setOnboarding] = useState(false);
  const [result, setResult] = useState<{ answer: ImportResult; invited: boolean } | null>(null);
  const [error, setError] = useState<string | null>(null);
  const lookups = useMemo(
    () => importLookups(departments.data ?? [], designations.data ?? [], (employees.data ?? []).filter((e) => e.status !== 'terminated')),
    [departments.data, designations.data, employees.data],
  );

  const lookupsReady = !departments.isPending && !designations.isPending && !employees.isPending;
  const checked: CheckedImport | null = useMemo(
    () => (unreadable ? { rows: [], rowNumbers: [], warnings: [IMPORT_TEXT.unreadable] } : cells ? checkImport(cells, lookups) : null),
    [cells, lookups, unreadable],
  );

  useEffect(() => {
    if (!open) return;
    setCells(null);
    setUnreadable(false);
    setInvite(false);
    setOnboarding(false);
    setResult(null);
    setError(null);
  }, [open]);

  const onFile = async (file: File | undefined) => {
    if (!file) return;
    setResult(null);
    setError(null);
    try {
      setCells(readCsv(await file.text()));
      setUnreadable(false);
    } catch {
      setCells(null);
      setUnreadable(true);
    }
  };

  const submit = async () => {
    if (!checked) return;
    setError(null);
    try {
      const answer = await importing.mutateAsync({ rows: checked.rows, invite, suppressLifecycleAutomation: !onboarding });
      setResult({ answer, invited: invite });
    } catch (e) {
      setError(humanizeError(e, IMPORT_DIALOG_TEXT.failed));
    }
  };

  const rows = checked?.rows ?? [];
  const warnings = checked?.warnings ?? [];
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent className="max-h-[90vh] max-w-3xl overflow-y-auto">
        <DialogHeader>
          <DialogTitle>{IMPORT_DIALOG_TEXT.title}</DialogTitle>
          <DialogDescription>{IMPORT_DIALOG_TEXT.description}</DialogDescription>
        </DialogHeader>
        <label className="w-fit cursor-pointer rounded-md border border-border px-3 py-1.5 text-sm">
          {checked ? IMPORT_DIALOG_TEXT.chooseAnother : IMPORT_DIALOG_TEXT.choose}
          <input type="file" accept=".csv,text/csv" className="sr-only" data-testid="employee-import-file" onChange={(e) => void onFile(e.target.files?.[0])} />
        </label>
        {rows.length > 0 && (
          <section className="flex flex-col gap-2">
            <p className="text-sm font-medium">{IMPORT_DIALOG_TEXT.ready(rows.length)}</p>
            <div className="max-h-64 overflow-auto rounded-md border border-border">
              <table className="w-full text-left text-sm">
                <thead className="bg-surface text-xs text-text-secondary uppercase">
                  <tr>
                    <th className="px-2 py-1">Name</th>
                    <th className="px-2">Email</th>
                    <th className="px-2">Department</th>
                    <th className="px-2">Joining</th>
                  </tr>
                </thead>
                <tbody>
                  {rows.slice(0, PREVIEW_ROWS).map((r, i) => (
                    <tr key={i} className="border-t border-border">
                      <td className="px-2 py-1">{`${r.firstName ?? ''} ${r.lastName ?? ''}`.trim() || IMPORT_DIALOG_TEXT.missingName}</td>
                      <td className="px-2">{r.workEmail ?? '—'}</td>
                      <td className="px-2">{(departments.data ?? []).find((d) => d.id === r.departmentId)?.name ?? '—'}</td>
                      <td className="px-2">{r.joiningDate ?? '—'}</td>
                    </tr>
                  ))}
                </tbody>
              </table>
            </div>
            {rows.length > PREVIEW_ROWS && <p className="text-sm text-text-secondary">{IMPORT_DIALOG_TEXT.more(rows.length - PREVIEW_ROWS)}</p>}
          </section>
        )}
        {warnings.length > 0 && (
          <ul className="flex flex-col gap-0.5 rounded-md bg-warning/10 p-2 text-sm" aria-label="Warnings">
            {warnings.slice(0, SHOWN_WARNINGS).map((w, i) => (
              <li key={i}>{w}</li>
            ))}
            {warnings.length > SHOWN_WARNINGS && <li>{IMPORT_DIALOG_TEXT.more(warnings.length - SHOWN_WARNINGS)}</li>}
          </ul>
        )}
        {rows.length > 0 && !result && (
          <div className="flex flex-col gap-2">
            <CheckField label={IMPORT_DIALOG_TEXT.invite} checked={invite} onChange={setInvite} />
            <CheckField label={IMPORT_DIALOG_TEXT.onboarding} note={IMPORT_DIALOG_TEXT.onboardingNote} checked={onboarding} onChange={setOnboarding} />
          </div>
        )}
        {result && (
          <section className="flex flex-col gap-1 text-sm" data-testid="employee-import-result">
            <p className="font-medium">{IMPORT_DIALOG_TEXT.created(result.answer.created, result.invited ? result.answer.invited : null)}</p>
            {result.answer.failed.length > 0 && (
              <>
                <p>{IMPORT_DIALOG_TEXT.failedRows}</p>
                <ul className="list-disc pl-5">
                  {result.answer.failed.map((r) => (
                    <li key={`f${r.row}`}>{resultLine(r)}</li>
                  ))}
                </ul>
              </>
            )}
            {result.answer.inviteFailed.length > 0 && (
              <>
                <p>{IMPORT_DIALOG_TEXT.inviteFailed}</p>
                <ul className="list-disc pl-5">
                  {result.answer.inviteFailed.map((r) => (
                    <li key={`i${r.row}`}>{resultLine(r)}</li>
                  ))}
                </ul>
              </>
            )}
          </section>
        )}
        {error && (
          <p role="alert" className="text-sm text-error">
            {error}
          </p>
        )}
        <div className="flex justify-end gap-2">
          <Button variant="ghost" onClick={() => onOpenChange(false)}>
            {result ? IMPORT_DIALOG_TEXT.close : IMPORT_DIALOG_TEXT.cancel}
          </Button>
          {!result && !(checked && rows.length === 0) && (
            <Button disabled={rows.length === 0 || !lookupsReady || importing.isPending} onClick={() => void submit()}>
              {importing.isPending ? IMPORT_DIALOG_TEXT.importing : IMPORT_DIALOG_TEXT.submit(rows.length)}
            </Button>
          )}
        </div>
      </DialogContent>
    </Dialog>
  );
}
