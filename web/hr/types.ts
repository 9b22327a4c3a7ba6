/** HR records as the screens read them; records not yet modelled here are `HrRecord`. */
import type { EmployeeSalary, NamedRef, PersonRef } from './people_types';
export type * from './people_types';

/** Any HR record the server answers: an id and the fields its family names. */
export interface HrRecord {
  id: string;
  [field: string]: unknown;
}

export interface HrmsOverview {
  totalEmployees?: number;
  presentToday?: number;
  pendingLeaveRequests?: number;
  pendingCorrections?: number;
  byDepartment?: Array<{ name: string; count: number }>;
}

export interface HrmsAnalytics {
  headcount?: number;
  upcomingReviews?: number;
  recentHires?: number;
  [field: string]: unknown;
}

export interface Employee {
  id: string;
  userId?: string | null;
  firstName?: string;
  lastName?: string;
  status?: string;
  joiningDate?: string | null;
  createdAt?: string;
  department?: { name?: string } | null;
  departmentName?: string | null;
  departmentId?: string | null;
  designationId?: string | null;
  designation?: { title?: string; name?: string } | null;
  designationName?: string | null;
  workEmail?: string | null;
  employeeNumber?: string | null;
  membershipId?: string | null;
  personalEmail?: string | null;
  phone?: string | null;
  avatarFileId?: string | null;
  managerEmployeeId?: string | null;
  manager?: PersonRef | null;
  location?: NamedRef | null;
  grade?: NamedRef | null;
  businessUnit?: NamedRef | null;
  confirmationDate?: string | null;
  dateOfBirth?: string | null;
  employmentType?: string | null;
  gender?: string | null;
  address?: string | null;
  emergencyContactName?: string | null;
  emergencyContactPhone?: string | null;
  /** Present only for viewers allowed to see pay. */
  salary?: EmployeeSalary | null;
  offboardingCases?: Array<{ id?: string; status: string }>;
}

export interface EmployeeBirthday {
  id: string;
  userId?: string | null;
  firstName?: string;
  lastName?: string;
  departmentName?: string | null;
  /** Next birthday as "YYYY-MM-DD". */
  date: string;
}

export type PresenceStatus = 'lunch' | 'tea_break' | 'out_of_office';

export interface AttendanceRecord {
  id: string;
  employeeId: string;
  date: string;
  checkInAt?: string | null;
  checkOutAt?: string | null;
  status?: string;
  presenceStatus?: PresenceStatus | null;
}

export interface AttendanceCorrection {
  id: string;
  employeeId?: string;
  employeeName?: string;
  date: string;
  status: string;
}

export interface LeaveBalance {
  id: string;
  leaveTypeId?: string;
  leaveTypeName?: string | null;
  entitled: number;
  used?: number;
  remaining: number;
}

export interface LeaveRequest {
  id: string;
  employeeId?: string;
  employeeName?: string | null;
  leaveTypeId?: string;
  leaveTypeName?: string | null;
  startDate: string;
  endDate: string;
  days?: number;
  status: string;
  createdAt?: string;
  updatedAt?: string;
}

export interface LeaveRequestFilter {
  status?: string;
  employeeId?: string;
  mine?: boolean;
}

export interface ReviewCycle {
  id: string;
  name: string;
  status: string;
  startDate?: string | null;
  endDate?: string | null;
}

export interface PerformanceReview {
  id: string;
  employee?: { id: string; firstName?: string; lastName?: string } | null;
  cycle?: { id: string; name?: string } | null;
  status: string;
  submittedAt?: string | null;
}

export interface PayrollPeriod {
  id: string;
  name?: string | null;
  status: string;
  startDate?: string;
  endDate?: string;
}

export interface OnboardingInstance {
  id: string;
  status: string;
  startDate?: string;
}

export interface OffboardingCase {
  id: string;
  status: string;
}

export interface Asset {
  id: string;
  name: string;
  status: string;
  currentAssignment?: { assigneeUserId?: string | null; assignedAt?: string } | null;
  createdAt?: string;
}

export interface Ticket {
  id: string;
  subject: string;
  priority: string;
  status: string;
  category?: string;
  createdAt: string;
}

export interface TimeEntry {
  id: string;
  date: string;
  minutes: number;
  billable?: boolean;
  label?: string | null;
  task?: { title?: string } | null;
}
