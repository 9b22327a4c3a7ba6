import type { App } from '../../core/app.ts';
import type { OrgAccess } from '../../auth/guard.ts';
import { badRequest, forbidden, notFound } from '../../core/http.ts';
import { holdsRight, isOwnRecord } from '../access.ts';
import { FAMILY_HOOKS } from '../hooks.ts';
import { closeApproval, startApproval } from '../ops/approvals.ts';
import { fireHrEvent } from '../ops/automation.ts';
import type { HrmsRecord } from '../records.ts';
import { dayCount, isDate } from './zone.ts';

const ACCRUALS = ['monthly', 'quarterly', 'half_yearly', 'upfront'];

const inOrg = (app: App, access: OrgAccess, family: string, where: (r: HrmsRecord) => boolean = () => true) =>
  app.store.hrmsRecords.list((r) => r.organisationId === access.organisation.id && r.family === family && where(r));

function leaveType(app: App, access: OrgAccess, id: unknown): HrmsRecord {
  const type = inOrg(app, access, 'leave-types', (t) => t.id === id)[0];
  if (!type) throw notFound('Leave type not found');
  return type;
}

const balanceOf = (app: App, access: OrgAccess, employeeId: string | null, leaveTypeId: unknown) =>
  inOrg(app, access, 'leave-balances', (b) => b.employeeId === employeeId && b.leaveTypeId === leaveTypeId)[0];

const employeeName = (app: App, access: OrgAccess, employeeId: string | null) => {
  const e = inOrg(app, access, 'employees', (r) => r.id === employeeId)[0];
  return e ? `${String(e.firstName ?? '')} ${String(e.lastName ?? '')}`.trim() : null;
};

/** What the leave events carry: the request, and the requester as employee and user. */
const leavePayload = (app: App, r: HrmsRecord) => ({
  leaveRequestId: r.id, employeeId: r.employeeId ?? null, employeeName: r.employeeName ?? null, userId: app.store.hrmsRecords.get(String(r.employeeId ?? ''))?.userId ?? null,
  leaveTypeName: r.leaveTypeName ?? null, days: r.days ?? null, startDate: r.startDate ?? null, endDate: r.endDate ?? null, status: r.status,
});

const plural = (n: number) => `${n} day${n === 1 ? '' : 's'}`;

/** Moves days between a balance's remaining and used figures (negative days give them back). */
function spend(app: App, balance: HrmsRecord | undefined, days: number): void {
  if (!balance) return;
  app.store.hrmsRecords.update(balance.id, { used: Number(balance.used ?? 0) + days, remaining: Number(balance.remaining ?? 0) - days });
}

/**
 * Leave requests: a known, active type; real dates in order; the day count the
 * server counts (calendar days, both ends included); within the type's days per
 * request and the filer's remaining balance. Types marked `requiresHrApproval`
 * take two steps: an approver without `hrms.leave.manage` moves a request to
 * `manager_approved`, and HR approves it. Only the filer cancels, while pending.
 * A submitted request also starts the approval of the first workflow for leave whose conditions
 * hold; a request decided or cancelled outside it closes that approval.
 */
FAMILY_HOOKS['leave-requests'] = {
  create(app, access, fields, employeeId) {
    const type = leaveType(app, access, fields.leaveTypeId);
    if (type.isActive === false) throw badRequest('This leave type is no longer offered', 'LEAVE_TYPE_INACTIVE');
    const { startDate, endDate } = fields;
    if (!isDate(startDate) || !isDate(endDate)) throw badRequest('startDate and endDate must be dates YYYY-MM-DD', 'VALIDATION_FAILED');
    const days = dayCount(startDate, endDate);
    if (days < 1) throw badRequest('End date must be on or after the start date.', 'VALIDATION_FAILED');
    const max = Number(type.maxConsecutiveDays ?? 0);
    if (max > 0 && days > max) throw badRequest(`${String(type.name)} allows at most ${plural(max)} per request`, 'LEAVE_TOO_LONG');
    const balance = balanceOf(app, access, employeeId, type.id);
    if (balance && Number(balance.remaining ?? 0) < days) {
      throw badRequest(`Not enough balance: ${plural(Number(balance.remaining ?? 0))} of ${String(type.name)} remaining`, 'INSUFFICIENT_BALANCE');
    }
    const reason = typeof fields.reason === 'string' ? fields.reason.trim() : undefined;
    return { ...fields, reason, days, leaveTypeName: type.name, employeeName: employeeName(app, access, employeeId) };
  },
  check(app, access, record, move) {
    if (move.action === 'cancel') {
      if (!isOwnRecord(app, access, record) || !holdsRight(access, 'hrms.leave.apply')) throw forbidden('Only the requester may cancel a request', 'NOT_OWNER');
    }
    if (move.action === 'approve' && record.status === 'manager_approved' && !holdsRight(access, 'hrms.leave.manage')) {
      throw forbidden('HR approves a request the manager has approved', 'HR_APPROVAL_NEEDED');
    }
  },
  target(app, access, record, move) {
    if (move.action !== 'approve' || record.status !== 'pending' || holdsRight(access, 'hrms.leave.manage')) return move.to;
    const type = inOrg(app, access, 'leave-types', (t) => t.id === record.leaveTypeId)[0];
    return type?.requiresHrApproval === true ? 'manager_approved' : move.to;
  },
  created(app, access, record) {
    fireHrEvent(app, access.organisation.id, 'zentrova-one.hrms.leave.requested', leavePayload(app, record), access.user.id);
    startApproval(app, access.organisation.id, 'leave_request', record, (record.employeeId as string) ?? null, {
      title: `${String(record.leaveTypeName ?? 'Leave')} · ${plural(Number(record.days ?? 0))}`, days: record.days, startDate: record.startDate, endDate: record.endDate,
    });
  },
  moved(app, access, before, after) {
    if (['approved', 'rejected', 'cancelled'].includes(String(after.status))) closeApproval(app, after);
    if (after.status === 'approved' && before.status !== 'approved') {
      fireHrEvent(app, access.organisation.id, 'zentrova-one.hrms.leave.approved', leavePayload(app, after), access.user.id);
      spend(app, balanceOf(app, access, (after.employeeId as string) ?? null, after.leaveTypeId), Number(after.days ?? 0));
    }
  },
};

/** Leave types: checked quotas; a type in use is deactivated instead of deleted. */
FAMILY_HOOKS['leave-types'] = {
  create(_app, _access, fields) {
    const quota = fields.annualQuota;
    if (quota !== undefined && quota !== null && (typeof quota !== 'number' || !Number.isFinite(quota) || quota < 0)) throw badRequest('annualQuota must be a number from 0', 'VALIDATION_FAILED');
    const quotaPeriod = fields.quotaPeriod ?? 'year';
    if (quotaPeriod !== 'month' && quotaPeriod !== 'year') throw badRequest('quotaPeriod must be month or year', 'VALIDATION_FAILED');
    const accrual = quotaPeriod === 'month' ? 'monthly' : (fields.accrual ?? 'monthly');
    if (!ACCRUALS.includes(String(accrual))) throw badRequest('accrual must be monthly, quarterly, half_yearly or upfront', 'VALIDATION_FAILED');
    return { isPaid: true, isActive: true, ...fields, quotaPeriod, accrual };
  },
  remove(app, access, record) {
    const used = inOrg(app, access, 'leave-balances', (b) => b.leaveTypeId === record.id).length + inOrg(app, access, 'leave-requests', (r) => r.leaveTypeId === record.id).length;
    if (!used) return undefined;
    app.store.hrmsRecords.update(record.id, { isActive: false });
    return { deactivated: true };
  },
};

/** Encashments: an encashable, active type; half days above 0, within the cap and the remaining balance; approval spends the days. */
FAMILY_HOOKS['leave-encashments'] = {
  create(app, access, fields, employeeId) {
    const type = leaveType(app, access, fields.leaveTypeId);
    if (type.encashable !== true || type.isActive === false) throw badRequest('This leave type cannot be encashed', 'NOT_ENCASHABLE');
    const days = fields.days;
    if (typeof days !== 'number' || !(days > 0) || !Number.isInteger(days * 2)) throw badRequest('days must be a positive multiple of 0.5', 'VALIDATION_FAILED');
    const cap = Number(type.encashmentCap ?? 0);
    if (cap > 0 && days > cap) throw badRequest(`At most ${plural(cap)} of ${String(type.name)} may be encashed`, 'ENCASHMENT_CAP');
    const balance = balanceOf(app, access, employeeId, type.id);
    if (!balance || Number(balance.remaining ?? 0) < days) throw badRequest('Not enough balance to encash', 'INSUFFICIENT_BALANCE');
    return { ...fields, days, leaveType: { name: type.name }, employeeName: employeeName(app, access, employeeId) };
  },
  moved(app, access, before, after) {
    if (after.status === 'approved' && before.status === 'pending') {
      spend(app, balanceOf(app, access, (after.employeeId as string) ?? null, after.leaveTypeId), Number(after.days ?? 0));
    }
  },
};
