import { describe, expect, it } from 'vitest';
import type { IcpProfile } from '../types';
import { DEFAULT_ICP_WEIGHTS, icpBody, icpFormOf, mergeWeights, newIcpForm, splitList, weightTotal, weightWarning } from './icp';

describe('weights', () => {
  it.each([
    ['nothing stored', undefined, DEFAULT_ICP_WEIGHTS, 100],
    ['two stored, the rest default', { hiring: 20, growth: 0 }, { ...DEFAULT_ICP_WEIGHTS, hiring: 20, growth: 0 }, 95],
    ['an unknown name and a text ignored', { luck: 50, hiring: '30' }, DEFAULT_ICP_WEIGHTS, 100],
    ['every one stored', { employeeFit: 10, industryFit: 10, hiring: 10, remoteOrHybrid: 10, multipleDepartments: 10, growth: 10, decisionMaker: 10, toolFragmentation: 10 }, null, 80],
  ])('%s', (_name, stored, merged, total) => {
    const weights = mergeWeights(stored as Record<string, unknown> | undefined);
    if (merged) expect(weights).toEqual(merged);
    expect(weightTotal(weights)).toBe(total);
  });

  it.each([
    [100, null],
    [95, 'Weights total 95 — recommended 100.'],
    [105, 'Weights total 105 — recommended 100.'],
  ])('a total of %s warns %j', (total, warning) => {
    expect(weightWarning(total)).toBe(warning);
  });
});

describe('lists typed as text', () => {
  it.each([
    ['India', ['India']],
    ['India, , Sri Lanka ', ['India', 'Sri Lanka']],
    [' , ,', []],
    ['', []],
  ])('%j is sent as %j', (text, list) => {
    expect(splitList(text)).toEqual(list);
  });
});

it('opens a stored profile with joined lists, an empty description and merged weights, and sends it back split', () => {
  const profile = {
    id: 'p', name: 'Gulf', description: null, isDefault: false, countries: ['UAE', 'Qatar'], cities: [], industries: ['AI'], excludedIndustries: ['Retail'], personas: ['CEO'],
    requiredSignals: ['HIRING'], keywords: [], employeeMin: 5, employeeMax: 20, maxDomainAgeYears: null, scoreThreshold: 60, weights: { hiring: 5 }, createdAt: '2026-01-01T00:00:00Z',
  } satisfies IcpProfile;
  const form = icpFormOf(profile);
  expect(form).toMatchObject({ description: '', countries: 'UAE, Qatar', excludedIndustries: 'Retail', weights: { ...DEFAULT_ICP_WEIGHTS, hiring: 5 } });
  expect(icpBody({ ...form, countries: 'UAE, , Qatar ' })).toMatchObject({ countries: ['UAE', 'Qatar'], excludedIndustries: ['Retail'], employeeMin: 5, weights: { hiring: 5, employeeFit: 25 } });
});

it('a new form starts from the defaults and shares nothing with them', () => {
  const form = newIcpForm();
  form.weights.hiring = 1;
  form.industries.push('Retail');
  expect(newIcpForm().weights.hiring).toBe(15);
  expect(newIcpForm().industries).not.toContain('Retail');
  expect(icpBody(newIcpForm())).toMatchObject({ countries: ['India'], excludedIndustries: ['Manufacturing', 'Retail', 'Hospitality'], scoreThreshold: 70, isDefault: false });
});
