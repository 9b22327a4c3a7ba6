import { describe, expect, it } from 'vitest';
import { departmentBody, designationBody } from './catalogue_editors';
import { aboutSentence, salaryText } from './employee_detail_page';
import { myDetailsBody } from './my_personal_details_form';

describe('department and designation bodies', () => {
  it.each<[string, Record<string, unknown>, Record<string, unknown>]>([
    ['create leaves an empty description out', departmentBody({ name: ' Legal ', description: ' ', isActive: true }, false), { name: 'Legal' }],
    ['edit sends it as null', departmentBody({ name: 'Legal', description: '', isActive: false }, true), { name: 'Legal', description: null, isActive: false }],
    ['a designation without a department leaves it out on create', designationBody({ title: ' Chef ', level: '', departmentId: '', isActive: true }, false), { title: 'Chef' }],
    ['and sends null on edit', designationBody({ title: 'Chef', level: '', departmentId: '', isActive: true }, true), { title: 'Chef', level: null, departmentId: null, isActive: true }],
  ])('%s', (_n, body, want) => expect(body).toEqual(want));
});

describe('detail page texts', () => {
  it.each([
    [150000, 'INR', '₹150,000.00'],
    [99.5, null, '$99.50'],
    [10, 'NOPE1', 'NOPE1 10'],
  ])('%d %s reads %s', (base, currency, want) => expect(salaryText(base, currency)).toBe(want));
  it('the about sentence fills the gaps', () =>
    expect(aboutSentence({ id: 'e', firstName: 'Ana', lastName: 'Ray', employmentType: 'part_time', joiningDate: '2026-01-05T00:00:00Z' })).toBe(
      'Ana Ray is a team member, employed as part time since 2026-01-05.',
    ));
});

describe('own details', () => {
  it('trims names, sends other empties as null and keeps a stored last name', () =>
    expect(myDetailsBody({ firstName: ' Eli ', lastName: ' ', phone: ' 1 ', personalEmail: '', dateOfBirth: '', gender: '', address: '', emergencyContactName: '', emergencyContactPhone: '' })).toEqual({
      firstName: 'Eli', phone: '1', personalEmail: null, dateOfBirth: null, gender: null, address: null, emergencyContactName: null, emergencyContactPhone: null,
    }));
});
