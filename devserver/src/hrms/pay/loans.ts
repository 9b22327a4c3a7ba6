import { randomUUID } from 'node:crypto';
import type { App } from '../../core/app.ts';
import { badRequest, conflict, forbidden } from '../../core/http.ts';
import type { Router } from '../../core/router.ts';
import type { OrgAccess } from '../../auth/guard.ts';
import { holdsRight, isOwnRecord, ownEmployee, readable, requireManage, requireReach } from '../access.ts';
import { nowIso, publicRecord, todayInZone, type HrmsRecord } from '../records.ts';
import { announce, hrmsAccess } from '../routes.ts';
import { PAY_FAMILIES } from './families.ts';

export interface Installment {
  id: string;
  sequence: number;
  dueDate: string;
  amount: number;
  principalComponent: number;
  interestComponent: number;
  status: 'scheduled' | 'paid' | 'deducted' | 'skipped';
  paidAmount?: number;
}

const round2 = (v: number) => Math.round(v * 100) / 100;
const LOANS = PAY_FAMILIES.loans;

/** The monthly instalment of a loan: equal instalments over the tenure (the principal split evenly without interest). */
export function emiOf(principal: number, ratePercent: number, months: number): number {
  const r = ratePercent / 12 / 100;
  if (r === 0) return round2(principal / months);
  const f = (1 + r) ** months;
  return round2((principal * r * f) / (f - 1));
}

/** The schedule: monthly from the first due date; interest on the falling balance; the last instalment takes the rounding. */
export function scheduleOf(principal: number, ratePercent: number, months: number, firstDueDate: string): Installment[] {
  const emi = emiOf(principal, ratePercent, months);
  const r = ratePercent / 12 / 100;
  const [y, m, d] = firstDueDate.split('-').map(Number) as [number, number, number];
  let balance = principal;
  return Array.from({ length: months }, (_, i) => {
    const interest = round2(balance * r);
    const last = i === months - 1;
    const principalPart = last ? round2(balance) : round2(Math.min(balance, emi - interest));
    balance = round2(balance - principalPart);
    const due = new Date(Date.UTC(y, m - 1 + i, 1));
    const day = Math.min(d, new Date(Date.UTC(due.getUTCFullYear(), due.getUTCMonth() + 1, 0)).getUTCDate());
    return {
      id: randomUUID(), sequence: i + 1, dueDate: new Date(Date.UTC(due.getUTCFullYear(), due.getUTCMonth(), day)).toISOString().slice(0, 10),
      amount: round2(principalPart + interest), principalComponent: principalPart, interestComponent: interest, status: 'scheduled',
    };
  });
}

/** A payment over the earliest scheduled instalments first; answers the schedule after it. */
export function allocate(installments: readonly Installment[], amount: number): Installment[] {
  let left = amount;
  return installments.map((i) => {
    if (left <= 0 || i.status !== 'scheduled') return i;
    const owed = round2(i.amount - (i.paidAmount ?? 0));
    const paid = Math.min(owed, left);
    left = round2(left - paid);
    const total = round2((i.paidAmount ?? 0) + paid);
    return total >= i.amount ? { ...i, status: 'paid', paidAmount: total } : { ...i, paidAmount: total };
  });
}

const DATE = /^\d{4}-\d{2}-\d{2}$/;

/**
 * Loans and salary advances: requested by an employee (or for one by a manager), approved with a
 * schedule, disbursed, repaid by payments and payroll, settled or cancelled. Every move checks its
 * from-status and right.
 */
export function registerLoanRoutes(router: Router, app: App): void {
  const { store } = app;
  const manage = (access: OrgAccess) => holdsRight(access, LOANS.manage);
  const shown = (loan: HrmsRecord) => {
    const e = store.hrmsRecords.get(String(loan.employeeId));
    return { ...publicRecord(loan), employee: e ? { firstName: e.firstName ?? '', lastName: e.lastName ?? '', userId: e.userId ?? null, employeeNumber: e.employeeNumber ?? null } : null };
  };
  const save = (access: OrgAccess, loan: HrmsRecord, patch: Record<string, unknown>) => {
    const updated = store.hrmsRecords.update(loan.id, { ...patch, updatedAt: nowIso() })!;
    announce(app, access.organisation.id, LOANS.name, loan.id);
    return shown(updated);
  };
  const move = (loan: HrmsRecord, from: readonly string[], action: string) => {
    if (!from.includes(String(loan.status))) throw conflict(`Cannot ${action} a loan that is ${String(loan.status)}`, 'INVALID_TRANSITION');
  };

  router.get('/hrms/loans', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const reach = requireReach(access, LOANS);
    const q = (k: string) => ctx.query.get(k);
    return store.hrmsRecords
      .list((r) => r.organisationId === access.organisation.id && r.family === LOANS.name)
      .filter((r) => reach === 'all' || isOwnRecord(app, access, r))
      .filter((r) => (!q('status') || r.status === q('status')) && (!q('employeeId') || r.employeeId === q('employeeId')) && (!q('kind') || r.kind === q('kind')))
      .sort((a, b) => b.createdAt.localeCompare(a.createdAt))
      .map(shown);
  });

  router.get('/hrms/loans/installments/upcoming', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const reach = requireReach(access, LOANS);
    const days = Math.min(Math.max(Number(ctx.query.get('days') ?? 90) || 90, 1), 366);
    const today = todayInZone();
    const until = new Date(Date.parse(`${today}T00:00:00Z`) + days * 86_400_000).toISOString().slice(0, 10);
    return store.hrmsRecords
      .list((r) => r.organisationId === access.organisation.id && r.family === LOANS.name && r.status === 'disbursed')
      .filter((r) => reach === 'all' || isOwnRecord(app, access, r))
      .flatMap((loan) => ((loan.installments as Installment[]) ?? [])
        .filter((i) => i.status === 'scheduled' && i.dueDate <= until)
        .map((i) => ({ ...i, loan: { id: loan.id, createdAt: loan.createdAt, currency: loan.currency, employee: shown(loan).employee } })))
      .sort((a, b) => a.dueDate.localeCompare(b.dueDate));
  });

  router.get('/hrms/loans/:id', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    return shown(readable(app, access, LOANS, ctx.params.id));
  });

  router.post('/hrms/loans', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const reach = requireReach(access, LOANS);
    const b = await ctx.json();
    let employee = ownEmployee(app, access);
    if (b.employeeId !== undefined && b.employeeId !== employee?.id) {
      if (!manage(access)) throw forbidden('Only a loan manager may request for another employee', 'INSUFFICIENT_PERMISSIONS');
      const other = store.hrmsRecords.get(String(b.employeeId));
      if (!other || other.family !== 'employees' || other.organisationId !== access.organisation.id) throw badRequest('employeeId must name an employee', 'VALIDATION_FAILED');
      employee = other;
    }
    if (!employee) throw badRequest('You have no employee record in this organisation', 'NO_EMPLOYEE_RECORD');
    if (reach === 'none') throw forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
    if (b.kind !== 'loan' && b.kind !== 'advance') throw badRequest('kind must be loan or advance', 'VALIDATION_FAILED');
    const principal = b.principal;
    const rate = b.interestRate ?? 0;
    const months = b.tenureMonths;
    if (typeof principal !== 'number' || !Number.isFinite(principal) || principal <= 0) throw badRequest('principal must be above 0', 'VALIDATION_FAILED');
    if (typeof rate !== 'number' || !Number.isFinite(rate) || rate < 0 || rate > 100) throw badRequest('interestRate must be a percentage from 0 to 100', 'VALIDATION_FAILED');
    if (!Number.isInteger(months) || (months as number) < 1 || (months as number) > 120) throw badRequest('tenureMonths must be a whole number from 1 to 120', 'VALIDATION_FAILED');
    const at = nowIso();
    const loan = store.hrmsRecords.insert({
      organisationId: access.organisation.id, family: LOANS.name, employeeId: employee.id, kind: b.kind, principal: round2(principal), interestRate: rate,
      tenureMonths: months, emiAmount: emiOf(principal, rate, months as number), outstanding: round2(principal),
      currency: String((employee.salary as Record<string, unknown> | undefined)?.currency ?? 'INR'),
      reason: typeof b.reason === 'string' && b.reason.trim() ? b.reason.trim().slice(0, 1000) : null, status: 'requested',
      installments: [], payments: [], approvedAt: null, disbursedAt: null, closedAt: null, createdAt: at, updatedAt: at,
    });
    announce(app, access.organisation.id, LOANS.name, loan.id);
    ctx.res.statusCode = 201;
    return shown(loan);
  });

  router.post('/hrms/loans/:id/approve', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManage(access, LOANS);
    const loan = readable(app, access, LOANS, ctx.params.id);
    move(loan, ['requested'], 'approve');
    const b = await ctx.json();
    const today = todayInZone();
    const next = new Date(Date.UTC(Number(today.slice(0, 4)), Number(today.slice(5, 7)), 1)).toISOString().slice(0, 10);
    const first = b.firstDueDate === undefined ? next : b.firstDueDate;
    if (typeof first !== 'string' || !DATE.test(first) || Number.isNaN(Date.parse(first))) throw badRequest('firstDueDate must be a date', 'VALIDATION_FAILED');
    const installments = scheduleOf(Number(loan.principal), Number(loan.interestRate), Number(loan.tenureMonths), first);
    const interest = installments.reduce((s, i) => s + i.interestComponent, 0);
    return save(access, loan, { status: 'approved', approvedAt: nowIso(), approvedBy: access.user.id, installments, outstanding: round2(Number(loan.principal) + interest) });
  });

  router.post('/hrms/loans/:id/reject', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManage(access, LOANS);
    const loan = readable(app, access, LOANS, ctx.params.id);
    move(loan, ['requested'], 'reject');
    const b = await ctx.json();
    return save(access, loan, { status: 'rejected', rejectionReason: typeof b.reason === 'string' ? b.reason.slice(0, 1000) : null });
  });

  router.post('/hrms/loans/:id/disburse', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManage(access, LOANS);
    const loan = readable(app, access, LOANS, ctx.params.id);
    move(loan, ['approved'], 'disburse');
    const b = await ctx.json();
    const payment = { id: randomUUID(), kind: 'disbursement', amount: loan.principal, method: 'bank_transfer', reference: typeof b.reference === 'string' ? b.reference.slice(0, 200) : null, createdAt: nowIso() };
    return save(access, loan, { status: 'disbursed', disbursedAt: nowIso(), payments: [...((loan.payments as unknown[]) ?? []), payment] });
  });

  router.post('/hrms/loans/:id/payments', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManage(access, LOANS);
    const loan = readable(app, access, LOANS, ctx.params.id);
    move(loan, ['disbursed'], 'record a payment on');
    const b = await ctx.json();
    const outstanding = Number(loan.outstanding);
    if (typeof b.amount !== 'number' || !Number.isFinite(b.amount) || b.amount <= 0) throw badRequest('amount must be above 0', 'VALIDATION_FAILED');
    if (b.amount > outstanding + 0.005) throw badRequest(`amount is more than the outstanding ${outstanding}`, 'OVERPAYMENT');
    const left = round2(outstanding - b.amount);
    const payment = { id: randomUUID(), kind: 'repayment', amount: round2(b.amount), method: 'manual', reference: typeof b.reference === 'string' ? b.reference.slice(0, 200) : null, createdAt: nowIso() };
    return save(access, loan, {
      installments: allocate((loan.installments as Installment[]) ?? [], b.amount), outstanding: left, payments: [...((loan.payments as unknown[]) ?? []), payment],
      ...(left <= 0 ? { status: 'closed', closedAt: nowIso() } : {}),
    });
  });

  router.post('/hrms/loans/:id/settle', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManage(access, LOANS);
    const loan = readable(app, access, LOANS, ctx.params.id);
    move(loan, ['disbursed'], 'settle');
    const b = await ctx.json();
    const payment = { id: randomUUID(), kind: 'settlement', amount: loan.outstanding, method: 'manual', reference: typeof b.reference === 'string' ? b.reference.slice(0, 200) : null, createdAt: nowIso() };
    const installments = ((loan.installments as Installment[]) ?? []).map((i) => (i.status === 'scheduled' ? { ...i, status: 'paid' as const, paidAmount: i.amount } : i));
    return save(access, loan, { status: 'closed', closedAt: nowIso(), outstanding: 0, installments, payments: [...((loan.payments as unknown[]) ?? []), payment] });
  });

  /** The owner cancels a request; a manager also an approved loan. */
  router.post('/hrms/loans/:id/cancel', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const loan = readable(app, access, LOANS, ctx.params.id);
    const own = isOwnRecord(app, access, loan);
    if (!manage(access) && !own) throw forbidden('Only the requester or a loan manager may cancel', 'NOT_OWNER');
    move(loan, manage(access) ? ['requested', 'approved'] : ['requested'], 'cancel');
    return save(access, loan, { status: 'cancelled', cancelledAt: nowIso() });
  });
}
