import type { AutomationRule } from '../../types';

/** The event subjects offered, in order; a custom subject follows the same form. */
export const EVENT_SUBJECTS = [
  'zentrova-one.hrms.employee.created',
  'zentrova-one.hrms.employee.terminated',
  'zentrova-one.hrms.leave.requested',
  'zentrova-one.hrms.leave.approved',
  'zentrova-one.hrms.probation.review.due',
  'zentrova-one.hrms.onboarding.started',
  'zentrova-one.hrms.offboarding.initiated',
  'zentrova-one.hrms.expense.submitted',
  'zentrova-one.hrms.document.expiring',
  'zentrova-one.hrms.certification.expiring',
] as const;
export const CUSTOM_SUBJECT = 'custom';

export const ACTION_TYPE_OPTIONS = [
  { value: 'notify', label: 'Send notification' },
  { value: 'create_task', label: 'Create task' },
] as const;
export const RECIPIENT_OPTIONS = [
  { value: 'actor', label: 'Event actor' },
  { value: 'requester', label: 'Requester (payload.userId)' },
  { value: 'role', label: 'Role' },
  { value: 'employee', label: 'Specific employee' },
] as const;

export interface ActionForm {
  type: string;
  recipient: string;
  roleName: string;
  employeeId: string;
  title: string;
  body: string;
}
export interface RuleForm {
  name: string;
  subject: string;
  customSubject: string;
  conditions: string;
  actions: ActionForm[];
}

/** A new action: a notification to the event's actor. */
export const newAction = (): ActionForm => ({ type: 'notify', recipient: 'actor', roleName: '', employeeId: '', title: '', body: '' });
export const newRuleForm = (): RuleForm => ({ name: '', subject: EVENT_SUBJECTS[0], customSubject: '', conditions: '', actions: [newAction()] });

export const CONDITIONS_INVALID = 'Conditions must be valid JSON.';

/**
 * The body of "Create rule", or the reason nothing is sent: a non-blank conditions text must parse
 * as JSON (and is sent as it parses, "{}" too); a blank one sends none. Each action carries the
 * role name or employee id only for those recipients, and a body only for a notification that has one.
 */
export function ruleBody(form: RuleForm): { body: Record<string, unknown> } | { error: string } {
  const body: Record<string, unknown> = {
    name: form.name.trim(),
    eventType: form.subject === CUSTOM_SUBJECT ? form.customSubject.trim() : form.subject,
  };
  if (form.conditions.trim() !== '') {
    try {
      body.conditions = JSON.parse(form.conditions) as unknown;
    } catch {
      return { error: CONDITIONS_INVALID };
    }
  }
  body.actions = form.actions.map((a) => ({
    type: a.type,
    recipient: a.recipient,
    ...(a.recipient === 'role' ? { roleName: a.roleName } : {}),
    ...(a.recipient === 'employee' ? { employeeId: a.employeeId } : {}),
    title: a.title,
    ...(a.type === 'notify' && a.body !== '' ? { body: a.body } : {}),
  }));
  return { body };
}

/** The "Actions" column: each type with its first underscore as a blank, joined by ", ". */
export const actionsText = (rule: Pick<AutomationRule, 'actions'>): string => (rule.actions ?? []).map((a) => a.type.replace('_', ' ')).join(', ');
