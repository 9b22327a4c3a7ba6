import { describe, expect, it } from 'vitest';
import type { Designation, Employee } from '../../types';
import { canonicalSalary, createBody, designationAfterDepartment, designationsFor, editBody, emptyForm, formOf, salaryOf, type EmployeeForm } from './editor';

const paid: Employee = { id: 'e1', firstName: 'Ana', lastName: 'Ray', status: 'active', employmentType: 'full_time', phone: '+1', salary: { base: 1000, hra: null, currency: 'INR', pfEnabled: true, esiEnabled: true } };

describe('salary', () => {
  const form = (f: Partial<EmployeeForm>) => ({ ...emptyForm(), ...f });
  it.each<[string, Partial<EmployeeForm>, boolean, unknown]>([
    ['not a pay viewer: none', { base: '100' }, false, null],
    ['a base of 0: none', { base: '0' }, true, null],
    ['an unreadable base: none', { base: 'abc' }, true, null],
    ['an HRA of -5 is dropped, the rest sent', { base: '100', hra: '-5', specialAllowance: '20', otherAllowances: 'x' }, true, { base: 100, specialAllowance: 20, pfEnabled: true, esiEnabled: true, currency: 'INR' }],
    ['an empty currency is INR', { base: '100', currency: '' }, true, { base: 100, pfEnabled: true, esiEnabled: true, currency: 'INR' }],
  ])('%s', (_n, f, viewer, want) => expect(salaryOf(form(f), viewer)).toEqual(want));

  it('compares with null members dropped and keys sorted', () => {
    expect(canonicalSalary({ currency: 'INR', base: 1, hra: null })).toBe(canonicalSalary({ base: 1, currency: 'INR' }));
  });
});

describe('edit body', () => {
  it.each<[string, (f: EmployeeForm) => void, boolean, Record<string, unknown> | 'absent']>([
    ['untouched pay sends no salary', () => {}, true, 'absent'],
    ['a non-viewer never sends salary', (f) => (f.base = '5000'), false, 'absent'],
    ['a removed base sends null', (f) => (f.base = ''), true, { salary: null }],
    ['a changed base sends the salary', (f) => (f.base = '1200'), true, { salary: { base: 1200, currency: 'INR', pfEnabled: true, esiEnabled: true } }],
  ])('%s', (_n, change, viewer, want) => {
    const f = formOf(paid);
    change(f);
    const body = editBody(f, paid, viewer);
    if (want === 'absent') expect(body).not.toHaveProperty('salary');
    else expect(body).toMatchObject(want);
  });

  it('sends cleared fields as null and leaves unset ids out', () => {
    const f = formOf(paid);
    f.phone = '';
    f.firstName = '  Ana ';
    const body = editBody(f, paid, false);
    expect(body).toMatchObject({ firstName: 'Ana', phone: null, departmentId: null, status: 'active', employmentType: 'full_time' });
    expect(body).not.toHaveProperty('userId');
  });
});

describe('create body', () => {
  it('leaves empties out, is active, and suppresses onboarding unless asked', () => {
    const body = createBody({ ...emptyForm(), firstName: ' Ana ', lastName: 'Ray', base: '0' }, true);
    expect(body).toEqual({ firstName: 'Ana', lastName: 'Ray', employmentType: 'full_time', status: 'active', suppressLifecycleAutomation: true });
  });
});

describe('designation on a department change', () => {
  const designations: Designation[] = [{ id: 'x', title: 'X', departmentId: 'A' }, { id: 'y', title: 'Y', departmentId: null }, { id: 'z', title: 'Z', departmentId: 'B' }];
  it.each([
    ['X of A cleared by B', 'x', 'B', ''],
    ['X of A kept by A', 'x', 'A', 'x'],
    ['Y without a department survives', 'y', 'B', 'y'],
    ['nothing chosen stays nothing', '', 'B', ''],
  ])('%s', (_n, chosen, department, want) => expect(designationAfterDepartment(designations, chosen, department)).toBe(want));
  it('offers those without a department and of the chosen one; all when none', () => {
    expect(designationsFor(designations, 'B').map((d) => d.id)).toEqual(['y', 'z']);
    expect(designationsFor(designations, '')).toHaveLength(3);
  });
});
