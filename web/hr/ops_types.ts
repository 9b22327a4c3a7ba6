/** The HR operations records: employee relations cases and approval workflows with their instances. */

export interface CasePerson {
  id: string;
  firstName: string;
  lastName: string;
  workEmail?: string | null;
  department?: { id: string; name?: string } | null;
  designation?: string | null;
}

export interface HrCaseComment {
  id: string;
  body: string;
  visibility: 'internal' | 'shared';
  author?: { firstName?: string; lastName?: string } | null;
  createdAt: string;
}

export interface HrCase {
  id: string;
  caseRef: string;
  type?: string | null;
  subject: string;
  description: string;
  priority: string;
  status: string;
  isAnonymous: boolean;
  reporter?: CasePerson | null;
  employee?: CasePerson | null;
  assigneeEmployeeId?: string | null;
  assignee?: CasePerson | null;
  resolution?: { outcome: string; summary?: string; warning?: { severity: string; reason?: string }; resolvedAt?: string } | null;
  resolvedAt?: string | null;
  comments?: HrCaseComment[];
  _count?: { comments: number };
  createdAt: string;
}

export interface ApprovalCondition {
  path: string;
  op: string;
  value?: unknown;
}

export interface ApprovalStep {
  id?: string;
  label: string;
  approverKind: 'manager' | 'employee' | 'role';
  approverRef?: string;
}

export interface ApprovalWorkflow {
  id: string;
  name: string;
  entityType: string;
  description?: string | null;
  isActive: boolean;
  conditions?: ApprovalCondition[];
  steps: ApprovalStep[];
  _count?: { instances: number };
}

export interface ApprovalAction {
  id: string;
  stepOrder: number;
  decision: 'approve' | 'reject';
  note?: string | null;
  createdAt: string;
}

export interface ApprovalInstance {
  id: string;
  workflow?: { name: string; steps: ApprovalStep[] } | null;
  entityType?: string | null;
  entityId: string;
  status: string;
  currentStep: number;
  actions?: ApprovalAction[];
  context?: Record<string, unknown> | null;
  requesterEmployeeId?: string | null;
  requesterEmployee?: { id?: string; firstName?: string; lastName?: string; workEmail?: string | null; departmentId?: string | null } | null;
  createdAt?: string | null;
  decidedAt?: string | null;
}

export interface AutomationAction {
  type: 'notify' | 'create_task' | string;
  recipient: 'actor' | 'requester' | 'role' | 'employee' | string;
  roleName?: string;
  employeeId?: string;
  title: string;
  body?: string;
}

/** A rule HR attaches to an HR event: when its conditions hold over the event, the server runs its actions. */
export interface AutomationRule {
  id: string;
  name: string;
  eventType: string;
  conditions?: ApprovalCondition[] | null;
  actions: AutomationAction[];
  isActive: boolean;
  _count?: { runs: number };
  createdAt?: string;
}

export interface AutomationRun {
  id: string;
  ruleId: string;
  status: string;
  eventType: string;
  detail?: string | null;
  createdAt: string;
}
