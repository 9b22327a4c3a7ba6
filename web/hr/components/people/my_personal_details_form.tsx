// "Edit my details": the personal fields a member changes on their own employee record.
import { useState } from 'react';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, GENDER_OPTIONS } from '@zentrova-one/ui';
import { humanizeError } from '../../../app/api';
import { useUpdateMyEmployee } from '../../queries';
import type { Employee } from '../../types';
import { SelectField, TextField } from './fields';

export const MY_DETAILS_TEXT = {
  title: 'Edit my details',
  description: 'Update your personal details. Role, team and compensation are managed by HR.',
  save: 'Save',
  cancel: 'Cancel',
  failed: "Couldn't save your details.",
};

const KEYS = ['firstName', 'lastName', 'phone', 'personalEmail', 'dateOfBirth', 'gender', 'address', 'emergencyContactName', 'emergencyContactPhone'] as const;
type Key = (typeof KEYS)[number];

/** Names trimmed; every other field trimmed or null. */
export function myDetailsBody(form: Record<Key, string>): Record<string, unknown> {
  const body: Record<string, unknown> = {};
  for (const key of KEYS) body[key] = key === 'firstName' || key === 'lastName' ? form[key].trim() : form[key].trim() || null;
  // A record keeps its last name: an emptied one is not sent.
  if (!body.lastName) delete body.lastName;
  return body;
}

export function MyPersonalDetailsForm({ employee, onClose }: { employee: Employee; onClose: () => void }) {
  const [form, setForm] = useState<Record<Key, string>>(() =>
    Object.fromEntries(KEYS.map((k) => [k, k === 'dateOfBirth' ? String(employee.dateOfBirth ?? '').slice(0, 10) : String(employee[k] ?? '')])) as Record<Key, string>,
  );
  const [error, setError] = useState<string | null>(null);
  const update = useUpdateMyEmployee();
  const set = (key: Key) => (v: string) => setForm((f) => ({ ...f, [key]: v }));
  const save = async () => {
    setError(null);
    try {
      await update.mutateAsync(myDetailsBody(form));
      onClose();
    } catch (e) {
      setError(humanizeError(e, MY_DETAILS_TEXT.failed));
    }
  };
  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <DialogContent className="max-h-[90vh] overflow-y-auto">
        <DialogHeader>
          <DialogTitle>{MY_DETAILS_TEXT.title}</DialogTitle>
          <DialogDescription>{MY_DETAILS_TEXT.description}</DialogDescription>
        </DialogHeader>
        <div className="grid grid-cols-1 gap-3 sm:grid-cols-2">
          <TextField label="First name *" value={form.firstName} onChange={set('firstName')} />
          <TextField label="Last name" value={form.lastName} onChange={set('lastName')} />
          <TextField label="Phone" value={form.phone} onChange={set('phone')} />
          <TextField label="Personal email" type="email" value={form.personalEmail} onChange={set('personalEmail')} />
          <TextField label="Birthday" type="date" value={form.dateOfBirth} onChange={set('dateOfBirth')} />
          <SelectField label="Gender" value={form.gender} onChange={set('gender')} choices={[{ value: '', label: 'None' }, ...GENDER_OPTIONS.map((g) => ({ value: g.value, label: g.label }))]} />
          <TextField className="sm:col-span-2" label="Address" value={form.address} onChange={set('address')} />
          <TextField label="Emergency contact name" value={form.emergencyContactName} onChange={set('emergencyContactName')} />
          <TextField label="Emergency contact phone" value={form.emergencyContactPhone} onChange={set('emergencyContactPhone')} />
        </div>
        {error && (
          <p role="alert" className="text-sm text-error">
            {error}
          </p>
        )}
        <div className="flex justify-end gap-2">
          <Button variant="ghost" onClick={onClose}>
            {MY_DETAILS_TEXT.cancel}
          </Button>
          <Button disabled={!form.firstName.trim() || update.isPending} onClick={() => void save()}>
            {MY_DETAILS_TEXT.save}
          </Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}
