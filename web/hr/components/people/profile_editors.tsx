// The editors of an employee's profile sub-records: one dialog made from each kind's fields and body rules.
import { useEffect, useState } from 'react';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from '@zentrova-one/ui';
import { humanizeError } from '../../../app/api';
import { bankBody, bankForm, bankValid, filledOnly, numberOrNull, skillCreateBody, skillSuggestions, skillUpdateBody, statutoryBody } from '../../lib/people/profile_bodies';
import type { BankAccount, EmployeeProfile, Skill } from '../../types';
import { CURRENCIES } from '../../people_types';
import { CheckField, SelectField, TextField, type Choice } from './fields';

export type FormValues = Record<string, string | boolean>;

interface FieldSpec {
  key: string;
  label: string;
  kind?: 'text' | 'number' | 'date' | 'select' | 'check' | 'email';
  placeholder?: string;
  choices?: readonly Choice[];
  step?: string;
  /** Shown only when adding. */
  createOnly?: boolean;
}

export interface EditorSpec {
  title: (editing: boolean, record: Record<string, unknown> | null) => string;
  description: string;
  fields: (editing: boolean) => FieldSpec[];
  form: (record: Record<string, unknown> | null) => FormValues;
  body: (form: FormValues, editing: boolean) => Record<string, unknown>;
  valid: (form: FormValues, editing: boolean) => boolean;
}

const codes = (...values: string[]): Choice[] => values.map((v) => ({ value: v, label: v.replace(/_/g, ' ') }));
const s = (r: Record<string, unknown> | null, key: string, fallback = '') => (r && r[key] !== null && r[key] !== undefined ? String(r[key]) : fallback);
const b = (r: Record<string, unknown> | null, key: string) => Boolean(r?.[key]);
const filled = (f: FormValues, key: string) => typeof f[key] === 'string' && (f[key] as string).trim() !== '';
const text = (f: FormValues, key: string) => (typeof f[key] === 'string' ? (f[key] as string).trim() : '');

export const EDITORS: Record<string, EditorSpec> = {
  address: {
    title: (e) => (e ? 'Edit address' : 'Add address'),
    description: 'Home, current and permanent addresses for this employee.',
    fields: () => [
      { key: 'type', label: 'Type', kind: 'select', choices: codes('home', 'current', 'permanent', 'work', 'other') },
      { key: 'line1', label: 'Line 1 *' }, { key: 'line2', label: 'Line 2' }, { key: 'city', label: 'City' }, { key: 'state', label: 'State' },
      { key: 'postalCode', label: 'Postal code' }, { key: 'country', label: 'Country' }, { key: 'isPrimary', label: 'Primary address', kind: 'check' },
    ],
    form: (r) => ({ type: s(r, 'type', 'home'), line1: s(r, 'line1'), line2: s(r, 'line2'), city: s(r, 'city'), state: s(r, 'state'), postalCode: s(r, 'postalCode'), country: s(r, 'country'), isPrimary: b(r, 'isPrimary') }),
    body: (f) => filledOnly(f, ['type', 'line1', 'line2', 'city', 'state', 'postalCode', 'country', 'isPrimary']),
    valid: (f) => filled(f, 'line1'),
  },
  contact: {
    title: (e) => (e ? 'Edit emergency contact' : 'Add emergency contact'),
    description: 'People to reach if something happens to this employee.',
    fields: () => [
      { key: 'name', label: 'Name *' }, { key: 'relationship', label: 'Relationship', placeholder: 'e.g. Spouse' }, { key: 'phone', label: 'Phone *' },
      { key: 'email', label: 'Email', kind: 'email' }, { key: 'isPrimary', label: 'Primary contact', kind: 'check' },
    ],
    form: (r) => ({ name: s(r, 'name'), relationship: s(r, 'relationship'), phone: s(r, 'phone'), email: s(r, 'email'), isPrimary: b(r, 'isPrimary') }),
    body: (f) => filledOnly(f, ['name', 'relationship', 'phone', 'email', 'isPrimary']),
    valid: (f) => filled(f, 'name') && filled(f, 'phone'),
  },
  family: {
    title: (e) => (e ? 'Edit family member' : 'Add family member'),
    description: 'Family members and dependents for this employee.',
    fields: () => [{ key: 'name', label: 'Name *' }, { key: 'relationship', label: 'Relationship', placeholder: 'e.g. Spouse' }, { key: 'dateOfBirth', label: 'Date of birth', kind: 'date' }],
    form: (r) => ({ name: s(r, 'name'), relationship: s(r, 'relationship'), dateOfBirth: s(r, 'dateOfBirth').slice(0, 10) }),
    body: (f) => ({ ...filledOnly(f, ['name', 'relationship']), dateOfBirth: text(f, 'dateOfBirth') || null }),
    valid: (f) => filled(f, 'name'),
  },
  education: {
    title: (e) => (e ? 'Edit education' : 'Add education'),
    description: 'Schools, degrees and fields of study for this employee.',
    fields: () => [
      { key: 'schoolName', label: 'School / institution' }, { key: 'degree', label: 'Degree', placeholder: 'e.g. B.Tech' }, { key: 'fieldOfStudy', label: 'Field of study' },
      { key: 'completionYear', label: 'Completion year', kind: 'number' }, { key: 'notes', label: 'Notes' },
    ],
    form: (r) => ({ schoolName: s(r, 'schoolName'), degree: s(r, 'degree'), fieldOfStudy: s(r, 'fieldOfStudy'), completionYear: s(r, 'completionYear'), notes: s(r, 'notes') }),
    body: (f) => ({ ...filledOnly(f, ['schoolName', 'degree', 'fieldOfStudy', 'notes']), completionYear: numberOrNull(text(f, 'completionYear')) }),
    valid: (f) => filled(f, 'schoolName') || filled(f, 'degree'),
  },
  experience: {
    title: (e) => (e ? 'Edit experience' : 'Add experience'),
    description: 'Past and current roles held by this employee.',
    fields: () => [
      { key: 'occupation', label: 'Role / occupation *' }, { key: 'company', label: 'Company' }, { key: 'durationYears', label: 'Duration (years)', kind: 'number', step: '0.5' },
      { key: 'isCurrent', label: 'Current role', kind: 'check' }, { key: 'summary', label: 'Summary' },
    ],
    form: (r) => ({ occupation: s(r, 'occupation'), company: s(r, 'company'), durationYears: s(r, 'durationYears'), isCurrent: b(r, 'isCurrent'), summary: s(r, 'summary') }),
    body: (f) => ({ ...filledOnly(f, ['occupation', 'company', 'summary', 'isCurrent']), durationYears: numberOrNull(text(f, 'durationYears')) }),
    valid: (f) => filled(f, 'occupation'),
  },
  bank: {
    title: (e) => (e ? 'Edit bank account' : 'Add bank account'),
    description: 'Salary payout accounts. Account numbers are stored securely and masked for most viewers.',
    fields: (editing) => [
      { key: 'accountHolderName', label: 'Account holder name' }, { key: 'bankName', label: 'Bank name *' },
      { key: 'accountNumber', label: editing ? 'Account number' : 'Account number *', placeholder: editing ? 'Leave blank to keep existing' : undefined },
      { key: 'branch', label: 'Branch' }, { key: 'ifsc', label: 'IFSC' }, { key: 'swift', label: 'SWIFT' },
      { key: 'accountType', label: 'Account type', kind: 'select', choices: codes('savings', 'current', 'salary', 'other') },
      { key: 'currency', label: 'Currency', kind: 'select', choices: CURRENCIES.map((c) => ({ value: c, label: c })) },
      { key: 'status', label: 'Status', kind: 'select', choices: codes('active', 'inactive') }, { key: 'isPrimary', label: 'Primary account', kind: 'check' },
    ],
    form: (r) => bankForm(r as BankAccount | null),
    body: (f) => bankBody(f),
    valid: (f, editing) => bankValid(f, !editing),
  },
  statutory: {
    title: () => 'Statutory details',
    description: 'Tax and social-security identifiers. Values are masked for most viewers.',
    fields: () => [
      { key: 'countryCode', label: 'Country code *', placeholder: 'IN' }, { key: 'taxId', label: 'Tax ID (PAN)' }, { key: 'taxRegime', label: 'Tax regime', placeholder: 'e.g. new' },
      { key: 'pfNumber', label: 'PF number' }, { key: 'esiNumber', label: 'ESI number' }, { key: 'aadhaarNumber', label: 'Aadhaar number' },
      { key: 'passportNumber', label: 'Passport number' }, { key: 'ptState', label: 'PT state' },
    ],
    // Masked values are never put back into the form: an identifier is typed anew or left empty.
    form: (r) => Object.fromEntries(['countryCode', 'taxId', 'taxRegime', 'pfNumber', 'esiNumber', 'aadhaarNumber', 'passportNumber', 'ptState'].map((k) => [k, s(r, k, k === 'countryCode' ? 'IN' : '').includes('•') ? '' : s(r, k, k === 'countryCode' ? 'IN' : '')])),
    body: (f) => statutoryBody(f),
    valid: (f) => filled(f, 'countryCode'),
  },
  skill: {
    title: (e, r) => (e ? `Edit ${String((r?.skill as { name?: string } | undefined)?.name ?? 'skill')}` : 'Add skill'),
    description: 'Type a skill name — new skills are added to the organisation catalogue automatically.',
    fields: () => [
      { key: 'skillName', label: 'Skill *', placeholder: 'Type a skill, e.g. React', createOnly: true },
      { key: 'proficiency', label: 'Proficiency', kind: 'select', choices: codes('beginner', 'intermediate', 'advanced', 'expert') },
      { key: 'yearsExperience', label: 'Years of experience', kind: 'number' }, { key: 'certifiedAt', label: 'Certified on', kind: 'date' },
    ],
    form: (r) => ({ skillName: '', proficiency: s(r, 'proficiency', 'intermediate'), yearsExperience: s(r, 'yearsExperience'), certifiedAt: s(r, 'certifiedAt').slice(0, 10) }),
    body: (f, editing) => (editing ? skillUpdateBody(f) : skillCreateBody(f)),
    valid: (f, editing) => editing || filled(f, 'skillName'),
  },
};

export interface RecordEditorProps {
  spec: EditorSpec;
  record: Record<string, unknown> | null;
  /** Editing an existing record (the statutory profile is always put whole). */
  editing: boolean;
  onSave: (body: Record<string, unknown>) => Promise<unknown>;
  onClose: () => void;
  /** The skills editor's suggestions. */
  catalogue?: readonly Skill[];
  profile?: EmployeeProfile;
}

export function RecordEditor({ spec, record, editing, onSave, onClose, catalogue, profile }: RecordEditorProps) {
  const [form, setForm] = useState<FormValues>(() => spec.form(record));
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  useEffect(() => setForm(spec.form(record)), [spec, record]);
  const save = async () => {
    setSaving(true);
    setError(null);
    try {
      await onSave(spec.body(form, editing));
      onClose();
    } catch (e) {
      setError(humanizeError(e, "Couldn't save. Try again."));
    } finally {
      setSaving(false);
    }
  };
  const suggestions = catalogue && profile ? skillSuggestions(catalogue, profile.skills, String(form.skillName ?? '')) : [];
  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <DialogContent className="max-h-[90vh] overflow-y-auto">
        <DialogHeader>
          <DialogTitle>{spec.title(editing, record)}</DialogTitle>
          <DialogDescription>{spec.description}</DialogDescription>
        </DialogHeader>
        <div className="flex flex-col gap-3">
          {spec.fields(editing)
            .filter((f) => !(f.createOnly && editing))
            .map((f) => {
              const value = form[f.key];
              const set = (v: string | boolean) => setForm((old) => ({ ...old, [f.key]: v }));
              if (f.kind === 'check') return <CheckField key={f.key} label={f.label} checked={value === true} onChange={set} />;
              if (f.kind === 'select') return <SelectField key={f.key} label={f.label} value={String(value ?? '')} onChange={set} choices={f.choices ?? []} />;
              return (
                <div key={f.key}>
                  <TextField label={f.label} type={f.kind ?? 'text'} step={f.step} placeholder={f.placeholder} value={String(value ?? '')} onChange={set} />
                  {f.key === 'skillName' && suggestions.length > 0 && (
                    <ul className="mt-1 flex flex-wrap gap-1" aria-label="Suggestions">
                      {suggestions.slice(0, 8).map((name) => (
                        <li key={name}>
                          <button type="button" className="rounded-full border border-border px-2 py-0.5 text-xs" onClick={() => set(name)}>
                            {name}
                          </button>
                        </li>
                      ))}
                    </ul>
                  )}
                </div>
              );
            })}
        </div>
        {error && (
          <p role="alert" className="text-sm text-error">
            {error}
          </p>
        )}
        <div className="flex justify-end gap-2">
          <Button variant="ghost" onClick={onClose}>
            Cancel
          </Button>
          <Button disabled={saving || !spec.valid(form, editing)} onClick={() => void save()}>
            Save
          </Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}
