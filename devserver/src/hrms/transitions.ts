/**
 * The moves of HR records from one status to another: the action word of the
 * path, the statuses a record may be in, the status it goes to, the right the
 * move needs, and the instant it stamps. `owner` moves are the filer's own
 * (cancelling, submitting); `selfDecide` says whether a holder of the right
 * may decide a record of their own. Families fill this table as they arrive.
 */
export interface Move {
  family: string;
  action: string;
  from: readonly string[];
  to: string;
  /** The right the move needs; an `owner` move needs only to be the filer's. */
  right: string;
  owner?: boolean;
  selfDecide?: boolean;
  stamp: string;
}

export const MOVES: readonly Move[] = [
  { family: 'leave-requests', action: 'approve', from: ['pending', 'manager_approved'], to: 'approved', right: 'hrms.leave.approve', selfDecide: true, stamp: 'reviewedAt' },
  { family: 'leave-requests', action: 'reject', from: ['pending', 'manager_approved'], to: 'rejected', right: 'hrms.leave.reject', selfDecide: true, stamp: 'reviewedAt' },
  { family: 'leave-requests', action: 'cancel', from: ['pending'], to: 'cancelled', right: 'hrms.leave.apply', owner: true, stamp: 'cancelledAt' },
  { family: 'attendance-corrections', action: 'approve', from: ['pending'], to: 'approved', right: 'hrms.attendance.approve', stamp: 'reviewedAt' },
  { family: 'attendance-corrections', action: 'reject', from: ['pending'], to: 'rejected', right: 'hrms.attendance.approve', stamp: 'reviewedAt' },
  { family: 'timesheets', action: 'submit', from: ['draft', 'rejected'], to: 'submitted', right: 'hrms.access', owner: true, stamp: 'submittedAt' },
  { family: 'payroll-periods', action: 'hr-review', from: ['processed'], to: 'hr_review', right: 'hrms.payroll.manage', selfDecide: true, stamp: 'hrReviewedAt' },
  { family: 'payroll-periods', action: 'finance-review', from: ['hr_review'], to: 'finance_review', right: 'hrms.payroll.manage', selfDecide: true, stamp: 'financeReviewedAt' },
  { family: 'payroll-periods', action: 'approve', from: ['processed', 'hr_review', 'finance_review'], to: 'approved', right: 'hrms.payroll.manage', selfDecide: true, stamp: 'approvedAt' },
  { family: 'payroll-periods', action: 'mark-paid', from: ['approved'], to: 'paid', right: 'hrms.payroll.manage', selfDecide: true, stamp: 'paidAt' },
  { family: 'payroll-periods', action: 'lock', from: ['paid'], to: 'locked', right: 'hrms.payroll.manage', selfDecide: true, stamp: 'lockedAt' },
  { family: 'expense-claims', action: 'cancel', from: ['submitted'], to: 'cancelled', right: 'hrms.access', owner: true, stamp: 'cancelledAt' },
  { family: 'expense-claims', action: 'pay', from: ['approved'], to: 'paid', right: 'hrms.expense.manage', selfDecide: true, stamp: 'paidAt' },
];

/** The moves whose outcome the body names ({action: "approved", "rejected" or "paid"}): one reviewing action, several results. */
export const REVIEWS: readonly Move[] = [
  { family: 'timesheets', action: 'approved', from: ['submitted'], to: 'approved', right: 'hrms.timesheet.manage', stamp: 'reviewedAt' },
  { family: 'timesheets', action: 'rejected', from: ['submitted'], to: 'rejected', right: 'hrms.timesheet.manage', stamp: 'reviewedAt' },
  { family: 'leave-encashments', action: 'approved', from: ['pending'], to: 'approved', right: 'hrms.leave.manage', stamp: 'reviewedAt' },
  { family: 'leave-encashments', action: 'rejected', from: ['pending'], to: 'rejected', right: 'hrms.leave.manage', stamp: 'reviewedAt' },
  { family: 'leave-encashments', action: 'paid', from: ['approved'], to: 'paid', right: 'hrms.leave.manage', stamp: 'paidAt' },
  { family: 'timesheet-access-requests', action: 'approved', from: ['pending'], to: 'approved', right: 'hrms.timesheet.manage', stamp: 'reviewedAt' },
  { family: 'timesheet-access-requests', action: 'rejected', from: ['pending'], to: 'rejected', right: 'hrms.timesheet.manage', stamp: 'reviewedAt' },
];

export const moveOf = (family: string, action: string): Move | undefined => MOVES.find((m) => m.family === family && m.action === action);
export const reviewOf = (family: string, outcome: unknown): Move | undefined => REVIEWS.find((m) => m.family === family && m.action === outcome);

/**
 * Company assets: assignment hands an available asset to a member, a transfer to another, and a
 * return takes it back by its condition (good: available again, damaged: into maintenance, lost:
 * retired). Maintenance takes an unassigned asset out of service until it is completed.
 */
export const ASSET_MOVES: readonly Move[] = [
  { family: 'assets', action: 'assign', from: ['available'], to: 'assigned', right: 'admin.asset.assign', stamp: 'statusChangedAt' },
  { family: 'assets', action: 'transfer', from: ['assigned'], to: 'assigned', right: 'admin.asset.assign', stamp: 'statusChangedAt' },
  { family: 'assets', action: 'return:good', from: ['assigned'], to: 'available', right: 'admin.asset.assign', stamp: 'statusChangedAt' },
  { family: 'assets', action: 'return:damaged', from: ['assigned'], to: 'maintenance', right: 'admin.asset.assign', stamp: 'statusChangedAt' },
  { family: 'assets', action: 'return:lost', from: ['assigned'], to: 'retired', right: 'admin.asset.assign', stamp: 'statusChangedAt' },
  { family: 'assets', action: 'schedule-maintenance', from: ['available', 'pending_return', 'maintenance'], to: 'maintenance', right: 'admin.asset.edit', stamp: 'statusChangedAt' },
  { family: 'assets', action: 'complete-maintenance', from: ['maintenance'], to: 'available', right: 'admin.asset.edit', stamp: 'statusChangedAt' },
];

export const assetMoveOf = (action: string): Move | undefined => ASSET_MOVES.find((m) => m.action === action);
