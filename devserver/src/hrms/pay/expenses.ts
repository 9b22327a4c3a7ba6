import type { App } from '../../core/app.ts';
import { badRequest, conflict, forbidden, type Ctx } from '../../core/http.ts';
import type { Router } from '../../core/router.ts';
import type { OrgAccess } from '../../auth/guard.ts';
import { holdsRight, isOwnRecord, ownEmployee, readable, requireManage, requireReach } from '../access.ts';
import { familyByName } from '../families.ts';
import { nowIso, publicRecord, type HrmsRecord } from '../records.ts';
import { announce, applyMove, hrmsAccess } from '../routes.ts';
import { PAY_FAMILIES } from './families.ts';
import { startApproval } from '../ops/approvals.ts';
import { fireHrEvent } from '../ops/automation.ts';

const CLAIMS = familyByName('expense-claims');
const DATE = /^\d{4}-\d{2}-\d{2}$/;
const isDate = (v: unknown): v is string => typeof v === 'string' && DATE.test(v) && !Number.isNaN(Date.parse(`${v}T00:00:00Z`));
const money = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v) && v >= 0;

/**
 * The two reviews of a claim: the manager's (the approve right, or manage) on a submitted claim,
 * then finance's (manage) on a manager-approved one. A member holding the right may decide their
 * own claim.
 */
export const CLAIM_REVIEWS = {
  'manager-review': { step: 'manager', from: 'submitted', approved: 'manager_approved', rights: ['hrms.expense.approve', 'hrms.expense.manage'] },
  'finance-review': { step: 'finance', from: 'manager_approved', approved: 'approved', rights: ['hrms.expense.manage'] },
} as const;

/** Expense claims, their categories and policies. */
export function registerExpenseRoutes(router: Router, app: App): void {
  const { store } = app;
  const inOrg = (org: string, family: string, where: (r: HrmsRecord) => boolean = () => true) =>
    store.hrmsRecords.list((r) => r.organisationId === org && r.family === family && where(r));

  const person = (e: HrmsRecord | undefined) => (e ? { firstName: e.firstName ?? '', lastName: e.lastName ?? '', userId: e.userId ?? null } : null);
  /** A claim as answered: the employee, their manager and the category embedded. */
  const shown = (c: HrmsRecord) => {
    const e = store.hrmsRecords.get(String(c.employeeId));
    const manager = e?.managerId ? store.hrmsRecords.get(String(e.managerId)) : undefined;
    const category = c.categoryId ? store.hrmsRecords.get(String(c.categoryId)) : undefined;
    return { ...publicRecord(c), employee: person(e), manager: person(manager), category: category ? { name: category.name } : null };
  };
  const canApprove = (access: OrgAccess) => CLAIM_REVIEWS['manager-review'].rights.some((r) => holdsRight(access, r));
  /** Whether a claim waits for a step the caller may take (reviewers reach those beyond their own data scope). */
  const awaitsCaller = (access: OrgAccess, c: HrmsRecord) =>
    (c.status === 'submitted' && canApprove(access)) || (c.status === 'manager_approved' && holdsRight(access, CLAIMS.manage));
  /** A claim the caller may read or review, else 404. */
  const claimFor = (access: OrgAccess, id: string): HrmsRecord => {
    const c = store.hrmsRecords.get(id);
    if (c && c.family === CLAIMS.name && c.organisationId === access.organisation.id && awaitsCaller(access, c)) return c;
    return readable(app, access, CLAIMS, id);
  };

  router.get('/hrms/expenses/claims', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const reach = requireReach(access, CLAIMS);
    const q = (k: string) => ctx.query.get(k);
    return inOrg(access.organisation.id, CLAIMS.name)
      .filter((r) => (q('mine') === 'true' ? isOwnRecord(app, access, r) : reach === 'all' || isOwnRecord(app, access, r) || awaitsCaller(access, r)))
      .filter((r) => (!q('status') || r.status === q('status')) && (!q('employeeId') || r.employeeId === q('employeeId')))
      .filter((r) => q('pendingMyApproval') !== 'true' || awaitsCaller(access, r))
      .sort((a, b) => b.createdAt.localeCompare(a.createdAt))
      .map(shown);
  });

  router.get('/hrms/expenses/claims/:id', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    return shown(claimFor(access, ctx.params.id));
  });

  router.post('/hrms/expenses/claims', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireReach(access, CLAIMS);
    const me = ownEmployee(app, access);
    if (!me) throw badRequest('You have no employee record in this organisation', 'NO_EMPLOYEE_RECORD');
    const b = await ctx.json();
    const org = access.organisation.id;
    const title = typeof b.title === 'string' ? b.title.trim() : '';
    if (!title || title.length > 200) throw badRequest('title is required (at most 200 characters)', 'VALIDATION_FAILED');
    if (!money(b.amount) || b.amount <= 0) throw badRequest('amount must be above 0', 'VALIDATION_FAILED');
    const amount = b.amount;
    if (!isDate(b.expenseDate)) throw badRequest('expenseDate must be a date', 'VALIDATION_FAILED');
    if (b.reimbursementMethod !== 'manual' && b.reimbursementMethod !== 'payroll') throw badRequest('reimbursementMethod must be manual or payroll', 'VALIDATION_FAILED');
    if (b.description !== undefined && b.description !== null && (typeof b.description !== 'string' || b.description.length > 5000)) throw badRequest('description is too long', 'VALIDATION_FAILED');
    let category: HrmsRecord | undefined;
    if (b.categoryId) {
      category = store.hrmsRecords.get(String(b.categoryId));
      if (!category || category.family !== PAY_FAMILIES.expenseCategories.name || category.organisationId !== org || category.isActive === false) throw badRequest('categoryId must name an active category', 'VALIDATION_FAILED');
    }
    let travelRequestId: string | null = null;
    if (b.travelRequestId) {
      const trip = store.hrmsRecords.get(String(b.travelRequestId));
      if (!trip || trip.family !== 'travel-requests' || trip.organisationId !== org || trip.employeeId !== me.id) throw badRequest('travelRequestId must name one of your trips', 'VALIDATION_FAILED');
      travelRequestId = trip.id;
    }
    const receipt = typeof b.receiptFileId === 'string' && b.receiptFileId ? b.receiptFileId : null;
    if (receipt) {
      const file = store.files.get(receipt);
      if (!file || file.organisationId !== org) throw badRequest('receiptFileId must name an uploaded file', 'VALIDATION_FAILED');
    }
    // Caps and receipt rules: the category's, then the policy of the category, else the one of all categories.
    if (category && amountOf(category.maxAmount) > 0 && amount > amountOf(category.maxAmount)) throw badRequest(`The ${String(category.name)} cap is ${String(category.maxAmount)}`, 'OVER_CAP');
    if (category?.requiresReceipt && !receipt) throw badRequest(`A receipt is required for ${String(category.name)}`, 'RECEIPT_REQUIRED');
    const policies = inOrg(org, PAY_FAMILIES.expensePolicies.name, (p) => p.isActive !== false);
    const policy = policies.find((p) => category && p.categoryId === category.id) ?? policies.find((p) => !p.categoryId);
    if (policy && typeof policy.maxClaimAmount === 'number' && amount > policy.maxClaimAmount) throw badRequest(`Claims are capped at ${policy.maxClaimAmount}`, 'OVER_CAP');
    if (policy && typeof policy.requiresReceiptAbove === 'number' && amount > policy.requiresReceiptAbove && !receipt) throw badRequest(`A receipt is required above ${policy.requiresReceiptAbove}`, 'RECEIPT_REQUIRED');
    const at = nowIso();
    const record = store.hrmsRecords.insert({
      organisationId: org, family: CLAIMS.name, employeeId: me.id, categoryId: category?.id ?? null, title,
      description: typeof b.description === 'string' && b.description.trim() ? b.description.trim() : null, amount: Math.round(amount * 100) / 100,
      currency: String(me.salary && (me.salary as Record<string, unknown>).currency ? (me.salary as Record<string, unknown>).currency : 'INR'),
      expenseDate: b.expenseDate, receiptFileId: receipt, travelRequestId, reimbursementMethod: b.reimbursementMethod, status: 'submitted', approvals: [], paidAt: null,
      createdAt: at, updatedAt: at,
    });
    announce(app, org, CLAIMS.name, record.id);
    startApproval(app, org, 'expense_claim', record, me.id, { title, amount: record.amount, currency: record.currency });
    fireHrEvent(app, org, 'zentrova-one.hrms.expense.submitted', {
      expenseClaimId: record.id, employeeId: me.id, employeeName: `${String(me.firstName ?? '')} ${String(me.lastName ?? '')}`.trim(), userId: access.user.id, title, amount: record.amount, currency: record.currency,
    }, access.user.id);
    ctx.res.statusCode = 201;
    return shown(record);
  });

  for (const [action, review] of Object.entries(CLAIM_REVIEWS)) {
    router.post(`/hrms/expenses/claims/:id/${action}`, async (ctx) => {
      const access = await hrmsAccess(app, ctx);
      const b = await ctx.json();
      if (b.action !== 'approved' && b.action !== 'rejected') throw badRequest('action must be approved or rejected', 'VALIDATION_FAILED');
      if (!review.rights.some((r) => holdsRight(access, r))) throw forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
      const claim = claimFor(access, ctx.params.id);
      if (claim.status !== review.from) throw conflict(`Cannot review a claim that is ${String(claim.status)} at the ${review.step} step`, 'INVALID_TRANSITION');
      const note = typeof b.note === 'string' && b.note.trim() ? b.note.trim().slice(0, 1000) : null;
      const at = nowIso();
      const approvals = [...((claim.approvals as unknown[]) ?? []), { id: `${claim.id}-${review.step}`, step: review.step, action: b.action, note, actorId: access.user.id, createdAt: at }];
      const updated = store.hrmsRecords.update(claim.id, { status: b.action === 'approved' ? review.approved : 'rejected', approvals, updatedAt: at })!;
      announce(app, access.organisation.id, CLAIMS.name, claim.id);
      return shown(updated);
    });
  }

  /** A manual payment; claims reimbursed through payroll are paid by the run. */
  router.post('/hrms/expenses/claims/:id/pay', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const b = await ctx.json();
    const claim = readable(app, access, CLAIMS, ctx.params.id);
    if (claim.reimbursementMethod === 'payroll' && holdsRight(access, CLAIMS.manage)) throw conflict('This claim is paid with the next payroll run', 'PAID_BY_PAYROLL');
    const paid = applyMove(app, access, CLAIMS, claim.id, 'pay', {});
    const reference = typeof b.reference === 'string' && b.reference.trim() ? b.reference.trim().slice(0, 200) : null;
    return shown(store.hrmsRecords.update(paid.id, { paymentReference: reference })!);
  });

  router.post('/hrms/expenses/claims/:id/cancel', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const claim = readable(app, access, CLAIMS, ctx.params.id);
    if (!isOwnRecord(app, access, claim)) throw forbidden('Only the claimant may cancel a claim', 'NOT_OWNER');
    return shown(applyMove(app, access, CLAIMS, claim.id, 'cancel', {}));
  });

  // Categories and policies.
  router.get('/hrms/expenses/categories', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireReach(access, PAY_FAMILIES.expenseCategories);
    const all = ctx.query.get('includeInactive') === 'true' && holdsRight(access, PAY_FAMILIES.expenseCategories.manage);
    return inOrg(access.organisation.id, PAY_FAMILIES.expenseCategories.name, (c) => all || c.isActive !== false).sort((a, b) => String(a.name).localeCompare(String(b.name))).map(publicRecord);
  });

  const categoryFields = (b: Record<string, unknown>, creating: boolean) => {
    const out: Record<string, unknown> = {};
    if (creating || b.name !== undefined) {
      const name = typeof b.name === 'string' ? b.name.trim() : '';
      if (!name || name.length > 100) throw badRequest('name is required (at most 100 characters)', 'VALIDATION_FAILED');
      out.name = name;
    }
    if (creating) {
      const code = typeof b.code === 'string' ? b.code.trim() : '';
      if (!/^[a-z0-9_-]{1,40}$/i.test(code)) throw badRequest('code must be 1 to 40 letters, digits, - or _', 'VALIDATION_FAILED');
      out.code = code;
    }
    if (creating || b.maxAmount !== undefined) {
      const cap = b.maxAmount ?? 0;
      if (!money(cap)) throw badRequest('maxAmount must be an amount of at least 0', 'VALIDATION_FAILED');
      out.maxAmount = cap;
    }
    if (b.requiresReceipt !== undefined || creating) out.requiresReceipt = b.requiresReceipt === true;
    if (!creating && b.isActive !== undefined) out.isActive = b.isActive === true;
    return out;
  };

  router.post('/hrms/expenses/categories', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManage(access, PAY_FAMILIES.expenseCategories);
    const fields = categoryFields(await ctx.json(), true);
    const org = access.organisation.id;
    if (inOrg(org, PAY_FAMILIES.expenseCategories.name, (c) => String(c.code).toLowerCase() === String(fields.code).toLowerCase()).length) throw conflict('That code is taken', 'CODE_TAKEN');
    const record = store.hrmsRecords.insert({ organisationId: org, family: PAY_FAMILIES.expenseCategories.name, ...fields, isActive: true, createdAt: nowIso(), updatedAt: nowIso() });
    announce(app, org, PAY_FAMILIES.expenseCategories.name, record.id);
    ctx.res.statusCode = 201;
    return publicRecord(record);
  });

  router.patch('/hrms/expenses/categories/:id', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManage(access, PAY_FAMILIES.expenseCategories);
    const category = readable(app, access, PAY_FAMILIES.expenseCategories, ctx.params.id);
    const updated = store.hrmsRecords.update(category.id, { ...categoryFields(await ctx.json(), false), updatedAt: nowIso() })!;
    announce(app, access.organisation.id, PAY_FAMILIES.expenseCategories.name, category.id);
    return publicRecord(updated);
  });

  router.get('/hrms/expenses/policies', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireReach(access, PAY_FAMILIES.expensePolicies);
    return inOrg(access.organisation.id, PAY_FAMILIES.expensePolicies.name).map((p) => {
      const c = p.categoryId ? store.hrmsRecords.get(String(p.categoryId)) : undefined;
      return { ...publicRecord(p), category: c ? { name: c.name } : null };
    });
  });

  /** One policy per category (or for all categories): saving replaces it. */
  router.post('/hrms/expenses/policies', async (ctx: Ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireManage(access, PAY_FAMILIES.expensePolicies);
    const b = await ctx.json();
    const org = access.organisation.id;
    const categoryId = b.categoryId ? String(b.categoryId) : null;
    if (categoryId) readable(app, access, PAY_FAMILIES.expenseCategories, categoryId);
    for (const key of ['maxClaimAmount', 'requiresReceiptAbove']) if (b[key] !== undefined && b[key] !== null && !money(b[key])) throw badRequest(`${key} must be an amount of at least 0`, 'VALIDATION_FAILED');
    const fields = {
      categoryId, maxClaimAmount: b.maxClaimAmount ?? null, requiresReceiptAbove: b.requiresReceiptAbove ?? null,
      currency: typeof b.currency === 'string' && /^[A-Z]{3}$/.test(b.currency) ? b.currency : 'INR', isActive: b.isActive !== false, updatedAt: nowIso(),
    };
    const kept = inOrg(org, PAY_FAMILIES.expensePolicies.name, (p) => (p.categoryId ?? null) === categoryId)[0];
    const record = kept ? store.hrmsRecords.update(kept.id, fields)! : store.hrmsRecords.insert({ organisationId: org, family: PAY_FAMILIES.expensePolicies.name, ...fields, createdAt: nowIso() });
    announce(app, org, PAY_FAMILIES.expensePolicies.name, record.id);
    return publicRecord(record);
  });
}

const amountOf = (v: unknown) => (typeof v === 'number' && Number.isFinite(v) ? v : 0);
