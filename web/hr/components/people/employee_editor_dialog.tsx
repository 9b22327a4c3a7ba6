// The employee editor: create, edit, or complete a draft profile; pay fields for pay viewers only.
import { useEffect, useMemo, useState } from 'react';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, GENDER_OPTIONS } from '@zentrova-one/ui';
import { humanizeError } from '../../../app/api';
import { useUploadFile } from '../../../app/files';
import { usePermissions } from '../../../app/permissions';
import { useMe } from '../../../app/query';
import { useCreateEmployee, useDepartments, useDesignations, useEmployees, useUpdateEmployee } from '../../queries';
import { createBody, designationAfterDepartment, designationsFor, editBody, emptyForm, formOf, type EmployeeForm } from '../../lib/people/editor';
import type { DraftRow } from '../../lib/people/directory';
import type { Employee } from '../../types';
import { CURRENCIES } from '../../people_types';
import { CheckField, SelectField, TextField, fullNameOf } from './fields';
import { useDirectoryData } from './use_directory_data';

export const EDITOR_TEXT = {
  edit: ['Edit employee', "Update this employee's record."],
  draft: ['Edit draft employee', "Complete this employee's record."],
  create: ['Add employee', 'Create a new employee record.'],
  linkEdit: 'Link member account',
  linkCreate: 'Member',
  optional: '(optional)',
  noMember: 'No linked member',
  photo: 'Profile photo',
  photoNote: 'Optional image shown across chat, calls, and HR.',
  uploading: 'Uploading…',
  change: 'Change',
  upload: 'Upload',
  workEmailNote: "Directory email for this organisation — the member's sign-in credential is managed from member admin actions.",
  locked: "Locked — cancel the employee's offboarding before reactivating.",
  cancelled: 'Offboarding cancelled — the employee can be reactivated.',
  onboarding: 'Start onboarding checklist for this hire',
  onboardingNote: '(leave off for existing staff)',
  save: 'Save changes',
  add: 'Add employee',
  failed: "Couldn't save the employee.",
  cancel: 'Cancel',
};

const TYPES = [
  { value: 'full_time', label: 'Full time' },
  { value: 'part_time', label: 'Part time' },
  { value: 'contract', label: 'Contract' },
  { value: 'intern', label: 'Intern' },
];

export interface EmployeeEditorDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  employee?: Employee | null;
  draft?: DraftRow | null;
  availableDrafts?: readonly DraftRow[];
}

function formFromDraft(draft: DraftRow): EmployeeForm {
  return {
    ...emptyForm(), userId: draft.userId, membershipId: draft.membershipId, firstName: draft.firstName, lastName: draft.lastName,
    workEmail: draft.workEmail ?? '', phone: draft.phone ?? '', avatarFileId: draft.avatarFileId ?? '',
  };
}

export function EmployeeEditorDialog({ open, onOpenChange, employee, draft, availableDrafts }: EmployeeEditorDialogProps) {
  const mode = employee ? 'edit' : draft ? 'draft' : 'create';
  const { can } = usePermissions();
  const payViewer = can('hrms.payroll.view');
  const [form, setForm] = useState<EmployeeForm>(emptyForm);
  const [error, setError] = useState<string | null>(null);
  const departments = useDepartments(open);
  const designations = useDesignations(open);
  const everyone = useEmployees({}, open);
  const computed = useDirectoryData();
  const me = useMe();
  const create = useCreateEmployee();
  const update = useUpdateEmployee();
  const upload = useUploadFile();

  useEffect(() => {
    if (!open) return;
    setForm(employee ? formOf(employee) : draft ? formFromDraft(draft) : emptyForm());
    setError(null);
  }, [open, employee, draft]);

  const set = <K extends keyof EmployeeForm>(key: K, value: EmployeeForm[K]) => setForm((f) => ({ ...f, [key]: value }));
  const drafts = availableDrafts ?? computed.drafts;
  const showLink = mode !== 'draft' && !employee?.userId;
  const designationChoices = useMemo(() => designationsFor(designations.data ?? [], form.departmentId), [designations.data, form.departmentId]);
  const terminated = employee?.status === 'terminated';
  const hasCases = (employee?.offboardingCases ?? []).length > 0;
  const saving = create.isPending || update.isPending;
  const [title, description] = EDITOR_TEXT[mode];

  const chooseMember = (membershipId: string) => {
    const chosen = drafts.find((d) => d.membershipId === membershipId);
    if (!chosen) return setForm((f) => ({ ...f, userId: '', membershipId: '' }));
    setForm((f) => ({
      ...f, userId: chosen.userId, membershipId: chosen.membershipId,
      ...(mode === 'create' ? { firstName: chosen.firstName, lastName: chosen.lastName, workEmail: chosen.workEmail ?? '', phone: chosen.phone ?? '', avatarFileId: chosen.avatarFileId ?? '' } : {}),
    }));
  };

  const onPhoto = async (file: File | undefined) => {
    if (!file || !file.type.startsWith('image/')) return;
    const owner = employee?.userId || draft?.userId || form.userId || me.data?.id || '';
    const record = await upload.upload(file, { resourceType: 'avatar', resourceId: owner });
    set('avatarFileId', record.id);
  };

  const save = async () => {
    setError(null);
    try {
      if (employee) await update.mutateAsync({ id: employee.id, body: editBody(form, employee, payViewer) });
      else await create.mutateAsync(createBody(form, payViewer));
      onOpenChange(false);
    } catch (e) {
      setError(humanizeError(e, EDITOR_TEXT.failed));
    }
  };

  const statusChoices = [
    { value: 'active', label: 'Active' },
    { value: 'inactive', label: 'Inactive' },
    ...(terminated ? [{ value: 'terminated', label: 'Terminated' }] : []),
  ];

  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent className="max-h-[90vh] max-w-2xl overflow-y-auto" aria-describedby={undefined}>
        <DialogHeader>
          <DialogTitle>{title}</DialogTitle>
          <DialogDescription>{description}</DialogDescription>
        </DialogHeader>
        <div className="grid grid-cols-1 gap-3 sm:grid-cols-2">
          {showLink && (
            <SelectField
              className="sm:col-span-2"
              label={<>{mode === 'edit' ? EDITOR_TEXT.linkEdit : EDITOR_TEXT.linkCreate} <span className="text-text-muted">{EDITOR_TEXT.optional}</span></>}
              value={form.membershipId}
              onChange={chooseMember}
              choices={[{ value: '', label: EDITOR_TEXT.noMember }, ...drafts.map((d) => ({ value: d.membershipId, label: `${fullNameOf(d)}${d.workEmail ? ` (${d.workEmail})` : ''}` }))]}
            />
          )}
          <div className="flex items-center gap-3 sm:col-span-2">
            <span className="text-sm font-medium">{EDITOR_TEXT.photo}</span>
            <label className="cursor-pointer rounded-md border border-border px-3 py-1 text-sm">
              {upload.uploading ? EDITOR_TEXT.uploading : form.avatarFileId ? EDITOR_TEXT.change : EDITOR_TEXT.upload}
              <input type="file" accept="image/*" className="sr-only" onChange={(e) => void onPhoto(e.target.files?.[0])} />
            </label>
            <span className="text-xs text-text-muted">{EDITOR_TEXT.photoNote}</span>
          </div>
          <TextField label="First name *" value={form.firstName} onChange={(v) => set('firstName', v)} />
          <TextField label="Last name *" value={form.lastName} onChange={(v) => set('lastName', v)} />
          <TextField label="Work email" type="email" value={form.workEmail} onChange={(v) => set('workEmail', v)} note={form.userId && mode !== 'create' ? EDITOR_TEXT.workEmailNote : undefined} />
          <TextField label="Personal email" type="email" value={form.personalEmail} onChange={(v) => set('personalEmail', v)} />
          <TextField label="Phone" value={form.phone} onChange={(v) => set('phone', v)} />
          <TextField label="Date of birth" type="date" value={form.dateOfBirth} onChange={(v) => set('dateOfBirth', v)} />
          <SelectField
            label="Department"
            value={form.departmentId}
            onChange={(v) => setForm((f) => ({ ...f, departmentId: v, designationId: designationAfterDepartment(designations.data ?? [], f.designationId, v) }))}
            choices={[{ value: '', label: 'None' }, ...(departments.data ?? []).map((d) => ({ value: d.id, label: d.name }))]}
          />
          <SelectField
            label="Designation"
            value={form.designationId}
            onChange={(v) => set('designationId', v)}
            choices={[{ value: '', label: 'None' }, ...designationChoices.map((d) => ({ value: d.id, label: d.title ?? d.name ?? d.id }))]}
          />
          <TextField label="Joining date" type="date" value={form.joiningDate} onChange={(v) => set('joiningDate', v)} />
          <SelectField label="Employment type" value={form.employmentType} onChange={(v) => set('employmentType', v)} choices={TYPES} />
          <TextField label="Employee number" value={form.employeeNumber} onChange={(v) => set('employeeNumber', v)} />
          <SelectField label="Gender" value={form.gender} onChange={(v) => set('gender', v)} choices={[{ value: '', label: '—' }, ...GENDER_OPTIONS.map((g) => ({ value: g.value, label: g.label }))]} />
          <TextField className="sm:col-span-2" label="Address" value={form.address} onChange={(v) => set('address', v)} />
          <TextField label="Emergency contact" value={form.emergencyContactName} onChange={(v) => set('emergencyContactName', v)} />
          <TextField label="Emergency phone" value={form.emergencyContactPhone} onChange={(v) => set('emergencyContactPhone', v)} />
          <SelectField
            label="Manager"
            value={form.managerEmployeeId}
            onChange={(v) => set('managerEmployeeId', v)}
            choices={[{ value: '', label: 'None' }, ...(everyone.data ?? []).filter((e) => e.id !== employee?.id).map((e) => ({ value: e.id, label: fullNameOf(e) || e.id }))]}
          />
          {mode === 'edit' && (
            <SelectField
              label="Status"
              value={form.status}
              onChange={(v) => set('status', v)}
              choices={statusChoices}
              disabled={terminated && hasCases}
              note={terminated ? (hasCases ? EDITOR_TEXT.locked : EDITOR_TEXT.cancelled) : undefined}
            />
          )}
          {payViewer && (
            <>
              <TextField label={<>Base salary <span className="text-text-muted">(payroll)</span></>} type="number" placeholder="e.g. 150000" value={form.base} onChange={(v) => set('base', v)} />
              <SelectField label="Salary currency" value={form.currency} onChange={(v) => set('currency', v)} choices={CURRENCIES.map((c) => ({ value: c, label: c }))} />
              <TextField label="HRA" type="number" value={form.hra} onChange={(v) => set('hra', v)} />
              <TextField label="Special allowance" type="number" value={form.specialAllowance} onChange={(v) => set('specialAllowance', v)} />
              <TextField label="Other allowances" type="number" value={form.otherAllowances} onChange={(v) => set('otherAllowances', v)} />
              <TextField label="Monthly professional tax" type="number" value={form.professionalTax} onChange={(v) => set('professionalTax', v)} />
              <TextField label="Annual taxable deductions" type="number" value={form.annualTaxableDeductions} onChange={(v) => set('annualTaxableDeductions', v)} />
              <div className="flex flex-col gap-2 sm:col-span-2">
                <CheckField label="Enroll in Provident Fund (PF)" checked={form.pfEnabled} onChange={(v) => set('pfEnabled', v)} />
                <CheckField label="Enroll in Employee State Insurance (ESI)" checked={form.esiEnabled} onChange={(v) => set('esiEnabled', v)} />
              </div>
            </>
          )}
          {mode === 'create' && (
            <div className="sm:col-span-2">
              <CheckField label={EDITOR_TEXT.onboarding} note={EDITOR_TEXT.onboardingNote} checked={form.startOnboarding} onChange={(v) => set('startOnboarding', v)} />
            </div>
          )}
        </div>
        {error && (
          <p role="alert" className="text-sm text-error">
            {error}
          </p>
        )}
        <div className="flex justify-end gap-2">
          <Button variant="ghost" onClick={() => onOpenChange(false)}>
            {EDITOR_TEXT.cancel}
          </Button>
          <Button disabled={saving || !form.firstName.trim() || !form.lastName.trim()} onClick={() => void save()}>
            {employee ? EDITOR_TEXT.save : EDITOR_TEXT.add}
          </Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}
