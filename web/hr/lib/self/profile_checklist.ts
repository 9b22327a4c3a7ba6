// How complete a member's own profile is: the checklist items in order and the rounded share done.
import { percentOf } from '@zentrova-one/kit';
import type { Employee, EmployeeProfile } from '../../types';

export interface ChecklistUser {
  firstName?: string | null;
  lastName?: string | null;
  avatarFileId?: string | null;
}

export interface ChecklistItem {
  label: string;
  done: boolean;
}

export interface ChecklistInput {
  user: ChecklistUser | null | undefined;
  /** The own employee record; null when none is linked. */
  employee: Employee | null;
  /** The own profile; undefined while it loads (its items are then not done). */
  profile: EmployeeProfile | undefined;
  /** The own documents; undefined until they have loaded (the item is then left out). */
  documents: readonly unknown[] | undefined;
}

const filled = (value: string | null | undefined) => Boolean(value && value.trim());

export function profileChecklist({ user, employee, profile, documents }: ChecklistInput): ChecklistItem[] {
  const named = employee ?? user;
  const items: ChecklistItem[] = [
    { label: 'Profile photo', done: Boolean(user?.avatarFileId || employee?.avatarFileId) },
    { label: 'Full name', done: filled(named?.firstName) && filled(named?.lastName) },
  ];
  if (!employee) return items;
  const some = (list: readonly unknown[] | undefined) => Boolean(list && list.length > 0);
  items.push(
    { label: 'Gender', done: filled(employee.gender) },
    { label: 'Date of birth', done: filled(employee.dateOfBirth) },
    { label: 'Phone number', done: filled(employee.phone) },
    { label: 'Personal email', done: filled(employee.personalEmail) },
    { label: 'Address', done: some(profile?.addresses) || filled(employee.address) },
    { label: 'Emergency contact', done: some(profile?.emergencyContacts) || filled(employee.emergencyContactName) },
    { label: 'Education', done: some(profile?.educations) },
    { label: 'Work experience', done: some(profile?.workExperiences) },
    { label: 'Skills', done: some(profile?.skills) },
  );
  if (profile?.bankAccounts !== undefined) items.push({ label: 'Bank account', done: profile.bankAccounts.length > 0 });
  if (profile && profile.statutoryProfile !== undefined) items.push({ label: 'Statutory details', done: profile.statutoryProfile !== null });
  if (documents !== undefined) items.push({ label: 'Documents', done: documents.length > 0 });
  return items;
}

/** Rounded percentage of items done; 0 without items. */
export const completeness = (items: readonly ChecklistItem[]): number => percentOf(items.filter((i) => i.done).length, items.length);
