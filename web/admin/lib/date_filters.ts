/** The "created within" choices of the admin lists (assets, tickets): 0 is all time. */
export const DATE_FILTERS = [
  { value: 0, label: 'All time' },
  { value: 7, label: 'Last 7 days' },
  { value: 30, label: 'Last 30 days' },
  { value: 90, label: 'Last 90 days' },
] as const;
