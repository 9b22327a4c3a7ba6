/**
 * How long a fetched HR answer is used without refetching, by entity word (the
 * key's second element), in seconds. Anything not listed is refetched whenever
 * a screen mounts it (the query client's default of 0).
 */
const FRESH_SECONDS: Readonly<Record<string, number>> = {
  holidays: 300,
  'employee-birthdays': 300,
  ai: 300,
  overview: 60,
  employees: 60,
  departments: 60,
  designations: 60,
  'org-chart': 60,
  'leave-types': 60,
  'leave-balances': 60,
  calendar: 60,
  'payroll-periods': 60,
  payslips: 60,
  'payroll-summary': 60,
  documents: 60,
  'onboarding-templates': 60,
  alumni: 60,
  'performance-cycles': 60,
  goals: 60,
  feedback: 60,
  analytics: 60,
  locations: 60,
  'job-grades': 60,
  'business-units': 60,
  'cost-centres': 60,
  skills: 60,
  'approval-workflows': 60,
  'automation-rules': 60,
  attendance: 30,
  'attendance-corrections': 30,
  'leave-requests': 30,
  onboarding: 30,
  offboarding: 30,
  'performance-reviews': 30,
  'payroll-eligibility': 30,
  'automation-runs': 30,
  approvals: 20,
};

/** Answers used once on failure before the error shows; every other HR read is not retried. */
const RETRIED = new Set(['overview', 'analytics', 'employee-birthdays']);

export function freshFor(entity: string): number {
  return (FRESH_SECONDS[entity] ?? 0) * 1000;
}

export function retriesFor(entity: string): number {
  return RETRIED.has(entity) ? 1 : 0;
}
