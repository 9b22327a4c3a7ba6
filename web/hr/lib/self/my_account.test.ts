import { describe, expect, it } from 'vitest';
import { addressSave, contactDraftOf, emergencySave, employmentBadge, personalSave, relationshipChoices } from './my_account';

const user = { firstName: 'Mike', lastName: 'Member' };
const draft = { firstName: ' Mike ', lastName: 'Member', gender: '', dateOfBirth: '' };

describe('personal information', () => {
  it('with names equal to the user’s changes only the employee', () => {
    expect(personalSave(draft, true, user)).toEqual({ ok: true, body: { employee: { firstName: 'Mike', lastName: 'Member', gender: null, dateOfBirth: null }, user: null } });
  });
  it('with a different last name also changes the user', () => {
    const saved = personalSave({ ...draft, lastName: 'Mills', gender: 'male' }, true, user);
    expect(saved).toMatchObject({ ok: true, body: { employee: { lastName: 'Mills', gender: 'male' }, user: { firstName: 'Mike', lastName: 'Mills' } } });
  });
  it('without an employee record changes only the user', () => {
    expect(personalSave(draft, false, user)).toEqual({ ok: true, body: { employee: null, user: { firstName: 'Mike', lastName: 'Member' } } });
  });
  it('refuses a blank first name', () => expect(personalSave({ ...draft, firstName: '  ' }, true, user)).toEqual({ ok: false, error: 'First name is required.' }));
});

describe('address', () => {
  const blank = { line1: '', line2: '', city: '', state: '', postalCode: '', country: '' };
  it.each([
    [{ ...blank, line1: ' 1 Main St ', city: 'Pune' }, null, { ok: true, body: { id: null, body: { type: 'home', isPrimary: true, line1: '1 Main St', city: 'Pune' } } }],
    [{ ...blank, line1: '2 High St' }, { id: 'a1', type: 'home', line1: 'old' }, { ok: true, body: { id: 'a1', body: { line1: '2 High St' } } }],
    [{ ...blank, city: 'Pune' }, null, { ok: false, error: 'Address line 1 is required.' }],
  ])('%j over %j', (d, primary, want) => expect(addressSave(d, primary as never)).toEqual(want));
});

describe('emergency contact', () => {
  it.each([
    [{ name: 'Asha', relationship: '', phone: '+91 1' }, null, { ok: true, body: { id: null, body: { name: 'Asha', phone: '+91 1', isPrimary: true } } }],
    [{ name: 'Asha', relationship: 'Mother', phone: '+91 1' }, { id: 'c1', name: 'x', phone: 'y' }, { ok: true, body: { id: 'c1', body: { name: 'Asha', relationship: 'Mother', phone: '+91 1', isPrimary: true } } }],
    [{ name: 'Asha', relationship: '', phone: ' ' }, null, { ok: false, error: 'Contact name and phone are required.' }],
  ])('%j over %j', (d, primary, want) => expect(emergencySave(d, primary as never)).toEqual(want));

  it('starts from the flat fields without a structured contact', () => {
    expect(contactDraftOf(null, { id: 'e', emergencyContactName: 'Ravi', emergencyContactPhone: '+91 2' })).toEqual({ name: 'Ravi', relationship: '', phone: '+91 2' });
  });

  it('offers a stored relationship outside the list first', () => {
    expect(relationshipChoices('Aunt').slice(0, 2)).toEqual(['Aunt', 'Mother']);
    expect(relationshipChoices('Mother')[0]).toBe('Mother');
  });
});

it.each([
  ['full_time', 'Full Time'],
  [null, 'Employee'],
])('the employment badge of %s reads "%s"', (type, text) => expect(employmentBadge(type)).toBe(text));
