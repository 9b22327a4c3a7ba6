import type { QueryKey } from '@tanstack/react-query';
import * as api from '../api/time';
import type * as T from '../types';
import { orAll } from '../keys';
import { useHrMutation, useHrmsMutation, useHrQuery } from '../data/hooks';

export const useAttendanceCheckin = () => useHrMutation(() => api.attendanceCheckin(), () => [['hrms', 'attendance'], ['hrms', 'overview']]);

export const useAttendanceCheckout = () => useHrMutation(() => api.attendanceCheckout(), () => [['hrms', 'attendance']]);

export const useAttendancePresence = () => useHrMutation((status: T.PresenceStatus | null) => api.attendancePresence(status), () => [['hrms', 'attendance']]);

export function useEmployeeAttendance(filter: Parameters<typeof api.getAttendance>[0] = {}, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'attendance', org, filter] as QueryKey, fn: () => api.getAttendance(filter), enabled, staleTime: 30000 });
}

export const useRequestAttendanceCorrection = () => useHrMutation((body: T.AttendanceCorrectionBody) => api.requestAttendanceCorrection(body), () => [['hrms', 'attendance-corrections']]);

export function useAttendance(filter: Parameters<typeof api.getAttendance>[0] = {}, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'attendance', 'all', org, filter] as QueryKey, fn: () => api.getAttendance(filter), enabled, staleTime: 30000 });
}

export function useAttendanceCorrections(filter: Parameters<typeof api.getAttendanceCorrections>[0] = {}, enabled = true) {
  const { status } = filter as Record<string, string | undefined>;
  return useHrQuery({ key: (org) => ['hrms', 'attendance-corrections', org, orAll(status)] as QueryKey, fn: () => api.getAttendanceCorrections(filter), enabled, staleTime: 30000 });
}

export const useReviewAttendanceCorrection = () => useHrMutation((v: { id: string; action: 'approve' | 'reject'; note?: string }) => api.reviewAttendanceCorrection(v.id, v.action, v.note ? { reviewNote: v.note } : {}), () => [['hrms', 'attendance-corrections'], ['hrms', 'attendance'], ['hrms', 'overview']]);

export function useLeaveTypes(enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'leave-types', org] as QueryKey, fn: () => api.getLeaveTypes(), enabled, staleTime: 60000 });
}

export function useLeaveBalances(filter: Parameters<typeof api.getLeaveBalances>[0] = {}, enabled = true) {
  const { employeeId } = filter as Record<string, string | undefined>;
  return useHrQuery({ key: (org) => ['hrms', 'leave-balances', org, employeeId || 'me'] as QueryKey, fn: () => api.getLeaveBalances(filter), enabled, staleTime: 60000 });
}

export function useLeaveRequests(filter: Parameters<typeof api.getLeaveRequests>[0] = {}, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'leave-requests', org, filter ?? {}] as QueryKey, fn: () => api.getLeaveRequests(filter), enabled, staleTime: 30000 });
}

export const useApplyLeave = () => useHrMutation((body: T.ApplyLeaveBody) => api.applyLeave(body), () => [['hrms', 'leave-requests'], ['hrms', 'leave-balances'], ['hrms', 'overview']]);

export const useReviewLeaveRequest = () => useHrMutation((v: { id: string; action: 'approve' | 'reject' | 'cancel'; note?: string }) => api.reviewLeaveRequest(v.id, v.action, v.note ? { reviewNote: v.note } : {}), () => [['hrms', 'leave-requests'], ['hrms', 'leave-balances'], ['hrms', 'overview']]);

export const useRequestLeaveEncashment = () => useHrMutation((body: Parameters<typeof api.requestLeaveEncashment>[0]) => api.requestLeaveEncashment(body), () => [['hrms', 'leave-encashments'], ['hrms', 'leave-balances']]);

export function useLeaveEncashments(filter: Parameters<typeof api.getLeaveEncashments>[0] = {}, enabled = true) {
  const { status } = filter as Record<string, string | undefined>;
  return useHrQuery({ key: (org) => ['hrms', 'leave-encashments', org, orAll(status)] as QueryKey, fn: () => api.getLeaveEncashments(filter), enabled });
}

export const useReviewLeaveEncashment = () => useHrMutation((v: { id: string; action: 'approved' | 'rejected' | 'paid'; reviewNote?: string }) => api.reviewLeaveEncashment(v.id, { action: v.action, ...(v.reviewNote ? { reviewNote: v.reviewNote } : {}) }), () => [['hrms', 'leave-encashments'], ['hrms', 'leave-balances']]);

export const useCreateLeaveType = () => useHrMutation((body: T.LeaveTypeBody) => api.createLeaveType(body), () => [['hrms', 'leave-types'], ['hrms', 'leave-balances']]);

export const useUpdateLeaveType = () => useHrMutation((v: { id: string; body: T.LeaveTypeBody }) => api.updateLeaveType(v.id, v.body), () => [['hrms', 'leave-types'], ['hrms', 'leave-balances']]);

export const useDeleteLeaveType = () => useHrMutation((id: string) => api.deleteLeaveType(id), () => [['hrms', 'leave-types'], ['hrms', 'leave-balances']]);

export function useHolidays(enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'holidays', org] as QueryKey, fn: () => api.getHolidays(), enabled, staleTime: 300000 });
}

export const useCreateHoliday = () => useHrMutation((body: T.HolidayBody) => api.createHoliday(body), () => [['hrms', 'holidays'], ['hrms', 'calendar']]);

export const useUpdateHoliday = () => useHrMutation((v: { id: string; body: T.HolidayBody }) => api.updateHoliday(v.id, v.body), () => [['hrms', 'holidays'], ['hrms', 'calendar']]);

export const useDeleteHoliday = () => useHrMutation((id: string) => api.deleteHoliday(id), () => [['hrms', 'holidays'], ['hrms', 'calendar']]);

export function useHrmsCalendar(filter: Parameters<typeof api.getHrmsCalendar>[0] = {}, enabled = true) {
  const { to, from } = filter as Record<string, string | undefined>;
  return useHrQuery({ key: (org) => ['hrms', 'calendar', org, from ?? null, to ?? null] as QueryKey, fn: () => api.getHrmsCalendar(filter), enabled, staleTime: 60000 });
}

export const useCreateHrmsCalendarEvent = () => useHrMutation((body: T.HrCalendarEventBody) => api.createHrmsCalendarEvent(body), () => [['hrms', 'calendar']]);

export function useShifts(filter: Parameters<typeof api.getShifts>[0] = {}, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'shifts', org, filter.includeInactive ? 'all' : 'active'] as QueryKey, fn: () => api.getShifts(filter), enabled });
}

export function useShift(id: string, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'shifts', org, 'detail', id] as QueryKey, fn: () => api.getShift(id), needs: [id], enabled });
}

export const useCreateShift = () => useHrmsMutation('shifts', (body: T.ShiftBody) => api.createShift(body));

export const useUpdateShift = () => useHrmsMutation('shifts', (v: { id: string; body: Parameters<typeof api.updateShift>[1] }) => api.updateShift(v.id, v.body));

export const useDeleteShift = () => useHrmsMutation('shifts', (id: string) => api.deleteShift(id));

export const useAssignShift = () => useHrmsMutation('shifts', (v: { shiftId: string; body: Parameters<typeof api.assignShift>[1] }) => api.assignShift(v.shiftId, v.body));

export const useUnassignShift = () => useHrmsMutation('shifts', (v: { assignmentId: string }) => api.unassignShift(v.assignmentId));

export function useEmployeeShifts(employeeId: string, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'employee-shifts', org, employeeId] as QueryKey, fn: () => api.getEmployeeShifts(employeeId), needs: [employeeId], enabled });
}

export function useTimesheets(filter: Parameters<typeof api.getTimesheets>[0] = {}, enabled = true) {
  const { employeeId, status } = filter as Record<string, string | undefined>;
  return useHrQuery({ key: (org) => ['hrms', 'timesheets', org, orAll(status), orAll(employeeId)] as QueryKey, fn: () => api.getTimesheets(filter), enabled });
}

export const useOpenTimesheetWeek = () => useHrMutation((body: { weekStart: string }) => api.openTimesheetWeek(body), () => [['hrms', 'timesheets']]);

export const useAddTimesheetLine = () => useHrMutation((v: { timesheetId: string; body: Parameters<typeof api.addTimesheetLine>[1] }) => api.addTimesheetLine(v.timesheetId, v.body), () => [['hrms', 'timesheets']]);

export const useRemoveTimesheetLine = () => useHrMutation((v: { timesheetId: string; lineId: string }) => api.removeTimesheetLine(v.timesheetId, v.lineId), () => [['hrms', 'timesheets']]);

export const useSubmitTimesheet = () => useHrMutation((id: string) => api.submitTimesheet(id), () => [['hrms', 'timesheets']]);

export const useReviewTimesheet = () => useHrMutation((v: { id: string; action: 'approved' | 'rejected'; reviewNote?: string }) => api.reviewTimesheet(v.id, { action: v.action, ...(v.reviewNote ? { reviewNote: v.reviewNote } : {}) }), () => [['hrms', 'timesheets']]);

export function useTimesheetAccessRequests(filter: Parameters<typeof api.getTimesheetAccessRequests>[0] = {}, enabled = true) {
  const { status } = filter as Record<string, string | undefined>;
  return useHrQuery({ key: (org) => ['hrms', 'timesheet-access', org, orAll(status)] as QueryKey, fn: () => api.getTimesheetAccessRequests(filter), enabled });
}

export const useReviewTimesheetAccessRequest = () => useHrMutation((v: { id: string; body?: object }) => api.reviewTimesheetAccessRequest(v.id, v.body ?? {}), () => [['hrms', 'timesheet-access']]);
