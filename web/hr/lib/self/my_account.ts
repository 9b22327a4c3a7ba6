// The bodies and checks of the four sections a member edits in place on their own account page.
import { titleCase } from '@zentrova-one/kit';
import type { EmergencyContact, Employee, EmployeeAddress } from '../../types';

export const MY_ACCOUNT_ERRORS = {
  firstName: 'First name is required.',
  addressLine: 'Address line 1 is required.',
  contact: 'Contact name and phone are required.',
};

export const RELATIONSHIPS = ['Mother', 'Father', 'Spouse', 'Sibling', 'Child', 'Guardian', 'Partner', 'Friend', 'Other'];

/** The relationship choices: a stored one outside the list first, then the list. */
export const relationshipChoices = (stored: string | null | undefined): string[] =>
  stored && !RELATIONSHIPS.includes(stored) ? [stored, ...RELATIONSHIPS] : RELATIONSHIPS;

/** The badge of the identity card: underscores as blanks, each word capitalised; "Employee" without a type. */
export const employmentBadge = (type: string | null | undefined): string => (type ? titleCase(type) : 'Employee');

export type Result<T> = { ok: true; body: T } | { ok: false; error: string };

export interface PersonalDraft {
  firstName: string;
  lastName: string;
  gender: string;
  dateOfBirth: string;
}

export interface Names {
  firstName?: string | null;
  lastName?: string | null;
}

/**
 * Personal information: the employee's change (with a record) and the user's name change, needed
 * without a record or when the trimmed names differ from the user's.
 */
export function personalSave(draft: PersonalDraft, hasEmployee: boolean, user: Names | null | undefined): Result<{ employee: Record<string, unknown> | null; user: { firstName: string; lastName: string } | null }> {
  const firstName = draft.firstName.trim();
  const lastName = draft.lastName.trim();
  if (!firstName) return { ok: false, error: MY_ACCOUNT_ERRORS.firstName };
  const employee = hasEmployee ? { firstName, lastName, gender: draft.gender || null, dateOfBirth: draft.dateOfBirth || null } : null;
  const differs = firstName !== (user?.firstName ?? '').trim() || lastName !== (user?.lastName ?? '').trim();
  return { ok: true, body: { employee, user: !hasEmployee || differs ? { firstName, lastName } : null } };
}

export const contactBody = (phone: string, personalEmail: string) => ({ phone: phone.trim() || null, personalEmail: personalEmail.trim() || null });

export type AddressDraft = Record<'line1' | 'line2' | 'city' | 'state' | 'postalCode' | 'country', string>;

export const addressDraftOf = (a: EmployeeAddress | null): AddressDraft => ({
  line1: a?.line1 ?? '', line2: a?.line2 ?? '', city: a?.city ?? '', state: a?.state ?? '', postalCode: a?.postalCode ?? '', country: a?.country ?? '',
});

/** The primary address's change, or a new primary home address; empty optional parts are left out. */
export function addressSave(draft: AddressDraft, primary: EmployeeAddress | null): Result<{ id: string | null; body: Record<string, unknown> }> {
  const line1 = draft.line1.trim();
  if (!line1) return { ok: false, error: MY_ACCOUNT_ERRORS.addressLine };
  const body: Record<string, unknown> = { line1 };
  for (const key of ['line2', 'city', 'state', 'postalCode', 'country'] as const) if (draft[key].trim()) body[key] = draft[key].trim();
  return { ok: true, body: primary ? { id: primary.id, body } : { id: null, body: { type: 'home', isPrimary: true, ...body } } };
}

export interface ContactDraft {
  name: string;
  relationship: string;
  phone: string;
}

/** The primary contact, else the employee's flat contact fields. */
export const contactDraftOf = (c: EmergencyContact | null, employee: Employee | null): ContactDraft =>
  c ? { name: c.name ?? '', relationship: c.relationship ?? '', phone: c.phone ?? '' } : { name: employee?.emergencyContactName ?? '', relationship: '', phone: employee?.emergencyContactPhone ?? '' };

export function emergencySave(draft: ContactDraft, primary: EmergencyContact | null): Result<{ id: string | null; body: Record<string, unknown> }> {
  const name = draft.name.trim();
  const phone = draft.phone.trim();
  if (!name || !phone) return { ok: false, error: MY_ACCOUNT_ERRORS.contact };
  const body = { name, ...(draft.relationship ? { relationship: draft.relationship } : {}), phone, isPrimary: true };
  return { ok: true, body: { id: primary?.id ?? null, body } };
}
