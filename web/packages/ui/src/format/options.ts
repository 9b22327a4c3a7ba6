export type DateRange = 'all' | '7d' | '30d' | '90d';

export const DATE_RANGE_OPTIONS: readonly { value: DateRange; label: string }[] = [
  { value: 'all', label: 'All time' },
  { value: '7d', label: 'Last 7 days' },
  { value: '30d', label: 'Last 30 days' },
  { value: '90d', label: 'Last 90 days' },
];

export const PAGE_SIZE_OPTIONS = [10, 25, 50] as const;

export type Gender = 'male' | 'female' | 'other' | 'prefer_not_to_say';

export const GENDER_OPTIONS: readonly { value: Gender; label: string }[] = [
  { value: 'male', label: 'Male' },
  { value: 'female', label: 'Female' },
  { value: 'other', label: 'Other' },
  { value: 'prefer_not_to_say', label: 'Prefer not to say' },
];
