/**
 * Approvals: labels of request types, the request id, title, current step and due date of an
 * instance, the request list's search and filters, and the workflow editor's body.
 */
import { DAY_MS, EMPTY, approvalRequestId, daysLeftCeil, fold, fullName, readInstant, spaced } from '@zentrova-one/kit';
import type { ApprovalCondition, ApprovalInstance, ApprovalStep } from '../../types';

export const ENTITY_TYPE_LABEL: Readonly<Record<string, string>> = {
  leave_request: 'Leave Request',
  expense_claim: 'Expense Claim',
  employee_loan: 'Loan',
  travel_request: 'Travel Request',
  offboarding_case: 'Offboarding',
  requisition: 'Requisition',
  compensation_revision: 'Compensation',
};
export const ENTITY_TYPES = Object.keys(ENTITY_TYPE_LABEL);

export const entityTypeLabel = (type: string | null | undefined): string => (type ? (ENTITY_TYPE_LABEL[type] ?? spaced(type)) : 'request');

/** The seven types and any other type present, sorted by label. */
export function entityTypesOf(present: ReadonlyArray<string | null | undefined>): string[] {
  const all = new Set([...ENTITY_TYPES, ...present.filter((t): t is string => Boolean(t))]);
  return [...all].sort((a, b) => entityTypeLabel(a).localeCompare(entityTypeLabel(b)));
}

/** "APR-2026-7F3C": the year of submission (the current year without one) and the id's last four letters or digits. */
export const requestId = (i: Pick<ApprovalInstance, 'id' | 'createdAt'>): string => approvalRequestId({ id: i.id, createdAt: i.createdAt ?? null });

const nonBlank = (v: unknown): string | null => (typeof v === 'string' && v.trim() ? v : null);

export function requestTitle(i: Pick<ApprovalInstance, 'context' | 'entityType'>): string {
  const c = i.context ?? {};
  return nonBlank(c.title) ?? nonBlank(c.subject) ?? nonBlank(c.kind) ?? `${entityTypeLabel(i.entityType)} request`;
}

export function currentStepText(i: Pick<ApprovalInstance, 'workflow' | 'currentStep'>): string {
  const steps = i.workflow?.steps ?? [];
  const step = Number.isInteger(i.currentStep) && i.currentStep >= 0 ? steps[i.currentStep] : undefined;
  return step ? `${step.label} (${i.currentStep + 1}/${steps.length})` : EMPTY;
}

export const DUE_DAYS = 3;

/** The due date (submission plus three days) and the days left; a pending instance past it is overdue. */
export function dueOf(i: Pick<ApprovalInstance, 'createdAt' | 'status'>, now: number = Date.now()): { due: Date | null; daysLeft: number | null; overdue: boolean } {
  const created = readInstant(i.createdAt);
  if (!created) return { due: null, daysLeft: null, overdue: false };
  const due = new Date(created.getTime() + DUE_DAYS * DAY_MS);
  const daysLeft = daysLeftCeil(due, now);
  return { due, daysLeft, overdue: (i.status || 'pending') === 'pending' && daysLeft !== null && daysLeft < 0 };
}

/** "(1 days overdue)" or "(0 days left)", as the detail words it. */
export const dueNote = (daysLeft: number): string => (daysLeft < 0 ? `(${-daysLeft} days overdue)` : `(${daysLeft} days left)`);

export const statusText = (status: string | null | undefined): string => (status || 'pending').toLowerCase();
export const statusTone = (status: string | null | undefined): 'success' | 'error' | 'muted' | 'warning' =>
  status === 'approved' ? 'success' : status === 'rejected' ? 'error' : status === 'cancelled' ? 'muted' : 'warning';

export type StepFilter = 'any' | 'first' | 'final';
export interface RequestFilters {
  search: string;
  entityType: string;
  status: string;
  /** Days back, or 0 for any time. */
  days: number;
  step: StepFilter;
  department: string;
}
export const NO_FILTERS: RequestFilters = { search: '', entityType: '', status: '', days: 0, step: 'any', department: '' };

/** The folded search text and submission time of each instance, made once per answer (rows are replaced, never changed). */
const prepared = new WeakMap<ApprovalInstance, { text: string; at: number }>();
function preparedOf(i: ApprovalInstance) {
  let p = prepared.get(i);
  if (!p) {
    const texts = [requestId(i), i.id, requestTitle(i), fullName(i.requesterEmployee), i.entityType ?? '', entityTypeLabel(i.entityType), i.workflow?.name ?? ''];
    p = { text: fold(texts.join('\n')), at: readInstant(i.createdAt)?.getTime() ?? NaN };
    prepared.set(i, p);
  }
  return p;
}

/** The requests a filter set keeps, newest first. `departmentOf` answers a requester's department. */
export function filterRequests(rows: readonly ApprovalInstance[], f: RequestFilters, now: number = Date.now(), departmentOf: (employeeId: string) => string | undefined = () => undefined): ApprovalInstance[] {
  const needle = fold(f.search.trim());
  return rows
    .filter((i) => {
      if (f.entityType && i.entityType !== f.entityType) return false;
      if (f.status && i.status !== f.status) return false;
      const p = preparedOf(i);
      if (f.days > 0 && !(p.at >= now - f.days * DAY_MS)) return false;
      if (f.step === 'first' && i.currentStep !== 0) return false;
      // "Awaiting final approver" hides only pending instances not yet at their last step.
      if (f.step === 'final' && i.status === 'pending' && i.currentStep < (i.workflow?.steps.length ?? 0) - 1) return false;
      if (f.department && departmentOf(String(i.requesterEmployeeId ?? '')) !== f.department) return false;
      return !needle || p.text.includes(needle);
    })
    .sort((a, b) => String(b.createdAt ?? '').localeCompare(String(a.createdAt ?? '')));
}

export const CONDITIONS_ERROR = 'Conditions must be valid JSON (e.g. [{"path":"entity.amount","op":"gt","value":50000}]).';

/**
 * The conditions text of the editor: blank sends none (the saved ones stay), anything else must
 * parse as JSON (the server checks its shape and operators).
 */
export function readConditions(text: string): { ok: true; conditions: ApprovalCondition[] | undefined } | { ok: false; error: string } {
  if (!text.trim()) return { ok: true, conditions: undefined };
  try {
    return { ok: true, conditions: JSON.parse(text) as ApprovalCondition[] };
  } catch {
    return { ok: false, error: CONDITIONS_ERROR };
  }
}

/** Steps as sent: blank labels dropped, the reference only when given. */
export const stepsBody = (steps: readonly ApprovalStep[]): ApprovalStep[] =>
  steps
    .filter((s) => s.label.trim())
    .map((s) => ({ label: s.label.trim(), approverKind: s.approverKind, ...(s.approverKind !== 'manager' && s.approverRef?.trim() ? { approverRef: s.approverRef.trim() } : {}) }));

/** A decision's body: the note only when it has text. */
export const decisionBody = (decision: 'approve' | 'reject', note = ''): { decision: 'approve' | 'reject'; note?: string } =>
  note.trim() ? { decision, note: note.trim() } : { decision };

/** The state of each step in the history. */
export function stepState(i: Pick<ApprovalInstance, 'status' | 'currentStep' | 'actions'>, index: number): 'approve' | 'reject' | 'Awaiting' | 'Done' | 'Queued' {
  const taken = (i.actions ?? []).filter((a) => a.stepOrder === index).at(-1);
  if (taken) return taken.decision;
  if (i.status === 'pending') return index === i.currentStep ? 'Awaiting' : index < i.currentStep ? 'Done' : 'Queued';
  return 'Done';
}
