import { apiRequest, path } from '../../app/api';
import { buildQuery } from '../data/build_query';
import type * as T from '../types';

export const attendanceCheckin = () =>
  apiRequest<T.AttendanceRecord>('/hrms/attendance/checkin', { method: 'POST' });

export const attendanceCheckout = () =>
  apiRequest<T.AttendanceRecord>('/hrms/attendance/checkout', { method: 'POST' });

export const attendancePresence = (status: T.PresenceStatus | null) =>
  apiRequest<T.AttendanceRecord>('/hrms/attendance/presence', { method: 'POST', body: { status } });

export const getAttendance = (filter: { employeeId?: string; from?: string; to?: string } = {}) =>
  apiRequest<T.AttendanceRecord[]>(buildQuery('/hrms/attendance', filter));

export const requestAttendanceCorrection = (body: T.AttendanceCorrectionBody) =>
  apiRequest<T.AttendanceCorrection>('/hrms/attendance/corrections', { method: 'POST', body });

export const getAttendanceCorrections = (filter: { status?: string } = {}) =>
  apiRequest<T.AttendanceCorrection[]>(buildQuery('/hrms/attendance/corrections', filter));

export const reviewAttendanceCorrection = (id: string, action: 'approve' | 'reject', body: { reviewNote?: string } = {}) =>
  apiRequest<T.AttendanceCorrection>(path`/hrms/attendance/corrections/${id}/${action}`, { method: 'POST', body });

export const getLeaveTypes = () =>
  apiRequest<T.LeaveType[]>('/hrms/leave/types');

export const getLeaveBalances = (filter: { employeeId?: string } = {}) =>
  apiRequest<T.LeaveBalance[]>(buildQuery('/hrms/leave/balances', filter));

export const getLeaveRequests = (filter: { status?: string; employeeId?: string; mine?: boolean } = {}) =>
  apiRequest<T.LeaveRequest[]>(buildQuery('/hrms/leave/requests', filter));

export const applyLeave = (body: T.ApplyLeaveBody) =>
  apiRequest<T.LeaveRequest>('/hrms/leave/requests', { method: 'POST', body });

export const reviewLeaveRequest = (id: string, action: 'approve' | 'reject' | 'cancel', body: { reviewNote?: string } = {}) =>
  apiRequest<T.LeaveRequest>(path`/hrms/leave/requests/${id}/${action}`, { method: 'POST', body });

export const requestLeaveEncashment = (body: { leaveTypeId: string; days: number; reason?: string }) =>
  apiRequest<T.LeaveEncashment>('/hrms/leave/encashments', { method: 'POST', body });

export const getLeaveEncashments = (filter: { status?: string; employeeId?: string } = {}) =>
  apiRequest<T.LeaveEncashment[]>(buildQuery('/hrms/leave/encashments', filter));

export const reviewLeaveEncashment = (id: string, body: { action: 'approved' | 'rejected' | 'paid'; reviewNote?: string }) =>
  apiRequest<T.LeaveEncashment>(path`/hrms/leave/encashments/${id}/review`, { method: 'POST', body });

export const createLeaveType = (body: T.LeaveTypeBody) =>
  apiRequest<T.LeaveType>('/hrms/leave/types', { method: 'POST', body });

export const updateLeaveType = (id: string, body: T.LeaveTypeBody) =>
  apiRequest<T.LeaveType>(path`/hrms/leave/types/${id}`, { method: 'PATCH', body });

export const deleteLeaveType = (id: string) =>
  apiRequest<{ deactivated?: boolean } | undefined>(path`/hrms/leave/types/${id}`, { method: 'DELETE' });

export const getHolidays = () =>
  apiRequest<T.Holiday[]>('/hrms/holidays');

export const createHoliday = (body: T.HolidayBody) =>
  apiRequest<T.Holiday>('/hrms/holidays', { method: 'POST', body });

export const updateHoliday = (id: string, body: T.HolidayBody) =>
  apiRequest<T.Holiday>(path`/hrms/holidays/${id}`, { method: 'PATCH', body });

export const deleteHoliday = (id: string) =>
  apiRequest<unknown>(path`/hrms/holidays/${id}`, { method: 'DELETE' });

export const getHrmsCalendar = (filter: { from?: string; to?: string } = {}) =>
  apiRequest<T.HrCalendarFeed>(buildQuery('/hrms/calendar', filter));

export const createHrmsCalendarEvent = (body: T.HrCalendarEventBody) =>
  apiRequest<T.HrCalendarEvent>('/hrms/calendar/events', { method: 'POST', body });

export const getShifts = (filter: { includeInactive?: boolean } = {}) =>
  apiRequest<T.Shift[]>(buildQuery('/hrms/shifts', filter));

export const getShift = (id: string) =>
  apiRequest<T.Shift>(path`/hrms/shifts/${id}`);

export const createShift = (body: T.ShiftBody) =>
  apiRequest<T.Shift>('/hrms/shifts', { method: 'POST', body });

export const updateShift = (id: string, body: Partial<T.ShiftBody> & { isActive?: boolean }) =>
  apiRequest<T.Shift>(path`/hrms/shifts/${id}`, { method: 'PATCH', body });

export const deleteShift = (id: string) =>
  apiRequest<unknown>(path`/hrms/shifts/${id}`, { method: 'DELETE' });

export const assignShift = (id: string, body: { employeeId: string; effectiveFrom: string; effectiveTo?: string }) =>
  apiRequest<T.ShiftAssignment>(path`/hrms/shifts/${id}/assign`, { method: 'POST', body });

export const unassignShift = (assignmentId: string) =>
  apiRequest<unknown>(path`/hrms/shifts/assignments/${assignmentId}`, { method: 'DELETE' });

export const getEmployeeShifts = (employeeId: string) =>
  apiRequest<T.ShiftAssignment[]>(path`/hrms/shifts/employees/${employeeId}`);

export const getTimesheets = (filter: { status?: string; employeeId?: string } = {}) =>
  apiRequest<T.Timesheet[]>(buildQuery('/hrms/timesheets', filter));

export const openTimesheetWeek = (body: { weekStart: string }) =>
  apiRequest<T.Timesheet>('/hrms/timesheets', { method: 'POST', body });

export const addTimesheetLine = (id: string, body: { date: string; minutes: number; label?: string }) =>
  apiRequest<T.Timesheet>(path`/hrms/timesheets/${id}/lines`, { method: 'POST', body });

export const removeTimesheetLine = (id: string, lineId: string) =>
  apiRequest<unknown>(path`/hrms/timesheets/${id}/lines/${lineId}`, { method: 'DELETE' });

export const submitTimesheet = (id: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/timesheets/${id}/submit`, { method: 'POST', body });

export const reviewTimesheet = (id: string, body: { action: 'approved' | 'rejected'; reviewNote?: string }) =>
  apiRequest<T.Timesheet>(path`/hrms/timesheets/${id}/review`, { method: 'POST', body });

export const getTimesheetAccessRequests = (filter: { status?: string } = {}) =>
  apiRequest<T.TimesheetAccessRequest[]>(buildQuery('/hrms/timesheets/access-requests', filter));

export const reviewTimesheetAccessRequest = (id: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/timesheets/access-requests/${id}/review`, { method: 'POST', body });
