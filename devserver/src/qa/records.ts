/** Records of the QA bug tracker: bugs, their comments, evidence and history, and each project's QA switch. */
import { Collection } from '../core/collection.ts';
import type { Store } from '../core/store.ts';

export const SEVERITIES = ['blocker', 'critical', 'major', 'minor', 'trivial'] as const;
export const PRIORITIES = ['urgent', 'high', 'medium', 'low'] as const;
export const BUG_TYPES = [
  'bug', 'regression', 'ui_issue', 'performance', 'security', 'functional', 'compatibility', 'data', 'integration', 'crash', 'ux_issue', 'other',
] as const;
export const VISIBILITIES = ['internal', 'client_visible'] as const;

export type Severity = (typeof SEVERITIES)[number];
export type Priority = (typeof PRIORITIES)[number];
export type BugType = (typeof BUG_TYPES)[number];
export type Visibility = (typeof VISIBILITIES)[number];

export interface Bug {
  id: string;
  projectId: string;
  bugKey: string;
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
  severity: Severity;
  priority: Priority;
  type: BugType;
  category: string | null;
  classification: string | null;
  status: string;
  visibility: Visibility;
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
  createdAt: string;
  updatedAt: string;
  resolvedAt: string | null;
  closedAt: string | null;
  /** Soft delete: the record stays for the audit, every list and lookup skips it. */
  deletedAt: string | null;
  deletedBy: string | null;
}

export interface BugComment {
  id: string;
  bugId: string;
  authorId: string;
  content: string;
  visibility: Visibility;
  createdAt: string;
  seq: number;
}

export interface BugAttachment {
  id: string;
  bugId: string;
  fileId: string;
  visibility: Visibility;
  addedBy: string;
  createdAt: string;
}

export interface BugActivity {
  id: string;
  bugId: string;
  action: string;
  field?: string;
  oldValue?: string;
  newValue?: string;
  actorId: string;
  createdAt: string;
  seq: number;
}

/** A project's QA switch; a project without one has QA off. */
export interface QaSettings {
  /** The project id. */
  id: string;
  enabled: boolean;
  /** Numbers handed out to bug keys so far (deleted bugs keep theirs). */
  issued: number;
}

declare module '../core/store.ts' {
  interface Collections {
    qaBugs: Collection<Bug>;
    qaComments: Collection<BugComment>;
    qaAttachments: Collection<BugAttachment>;
    qaActivity: Collection<BugActivity>;
    qaSettings: Collection<QaSettings>;
  }
}

export function registerQaCollections(store: Store): void {
  store.add('qaBugs', new Collection<Bug>());
  store.add('qaComments', new Collection<BugComment>());
  store.add('qaAttachments', new Collection<BugAttachment>());
  store.add('qaActivity', new Collection<BugActivity>());
  store.add('qaSettings', new Collection<QaSettings>());
}
