import { PDFDocument, StandardFonts } from 'pdf-lib';
import type { App } from '../../core/app.ts';
import { ANSWERED, badRequest, conflict, forbidden, notFound, type Ctx } from '../../core/http.ts';
import type { Router } from '../../core/router.ts';
import type { OrgAccess } from '../../auth/guard.ts';
import { holdsRight, isOwnRecord, ownEmployee, readable, requireFiling, requireManage, requireReach } from '../access.ts';
import { familyByName, type Family } from '../families.ts';
import { hrmsTestState, nowIso, publicRecord, type HrmsRecord } from '../records.ts';
import { announce, applyMove, hrmsAccess } from '../routes.ts';
import { computePayslip, csvOf, DEFAULT_POLICY, priorMonthStart, readPolicy, salaryOf, skipReasons, type PayrollPolicy, type SkipReason } from './compute.ts';
import { PAY_FAMILIES, PAYROLL_RIGHTS } from './families.ts';

const PERIODS = familyByName('payroll-periods');
const DATE = /^\d{4}-\d{2}-\d{2}$/;
const isDate = (v: unknown): v is string => typeof v === 'string' && DATE.test(v) && !Number.isNaN(Date.parse(`${v}T00:00:00Z`));
const REIMBURSEMENT_CATEGORIES = ['travel', 'meals', 'internet', 'medical', 'other'];
const TAX_CATEGORIES = ['investment_proof', 'rent_receipt', 'form_16', 'other'];
/** The statuses from which a period may be processed (again). */
const PROCESSABLE = ['draft', 'processed', 'hr_review', 'finance_review', 'approved'];

const requireAny = (access: OrgAccess, rights: readonly string[]) => {
  if (!rights.some((r) => holdsRight(access, r))) throw forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
};

const nameOf = (e: HrmsRecord | undefined) => (e ? `${String(e.firstName ?? '')} ${String(e.lastName ?? '')}`.trim() : '');
const amount = (v: unknown) => (typeof v === 'number' && Number.isFinite(v) ? v : 0);

/** Payroll: periods and their runs, payslips, adjustments, the policy, claims paid with pay, tax proofs, the audit and the files. */
export function registerPayrollRoutes(router: Router, app: App): void {
  const { store } = app;
  const inOrg = (org: string, family: string, where: (r: HrmsRecord) => boolean = () => true) =>
    store.hrmsRecords.list((r) => r.organisationId === org && r.family === family && where(r));

  const audit = (access: OrgAccess, periodId: string, action: string, note?: string) => {
    store.hrmsRecords.insert({
      organisationId: access.organisation.id, family: PAY_FAMILIES.audit.name, payrollPeriodId: periodId, action, note: note ?? null,
      actorId: access.user.id, createdAt: nowIso(), updatedAt: nowIso(),
    });
  };

  const policyOf = (org: string): PayrollPolicy => {
    const kept = inOrg(org, PAY_FAMILIES.policy.name)[0];
    if (!kept) return structuredClone(DEFAULT_POLICY);
    const { policy } = kept as unknown as { policy: PayrollPolicy };
    return policy;
  };

  /** Whether an employee (or anyone in the organisation) has attendance or a timesheet in a month. */
  const priorRecords = (org: string, start: string) => {
    const from = priorMonthStart(start);
    const to = new Date(Date.parse(`${start}T00:00:00Z`) - 86_400_000).toISOString().slice(0, 10);
    const within = (d: unknown) => typeof d === 'string' && d >= from && d <= to;
    const withRecords = new Set<string>();
    for (const a of inOrg(org, 'attendance', (r) => within(r.date))) if (a.employeeId) withRecords.add(a.employeeId);
    for (const t of inOrg(org, 'timesheets', (r) => within(r.weekStart))) if (t.employeeId) withRecords.add(t.employeeId);
    const staff = inOrg(org, 'employees');
    for (const d of store.attendance.list((x) => x.organisationId === org && within(x.date) && x.checkInAt !== null)) {
      const e = staff.find((s) => s.userId === d.userId);
      if (e) withRecords.add(e.id);
    }
    return withRecords;
  };

  const isActive = (e: HrmsRecord) => String(e.status ?? '').toLowerCase() === 'active';

  const eligibility = (org: string, startDate: string, endDate: string) => {
    const prior = priorRecords(org, startDate);
    return inOrg(org, 'employees', isActive).map((employee) => ({
      employeeId: employee.id,
      reasons: skipReasons({ employee, startDate, endDate, orgTracksPriorMonth: prior.size > 0, hasPriorRecords: prior.has(employee.id) }),
    }));
  };

  const period = (access: OrgAccess, id: string) => readable(app, access, PERIODS, id);

  // Periods: the actions of the lifecycle. Creating, reading and listing are the family's own routes.
  router.post('/hrms/payroll/periods/:id/process', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireAny(access, PAYROLL_RIGHTS.process);
    const body = await ctx.json();
    const p = period(access, ctx.params.id);
    if (!PROCESSABLE.includes(String(p.status))) throw conflict(`Cannot process a period that is ${String(p.status)}`, 'INVALID_TRANSITION');
    const asked = body.employeeIds;
    if (asked !== undefined && (!Array.isArray(asked) || asked.length > 10_000 || !asked.every((x) => typeof x === 'string'))) {
      throw badRequest('employeeIds must be a list of employee ids', 'VALIDATION_FAILED');
    }
    const org = access.organisation.id;
    const start = String(p.startDate);
    const end = String(p.endDate);
    if (!isDate(start) || !isDate(end) || end < start) throw badRequest('The period needs a start and an end date', 'VALIDATION_FAILED');
    const policy = policyOf(org);
    const reasons = new Map(eligibility(org, start, end).map((e) => [e.employeeId, e.reasons]));
    const chosen = asked === undefined ? [...reasons.keys()] : [...new Set(asked as string[])];
    const skipped: Array<{ employeeId: string; reasons: SkipReason[] | string[] }> = [];
    // A new run replaces the period's payslips; lines folded into the old run go into the new one.
    for (const old of inOrg(org, PAY_FAMILIES.payslips.name, (r) => r.payrollPeriodId === p.id)) store.hrmsRecords.remove(old.id);
    const at = nowIso();
    let made = 0;
    for (const employeeId of chosen) {
      const employee = store.hrmsRecords.get(employeeId);
      const why = reasons.get(employeeId);
      if (!employee || employee.family !== 'employees' || employee.organisationId !== org || !why) {
        skipped.push({ employeeId, reasons: ['not_active'] });
        continue;
      }
      if (why.length > 0) {
        skipped.push({ employeeId, reasons: why });
        continue;
      }
      const salary = salaryOf(employee)!;
      const currency = salary.currency || 'INR';
      const lines = inOrg(org, PAY_FAMILIES.adjustments.name, (a) => a.employeeId === employeeId
        && ((a.status === 'pending' && (!a.payrollPeriodId || a.payrollPeriodId === p.id)) || (a.status === 'applied' && a.payrollPeriodId === p.id)));
      const claims = inOrg(org, PAY_FAMILIES.reimbursements.name, (c) => c.employeeId === employeeId
        && ((c.status === 'approved' && !c.payrollPeriodId) || (c.status === 'approved' && c.payrollPeriodId === p.id)));
      const expenses = inOrg(org, 'expense-claims', (c) => c.employeeId === employeeId && c.status === 'approved' && c.reimbursementMethod === 'payroll'
        && (!c.payrollPeriodId || c.payrollPeriodId === p.id) && String(c.currency || 'INR') === currency);
      // Instalments of disbursed loans falling due in the period, less what was already paid on them.
      const instalments = inOrg(org, PAY_FAMILIES.loans.name, (l) => l.employeeId === employeeId && l.status === 'disbursed' && String(l.currency || 'INR') === currency)
        .flatMap((l) => ((l.installments ?? []) as Array<Record<string, unknown>>).filter((i) => i.status === 'scheduled' && isDate(i.dueDate) && i.dueDate >= start && i.dueDate <= end));
      const slip = computePayslip({
        salary, policy, startDate: start, endDate: end,
        adjustments: lines.map((a) => ({ kind: String(a.kind), component: String(a.component), amount: amount(a.amount) })),
        reimbursement: [...claims, ...expenses].reduce((s, c) => s + amount(c.amount), 0),
        loanRepayment: instalments.reduce((s, i) => s + amount(i.amount) - amount(i.paidAmount), 0),
      });
      store.hrmsRecords.insert({
        organisationId: org, family: PAY_FAMILIES.payslips.name, employeeId, employeeName: nameOf(employee), payrollPeriodId: p.id,
        status: 'processed', currency: slip.currency, earnings: slip.earnings, deductions: slip.deductions, grossPay: slip.grossPay, netPay: slip.netPay,
        createdAt: at, updatedAt: at,
      });
      for (const a of lines) store.hrmsRecords.update(a.id, { status: 'applied', payrollPeriodId: p.id, updatedAt: at });
      for (const c of [...claims, ...expenses]) store.hrmsRecords.update(c.id, { payrollPeriodId: p.id, updatedAt: at });
      made += 1;
    }
    store.hrmsRecords.update(p.id, { status: 'processed', processedAt: at, updatedAt: at });
    audit(access, p.id, 'processed', `${made} payslip(s), ${skipped.length} skipped`);
    announce(app, org, PERIODS.name, p.id);
    announce(app, org, PAY_FAMILIES.payslips.name);
    return { payslips: made, skipped };
  });

  const MOVE_AUDIT: Record<string, string> = { 'hr-review': 'hr_reviewed', 'finance-review': 'finance_reviewed', approve: 'approved', 'mark-paid': 'paid', lock: 'locked' };
  for (const action of Object.keys(MOVE_AUDIT)) {
    router.post(`/hrms/payroll/periods/:id/${action}`, async (ctx) => {
      const access = await hrmsAccess(app, ctx);
      const updated = applyMove(app, access, PERIODS, ctx.params.id, action, {});
      const org = access.organisation.id;
      if (action === 'mark-paid' || action === 'lock') {
        const slipStatus = action === 'mark-paid' ? 'paid' : 'locked';
        for (const s of inOrg(org, PAY_FAMILIES.payslips.name, (r) => r.payrollPeriodId === updated.id)) store.hrmsRecords.update(s.id, { status: slipStatus, updatedAt: nowIso() });
      }
      if (action === 'mark-paid') {
        // Claims folded into the run are paid with it.
        for (const c of inOrg(org, PAY_FAMILIES.reimbursements.name, (r) => r.payrollPeriodId === updated.id && r.status === 'approved')) store.hrmsRecords.update(c.id, { status: 'paid', paidAt: nowIso() });
        for (const c of inOrg(org, 'expense-claims', (r) => r.payrollPeriodId === updated.id && r.status === 'approved')) store.hrmsRecords.update(c.id, { status: 'paid', paidAt: nowIso() });
        for (const a of inOrg(org, PAY_FAMILIES.adjustments.name, (r) => r.payrollPeriodId === updated.id && r.status === 'applied')) store.hrmsRecords.update(a.id, { status: 'paid' });
        // Instalments due in the period are taken from pay: deducted, and the balance falls by them.
        const payees = new Set(inOrg(org, PAY_FAMILIES.payslips.name, (r) => r.payrollPeriodId === updated.id).map((s) => s.employeeId));
        for (const l of inOrg(org, PAY_FAMILIES.loans.name, (r) => r.status === 'disbursed' && payees.has(r.employeeId))) {
          let taken = 0;
          const installments = ((l.installments ?? []) as Array<Record<string, unknown>>).map((i) => {
            if (i.status !== 'scheduled' || !isDate(i.dueDate) || i.dueDate < String(updated.startDate) || i.dueDate > String(updated.endDate)) return i;
            taken += amount(i.amount) - amount(i.paidAmount);
            return { ...i, status: 'deducted' };
          });
          if (taken === 0) continue;
          const outstanding = Math.max(0, Math.round((amount(l.outstanding) - taken) * 100) / 100);
          store.hrmsRecords.update(l.id, { installments, outstanding, ...(outstanding === 0 ? { status: 'closed', closedAt: nowIso() } : {}), updatedAt: nowIso() });
        }
        announce(app, org, PAY_FAMILIES.loans.name);
        announce(app, org, PAY_FAMILIES.reimbursements.name);
        announce(app, org, 'expense-claims');
      }
      audit(access, updated.id, MOVE_AUDIT[action]!);
      announce(app, org, PAY_FAMILIES.payslips.name);
      return publicRecord(updated);
    });
  }

  router.post('/hrms/payroll/periods/:id/notify', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManage(access, PERIODS);
    const p = period(access, ctx.params.id);
    if (!['paid', 'locked'].includes(String(p.status))) throw conflict('Payslips are e-mailed once the period is paid', 'INVALID_TRANSITION');
    let notified = 0;
    for (const slip of inOrg(access.organisation.id, PAY_FAMILIES.payslips.name, (r) => r.payrollPeriodId === p.id)) {
      const e = store.hrmsRecords.get(String(slip.employeeId));
      if (typeof e?.workEmail !== 'string' || !e.workEmail) continue;
      hrmsTestState.outbox.push({ to: e.workEmail, subject: `Your payslip for ${String(p.name ?? p.startDate)} is ready`, sentAt: nowIso() });
      notified += 1;
    }
    audit(access, p.id, 'notified', `${notified} employee(s)`);
    return { notified };
  });

  const sendCsv = (ctx: Ctx, name: string, rows: unknown[][]) => {
    const text = csvOf(rows);
    ctx.res.writeHead(200, { 'Content-Type': 'text/csv; charset=utf-8', 'Content-Disposition': `attachment; filename="${name}"`, 'X-Content-Type-Options': 'nosniff' });
    ctx.res.end(text);
    return ANSWERED;
  };

  router.get('/hrms/payroll/periods/:id/export', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireAny(access, PAYROLL_RIGHTS.export);
    const p = period(access, ctx.params.id);
    const slips = inOrg(access.organisation.id, PAY_FAMILIES.payslips.name, (r) => r.payrollPeriodId === p.id);
    const rows: unknown[][] = [['Employee ID', 'Employee', 'Currency', 'Gross', 'Total deductions', 'Net', 'Status']];
    for (const s of slips) {
      const deductions = Object.values((s.deductions ?? {}) as Record<string, unknown>).reduce<number>((t, v) => t + amount(v), 0);
      rows.push([s.employeeId, s.employeeName, s.currency ?? 'INR', s.grossPay, Math.round(deductions * 100) / 100, s.netPay, s.status]);
    }
    audit(access, p.id, 'exported');
    return sendCsv(ctx, `payroll-${p.id}.csv`, rows);
  });

  router.get('/hrms/payroll/periods/:id/bank-advice', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireAny(access, PAYROLL_RIGHTS.export);
    const p = period(access, ctx.params.id);
    const rows: unknown[][] = [['Employee ID', 'Beneficiary', 'Account number', 'IFSC', 'Amount', 'Currency', 'Narration']];
    for (const s of inOrg(access.organisation.id, PAY_FAMILIES.payslips.name, (r) => r.payrollPeriodId === p.id)) {
      const e = store.hrmsRecords.get(String(s.employeeId));
      const bank = (e?.bankAccount ?? {}) as Record<string, unknown>;
      rows.push([s.employeeId, s.employeeName, bank.accountNumber ?? '', bank.ifsc ?? '', s.netPay, s.currency ?? 'INR', `Salary ${String(p.name ?? p.startDate)}`]);
    }
    audit(access, p.id, 'bank_advice');
    return sendCsv(ctx, `bank-advice-${p.id}.csv`, rows);
  });

  router.get('/hrms/payroll/summary', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireReach(access, PERIODS);
    const org = access.organisation.id;
    const slips = inOrg(org, PAY_FAMILIES.payslips.name);
    return inOrg(org, PERIODS.name)
      .sort((a, b) => String(b.startDate ?? '').localeCompare(String(a.startDate ?? '')) || b.createdAt.localeCompare(a.createdAt))
      .map((p) => {
        const own = slips.filter((s) => s.payrollPeriodId === p.id);
        // The totals are in one currency, the period's first; payslips in others are totalled apart.
        const currency = String(own.find((s) => s.currency)?.currency ?? 'INR');
        const totals = new Map<string, { gross: number; net: number }>();
        for (const s of own) {
          const c = String(s.currency || 'INR');
          const t = totals.get(c) ?? { gross: 0, net: 0 };
          t.gross += amount(s.grossPay);
          t.net += amount(s.netPay);
          totals.set(c, t);
        }
        const main = totals.get(currency) ?? { gross: 0, net: 0 };
        return {
          periodId: p.id, name: p.name ?? null, status: p.status, headcount: own.length, currency,
          grossTotal: Math.round(main.gross * 100) / 100, netTotal: Math.round(main.net * 100) / 100,
          totals: [...totals].map(([c, t]) => ({ currency: c, grossTotal: Math.round(t.gross * 100) / 100, netTotal: Math.round(t.net * 100) / 100 })),
        };
      });
  });

  router.get('/hrms/payroll/eligibility', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireAny(access, PAYROLL_RIGHTS.eligibility);
    const startDate = ctx.query.get('startDate');
    const endDate = ctx.query.get('endDate');
    if (!isDate(startDate) || !isDate(endDate) || endDate < startDate) throw badRequest('startDate and endDate must be dates, in order', 'VALIDATION_FAILED');
    return eligibility(access.organisation.id, startDate, endDate);
  });

  /** Records of a pay family the caller may read; `own` reach keeps their own. */
  const readList = (access: OrgAccess, family: Family, where: (r: HrmsRecord) => boolean) => {
    const reach = requireReach(access, family);
    return inOrg(access.organisation.id, family.name, where)
      .filter((r) => reach === 'all' || isOwnRecord(app, access, r))
      .sort((a, b) => b.createdAt.localeCompare(a.createdAt));
  };

  router.get('/hrms/payroll/payslips', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const employeeId = ctx.query.get('employeeId');
    const periodId = ctx.query.get('periodId');
    return readList(access, PAY_FAMILIES.payslips, (r) => (!employeeId || r.employeeId === employeeId) && (!periodId || r.payrollPeriodId === periodId)).map(publicRecord);
  });

  router.get('/hrms/payroll/payslips/:id/pdf', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const slip = readable(app, access, PAY_FAMILIES.payslips, ctx.params.id);
    const p = store.hrmsRecords.get(String(slip.payrollPeriodId));
    const bytes = await payslipPdf(slip, p ? String(p.name ?? `${String(p.startDate)} – ${String(p.endDate)}`) : '', access.organisation.name);
    ctx.res.writeHead(200, {
      'Content-Type': 'application/pdf', 'Content-Length': bytes.length, 'X-Content-Type-Options': 'nosniff',
      'Content-Disposition': `attachment; filename="payslip-${slip.id}.pdf"`,
    });
    ctx.res.end(Buffer.from(bytes));
    return ANSWERED;
  });

  router.get('/hrms/payroll/audit', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const periodId = ctx.query.get('periodId');
    return readList(access, PAY_FAMILIES.audit, (r) => !periodId || r.payrollPeriodId === periodId).map(publicRecord);
  });

  // Adjustments: one-off lines of the next run.
  router.get('/hrms/payroll/adjustments', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const q = (k: string) => ctx.query.get(k);
    const staff = new Map(inOrg(access.organisation.id, 'employees').map((e) => [e.id, e]));
    return readList(access, PAY_FAMILIES.adjustments, (r) => (!q('employeeId') || r.employeeId === q('employeeId')) && (!q('periodId') || r.payrollPeriodId === q('periodId')) && (!q('status') || r.status === q('status')))
      .map((r) => {
        const e = staff.get(String(r.employeeId));
        return { ...publicRecord(r), employee: e ? { firstName: e.firstName ?? '', lastName: e.lastName ?? '' } : null };
      });
  });

  router.post('/hrms/payroll/adjustments', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManage(access, PAY_FAMILIES.adjustments);
    const b = await ctx.json();
    const org = access.organisation.id;
    const employee = typeof b.employeeId === 'string' ? store.hrmsRecords.get(b.employeeId) : undefined;
    if (!employee || employee.family !== 'employees' || employee.organisationId !== org) throw badRequest('employeeId must name an employee', 'VALIDATION_FAILED');
    if (b.kind !== 'earning' && b.kind !== 'deduction') throw badRequest('kind must be earning or deduction', 'VALIDATION_FAILED');
    const component = typeof b.component === 'string' ? b.component.trim() : '';
    if (!component || component.length > 100) throw badRequest('component is required (at most 100 characters)', 'VALIDATION_FAILED');
    if (typeof b.amount !== 'number' || !Number.isFinite(b.amount) || b.amount < 0) throw badRequest('amount must be a number of at least 0', 'VALIDATION_FAILED');
    if (b.note !== undefined && (typeof b.note !== 'string' || b.note.length > 1000)) throw badRequest('note must be a text of at most 1000 characters', 'VALIDATION_FAILED');
    let payrollPeriodId: string | null = null;
    if (b.payrollPeriodId !== undefined && b.payrollPeriodId !== null) {
      const p = period(access, String(b.payrollPeriodId));
      if (['paid', 'locked'].includes(String(p.status))) throw conflict('That period is already paid', 'PERIOD_CLOSED');
      payrollPeriodId = p.id;
    }
    const at = nowIso();
    const record = store.hrmsRecords.insert({
      organisationId: org, family: PAY_FAMILIES.adjustments.name, employeeId: employee.id, payrollPeriodId, kind: b.kind, component,
      amount: Math.round(b.amount * 100) / 100, currency: salaryOf(employee)?.currency ?? 'INR', note: typeof b.note === 'string' && b.note.trim() ? b.note.trim() : null,
      sourceType: null, status: 'pending', createdAt: at, updatedAt: at,
    });
    announce(app, org, PAY_FAMILIES.adjustments.name, record.id);
    ctx.res.statusCode = 201;
    return { ...publicRecord(record), employee: { firstName: employee.firstName ?? '', lastName: employee.lastName ?? '' } };
  });

  router.post('/hrms/payroll/adjustments/:id/cancel', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManage(access, PAY_FAMILIES.adjustments);
    const a = readable(app, access, PAY_FAMILIES.adjustments, ctx.params.id);
    if (a.status !== 'pending') throw conflict(`Cannot cancel an adjustment that is ${String(a.status)}`, 'INVALID_TRANSITION');
    const updated = store.hrmsRecords.update(a.id, { status: 'cancelled', cancelledAt: nowIso(), updatedAt: nowIso() })!;
    announce(app, access.organisation.id, PAY_FAMILIES.adjustments.name, a.id);
    return publicRecord(updated);
  });

  router.get('/hrms/payroll/policy', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireReach(access, PAY_FAMILIES.policy);
    return policyOf(access.organisation.id);
  });

  router.patch('/hrms/payroll/policy', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManage(access, PAY_FAMILIES.policy);
    const read = readPolicy(await ctx.json());
    if ('problem' in read) throw badRequest(read.problem, 'VALIDATION_FAILED');
    const org = access.organisation.id;
    const kept = inOrg(org, PAY_FAMILIES.policy.name)[0];
    if (kept) store.hrmsRecords.update(kept.id, { policy: read.policy, updatedAt: nowIso() });
    else store.hrmsRecords.insert({ organisationId: org, family: PAY_FAMILIES.policy.name, policy: read.policy, createdAt: nowIso(), updatedAt: nowIso() });
    announce(app, org, PAY_FAMILIES.policy.name);
    return read.policy;
  });

  // Claims paid with pay: filed by the employee, reviewed by a payroll manager.
  router.get('/hrms/payroll/reimbursements', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const employeeId = ctx.query.get('employeeId');
    const me = ownEmployee(app, access);
    if (employeeId && employeeId !== me?.id) requireManage(access, PAY_FAMILIES.reimbursements);
    const target = employeeId || me?.id;
    if (!target) return [];
    requireReach(access, PAY_FAMILIES.reimbursements);
    return inOrg(access.organisation.id, PAY_FAMILIES.reimbursements.name, (r) => r.employeeId === target)
      .sort((a, b) => b.createdAt.localeCompare(a.createdAt)).map(publicRecord);
  });

  router.post('/hrms/payroll/reimbursements', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireFiling(access, PAY_FAMILIES.reimbursements);
    const me = ownEmployee(app, access);
    if (!me) throw badRequest('You have no employee record in this organisation', 'NO_EMPLOYEE_RECORD');
    const b = await ctx.json();
    if (!REIMBURSEMENT_CATEGORIES.includes(String(b.category))) throw badRequest(`category must be one of ${REIMBURSEMENT_CATEGORIES.join(', ')}`, 'VALIDATION_FAILED');
    const description = typeof b.description === 'string' ? b.description.trim() : '';
    if (!description || description.length > 1000) throw badRequest('description is required (at most 1000 characters)', 'VALIDATION_FAILED');
    if (typeof b.amount !== 'number' || !Number.isFinite(b.amount) || b.amount < 0.01) throw badRequest('amount must be at least 0.01', 'VALIDATION_FAILED');
    if (!isDate(b.expenseDate)) throw badRequest('expenseDate must be a date', 'VALIDATION_FAILED');
    if (b.receiptFileId !== undefined && typeof b.receiptFileId !== 'string') throw badRequest('receiptFileId must be a file id', 'VALIDATION_FAILED');
    const at = nowIso();
    const record = store.hrmsRecords.insert({
      organisationId: access.organisation.id, family: PAY_FAMILIES.reimbursements.name, employeeId: me.id, category: b.category, description,
      amount: Math.round(b.amount * 100) / 100, currency: typeof b.currency === 'string' && /^[A-Z]{3}$/.test(b.currency) ? b.currency : 'INR',
      expenseDate: b.expenseDate, receiptFileId: b.receiptFileId ?? null, status: 'pending', reviewNote: null, createdAt: at, updatedAt: at,
    });
    announce(app, access.organisation.id, PAY_FAMILIES.reimbursements.name, record.id);
    ctx.res.statusCode = 201;
    return publicRecord(record);
  });

  /** pending → approved or rejected; approved → paid. A payroll manager may decide their own claim. */
  router.patch('/hrms/payroll/reimbursements/:id', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManage(access, PAY_FAMILIES.reimbursements);
    const claim = readable(app, access, PAY_FAMILIES.reimbursements, ctx.params.id);
    const b = await ctx.json();
    const allowed: Record<string, string[]> = { approved: ['pending'], rejected: ['pending'], paid: ['approved'] };
    const from = allowed[String(b.status)];
    if (!from) throw badRequest('status must be approved, rejected or paid', 'VALIDATION_FAILED');
    if (!from.includes(String(claim.status))) throw conflict(`Cannot mark a ${String(claim.status)} claim ${String(b.status)}`, 'INVALID_TRANSITION');
    const note = typeof b.reviewNote === 'string' ? b.reviewNote.slice(0, 1000) : claim.reviewNote;
    const updated = store.hrmsRecords.update(claim.id, { status: b.status, reviewNote: note ?? null, reviewedBy: access.user.id, reviewedAt: nowIso(), updatedAt: nowIso() })!;
    announce(app, access.organisation.id, PAY_FAMILIES.reimbursements.name, claim.id);
    return publicRecord(updated);
  });

  router.get('/hrms/payroll/tax-documents', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireReach(access, PAY_FAMILIES.taxDocuments);
    const me = ownEmployee(app, access);
    if (!me) return [];
    return inOrg(access.organisation.id, PAY_FAMILIES.taxDocuments.name, (r) => r.employeeId === me.id).sort((a, b) => b.createdAt.localeCompare(a.createdAt)).map(publicRecord);
  });

  router.post('/hrms/payroll/tax-documents', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireFiling(access, PAY_FAMILIES.taxDocuments);
    const me = ownEmployee(app, access);
    if (!me) throw badRequest('You have no employee record in this organisation', 'NO_EMPLOYEE_RECORD');
    const b = await ctx.json();
    if (typeof b.financialYear !== 'string' || !/^\d{4}-\d{2}$/.test(b.financialYear)) throw badRequest('financialYear must read like 2026-27', 'VALIDATION_FAILED');
    if (!TAX_CATEGORIES.includes(String(b.category))) throw badRequest(`category must be one of ${TAX_CATEGORIES.join(', ')}`, 'VALIDATION_FAILED');
    if (typeof b.fileId !== 'string' || !b.fileId) throw badRequest('fileId is required', 'VALIDATION_FAILED');
    const file = store.files.get(b.fileId);
    if (!file || file.organisationId !== access.organisation.id) throw badRequest('fileId must name an uploaded file', 'VALIDATION_FAILED');
    const name = typeof b.name === 'string' && b.name.trim() ? b.name.trim().slice(0, 255) : String(file.originalName ?? 'document');
    if (b.declaredAmount !== undefined && (typeof b.declaredAmount !== 'number' || !Number.isFinite(b.declaredAmount) || b.declaredAmount < 0)) {
      throw badRequest('declaredAmount must be an amount of at least 0', 'VALIDATION_FAILED');
    }
    const at = nowIso();
    const record = store.hrmsRecords.insert({
      organisationId: access.organisation.id, family: PAY_FAMILIES.taxDocuments.name, employeeId: me.id, name, category: b.category,
      financialYear: b.financialYear, fileId: b.fileId, declaredAmount: b.declaredAmount ?? null, status: 'submitted', createdAt: at, updatedAt: at,
    });
    announce(app, access.organisation.id, PAY_FAMILIES.taxDocuments.name, record.id);
    ctx.res.statusCode = 201;
    return publicRecord(record);
  });
}

const LABELS: Record<string, string> = {
  base: 'Basic Salary', hra: 'House Rent Allowance (HRA)', specialAllowance: 'Special Allowance', otherAllowances: 'Other Allowances',
  expenseReimbursement: 'Expense Reimbursement', tds: 'TDS (Tax Deducted at Source)', employeePf: 'Employee Provident Fund (EPF)',
  employeeEsi: 'Employee State Insurance (ESI)', professionalTax: 'Professional Tax', loanRepayment: 'Loan Repayment',
};
const NOT_LINES = new Set(['payableDays', 'scheduledDays', 'employerContributions']);
const labelOf = (key: string) => LABELS[key] ?? key.replace(/([a-z0-9])([A-Z])/g, '$1 $2').replace(/[_-]+/g, ' ').replace(/\b\w/g, (c) => c.toUpperCase());

/** A one-page payslip: the organisation, the employee and period, earnings, deductions and the totals. */
async function payslipPdf(slip: HrmsRecord, periodLabel: string, organisationName: string): Promise<Uint8Array> {
  const doc = await PDFDocument.create();
  doc.setTitle(`Payslip ${periodLabel}`);
  const page = doc.addPage([595, 842]);
  const font = await doc.embedFont(StandardFonts.Helvetica);
  const bold = await doc.embedFont(StandardFonts.HelveticaBold);
  const currency = String(slip.currency || 'INR');
  // The standard fonts carry no rupee sign: amounts are written with their code.
  const money = (v: unknown) => `${currency} ${amount(v).toLocaleString('en-IN', { minimumFractionDigits: 2, maximumFractionDigits: 2 })}`;
  const ascii = (t: string) => t.replace(/[^\x20-\x7e]/g, '?');
  let y = 790;
  const line = (text: string, x = 50, f = font, size = 11) => page.drawText(ascii(text), { x, y, size, font: f });
  line(organisationName, 50, bold, 16); y -= 26;
  line(`Payslip - ${periodLabel}`, 50, bold, 13); y -= 20;
  line(`Employee: ${String(slip.employeeName ?? slip.employeeId)}`); y -= 16;
  line(`Employee ID: ${String(slip.employeeId)}`); y -= 28;
  const section = (title: string, values: Record<string, unknown>) => {
    line(title, 50, bold, 12); y -= 18;
    for (const [key, value] of Object.entries(values)) {
      if (NOT_LINES.has(key)) continue;
      const v = value && typeof value === 'object' ? Object.values(value as Record<string, unknown>).reduce<number>((s, x) => s + amount(x), 0) : amount(value);
      line(labelOf(key)); page.drawText(ascii(money(v)), { x: 400, y, size: 11, font }); y -= 16;
    }
    y -= 10;
  };
  section('Earnings', (slip.earnings ?? {}) as Record<string, unknown>);
  section('Deductions', (slip.deductions ?? {}) as Record<string, unknown>);
  line('Gross pay', 50, bold); page.drawText(money(slip.grossPay), { x: 400, y, size: 11, font: bold }); y -= 16;
  line('Net pay', 50, bold); page.drawText(money(slip.netPay), { x: 400, y, size: 11, font: bold });
  return doc.save();
}
