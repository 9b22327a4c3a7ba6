/** HR records as the screens read them; records not yet modelled here are `HrRecord`. */
import type { EmployeeSalary, NamedRef, PersonRef } from './people_types';
export type * from './people_types';
export type * from './ops_types';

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
  recentHires?: number;
  terminations?: number;
  byDepartment?: Array<{ id: string; name: string; count: number }>;
  byStatus?: Record<string, number>;
  leave?: { pendingRequests?: number; approvedThisMonth?: number; usageByType?: Array<{ name: string; entitled?: number | null; used?: number | null }> };
  attendance?: { presentToday?: number; avgWorkMinutes30d?: number; pendingCorrections?: number };
  lifecycle?: { activeOnboarding?: number; activeOffboarding?: number; upcomingReviews?: number; pendingOnboarding?: number };
  goals?: { atRisk?: number; onTrack?: number };
  payroll?: { lastPeriodStatus?: string | null; totalNetLastPeriod?: number | null };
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
  breakStartedAt?: string | null;
  breakMinutes?: number;
  workMinutes?: number | null;
  workedMinutes?: number | null;
  employee?: Employee | null;
  createdAt?: string;
}

export interface AttendanceCorrection {
  id: string;
  attendanceId?: string;
  employeeId?: string;
  employeeName?: string;
  date: string;
  reason?: string;
  /** Wall-clock texts "<date>T<HH:MM>:00" of the employee's day. */
  requestedCheckInAt?: string | null;
  requestedCheckOutAt?: string | null;
  status: string;
  reviewNote?: string | null;
}

export interface AttendanceCorrectionBody {
  attendanceId: string;
  reason: string;
  requestedCheckInAt?: string;
  requestedCheckOutAt?: string;
}

export interface LeaveType {
  id: string;
  name: string;
  code?: string | null;
  annualQuota?: number | null;
  quotaPeriod?: 'month' | 'year' | string;
  accrual?: string | null;
  isPaid?: boolean;
  isActive?: boolean;
  carryForward?: number | null;
  maxConsecutiveDays?: number | null;
  encashable?: boolean;
  encashmentCap?: number | null;
}

export interface LeaveTypeBody {
  name: string;
  code: string;
  annualQuota?: number;
  quotaPeriod: 'month' | 'year';
  accrual: string;
  isPaid: boolean;
  isActive: boolean;
}

export interface LeaveEncashment {
  id: string;
  employeeId?: string;
  employeeName?: string | null;
  leaveTypeId?: string;
  leaveType?: { name?: string } | null;
  days: number;
  reason?: string | null;
  status: string;
  reviewNote?: string | null;
}

export interface ApplyLeaveBody {
  leaveTypeId: string;
  startDate: string;
  endDate: string;
  days: number;
  reason?: string;
}

export interface Holiday {
  id: string;
  name: string;
  date: string;
  isRecurring?: boolean;
}

export interface HolidayBody {
  name: string;
  date: string;
  isRecurring: boolean;
}

export interface HrCalendarEvent {
  id: string;
  title: string;
  description?: string | null;
  startAt: string;
  endAt: string;
  allDay?: boolean;
  type?: 'holiday' | 'leave' | null;
  visibility?: 'private' | 'organisation' | null;
}

export interface HrCalendarFeed {
  events: HrCalendarEvent[];
  holidays: HrCalendarEvent[];
}

export interface HrCalendarEventBody {
  title: string;
  description?: string;
  startAt: string;
  endAt: string;
  allDay: boolean;
  visibility: 'private' | 'organisation';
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
  reason?: string | null;
  reviewNote?: string | null;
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
  description?: string | null;
  /** `draft`, `active`, `closed`, `completed` or `archived`. */
  status: string;
  startDate?: string | null;
  endDate?: string | null;
}

export interface ReviewPerson {
  id: string;
  firstName?: string;
  lastName?: string;
}

export interface PerformanceReview {
  id: string;
  cycleId?: string | null;
  employeeId?: string;
  employee?: ReviewPerson | null;
  cycle?: { id: string; name?: string } | null;
  /** `manager` when absent. */
  type?: 'manager' | 'peer' | null;
  /** The reviewer's user or employee id, for a manager review. */
  reviewerId?: string | null;
  /** The nominee, for a peer review. */
  reviewerEmployee?: ReviewPerson | null;
  /** `pending`, `submitted`, `acknowledged`, `cancelled`. */
  status: string;
  overallRating?: number | null;
  ratings?: Partial<Record<string, number>> | null;
  strengths?: string | null;
  improvements?: string | null;
  comments?: string | null;
  recommendation?: 'increment' | 'promotion' | 'pip' | null;
  submittedAt?: string | null;
}

export interface KeyResult {
  id: string;
  title: string;
  targetValue?: number | null;
  currentValue?: number | null;
  unit?: string | null;
  progress?: number | null;
}

export interface Goal {
  id: string;
  employeeId: string;
  employee?: { firstName?: string | null; lastName?: string | null } | null;
  cycleId?: string | null;
  kind: 'goal' | 'okr' | 'kpi';
  title: string;
  description?: string | null;
  targetDate?: string | null;
  metric?: string | null;
  targetValue?: number | null;
  currentValue?: number | null;
  progress?: number | null;
  status: string;
  keyResults?: KeyResult[] | null;
}

export interface PipObjective {
  title: string;
  dueDate?: string | null;
  status: 'pending' | 'in_progress' | 'done' | 'missed';
}

export interface Pip {
  id: string;
  employeeId: string;
  employee?: ReviewPerson | null;
  endDate?: string | null;
  notes?: string | null;
  status: string;
  objectives: PipObjective[];
}

export interface Competency {
  id: string;
  name: string;
  category?: string | null;
  description?: string | null;
  isActive: boolean;
}

export interface PayrollPeriod {
  id: string;
  name?: string | null;
  status: string;
  startDate?: string;
  endDate?: string;
}

export interface OnboardingTask {
  id: string;
  title: string;
  description?: string | null;
  category?: string | null;
  dueDate?: string | null;
  /** `completed`, else pending. */
  status: string;
  completedAt?: string | null;
}

export interface OnboardingInstance {
  id: string;
  /** `pending` (scheduled), `in_progress`, `completed` or `cancelled`. */
  status: string;
  startDate?: string;
  employeeId?: string | null;
  employee?: { id?: string; firstName?: string | null; lastName?: string | null; workEmail?: string | null; personalEmail?: string | null } | null;
  candidateName?: string | null;
  candidateEmail?: string | null;
  /** `interview` (a hired candidate), `rehire`, or others. */
  sourceType?: string | null;
  template?: { name?: string | null } | null;
  completedAt?: string | null;
  tasks?: OnboardingTask[];
}

export interface OnboardingTemplate {
  id: string;
  name: string;
  description?: string | null;
  isActive?: boolean;
  tasks?: Array<{ title: string; description?: string; category?: string; dueDaysOffset?: number; sortOrder?: number }>;
}

export interface OffboardingTask {
  id: string;
  title: string;
  category?: string | null;
  assigneeUserId?: string | null;
  status: string;
  completedAt?: string | null;
}

export interface OffboardingCase {
  id: string;
  /** `initiated`, `in_progress`, `completed` or `cancelled`. */
  status: string;
  /** `id` is null when the employee record no longer exists. */
  employee?: { id?: string | null; firstName?: string | null; lastName?: string | null; userId?: string | null } | null;
  type?: string;
  reason?: string | null;
  resignationDate?: string | null;
  lastWorkingDate?: string | null;
  noticePeriodDays?: number | null;
  noticeWaived?: boolean;
  noticeBuyout?: number | null;
  knowledgeTransferToId?: string | null;
  knowledgeTransferNotes?: string;
  knowledgeTransferAt?: string | null;
  exitInterview?: { rating?: number | null; reasonCategory?: string | null; rehireEligible?: boolean; feedback?: string | null } | null;
  exitInterviewAt?: string | null;
  exitInterviewCompletedAt?: string | null;
  exitInterviewNotes?: string | null;
  settlementNotes?: string | null;
  tasks?: OffboardingTask[];
  createdAt?: string;
  updatedAt?: string;
  completedAt?: string | null;
}

export interface ProbationReview {
  id: string;
  /** A milestone name ("30-day", "Final"). */
  kind: string;
  reviewerEmployeeId?: string | null;
  dueAt: string;
  completedAt?: string | null;
  rating?: number | null;
  recommendation?: string | null;
  comments?: string | null;
}

export interface ProbationRecord {
  id: string;
  employeeId: string;
  employee?: { firstName?: string | null; lastName?: string | null } | null;
  startDate: string;
  endDate: string;
  durationDays: number;
  /** The end after an extension; shown instead of `endDate` when set. */
  extendedEndDate?: string | null;
  /** `active`, `extended`, `confirmed` or `terminated`. */
  status: string;
  reviews?: ProbationReview[];
}

export interface AlumniProfile {
  id: string;
  employee?: { firstName?: string | null; lastName?: string | null; workEmail?: string | null; personalEmail?: string | null } | null;
  designationName?: string | null;
  departmentName?: string | null;
  exitType?: string | null;
  exitDate?: string | null;
  tenureDays?: number | null;
  eligibleForRehire: boolean;
  notes?: string | null;
  /** `active`, `rehired` or `archived`. */
  status: string;
}

export interface AssetAssignment {
  id: string;
  assigneeUserId: string;
  assignedAt: string;
  returnedAt?: string | null;
  returnCondition?: string | null;
  expectedReturnDate?: string | null;
}

export interface AssetMaintenance {
  id: string;
  type: string;
  description?: string | null;
  cost?: number | null;
  scheduledAt?: string | null;
  status: string;
}

export interface AssetEvent {
  id: string;
  action: string;
  note?: string | null;
  createdAt: string;
}

/** Company property registered, assigned to members and serviced (statuses `available`, `assigned`, `pending_return`, `maintenance`, `retired`). */
export interface Asset {
  id: string;
  name: string;
  category?: string | null;
  assetTag?: string | null;
  serialNumber?: string | null;
  status: string;
  purchaseDate?: string | null;
  purchaseCost?: number | null;
  warrantyEnd?: string | null;
  vendor?: string | null;
  description?: string | null;
  notes?: string | null;
  currentAssignment?: { assigneeUserId?: string | null; assignedAt?: string; expectedReturnDate?: string | null; notes?: string | null } | null;
  assignments?: AssetAssignment[];
  maintenance?: AssetMaintenance[];
  events?: AssetEvent[];
  createdAt?: string;
}

export interface TicketAttachment {
  fileId: string;
  name: string;
  size: number;
  mimeType: string;
}

/** An internal support ticket, routed to a role whose holders handle it. */
export interface Ticket {
  id: string;
  organisationId?: string;
  subject: string;
  description?: string;
  category?: string;
  priority: string;
  status: string;
  requesterId?: string;
  assigneeRoleId?: string;
  assigneeRole?: { name?: string | null; description?: string | null } | null;
  attachments?: TicketAttachment[];
  createdAt: string;
}

export interface TimeEntry {
  id: string;
  projectId?: string | null;
  project?: { name?: string } | null;
  taskId?: string | null;
  task?: { title?: string } | null;
  label?: string | null;
  description?: string | null;
  /** A date text, or an instant read as the member's local date. */
  date: string;
  minutes: number;
  billable?: boolean;
  createdAt?: string;
  updatedAt?: string;
}

/** A date range HR opened for the member's logging. */
export interface TimesheetGrant {
  fromDate: string;
  toDate: string;
}

export interface TimesheetAccessRequest {
  id: string;
  employeeId?: string | null;
  employee?: { firstName?: string; lastName?: string } | null;
  fromDate: string;
  toDate: string;
  reason?: string | null;
  status: 'pending' | 'approved' | 'rejected' | string;
  reviewNote?: string | null;
  createdAt?: string;
}

/** The member's own access answer: the open ranges and their unlock requests. */
export interface MyTimesheetAccess {
  grants: TimesheetGrant[];
  requests: TimesheetAccessRequest[];
}

export interface ShiftAssignment {
  id: string;
  shiftId: string;
  shift?: Shift | null;
  employeeId: string;
  employee?: { firstName?: string; lastName?: string } | null;
  effectiveFrom: string;
  effectiveTo?: string | null;
  createdAt?: string;
}

export interface Shift {
  id: string;
  name: string;
  code?: string | null;
  startTime: string;
  endTime: string;
  graceMinutes?: number;
  breakMinutes?: number;
  weeklyOff?: number[];
  isActive?: boolean;
  createdAt?: string;
  assignments?: ShiftAssignment[];
}

export interface ShiftBody {
  name: string;
  code?: string;
  startTime: string;
  endTime: string;
  graceMinutes: number;
  breakMinutes: number;
  weeklyOff: number[];
}

export interface TimesheetLine {
  id: string;
  date: string;
  minutes: number;
  label?: string | null;
  billable?: boolean;
  source?: string;
}

export interface Timesheet {
  id: string;
  employeeId?: string;
  employee?: { id?: string; userId?: string | null; firstName?: string; lastName?: string } | null;
  weekStart: string;
  status: string;
  totalMinutes?: number;
  lines?: TimesheetLine[];
  reviewNote?: string | null;
}

/** A payslip: one employee in one period; an answer names gross and net either way. */
export interface Payslip {
  id: string;
  employeeId: string;
  employeeName?: string | null;
  payrollPeriodId: string;
  status: string;
  currency?: string | null;
  createdAt?: string;
  gross?: number;
  grossPay?: number;
  net?: number;
  netPay?: number;
  /** Named amounts; a value may be a number or an object of numbers. */
  earnings?: Record<string, unknown> | null;
  deductions?: Record<string, unknown> | null;
}

/** One period's totals, newest period first; the totals are in `currency` (payslips in others apart). */
export interface PayrollSummaryRow {
  periodId: string;
  name?: string | null;
  status: string;
  headcount: number;
  grossTotal: number;
  netTotal: number;
  currency?: string;
  totals?: Array<{ currency: string; grossTotal: number; netTotal: number }>;
}

export interface PayrollAdjustment {
  id: string;
  employeeId: string;
  employee?: { firstName?: string; lastName?: string } | null;
  payrollPeriodId?: string | null;
  kind: 'earning' | 'deduction';
  component: string;
  amount: number;
  currency?: string | null;
  note?: string | null;
  sourceType?: string | null;
  status: string;
  createdAt?: string;
}

export interface PayrollAuditEntry {
  id: string;
  createdAt: string;
  action: string;
  note?: string | null;
  actorId: string;
}

export interface PayrollTaxSlab {
  upTo: number | null;
  rate: number;
}

export interface PayrollPolicy {
  employeePfRate: number;
  employerPfRate: number;
  pfMonthlyWageCeiling: number;
  employeeEsiRate: number;
  employerEsiRate: number;
  esiMonthlyGrossCeiling: number;
  standardDeductionAnnual: number;
  rebateTaxableIncomeLimit: number;
  rebateMaximum: number;
  cessRate: number;
  taxSlabs: PayrollTaxSlab[];
}

export interface PayrollEligibility {
  employeeId: string;
  reasons: string[];
}

export interface PayrollProcessAnswer {
  payslips?: number;
  skipped: Array<{ employeeId: string; reasons?: string[] }>;
}

export interface Reimbursement {
  id: string;
  employeeId: string;
  category: string;
  description: string;
  amount: number;
  currency?: string | null;
  expenseDate: string;
  receiptFileId?: string | null;
  status: string;
  reviewNote?: string | null;
  createdAt?: string;
}

/** A document of an employee's vault. */
export interface EmployeeDocument {
  id: string;
  employeeId?: string;
  fileId: string;
  name?: string | null;
  category?: string | null;
  visibility?: string | null;
  expiresAt?: string | null;
  status?: string | null;
  version?: number | null;
  supersedesId?: string | null;
  uploadedBy?: string | null;
  createdAt?: string | null;
  updatedAt?: string | null;
}

export interface TaxDocument {
  id: string;
  name: string;
  category: string;
  financialYear: string;
  fileId: string;
  declaredAmount?: number | null;
  status?: string;
}

export interface ExpenseApproval {
  id: string;
  step: 'manager' | 'finance';
  action: 'approved' | 'rejected';
  note?: string | null;
  actorId: string;
  createdAt: string;
}

export interface ExpenseClaim {
  id: string;
  employeeId: string;
  employee?: { firstName?: string; lastName?: string; userId?: string | null } | null;
  manager?: { firstName?: string; lastName?: string; userId?: string | null } | null;
  categoryId?: string | null;
  category?: { name?: string } | null;
  title: string;
  description?: string | null;
  amount: number;
  currency?: string | null;
  expenseDate: string;
  receiptFileId?: string | null;
  reimbursementMethod: 'manual' | 'payroll';
  status: string;
  approvals?: ExpenseApproval[];
  paidAt?: string | null;
  createdAt: string;
  updatedAt?: string;
}

export interface ExpenseCategory {
  id: string;
  name: string;
  code: string;
  maxAmount: number;
  requiresReceipt: boolean;
  isActive: boolean;
}

export type FeedbackKind = 'praise' | 'constructive' | 'request';
export type FeedbackVisibility = 'public' | 'manager' | 'private';

/** Feedback to an employee; an anonymous one carries its author only to the author. */
export interface Feedback {
  id: string;
  employeeId: string;
  employee?: { firstName?: string; lastName?: string } | null;
  author?: { id?: string; firstName?: string; lastName?: string } | null;
  authorEmployeeId?: string | null;
  kind: FeedbackKind;
  visibility: FeedbackVisibility;
  isAnonymous?: boolean;
  message: string;
  createdAt: string;
}

export interface OneOnOneParty {
  firstName?: string;
  lastName?: string;
  designation?: { title?: string } | null;
}

export interface OneOnOne {
  id: string;
  managerEmployeeId: string;
  manager?: OneOnOneParty | null;
  employeeId: string;
  employee?: OneOnOneParty | null;
  scheduledAt: string;
  durationMinutes?: number | null;
  recurrence?: 'none' | 'weekly' | 'biweekly' | 'monthly';
  status: 'scheduled' | 'completed' | 'cancelled';
  summary?: string | null;
  meetingId?: string | null;
  meetingLink?: string | null;
  agendaItems?: Array<{ id: string; text: string; isDone: boolean }>;
  actionItems?: Array<{ id: string; text: string; assignee?: { firstName?: string; lastName?: string } | null; dueDate?: string | null; status?: string; externalTodoId?: string | null }>;
  notes?: Array<{ id: string; text: string; visibility: 'shared' | 'private'; author?: { firstName?: string } | null }>;
}
