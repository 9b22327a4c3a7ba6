import { describe, expect, it } from 'vitest';
import type { Employee, EmployeeProfile } from '../../types';
import { completeness, profileChecklist } from './profile_checklist';

const employee: Employee = {
  id: 'e1', firstName: 'Mike', lastName: 'Member', avatarFileId: 'f1', gender: 'male', dateOfBirth: '1990-04-02', phone: '+91 98', personalEmail: 'mike@home.test', address: '1 Main St',
};
const bare: EmployeeProfile = { addresses: [], emergencyContacts: [], familyMembers: [], educations: [], workExperiences: [], skills: [] };
const user = { firstName: 'Mike', lastName: 'Member', avatarFileId: null };

describe('profile completeness', () => {
  it.each([
    ['documents not loaded, no bank or statutory members', { user, employee, profile: bare, documents: undefined }, 11, 64],
    ['one document loaded', { user, employee, profile: bare, documents: [{}] }, 12, 67],
    ['no employee record, no photo, both names', { user, employee: null, profile: undefined, documents: undefined }, 2, 50],
    ['bank and statutory members present, empty', { user, employee, profile: { ...bare, bankAccounts: [], statutoryProfile: null }, documents: [] }, 14, 50],
    ['no items done and no names', { user: { firstName: ' ', lastName: '' }, employee: null, profile: undefined, documents: undefined }, 2, 0],
  ])('%s', (_case, input, count, percent) => {
    const items = profileChecklist(input);
    expect(items).toHaveLength(count);
    expect(completeness(items)).toBe(percent);
  });

  it('lists the items in order and counts profile items as not done while the profile loads', () => {
    const items = profileChecklist({ user, employee: { ...employee, address: null }, profile: undefined, documents: undefined });
    expect(items.map((i) => i.label)).toEqual(['Profile photo', 'Full name', 'Gender', 'Date of birth', 'Phone number', 'Personal email', 'Address', 'Emergency contact', 'Education', 'Work experience', 'Skills']);
    expect(items.find((i) => i.label === 'Address')!.done).toBe(false);
    const loaded = profileChecklist({ user, employee: { ...employee, address: null }, profile: { ...bare, addresses: [{ id: 'a', type: 'home', line1: 'x' }] as EmployeeProfile['addresses'] }, documents: undefined });
    expect(loaded.find((i) => i.label === 'Address')!.done).toBe(true);
  });

  it('takes the names of the employee record over the user’s', () => {
    const items = profileChecklist({ user, employee: { ...employee, lastName: '' }, profile: bare, documents: undefined });
    expect(items.find((i) => i.label === 'Full name')!.done).toBe(false);
  });
});
