// The four sections a member edits in place on their account page, one at a time; the page's
// "Save Changes" and "Cancel" act on the one being edited.
import { useState, type ReactNode } from 'react';
import { Pencil } from 'lucide-react';
import { Button, GENDER_OPTIONS } from '@zentrova-one/ui';
import { useUpdateProfile } from '../../../app/query';
import * as q from '../../queries';
import { primaryOf } from '../../lib/people/profile_bodies';
import {
  addressDraftOf, addressSave, contactBody, contactDraftOf, emergencySave, personalSave, relationshipChoices,
  type AddressDraft, type ContactDraft, type PersonalDraft, type Result,
} from '../../lib/self/my_account';
import type { Employee, EmployeeProfile } from '../../types';
import { SelectField, TextField } from '../people/fields';

export type InlineSection = 'personal' | 'contact' | 'address' | 'emergency';

export const INLINE_TEXT = {
  personal: 'Personal Information',
  contact: 'Contact Information',
  address: 'Address',
  emergency: 'Emergency Contact',
  failed: {
    personal: "Couldn't save your details.",
    contact: "Couldn't save your contact details.",
    address: "Couldn't save your address.",
    emergency: "Couldn't save your emergency contact.",
  } satisfies Record<InlineSection, string>,
};

interface Drafts {
  personal: PersonalDraft;
  contact: { phone: string; personalEmail: string };
  address: AddressDraft;
  emergency: ContactDraft;
}

export interface OwnUser {
  id: string;
  firstName?: string | null;
  lastName?: string | null;
}

function draftsOf(user: OwnUser | undefined, employee: Employee | null, profile: EmployeeProfile | undefined): Drafts {
  const named = employee ?? user;
  return {
    personal: { firstName: named?.firstName ?? '', lastName: named?.lastName ?? '', gender: employee?.gender ?? '', dateOfBirth: String(employee?.dateOfBirth ?? '').slice(0, 10) },
    contact: { phone: employee?.phone ?? '', personalEmail: employee?.personalEmail ?? '' },
    address: addressDraftOf(primaryOf(profile?.addresses)),
    emergency: contactDraftOf(primaryOf(profile?.emergencyContacts), employee),
  };
}

/** Which section is being edited, its draft, and its save (which answers an error text, or null when saved). */
export function useInlineEditing(user: OwnUser | undefined, employee: Employee | null, profile: EmployeeProfile | undefined) {
  const [editing, setEditing] = useState<InlineSection | null>(null);
  const [drafts, setDrafts] = useState<Drafts>(() => draftsOf(user, employee, profile));
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const updateMe = q.useUpdateMyEmployee();
  const updateUser = useUpdateProfile();
  const createAddress = q.useCreateEmployeeAddress();
  const updateAddress = q.useUpdateEmployeeAddress();
  const createContact = q.useCreateEmployeeEmergencyContact();
  const updateContact = q.useUpdateEmployeeEmergencyContact();

  const start = (section: InlineSection) => {
    setDrafts(draftsOf(user, employee, profile));
    setError(null);
    setEditing(section);
  };
  const cancel = () => {
    setEditing(null);
    setError(null);
  };
  const set = <S extends InlineSection>(section: S, key: keyof Drafts[S]) => (value: string) =>
    setDrafts((d) => ({ ...d, [section]: { ...d[section], [key]: value } }));

  const run = async <T,>(section: InlineSection, checked: Result<T>, act: (body: T) => Promise<unknown>) => {
    if (!checked.ok) return setError(checked.error);
    setSaving(true);
    setError(null);
    try {
      await act(checked.body);
      setEditing(null);
    } catch {
      setError(INLINE_TEXT.failed[section]);
    } finally {
      setSaving(false);
    }
  };

  const save = async () => {
    const employeeId = employee?.id ?? '';
    switch (editing) {
      case 'personal':
        return run('personal', personalSave(drafts.personal, Boolean(employee), user), async ({ employee: change, user: names }) => {
          if (change) await updateMe.mutateAsync(change);
          if (names) await updateUser.mutateAsync(names);
        });
      case 'contact':
        return run('contact', { ok: true, body: contactBody(drafts.contact.phone, drafts.contact.personalEmail) }, (body) => updateMe.mutateAsync(body));
      case 'address':
        return run('address', addressSave(drafts.address, primaryOf(profile?.addresses)), ({ id, body }) =>
          id ? updateAddress.mutateAsync({ employeeId, id, body }) : createAddress.mutateAsync({ employeeId, body }));
      case 'emergency':
        return run('emergency', emergencySave(drafts.emergency, primaryOf(profile?.emergencyContacts)), ({ id, body }) =>
          id ? updateContact.mutateAsync({ employeeId, id, body }) : createContact.mutateAsync({ employeeId, body }));
      default:
        return undefined;
    }
  };

  return { editing, drafts, set, start, cancel, save, saving, error };
}

export type InlineEditing = ReturnType<typeof useInlineEditing>;

function Card({ section, editing, children, facts }: { section: InlineSection; editing: InlineEditing; children: ReactNode; facts: Array<[string, string | null | undefined]> }) {
  const open = editing.editing === section;
  return (
    <section className="rounded-lg border border-border bg-surface p-4" aria-label={INLINE_TEXT[section]}>
      <div className="mb-2 flex items-center justify-between">
        <h3 className="font-semibold">{INLINE_TEXT[section]}</h3>
        <Button variant="ghost" size="icon" className="size-7" aria-label={`Edit ${INLINE_TEXT[section]}`} disabled={editing.editing !== null} onClick={() => editing.start(section)}>
          <Pencil aria-hidden />
        </Button>
      </div>
      {open ? (
        <div className="grid grid-cols-1 gap-3 sm:grid-cols-2">{children}</div>
      ) : (
        <dl className="grid grid-cols-1 gap-2 sm:grid-cols-2">
          {facts.map(([label, value]) => (
            <div key={label}>
              <dt className="text-xs text-text-muted">{label.replace(/ \*$/, '')}</dt>
              <dd className="text-sm">{value || '—'}</dd>
            </div>
          ))}
        </dl>
      )}
      {open && editing.error && (
        <p role="alert" className="mt-2 text-sm text-error">
          {editing.error}
        </p>
      )}
    </section>
  );
}

const genderLabel = (value: string | null | undefined) => GENDER_OPTIONS.find((g) => g.value === value)?.label ?? value ?? '';

export function PersonalCard({ editing, employee, user }: { editing: InlineEditing; employee: Employee | null; user: OwnUser | undefined }) {
  const d = editing.drafts.personal;
  const named = employee ?? user;
  const facts: Array<[string, string | null | undefined]> = [['First Name', named?.firstName], ['Last Name', named?.lastName]];
  if (employee) facts.push(['Gender', genderLabel(employee.gender)], ['Date of Birth', employee.dateOfBirth?.slice(0, 10)]);
  return (
    <Card section="personal" editing={editing} facts={facts}>
      <TextField label="First Name *" value={d.firstName} onChange={editing.set('personal', 'firstName')} />
      <TextField label="Last Name *" value={d.lastName} onChange={editing.set('personal', 'lastName')} />
      {employee && (
        <>
          <SelectField label="Gender *" value={d.gender} onChange={editing.set('personal', 'gender')} choices={[{ value: '', label: '—' }, ...GENDER_OPTIONS.map((g) => ({ value: g.value, label: g.label }))]} />
          <TextField label="Date of Birth" type="date" value={d.dateOfBirth} onChange={editing.set('personal', 'dateOfBirth')} />
        </>
      )}
    </Card>
  );
}

export function ContactCard({ editing, employee }: { editing: InlineEditing; employee: Employee }) {
  const d = editing.drafts.contact;
  return (
    <Card section="contact" editing={editing} facts={[['Phone', employee.phone], ['Personal Email', employee.personalEmail]]}>
      <TextField label="Phone *" value={d.phone} placeholder="+91 00000 00000" onChange={editing.set('contact', 'phone')} />
      <TextField label="Personal Email *" type="email" value={d.personalEmail} onChange={editing.set('contact', 'personalEmail')} />
    </Card>
  );
}

export function AddressCard({ editing, profile, employee }: { editing: InlineEditing; profile: EmployeeProfile; employee: Employee }) {
  const d = editing.drafts.address;
  const a = primaryOf(profile.addresses);
  const facts: Array<[string, string | null | undefined]> = a
    ? [['Address Line 1', a.line1], ['Address Line 2', a.line2], ['City', a.city], ['State / Province', a.state], ['Postal Code', a.postalCode], ['Country', a.country]]
    : [['Address', employee.address]];
  return (
    <Card section="address" editing={editing} facts={facts}>
      <TextField className="sm:col-span-2" label="Address Line 1 *" value={d.line1} onChange={editing.set('address', 'line1')} />
      <TextField className="sm:col-span-2" label="Address Line 2" value={d.line2} onChange={editing.set('address', 'line2')} />
      <TextField label="City *" value={d.city} onChange={editing.set('address', 'city')} />
      <TextField label="State / Province *" value={d.state} onChange={editing.set('address', 'state')} />
      <TextField label="Postal Code *" value={d.postalCode} onChange={editing.set('address', 'postalCode')} />
      <TextField label="Country *" value={d.country} onChange={editing.set('address', 'country')} />
    </Card>
  );
}

export function EmergencyCard({ editing, profile, employee }: { editing: InlineEditing; profile: EmployeeProfile; employee: Employee }) {
  const d = editing.drafts.emergency;
  const shown = contactDraftOf(primaryOf(profile.emergencyContacts), employee);
  return (
    <Card section="emergency" editing={editing} facts={[['Contact Name', shown.name], ['Relationship', shown.relationship], ['Phone', shown.phone]]}>
      <TextField label="Contact Name *" value={d.name} onChange={editing.set('emergency', 'name')} />
      <SelectField
        label="Relationship *"
        value={d.relationship}
        onChange={editing.set('emergency', 'relationship')}
        choices={[{ value: '', label: '—' }, ...relationshipChoices(d.relationship).map((r) => ({ value: r, label: r }))]}
      />
      <TextField label="Phone *" value={d.phone} onChange={editing.set('emergency', 'phone')} />
    </Card>
  );
}
