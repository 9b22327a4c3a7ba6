/** The bodies of the profile sub-record editors and the structure masters: what is trimmed, left out or sent as null. */
import type { BankAccount } from '../../types';

type Form = Record<string, string | boolean>;
const str = (v: string | boolean | undefined) => (typeof v === 'string' ? v.trim() : '');

/** Filled texts only (trimmed); booleans as they are. */
export function filledOnly(form: Form, keys: readonly string[]): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  for (const key of keys) {
    const v = form[key];
    if (typeof v === 'boolean') out[key] = v;
    else if (str(v)) out[key] = str(v);
  }
  return out;
}

/** A number from a field, or null when empty or unreadable. */
export const numberOrNull = (v: string | undefined): number | null => {
  if (!v || v.trim() === '') return null;
  const n = Number(v);
  return Number.isFinite(n) ? n : null;
};

/** An answered account number that holds "•" is masked and never enters the form. */
export const isMasked = (accountNumber: string | null | undefined): boolean => Boolean(accountNumber && accountNumber.includes('•'));

export function bankForm(account: BankAccount | null): Form {
  return {
    accountHolderName: account?.accountHolderName ?? '', bankName: account?.bankName ?? '',
    accountNumber: account && !isMasked(account.accountNumber) ? (account.accountNumber ?? '') : '',
    branch: account?.branch ?? '', ifsc: account?.ifsc ?? '', swift: account?.swift ?? '', accountType: account?.accountType ?? 'savings',
    currency: account?.currency ?? 'INR', status: account?.status ?? 'active', isPrimary: account?.isPrimary ?? false,
  };
}

/** Create needs the number; an update with an empty number leaves it out, so the stored one stays. */
export function bankBody(form: Form): Record<string, unknown> {
  return filledOnly(form, ['accountHolderName', 'bankName', 'accountNumber', 'branch', 'ifsc', 'swift', 'accountType', 'currency', 'status', 'isPrimary']);
}

export const bankValid = (form: Form, creating: boolean): boolean => Boolean(str(form.bankName)) && (!creating || Boolean(str(form.accountNumber)));

const STATUTORY_IDS = ['taxId', 'taxRegime', 'pfNumber', 'esiNumber', 'aadhaarNumber', 'passportNumber', 'ptState'] as const;

/** The whole statutory profile: the country code trimmed, each identifier trimmed or null. */
export function statutoryBody(form: Form): Record<string, unknown> {
  const out: Record<string, unknown> = { countryCode: str(form.countryCode) };
  for (const key of STATUTORY_IDS) out[key] = str(form[key]) || null;
  return out;
}

export function skillCreateBody(form: Form): Record<string, unknown> {
  const out: Record<string, unknown> = { skillName: str(form.skillName), proficiency: str(form.proficiency) || 'intermediate' };
  const years = numberOrNull(str(form.yearsExperience));
  if (years !== null) out.yearsExperience = years;
  if (str(form.certifiedAt)) out.certifiedAt = str(form.certifiedAt);
  return out;
}

export function skillUpdateBody(form: Form): Record<string, unknown> {
  return { proficiency: str(form.proficiency) || null, yearsExperience: numberOrNull(str(form.yearsExperience)), certifiedAt: str(form.certifiedAt) || null };
}

/** Catalogue skills the employee does not have yet (names compared trimmed and lower-cased). */
export function skillSuggestions(catalogue: ReadonlyArray<{ name: string }>, held: ReadonlyArray<{ skill?: { name?: string | null } | null }>, typed: string): string[] {
  const have = new Set(held.map((s) => (s.skill?.name ?? '').trim().toLowerCase()));
  const q = typed.trim().toLowerCase();
  return catalogue.map((s) => s.name).filter((name) => !have.has(name.trim().toLowerCase()) && name.toLowerCase().includes(q));
}

/** The primary record of a list: the first marked primary, else the first. */
export const primaryOf = <T extends { isPrimary?: boolean }>(list: readonly T[] | undefined): T | null => list?.find((x) => x.isPrimary) ?? list?.[0] ?? null;

export type MasterKind = 'location' | 'job-grade' | 'business-unit' | 'cost-centre' | 'skill';

const MASTER_FIELDS: Record<MasterKind, { required: string[]; optional: string[] }> = {
  location: { required: ['name'], optional: ['code', 'city', 'country', 'timezone'] },
  'job-grade': { required: ['name'], optional: ['code', 'rank', 'description'] },
  'business-unit': { required: ['name'], optional: ['code', 'description'] },
  'cost-centre': { required: ['code', 'name'], optional: ['description'] },
  skill: { required: ['name'], optional: ['category', 'description'] },
};

export const masterFields = (kind: MasterKind) => MASTER_FIELDS[kind];

/** Required texts trimmed; an empty optional field is not sent (the stored value stays); a rank is a number. */
export function masterBody(kind: MasterKind, form: Record<string, string>): Record<string, unknown> {
  const { required, optional } = MASTER_FIELDS[kind];
  const out: Record<string, unknown> = {};
  for (const key of required) out[key] = (form[key] ?? '').trim();
  for (const key of optional) {
    const value = form[key] ?? '';
    if (value.trim() === '') continue;
    if (key !== 'rank') out[key] = value;
    else if (Number.isFinite(Number(value))) out[key] = Number(value);
  }
  return out;
}

export const masterValid = (kind: MasterKind, form: Record<string, string>): boolean => MASTER_FIELDS[kind].required.every((k) => (form[k] ?? '').trim() !== '');
