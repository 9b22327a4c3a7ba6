/** The ideal-customer-profile editor's form: its defaults, choice lists, weights and the body it sends. */
import type { IcpProfile } from '../types';

export const ICP_INDUSTRIES = [
  'SaaS', 'Software', 'IT Services', 'AI', 'Digital Agency', 'Technology', 'Consulting', 'Professional Services', 'Engineering', 'Manufacturing', 'Retail', 'Healthcare', 'Fintech',
] as const;

export const ICP_PERSONAS = ['Founder', 'Co-Founder', 'CEO', 'COO', 'Operations Head', 'HR Head', 'People Operations', 'CTO', 'Admin/Operations'] as const;

/** The parts of the fit score with their labels, in the editor's order. */
export const ICP_WEIGHTS = [
  ['employeeFit', 'Employee fit'],
  ['industryFit', 'Industry fit'],
  ['hiring', 'Hiring'],
  ['remoteOrHybrid', 'Remote/hybrid'],
  ['multipleDepartments', 'Departments'],
  ['growth', 'Growth'],
  ['decisionMaker', 'Decision maker'],
  ['toolFragmentation', 'Tool fragmentation'],
] as const;

export type IcpWeightName = (typeof ICP_WEIGHTS)[number][0];
export type IcpWeights = Record<IcpWeightName, number>;

export const DEFAULT_ICP_WEIGHTS: IcpWeights = {
  employeeFit: 25, industryFit: 15, hiring: 15, remoteOrHybrid: 10, multipleDepartments: 10, growth: 10, decisionMaker: 5, toolFragmentation: 10,
};

/** The editor's state: lists typed as text are kept as typed until saving. */
export interface IcpForm {
  name: string;
  description: string;
  employeeMin: number;
  employeeMax: number;
  countries: string;
  industries: string[];
  personas: string[];
  requiredSignals: string[];
  excludedIndustries: string;
  scoreThreshold: number;
  weights: IcpWeights;
  isDefault: boolean;
}

export const IcpProfileDefaults: IcpForm = {
  name: '',
  description: '',
  employeeMin: 10,
  employeeMax: 50,
  countries: 'India',
  industries: ['SaaS', 'Software', 'IT Services', 'AI', 'Digital Agency', 'Technology', 'Consulting', 'Professional Services'],
  personas: ['Founder', 'CEO', 'COO', 'HR Head', 'People Operations', 'CTO'],
  requiredSignals: [],
  excludedIndustries: 'Manufacturing, Retail, Hospitality',
  scoreThreshold: 70,
  weights: DEFAULT_ICP_WEIGHTS,
  isDefault: false,
};

/** A fresh copy of the defaults (the editor changes its form in place of nothing shared). */
export const newIcpForm = (): IcpForm => ({ ...IcpProfileDefaults, industries: [...IcpProfileDefaults.industries], personas: [...IcpProfileDefaults.personas], weights: { ...DEFAULT_ICP_WEIGHTS } });

/** The default weights overridden by the ones a profile sets (a missing or unreadable one keeps its default). */
export function mergeWeights(own: Record<string, unknown> | null | undefined): IcpWeights {
  const merged = { ...DEFAULT_ICP_WEIGHTS };
  for (const [name] of ICP_WEIGHTS) {
    const value = own?.[name];
    if (typeof value === 'number' && Number.isFinite(value)) merged[name] = value;
  }
  return merged;
}

export function weightTotal(weights: IcpWeights): number {
  return ICP_WEIGHTS.reduce((sum, [name]) => sum + (Number.isFinite(weights[name]) ? weights[name] : 0), 0);
}

/** The warning under the weights, or null when they total 100. */
export function weightWarning(total: number): string | null {
  return total === 100 ? null : `Weights total ${total} — recommended 100.`;
}

/** "India, , Sri Lanka " → ["India", "Sri Lanka"]. */
export function splitList(text: string): string[] {
  return text.split(',').map((piece) => piece.trim()).filter(Boolean);
}

/** The editor opened on a stored profile. */
export function icpFormOf(profile: IcpProfile): IcpForm {
  return {
    name: profile.name,
    description: profile.description ?? '',
    employeeMin: profile.employeeMin ?? IcpProfileDefaults.employeeMin,
    employeeMax: profile.employeeMax ?? IcpProfileDefaults.employeeMax,
    countries: profile.countries.join(', '),
    industries: [...profile.industries],
    personas: [...profile.personas],
    requiredSignals: [...profile.requiredSignals],
    excludedIndustries: profile.excludedIndustries.join(', '),
    scoreThreshold: profile.scoreThreshold,
    weights: mergeWeights(profile.weights),
    isDefault: profile.isDefault,
  };
}

/** The body of `createIcp` / `updateIcp`. */
export function icpBody(form: IcpForm) {
  return {
    name: form.name.trim(),
    description: form.description,
    employeeMin: form.employeeMin,
    employeeMax: form.employeeMax,
    countries: splitList(form.countries),
    industries: form.industries,
    personas: form.personas,
    requiredSignals: form.requiredSignals,
    excludedIndustries: splitList(form.excludedIndustries),
    scoreThreshold: form.scoreThreshold,
    weights: form.weights,
    isDefault: form.isDefault,
  };
}

/** Adds a value to a toggle list, or removes it when present. */
export const toggled = (list: readonly string[], value: string): string[] => (list.includes(value) ? list.filter((v) => v !== value) : [...list, value]);
