/** The companies screen's filters: their start, and the page they return to on every change. */
import type { CompanyFilters } from '../types';

export const EMPTY_COMPANY_FILTERS: CompanyFilters = {
  q: '', industry: '', country: '', stage: '', signal: '', icpMin: '', employeeMin: '', employeeMax: '', qualified: '', reviewRequired: '', sort: 'icpScore', order: 'desc',
};

/** The filters a visit starts with: empty but for the hand-off's icpMin, when one was handed over. */
export function initialCompanyFilters(handoff: Record<string, string>): CompanyFilters {
  return { ...EMPTY_COMPANY_FILTERS, icpMin: handoff.icpMin ?? '' };
}

export interface CompanyListState {
  filters: CompanyFilters;
  page: number;
}

/** A filter, sort or order change: the new value and page 1. */
export function withFilter<K extends keyof CompanyFilters>(state: CompanyListState, key: K, value: CompanyFilters[K]): CompanyListState {
  return { filters: { ...state.filters, [key]: value }, page: 1 };
}

export const SORT_OPTIONS: ReadonlyArray<[CompanyFilters['sort'], string]> = [
  ['icpScore', 'ICP Score'], ['growthScore', 'Growth'], ['createdAt', 'Discovered'], ['lastActivityAt', 'Last activity'], ['name', 'Name'], ['employeeCount', 'Employees'],
];

/** The footer line: "Page 2 of 3 · 60 companies" (page count 1 when there are none). */
export function companyFooter(page: number, totalPages: number, total: number): string {
  return `Page ${page} of ${Math.max(1, totalPages)} · ${total} companies`;
}
