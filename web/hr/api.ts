import { ApiError, apiRequest, path, withQuery } from '../app/api';
import type {
  Asset,
  AttendanceCorrection,
  AttendanceRecord,
  Employee,
  EmployeeBirthday,
  HrmsAnalytics,
  HrmsOverview,
  LeaveBalance,
  LeaveRequest,
  LeaveRequestFilter,
  OffboardingCase,
  OnboardingInstance,
  PayrollPeriod,
  PerformanceReview,
  PresenceStatus,
  ReviewCycle,
  Ticket,
  TimeEntry,
} from './types';

/** HR query strings carry only truthy values; a true flag is sent as "true". */
export function hrQuery(base: string, filter: object = {}): string {
  const query: Record<string, string> = {};
  for (const [key, value] of Object.entries(filter)) if (value) query[key] = String(value);
  return withQuery(base, query);
}

export const getHrmsOverview = () => apiRequest<HrmsOverview>('/hrms/overview');
export const getHrmsAnalytics = () => apiRequest<HrmsAnalytics>('/hrms/analytics');
export const getEmployees = (filter: { departmentId?: string; status?: string; search?: string } = {}) =>
  apiRequest<Employee[]>(hrQuery('/hrms/employees', filter));

/** The member's own employee record; null when there is none (404). */
export async function getMyEmployee(): Promise<Employee | null> {
  try {
    return await apiRequest<Employee>('/hrms/employees/me');
  } catch (error) {
    if (error instanceof ApiError && error.status === 404) return null;
    throw error;
  }
}

export const getEmployeeBirthdays = (days = 7) => apiRequest<EmployeeBirthday[]>(withQuery('/hrms/employees/birthdays', { days }));
export const getAttendance = (filter: { employeeId?: string; from?: string; to?: string }) =>
  apiRequest<AttendanceRecord[]>(hrQuery('/hrms/attendance', filter));
export const attendanceCheckin = () => apiRequest<AttendanceRecord>('/hrms/attendance/checkin', { method: 'POST' });
export const attendanceCheckout = () => apiRequest<AttendanceRecord>('/hrms/attendance/checkout', { method: 'POST' });
export const attendancePresence = (status: PresenceStatus | null) =>
  apiRequest<AttendanceRecord>('/hrms/attendance/presence', { method: 'POST', body: { status } });
export const getAttendanceCorrections = (status?: string) =>
  apiRequest<AttendanceCorrection[]>(hrQuery('/hrms/attendance/corrections', { status }));
export const getLeaveBalances = (employeeId?: string) => apiRequest<LeaveBalance[]>(hrQuery('/hrms/leave/balances', { employeeId }));
export const getLeaveRequests = (filter: LeaveRequestFilter = {}) => apiRequest<LeaveRequest[]>(hrQuery('/hrms/leave/requests', filter));
export const getReviewCycles = () => apiRequest<ReviewCycle[]>('/hrms/performance/cycles');
export const getPerformanceReviews = (filter: { cycleId?: string; employeeId?: string } = {}) =>
  apiRequest<PerformanceReview[]>(hrQuery('/hrms/performance/reviews', filter));
export const getPayrollPeriods = () => apiRequest<PayrollPeriod[]>('/hrms/payroll/periods');
export const getOnboardingInstances = (status?: string) => apiRequest<OnboardingInstance[]>(hrQuery('/hrms/onboarding', { status }));
export const getOffboardingCases = () => apiRequest<OffboardingCase[]>('/hrms/offboarding');

/** Company assets and support tickets live under the organisation. */
export const getAssets = (org: string) => apiRequest<Asset[]>(path`/organisations/${org}/assets`);
export const getTickets = (org: string) => apiRequest<Ticket[]>(path`/organisations/${org}/tickets`);

/** The member's own time entries between two instants. */
export const getTimeEntries = (from: string, to: string) => apiRequest<TimeEntry[]>(withQuery('/time-entries', { from, to }));
