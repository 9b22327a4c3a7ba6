import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { useActiveOrganisation } from '../app/query';
import * as api from './api';
import { assetKeys, hrmsKeys, ticketKeys, timeEntryKeys } from './keys';
import type { LeaveRequestFilter, PresenceStatus } from './types';

/** HR hooks: enabled only while an organisation is active. */
function useOrg() {
  const { id } = useActiveOrganisation();
  return { org: id ?? 'none', enabled: id !== null };
}

export function useHrmsOverview() {
  const { org, enabled } = useOrg();
  return useQuery({ queryKey: hrmsKeys.overview(org), queryFn: api.getHrmsOverview, enabled, staleTime: 60_000, retry: 1 });
}

export function useHrmsAnalytics() {
  const { org, enabled } = useOrg();
  return useQuery({ queryKey: hrmsKeys.analytics(org), queryFn: api.getHrmsAnalytics, enabled, staleTime: 60_000, retry: 1 });
}

export function useEmployees(filter: { departmentId?: string; status?: string; search?: string } = {}) {
  const { org, enabled } = useOrg();
  return useQuery({ queryKey: hrmsKeys.employees(org, filter), queryFn: () => api.getEmployees(filter), enabled, staleTime: 60_000 });
}

/** The own employee record; null (not an error) when the member has none. */
export function useMyEmployee() {
  const { org, enabled } = useOrg();
  return useQuery({ queryKey: hrmsKeys.myEmployee(org), queryFn: api.getMyEmployee, enabled, staleTime: 60_000, retry: 1 });
}

export function useEmployeeBirthdays(days = 7) {
  const { org, enabled } = useOrg();
  return useQuery({
    queryKey: hrmsKeys.birthdays(org, days),
    queryFn: () => api.getEmployeeBirthdays(days),
    enabled,
    staleTime: 300_000,
    retry: 1,
    meta: { suppressErrorToast: true },
  });
}

export function useEmployeeAttendance(filter: { employeeId?: string; from?: string; to?: string }) {
  const { org, enabled } = useOrg();
  return useQuery({
    queryKey: hrmsKeys.attendance(org, filter),
    queryFn: () => api.getAttendance(filter),
    enabled: enabled && Boolean(filter.employeeId),
    staleTime: 30_000,
  });
}

export function useAttendance(filter: { from?: string; to?: string }) {
  const { org, enabled } = useOrg();
  return useQuery({ queryKey: hrmsKeys.allAttendance(org, filter), queryFn: () => api.getAttendance(filter), enabled, staleTime: 30_000 });
}

export function useAttendanceCorrections(status?: string) {
  const { org, enabled } = useOrg();
  return useQuery({ queryKey: hrmsKeys.corrections(org, status), queryFn: () => api.getAttendanceCorrections(status), enabled, staleTime: 30_000 });
}

function useAttendanceMutation<V>(call: (v: V) => Promise<unknown>, alsoOverview = false) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: call,
    meta: { suppressErrorToast: true },
    onSuccess: async () => {
      await client.invalidateQueries({ queryKey: hrmsKeys.attendanceAll() });
      if (alsoOverview) await client.invalidateQueries({ queryKey: ['hrms', 'overview'] });
    },
  });
}

export const useAttendanceCheckin = () => useAttendanceMutation(() => api.attendanceCheckin(), true);
export const useAttendanceCheckout = () => useAttendanceMutation(() => api.attendanceCheckout());
export const useAttendancePresence = () => useAttendanceMutation((status: PresenceStatus | null) => api.attendancePresence(status));

export function useLeaveBalances(employeeId?: string) {
  const { org, enabled } = useOrg();
  return useQuery({ queryKey: hrmsKeys.leaveBalances(org, employeeId), queryFn: () => api.getLeaveBalances(employeeId), enabled, staleTime: 60_000 });
}

export function useLeaveRequests(filter: LeaveRequestFilter = {}) {
  const { org, enabled } = useOrg();
  return useQuery({ queryKey: hrmsKeys.leaveRequests(org, filter), queryFn: () => api.getLeaveRequests(filter), enabled, staleTime: 30_000 });
}

export function useReviewCycles() {
  const { org, enabled } = useOrg();
  return useQuery({ queryKey: hrmsKeys.reviewCycles(org), queryFn: api.getReviewCycles, enabled, staleTime: 60_000 });
}

export function usePerformanceReviews(filter: { cycleId?: string; employeeId?: string } = {}, extraEnabled = true) {
  const { org, enabled } = useOrg();
  return useQuery({
    queryKey: hrmsKeys.reviews(org, filter),
    queryFn: () => api.getPerformanceReviews(filter),
    enabled: enabled && extraEnabled,
    staleTime: 30_000,
  });
}

export function usePayrollPeriods() {
  const { org, enabled } = useOrg();
  return useQuery({ queryKey: hrmsKeys.payrollPeriods(org), queryFn: api.getPayrollPeriods, enabled, staleTime: 60_000 });
}

export function useOnboardingInstances(status?: string) {
  const { org, enabled } = useOrg();
  return useQuery({ queryKey: hrmsKeys.onboarding(org, status), queryFn: () => api.getOnboardingInstances(status), enabled, staleTime: 30_000 });
}

export function useOffboardingCases() {
  const { org, enabled } = useOrg();
  return useQuery({ queryKey: hrmsKeys.offboarding(org), queryFn: api.getOffboardingCases, enabled, staleTime: 30_000 });
}

export function useAssets() {
  const { org, enabled } = useOrg();
  return useQuery({ queryKey: assetKeys.list(org), queryFn: () => api.getAssets(org), enabled, staleTime: 60_000 });
}

export function useTickets() {
  const { org, enabled } = useOrg();
  return useQuery({ queryKey: ticketKeys.list(org), queryFn: () => api.getTickets(org), enabled, staleTime: 30_000 });
}

export function useTimeEntries(range: { from: string; to: string }) {
  const { org, enabled } = useOrg();
  return useQuery({
    queryKey: timeEntryKeys.range(org, range.from, range.to),
    queryFn: () => api.getTimeEntries(range.from, range.to),
    enabled,
    staleTime: 60_000,
  });
}
