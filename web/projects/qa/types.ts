/** Records and value sets of the QA bug tracker. */
import type { CursorPage } from '../../app/api';

export const QA_SEVERITIES = ['blocker', 'critical', 'major', 'minor', 'trivial'] as const;
export const QA_PRIORITIES = ['urgent', 'high', 'medium', 'low'] as const;
export const QA_BUG_TYPES = [
  'bug', 'regression', 'ui_issue', 'performance', 'security', 'functional', 'compatibility', 'data', 'integration', 'crash', 'ux_issue', 'other',
] as const;

export type QaSeverity = (typeof QA_SEVERITIES)[number];
export type QaPriority = (typeof QA_PRIORITIES)[number];
export type QaBugType = (typeof QA_BUG_TYPES)[number];

export type QaTone = 'info' | 'primary' | 'mention' | 'warning' | 'error' | 'success' | 'muted';

/** Every status with its label and tone, in workflow display order; the first nine are open. */
const STATUS_TABLE = [
  ['new', 'New', 'info'],
  ['triaged', 'Triaged', 'primary'],
  ['assigned', 'Assigned', 'primary'],
  ['in_progress', 'In Progress', 'info'],
  ['fix_ready', 'Fix Ready', 'primary'],
  ['ready_for_testing', 'Ready for Testing', 'mention'],
  ['testing', 'Testing', 'mention'],
  ['reopened', 'Reopened', 'warning'],
  ['blocked', 'Blocked', 'error'],
  ['verified', 'Verified', 'success'],
  ['resolved', 'Resolved', 'success'],
  ['closed', 'Closed', 'muted'],
  ['duplicate', 'Duplicate', 'muted'],
  ['wont_fix', "Won't Fix", 'muted'],
  ['cannot_reproduce', 'Cannot Reproduce', 'muted'],
] as const;

export type QaBugStatus = (typeof STATUS_TABLE)[number][0];

export const QA_STATUS_ORDER: readonly QaBugStatus[] = STATUS_TABLE.map(([value]) => value);
export const QA_OPEN_STATUSES: readonly QaBugStatus[] = QA_STATUS_ORDER.slice(0, 9);
export const QA_STATUS_LABELS = Object.fromEntries(STATUS_TABLE.map(([value, label]) => [value, label])) as Readonly<Record<QaBugStatus, string>>;
export const QA_STATUS_TONES = Object.fromEntries(STATUS_TABLE.map(([value, , tone]) => [value, tone])) as Readonly<Record<QaBugStatus, QaTone>>;

export type QaVisibility = 'internal' | 'client_visible';

export interface QaBug {
  id: string;
  bugKey: string;
  projectId: string;
  /** Only in answers of `getMyQaBugs`. */
  projectName?: string;
  title: string;
  description: string | null;
  stepsToReproduce: string | null;
  expectedResult: string | null;
  actualResult: string | null;
  environment: string | null;
  platform: string | null;
  browser: string | null;
  os: string | null;
  appVersion: string | null;
  reproductionRate: string | null;
  severity: QaSeverity;
  priority: QaPriority;
  type: QaBugType;
  category: string | null;
  /** Read only; "security" marks a security-classified bug. */
  classification: string | null;
  /** A known status, or one the server added. */
  status: QaBugStatus | (string & {});
  externalStatus: string | null;
  visibility: QaVisibility;
  labels: string[];
  components: string[];
  assigneeId: string | null;
  qaOwnerId: string | null;
  reporterId: string | null;
  reporterExternalName: string | null;
  taskId: string | null;
  sprintId: string | null;
  milestoneId: string | null;
  releaseName: string | null;
  dueDate: string | null;
  parentBugId: string | null;
  slaResponseBreached: boolean;
  slaResolutionBreached: boolean;
  createdAt: string;
  updatedAt: string;
  resolvedAt: string | null;
  closedAt: string | null;
}

/** The caller's QA state in one project. */
export interface QaModule {
  enabled: boolean;
  /** The caller's QA role in the project; "EXTERNAL_…" marks a user of the external client. */
  capability: string | null;
  external: boolean;
  permissions: string[];
}

export interface QaWorkflowTransition {
  from: string;
  to: string;
  roles: string[];
  actors?: Array<'reporter' | 'assignee'>;
}

export interface QaWorkflow {
  statuses: Array<{ key: string; label: string }>;
  transitions: QaWorkflowTransition[];
}

export interface QaComment {
  id: string;
  authorId: string;
  authorName?: string;
  content: string;
  visibility: QaVisibility;
  createdAt: string;
}

export interface QaAttachment {
  id: string;
  fileId: string;
  visibility: QaVisibility;
}

export interface QaActivityEntry {
  id: string;
  action: string;
  field?: string;
  oldValue?: string;
  newValue?: string;
  actorId: string;
  createdAt: string;
}

export interface QaMember {
  userId: string;
}

export interface QaDuplicateCandidate {
  bugKey: string;
  title: string;
  /** 0 to 1. */
  score: number;
}

export type QaAiAction = 'summarize' | 'reproduction_steps' | 'suggest_severity' | 'suggest_priority' | 'test_checklist';

export interface QaBulkActionAnswer {
  results: Array<{ ok: boolean }>;
}

/** Filter entries that are undefined or empty are not sent. */
export type QaBugFilter = Record<string, string | undefined>;

export type QaBugInput = Partial<Omit<QaBug, 'id' | 'bugKey' | 'classification' | 'slaResponseBreached' | 'slaResolutionBreached'>> & {
  confirmSecurityShare?: boolean;
};

export type { CursorPage };
