import { describe, expect, it } from 'vitest';
import { bankBody, bankForm, bankValid, masterBody, masterValid, skillCreateBody, skillSuggestions, skillUpdateBody, statutoryBody } from './profile_bodies';

describe('bank account', () => {
  it('a masked number is left blank on edit; saving without typing sends no number', () => {
    const form = bankForm({ id: 'b1', bankName: 'HDFC', accountNumber: '••••1234', ifsc: '' });
    expect(form.accountNumber).toBe('');
    const body = bankBody(form);
    expect(body).not.toHaveProperty('accountNumber');
    expect(body).not.toHaveProperty('ifsc');
    expect(body).toMatchObject({ bankName: 'HDFC', accountType: 'savings', currency: 'INR', status: 'active', isPrimary: false });
    expect(bankValid(form, false)).toBe(true);
  });
  it('adding needs a number', () => {
    const form = bankForm(null);
    form.bankName = 'HDFC';
    expect(bankValid(form, true)).toBe(false);
    form.accountNumber = '1234';
    expect(bankValid(form, true)).toBe(true);
  });
});

describe('statutory, skills and masters', () => {
  it('statutory sends each empty identifier as null', () =>
    expect(statutoryBody({ countryCode: ' IN ', taxId: ' ABCDE1234F ', pfNumber: '' })).toEqual({ countryCode: 'IN', taxId: 'ABCDE1234F', taxRegime: null, pfNumber: null, esiNumber: null, aadhaarNumber: null, passportNumber: null, ptState: null }));
  it('skill create leaves empties out; update sends nulls', () => {
    expect(skillCreateBody({ skillName: ' React ', proficiency: 'expert', yearsExperience: '', certifiedAt: '' })).toEqual({ skillName: 'React', proficiency: 'expert' });
    expect(skillUpdateBody({ proficiency: '', yearsExperience: '3', certifiedAt: '' })).toEqual({ proficiency: null, yearsExperience: 3, certifiedAt: null });
  });
  it('suggestions leave out the skills already held', () =>
    expect(skillSuggestions([{ name: 'React' }, { name: 'Rust' }], [{ skill: { name: ' react ' } }], 'r')).toEqual(['Rust']));
  it.each<[string, Parameters<typeof masterBody>[0], Record<string, string>, Record<string, unknown>]>([
    ['a cleared city sends no member', 'location', { name: ' HQ ', city: '', country: 'IN' }, { name: 'HQ', country: 'IN' }],
    ['a rank of "3" is the number 3', 'job-grade', { name: 'G1', rank: '3' }, { name: 'G1', rank: 3 }],
  ])('%s', (_n, kind, form, want) => expect(masterBody(kind, form)).toEqual(want));
  it('a cost centre needs code and name', () => {
    expect(masterValid('cost-centre', { code: 'CC1', name: ' ' })).toBe(false);
    expect(masterValid('cost-centre', { code: 'CC1', name: 'Ops' })).toBe(true);
  });
});
