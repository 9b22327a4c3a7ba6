/** HR query keys: "hrms", the entity, the organisation key, then the parameters. */
export const hrmsKeys = {
  all: () => ['hrms'] as const,
  overview: (org: string) => ['hrms', 'overview', org] as const,
  analytics: (org: string) => ['hrms', 'analytics', org] as const,
  employees: (org: string, filter: object = {}) => ['hrms', 'employees', org, filter] as const,
  myEmployee: (org: string) => ['hrms', 'employees', 'me', org] as const,
  birthdays: (org: string, days: number) => ['hrms', 'employee-birthdays', org, days] as const,
  attendance: (org: string, filter: object) => ['hrms', 'attendance', org, filter] as const,
  allAttendance: (org: string, filter: object) => ['hrms', 'attendance', 'all', org, filter] as const,
  attendanceAll: () => ['hrms', 'attendance'] as const,
  corrections: (org: string, status?: string) => ['hrms', 'attendance-corrections', org, status ?? 'all'] as const,
  leaveBalances: (org: string, employeeId?: string) => ['hrms', 'leave-balances', org, employeeId ?? 'me'] as const,
  leaveRequests: (org: string, filter: object = {}) => ['hrms', 'leave-requests', org, filter] as const,
  reviewCycles: (org: string) => ['hrms', 'performance-cycles', org] as const,
  reviews: (org: string, filter: object = {}) => ['hrms', 'performance-reviews', org, filter] as const,
  payrollPeriods: (org: string) => ['hrms', 'payroll-periods', org] as const,
  onboarding: (org: string, status?: string) => ['hrms', 'onboarding', org, status ?? 'all'] as const,
  offboarding: (org: string) => ['hrms', 'offboarding', org] as const,
};

export const assetKeys = { list: (org: string, filter: object = {}) => ['assets', org, filter] as const };
export const ticketKeys = { list: (org: string) => ['tickets', org] as const };
export const timeEntryKeys = { range: (org: string, from: string, to: string) => ['time-entries', org, from, to] as const };
